// The framework's routine host: a kept scene object that runs routines for code that has no component.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "framework/core/SubSystem.h"

namespace Framework {

// The empty component routines run on.
class MBCoroutine : public engine::Behaviour {};

class CoroutineManager : public GlobalSystem<CoroutineManager>, public IInitable {
 public:
  CoroutineManager();
  void Init() override;
  void Release() override;

  // Starts on the host (its first step runs inside this call); an empty handle before Init or after Release.
  engine::Coroutine StartCoroutine(engine::Routine routine);
  void StopCoroutine(const engine::Coroutine& handle);
  void StopAllCoroutines();
  engine::GameObject* hostObject() const { return _go.get(); }
  // The component the routines run on; null before Init or after Release.
  engine::Behaviour* Host() const { return _monoBehaviour.get(); }

 private:
  engine::Ref<engine::GameObject> _go;
  engine::Ref<MBCoroutine> _monoBehaviour;
};

class CommonCoroutine {
 public:
  // Moves in a straight line in world space to `worldPosition` over `sec` seconds (not started).
  static engine::Routine MoveToForSec(engine::Transform* trans, engine::Vector3 worldPosition, float sec);
};

}  // namespace Framework
