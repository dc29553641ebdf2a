// The low-memory notice and its handlers.
#include "engine/core/LowMemory.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {

Event<>& LowMemory::received() {
  // Initialising on first use registers the reset hook exactly once; a process that never touches
  // the list adds no hook.
  static Event<> handlers = [] {
    Application::AddResetHook([] { received().RemoveAll(); });
    return Event<>();
  }();
  return handlers;
}

void LowMemory::Notify() {
  Debug::Log("low memory: the system asks to free memory");
  received().Invoke();
}

}  // namespace engine
