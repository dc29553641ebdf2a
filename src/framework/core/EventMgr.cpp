// Storage of the enumeration-keyed bus.
#include "framework/core/EventMgr.h"

#include "engine/core/Application.h"

namespace Framework {

std::map<EventMgr::KeyType, EventMgr::Entry>& EventMgr::table() {
  static std::map<KeyType, Entry> eventdict;
  // The comma expression registers the reset hook on the first call only, then yields true.
  static bool hooked = (engine::Application::AddResetHook([] { eventdict.clear(); }), true);
  (void)hooked;
  return eventdict;
}

EventMgr::Handle& EventMgr::lastHandle() {
  // Not cleared with the table, so old handles never match newer callbacks.
  static Handle h = 0;
  return h;
}

}  // namespace Framework
