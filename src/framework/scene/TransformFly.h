// Reward flights: copies of a template fly from a point to a node (followed while it moves) or to a fixed point
// along a quadratic Bézier bent to one side, and report each landing by the copy's index.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"

namespace Framework {
class CoroutineManager;
}

namespace TransformFly {

enum class ControlType : int32_t { Left = 0, Right = 1 };

// The settings of one flight. `targetTF` is the caller's chosen target (the currency utilities fly to it when
// set); the flight itself does not read it.
struct FlyData {
  int32_t objCount = 3;
  float duration = 1.0f;
  bool scaleAnimate = false;
  float scaleTo = 1.0f;
  ControlType controlType = ControlType::Left;
  engine::Ref<engine::Transform> targetTF;

  FlyData() = default;
  FlyData(int32_t objCount, float duration, bool scaleAnimate, float scaleTo, ControlType controlType,
          engine::Transform* target)
      : objCount(objCount), duration(duration), scaleAnimate(scaleAnimate), scaleTo(scaleTo),
        controlType(controlType), targetTF(target) {}
  // A copy of the defaults: 3 copies, 1.0 s, no scaling, bend Left.
  static FlyData defaultOne();
};

using IndexCallback = std::function<void(int32_t)>;

// Copy i flies for duration + 0.15 * i and reports i when it lands (after `delayCallback` s; below 0 at once).
// Every index is reported, also without a template (at the time its copy would have landed) and for a copy
// destroyed on the way (when it is found gone). Returns objCount * 0.15 + duration.
float FlyToTargetTransform(engine::Vector3 srcPos, engine::Transform* targetTransform, engine::GameObject* flyPrefab,
                           engine::GameObject* attachEffect, engine::Transform* parent, const FlyData& data,
                           IndexCallback callback, float delayCallback);
float FlyToTargetPos(engine::Vector3 srcPos, engine::Vector3 targetPos, engine::GameObject* flyPrefab,
                     engine::GameObject* attachEffect, engine::Transform* parent, const FlyData& data,
                     IndexCallback callback, float delayCallback);
// From the source's world position, reporting at once.
float FlyToTargetTransform(engine::Transform* source, engine::Transform* target, engine::GameObject* flyPrefab,
                           engine::GameObject* attachEffect, engine::Transform* parent, const FlyData& data,
                           IndexCallback callback);
// The midpoint moved one unit towards (Left) or away from (Right) the way turned a quarter clockwise.
engine::Vector2 getControlType(engine::Vector3 source, engine::Vector3 target, ControlType controlType);
// The framework's routine runner, started when it was not yet, so that a flight always lands.
Framework::CoroutineManager* Runner();
// Waits `delay` s (none when below 0), then runs `action(param1)`.
engine::Routine DelayCall(float delay, IndexCallback action, int32_t param1);

}  // namespace TransformFly

// One flying copy: moved once per frame along the curve by its own routine on the framework's runner.
class FlyUnit {
 public:
  void Start(engine::Vector2 srcPos, engine::Transform* targetTransform, engine::Vector2 controlPos,
             engine::Transform* transform, float totalTime, float delay, std::function<void()> callback);
  void Start(engine::Vector2 srcPos, engine::Vector3 targetPos, engine::Vector2 controlPos,
             engine::Transform* transform, float totalTime, float delay, std::function<void()> callback);
  // The quadratic Bézier at t clamped to [0, 1].
  static engine::Vector2 bezier(float t, engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);

 private:
  void Launch(engine::Vector2 srcPos, engine::Vector2 controlPos, engine::Transform* transform, float totalTime,
              float delay, std::function<void()> callback);
  static engine::Routine Run(FlyUnit unit);

  engine::Vector2 _srcPos;
  engine::Vector2 _controlPos;
  engine::Ref<engine::Transform> _destTransform;
  bool _followsNode = false;
  engine::Vector3 _destPos;  // the fixed end, or the followed node's last seen place
  float _timeTotal = 0;
  float _timeDelay = 0;
  std::function<void()> _callBack;
  float _tick = 0;
  engine::Ref<engine::Transform> _transform;
};
