// Routine host of the framework and the straight-line move routine.
#include "framework/core/CoroutineManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "framework/scene/GameObjectFactory.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

ENGINE_REGISTER_COMPONENT(MBCoroutine);

// Only the scene object is made here. The component routines run on arrives in Init, so until then
// Host() is null and StartCoroutine returns an empty handle.
CoroutineManager::CoroutineManager() : _go(GameObjectFactory::Create(true)) {}

void CoroutineManager::Init() {
  if (_go) {
    _go->name = "Framework.CoroutineManager";
    _monoBehaviour = _go->AddComponent<MBCoroutine>();
  }
}

void CoroutineManager::Release() {
  // Cleared before the object is destroyed, so that starting or stopping a routine from here on
  // does nothing.
  _monoBehaviour = nullptr;
  GameObjectFactory::Destroy(_go);
}

engine::Coroutine CoroutineManager::StartCoroutine(engine::Routine routine) {
  if (!routine.IsValid() || !_monoBehaviour) return {};
  return _monoBehaviour->StartCoroutine(std::move(routine));
}

void CoroutineManager::StopCoroutine(const engine::Coroutine& handle) {
  if (!handle || !_monoBehaviour) return;
  // A standard exception thrown while stopping is logged and goes no further, so the caller's own
  // clean-up carries on.
  try {
    _monoBehaviour->StopCoroutine(handle);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
  }
}

void CoroutineManager::StopAllCoroutines() {
  if (_monoBehaviour) _monoBehaviour->StopAllCoroutines();
}

engine::Routine CommonCoroutine::MoveToForSec(engine::Transform* trans, engine::Vector3 worldPosition, float sec) {
  // Held as a Ref and tested again after each wait: if the transform is destroyed between frames,
  // the routine simply ends.
  engine::Ref<engine::Transform> target(trans);
  if (!target) co_return;
  engine::Vector3 start = target->position();
  float t = 0;
  while (true) {
    // t is the finished fraction: with sec 2 and frames of 0.5 s it runs 0.25, 0.5, 0.75, 1. A sec
    // of zero or less goes straight to 1 and avoids the division.
    t = sec <= 0 ? 1.0f : std::min(1.0f, t + engine::Time::deltaTime() / sec);
    if (!target) co_return;
    target->SetPosition(start + (worldPosition - start) * std::clamp(t, 0.0f, 1.0f));
    // The frame that reaches the target is waited out too, before the routine ends.
    co_await engine::NextFrame{};
    if (t >= 1) co_return;
  }
}

}  // namespace Framework
