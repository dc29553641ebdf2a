// The process-wide hub, the main-thread spawner and per-object hubs.
#include "sdk/core/EventManager.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

ENGINE_REGISTER_COMPONENT(EventSpawner);
ENGINE_REGISTER_COMPONENT(HostSubject);

EventManager* EventManager::Instance() {
  static EventManager* instance = [] {
    auto* created = new EventManager();
    engine::Application::AddResetHook([created] { created->Clear(); });
    return created;
  }();
  return instance;
}

void EventSpawner::TriggerInMainThread(std::shared_ptr<ISubject> subject) {
  std::lock_guard<std::recursive_mutex> lock(eventLock);
  eventQueue.push_back(std::move(subject));
  queued.store(eventQueue.size());
}

void EventSpawner::Update() {
  if (queued.load() < 1) return;
  std::lock_guard<std::recursive_mutex> lock(eventLock);
  while (!eventQueue.empty()) {
    auto subject = eventQueue.front();
    eventQueue.pop_front();
    queued.store(eventQueue.size());
    if (subject) subject->Trigger();
  }
}

HostSubject* SceneObject_HostSubject::Host(engine::GameObject* go) {
  if (!go || go->IsDestroyed()) {
    DebugUtil::LogWarning("[SceneObject_HostSubject] The game object is null.");
    return nullptr;
  }
  auto host = go->GetComponent<HostSubject>();
  if (!host) {
    DebugUtil::LogWarning("[SceneObject_HostSubject] This game object does not have HostSubject component. " + go->name);
    return nullptr;
  }
  return host.get();
}

}  // namespace QuenlowSDK
