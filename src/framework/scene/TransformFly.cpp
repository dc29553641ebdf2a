// Reward flights along bent quadratic Béziers, one routine per flying copy.
#include "framework/scene/TransformFly.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "engine/routines/Tween.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/CoroutineManager.h"
#include "framework/scene/TransformExtension.h"

namespace TransformFly {

namespace {
using engine::Vector2;
using engine::Vector3;

// Sends copies of a template along a bent curve to a node or a fixed point and reports each one by
// index. The public flight functions end in Fly, which picks one control point for the whole
// flight, makes the copies and gives each to a FlyUnit. The unit starts a routine that moves the
// copy frame by frame and finally calls a closure that destroys the copy and reports its index.
// The routines run on the runner that Runner returns, and the copies of one flight share a single
// callback object.
const FlyData _defaultData{};

void StartRoutine(engine::Routine routine) { Runner()->StartCoroutine(std::move(routine)); }

// Reports `index` after `delay` (none when below 0).
void Report(const IndexCallback& callback, float delay, int32_t index) {
  // Below 0 the callback runs inside this call; a delay of 0 still goes through a routine.
  if (delay < 0) {
    if (callback) callback(index);
    return;
  }
  StartRoutine(DelayCall(delay, callback, index));
}

engine::GameObject* MakeCopy(engine::GameObject* flyPrefab, engine::GameObject* attachEffect, engine::Transform* parent,
                             Vector3 srcPos, const FlyData& data, float time) {
  engine::Ref<engine::GameObject> copy = engine::Instantiate(flyPrefab, parent, false);
  // Null makes Fly report this index by a timer instead.
  if (!copy) return nullptr;
  auto* tf = copy->transform();
  tf->SetLocalPosition(Vector3(0, 0, 0));
  tf->SetLocalRotation(engine::Quaternion::identity());
  auto* toRect = dynamic_cast<engine::RectTransform*>(tf);
  auto* fromRect = dynamic_cast<engine::RectTransform*>(flyPrefab->transform());
  // The template's layout has to be copied before SetPosition, since its anchored position would
  // otherwise move the copy away from the start.
  if (toRect && fromRect) Framework::RectTransformExtension::CopyPositionFrom(toRect, fromRect);
  tf->SetPosition(srcPos);
  // Activated explicitly, so an inactive template can be used.
  copy->SetActive(true);
  if (attachEffect) {
    engine::Ref<engine::GameObject> effect = engine::Instantiate(attachEffect, tf, false);
    if (effect) effect->transform()->SetLocalPosition(Vector3(0, 0, 0));
  }
  // The scaling takes as long as this copy's flight, and the flight routine kills it on landing.
  if (data.scaleAnimate) engine::tween::DOScale(tf, data.scaleTo, time);
  return copy.get();
}

// Both forms: `node` set flies to the node, else to `targetPos`.
float Fly(Vector3 srcPos, engine::Transform* node, Vector3 targetPos, engine::GameObject* flyPrefab,
          engine::GameObject* attachEffect, engine::Transform* parent, const FlyData& data, IndexCallback callback,
          float delayCallback) {
  const Vector3 end = node ? node->position() : targetPos;
  // The bend is fixed here from the node's present place; a node that moves later shifts only the
  // end of the curve.
  const Vector2 control = getControlType(srcPos, end, data.controlType);
  // The landing closures outlive this call, so they share ownership of the callback.
  auto shared = std::make_shared<IndexCallback>(std::move(callback));
  for (int32_t i = 0; i < data.objCount; ++i) {
    // The copies all start at once and differ in flight time: the defaults give 1.0, 1.15 and 1.3
    // s. The returned value is then 1.45, one step of 0.15 after the last landing, without the
    // callback delay.
    const float time = data.duration + 0.15f * static_cast<float>(i);
    engine::GameObject* copy = flyPrefab ? MakeCopy(flyPrefab, attachEffect, parent, srcPos, data, time) : nullptr;
    if (!copy) {
      // No copy to fly: the index still comes when it would have landed, so the caller can finish.
      StartRoutine(DelayCall(time + std::max(delayCallback, 0.0f), *shared, i));
      continue;
    }
    engine::Ref<engine::GameObject> ref(copy);
    auto land = [ref, shared, delayCallback, i] {
      // The copy may already be gone, in which case only the report is left to do.
      if (ref) engine::Destroy(ref.get());
      Report(*shared, delayCallback, i);
    };
    // A local is enough, because the routine works on its own copy of the unit.
    FlyUnit unit;
    if (node)
      unit.Start(Vector2(srcPos.x, srcPos.y), node, control, copy->transform(), time, 0, land);
    else
      unit.Start(Vector2(srcPos.x, srcPos.y), targetPos, control, copy->transform(), time, 0, land);
  }
  return static_cast<float>(data.objCount) * 0.15f + data.duration;
}
}  // namespace

FlyData FlyData::defaultOne() { return _defaultData; }

Framework::CoroutineManager* Runner() {
  auto* runner = Framework::CoroutineManager::Instance();
  auto* host = runner->hostObject();
  if (host && !host->GetComponent<Framework::MBCoroutine>()) runner->Init();
  return runner;
}

float FlyToTargetTransform(Vector3 srcPos, engine::Transform* targetTransform, engine::GameObject* flyPrefab,
                           engine::GameObject* attachEffect, engine::Transform* parent, const FlyData& data,
                           IndexCallback callback, float delayCallback) {
  // With no target the end is the start itself, so the copies still take their full time and
  // report their indices.
  if (!targetTransform)
    return Fly(srcPos, nullptr, srcPos, flyPrefab, attachEffect, parent, data, std::move(callback), delayCallback);
  return Fly(srcPos, targetTransform, Vector3(), flyPrefab, attachEffect, parent, data, std::move(callback),
             delayCallback);
}

float FlyToTargetPos(Vector3 srcPos, Vector3 targetPos, engine::GameObject* flyPrefab, engine::GameObject* attachEffect,
                     engine::Transform* parent, const FlyData& data, IndexCallback callback, float delayCallback) {
  return Fly(srcPos, nullptr, targetPos, flyPrefab, attachEffect, parent, data, std::move(callback), delayCallback);
}

float FlyToTargetTransform(engine::Transform* source, engine::Transform* target, engine::GameObject* flyPrefab,
                           engine::GameObject* attachEffect, engine::Transform* parent, const FlyData& data,
                           IndexCallback callback) {
  Vector3 from = source ? source->position() : Vector3();
  return FlyToTargetTransform(from, target, flyPrefab, attachEffect, parent, data, std::move(callback), -1);
}

Vector2 getControlType(Vector3 source, Vector3 target, ControlType controlType) {
  const Vector2 m((source.x + target.x) / 2, (source.y + target.y) / 2);
  const Vector2 p(target.y - source.y, -(target.x - source.x));
  // From (0, 0) to (10, 0), m is (5, 0) and p is (0, -10): Left gives about (4.55, -0.89) and
  // Right about (5.45, 0.89). As p counts from the world origin, the bend also depends on where
  // the flight takes place. Left stops at p when that is less than one unit away.
  if (controlType == ControlType::Left) return Vector2::MoveTowards(m, p, 1.0f);
  const Vector2 away = m - p;
  const float length = away.magnitude();
  // When m and p coincide there is no direction to scale, and the plain midpoint makes the path
  // straight.
  if (length == 0.0f || !std::isfinite(length)) return m;
  return m + away * (1.0f / length);
}

// The parameters are taken by value because they must live in the routine across the wait, after
// the caller has returned.
engine::Routine DelayCall(float delay, IndexCallback action, int32_t param1) {
  if (delay >= 0) co_await engine::WaitForSeconds{delay};
  if (action) action(param1);
}

}  // namespace TransformFly

