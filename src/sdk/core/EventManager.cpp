// The process-wide hub, the main-thread spawner and per-object hubs.
#include "sdk/core/EventManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

// Delivers queued events in the frame update and finds the hub attached to a game object. Any
// thread may add a subject under eventLock; Update swaps the whole queue into draining and
// triggers the subjects with the lock released, so a listener can queue further events without
// deadlocking. The queued counter mirrors the queue's size, which lets an idle frame skip the
// lock.
ENGINE_REGISTER_COMPONENT(EventSpawner);
ENGINE_REGISTER_COMPONENT(HostSubject);

EventManager* EventManager::Instance() {
  static EventManager* instance = [] {
    // Never deleted: the reset hook only empties the hub, so pointers already handed out stay
    // valid.
    auto* created = new EventManager();
    engine::Application::AddResetHook([created] { created->Clear(); });
    return created;
  }();
  return instance;
}

void EventSpawner::TriggerInMainThread(std::shared_ptr<ISubject> subject) {
  std::lock_guard<std::mutex> lock(eventLock);
  eventQueue.push_back(std::move(subject));
  queued.store(eventQueue.size(), std::memory_order_release);
}

void EventSpawner::Update() {
  while (queued.load(std::memory_order_acquire) > 0) {
    {
      std::lock_guard<std::mutex> lock(eventLock);
      draining.swap(eventQueue);
      // Zeroed under the same lock as the swap, so a later addition raises it again and is not
      // missed.
      queued.store(0, std::memory_order_release);
    }
    while (!draining.empty()) {
      auto subject = std::move(draining.front());
      draining.pop_front();
      try {
        if (subject) subject->Trigger();
      } catch (...) {
        // The failing event is lost; the ones behind it wait for the next frame, ahead of newer ones.
        std::lock_guard<std::mutex> lock(eventLock);
        // Moving back to front keeps the order: with C and D left and N newly queued, the queue
        // becomes C, D, N.
        while (!draining.empty()) {
          eventQueue.push_front(std::move(draining.back()));
          draining.pop_back();
        }
        queued.store(eventQueue.size(), std::memory_order_release);
        throw;
      }
    }
  }
}

HostSubject* SceneObject_HostSubject::Host(const engine::Ref<engine::GameObject>& go) {
  if (!go) {
    DebugUtil::LogWarning("[SceneObject_HostSubject] The game object is null.");
    return nullptr;
  }
  auto host = go->GetComponent<HostSubject>();
  if (!host) {
    DebugUtil::LogWarning("[SceneObject_HostSubject] This game object does not have HostSubject component. " +
                          go->name + " (GameObject)");
    return nullptr;
  }
  return host.get();
}

}  // namespace QuenlowSDK
