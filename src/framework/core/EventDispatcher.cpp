// Event bus: registration, deferred and immediate delivery.
#include "framework/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "framework/utils/CommonUtilsLog.h"

namespace Framework {

ENGINE_REGISTER_COMPONENT(EventDispatcher);

void EventDispatcher::AddEventListener(const std::string& type, const EventListener& listener, bool force_clear) {
  if (force_clear) {
    CommonUtils::Log("Force Clear Event " + type, ColorOfLog::red);
    // Drops the listeners of this type whoever added them, leaving the new one alone.
    dicEvent.erase(type);
  }
  // Duplicates are not filtered: a listener added twice is called twice per event and takes two
  // removals.
  dicEvent[type].push_back(listener);
}

void EventDispatcher::RemoveEventListener(const std::string& type, const EventListener& listener) {
  auto it = dicEvent.find(type);
  if (it == dicEvent.end()) return;
  auto& list = it->second;
  // Searches from the back and stops at the first match, so one call undoes the latest of several
  // equal registrations.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == listener) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  // `list` refers into this entry and must not be touched after the erase.
  if (list.empty()) dicEvent.erase(it);
}

void EventDispatcher::ClearEvent(const std::string& type) { dicEvent.erase(type); }

void EventDispatcher::clearEvent() { dicEvent.clear(); }

bool EventDispatcher::HasListener(const std::string& type) const {
  auto it = dicEvent.find(type);
  return it != dicEvent.end() && !it->second.empty();
}

bool EventDispatcher::DispatchEvent(std::shared_ptr<BaseEvent> evt) {
  // Tested at dispatch time: an event without a listener now is dropped, even if one is added
  // before the next Update.
  if (!evt || !HasListener(evt->type)) return false;
  queueEvent.push_back(std::move(evt));
  return true;
}

bool EventDispatcher::DispatchEvent(const std::string& evt, std::shared_ptr<EventData> ed) {
  if (!ed) ed = std::make_shared<EventData>();
  // Overwrites the type in the caller's object. The queue shares that object, so sending it again
  // under another name before Update renames the queued event too.
  ed->type = evt;
  return DispatchEvent(std::static_pointer_cast<BaseEvent>(ed));
}

bool EventDispatcher::DispatchEvent(const std::string& evt) { return DispatchEvent(evt, std::make_shared<EventData>()); }

void EventDispatcher::Deliver(BaseEvent& evt) {
  auto it = dicEvent.find(evt.type);
  if (it == dicEvent.end()) return;
  // Over a copy: listeners may add or remove listeners while being called.
  auto listeners = it->second;
  // Because of the copy, a listener removed during this round is still called, and one added now
  // waits for the next event.
  for (auto& listener : listeners) listener(evt);
}

void EventDispatcher::DispatchEventImmediately(BaseEvent& evt) {
  if (HasListener(evt.type)) Deliver(evt);
}

void EventDispatcher::Update() {
  while (!queueEvent.empty()) {
    // Taken out before delivery, since listeners may push to the queue; the local pointer keeps
    // the event alive meanwhile.
    auto evt = queueEvent.front();
    queueEvent.pop_front();
    Deliver(*evt);
  }
}

}  // namespace Framework