using engine::Vector2;
using engine::Vector3;

void FlyUnit::Start(Vector2 srcPos, engine::Transform* targetTransform, Vector2 controlPos, engine::Transform* transform,
                    float totalTime, float delay, std::function<void()> callback) {
  _destTransform = targetTransform;
  _followsNode = targetTransform != nullptr;
  // Stored at once, so the curve has an end even if the node is destroyed before the first move.
  _destPos = targetTransform ? targetTransform->position() : Vector3();
  Launch(srcPos, controlPos, transform, totalTime, delay, std::move(callback));
}

void FlyUnit::Start(Vector2 srcPos, Vector3 targetPos, Vector2 controlPos, engine::Transform* transform, float totalTime,
                    float delay, std::function<void()> callback) {
  // Cleared so that a unit started before on a node does not go on following it.
  _destTransform = nullptr;
  _followsNode = false;
  _destPos = targetPos;
  Launch(srcPos, controlPos, transform, totalTime, delay, std::move(callback));
}

void FlyUnit::Launch(Vector2 srcPos, Vector2 controlPos, engine::Transform* transform, float totalTime, float delay,
                     std::function<void()> callback) {
  _srcPos = srcPos;
  _controlPos = controlPos;
  _transform = transform;
  _timeTotal = totalTime;
  _timeDelay = delay;
  _callBack = std::move(callback);
  _tick = 0;
  // Run takes the unit by value, so the fields must be set before this line; later changes to this
  // object do not reach the flight.
  TransformFly::Runner()->StartCoroutine(Run(*this));
}

Vector2 FlyUnit::bezier(float t, Vector2 a, Vector2 b, Vector2 c) {
  // Not-a-number counts as the end of the curve. For a = (0, 0), b = (5, 2), c = (10, 0) and t =
  // 0.5 the inner points are (2.5, 1) and (7.5, 1) and the result is (5, 1), half the height of
  // the control point.
  t = std::clamp(std::isnan(t) ? 1.0f : t, 0.0f, 1.0f);
  return Vector2::LerpUnclamped(Vector2::LerpUnclamped(a, b, t), Vector2::LerpUnclamped(b, c, t), t);
}

engine::Routine FlyUnit::Run(FlyUnit unit) {
  while (unit._timeDelay > 0) {
    unit._timeDelay -= engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  for (;;) {
    engine::Transform* node = unit._transform.get();
    // Tested before moving, so the pass that uses up the time still places the copy on the end,
    // and the landing follows on the next pass. A total of zero, below zero or not-a-number lands
    // here before it can be divided by.
    if (!node || unit._tick >= unit._timeTotal || !(unit._timeTotal > 0)) {
      // Landed, or the copy was destroyed on the way: either way its landing is reported once.
      if (node) engine::Tween::Kill(node);
      auto done = std::move(unit._callBack);
      unit._callBack = nullptr;
      if (done) done();
      co_return;
    }
    unit._tick += engine::Time::deltaTime();
    // Once the node is destroyed, the copy heads for its last seen place.
    if (unit._followsNode)
      if (auto* dest = unit._destTransform.get()) unit._destPos = dest->position();
    const Vector2 b = bezier(unit._tick / unit._timeTotal, unit._srcPos, unit._controlPos,
                             Vector2(unit._destPos.x, unit._destPos.y));
    // The curve is flat, so the copy keeps its own z.
    node->SetPosition(Vector3(b.x, b.y, node->position().z));
    co_await engine::WaitForEndOfFrame{};
  }
}
