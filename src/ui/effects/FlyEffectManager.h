// Flights of one or more copies of an object from a source to a target along a quadratic Bézier with a random
// bend, scaling on the way, an optional hit burst at the target, and a call when the last copy lands; and
// displayed numbers counting up or down to a new value.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Text.h"
#include "framework/core/Manager.h"
#include "services/LocalizeTextMeshProUGUI.h"

struct FlyAnimationData {
  // Reads the shown value from the wallet.
  FlyAnimationData(int32_t rid, int32_t deltaCount);
  FlyAnimationData(int32_t rid, int32_t deltaCount, int32_t currentCount)
      : rewardId(rid), currentCount(currentCount), deltaCount(deltaCount) {}
  int32_t rewardId = 0;
  int32_t currentCount = 0;
  int32_t deltaCount = 0;
};

// The motion of one flying copy; the arrival action runs once, on the first frame past the flight time.
class FlyTransformEffect : public engine::Behaviour {
 public:
  void InitData(engine::Vector2 srcPos, engine::Vector2 controlPos, engine::Vector2 destPos, float time, float delay,
                std::function<void()> action);
  engine::Vector2 SrcPos, ControlPos, DestPos;
  float TimeTotal = 0;
  float TimeDelay = 0;
  std::function<void()> CallBack;
  float Tick = 0;

  // Path tools: a three-point Bézier with a random turning point, sampled 20 times a second and flown as a
  // Catmull-Rom path; `action` when it completes.
  static void DoBezier(engine::Transform* transform, engine::Vector3 srcPos, engine::Vector3 destPos, float time,
                       std::function<void()> action);
  // pointCount + 1 samples, without zero points and repeats.
  static std::vector<engine::Vector3> GenerateBezierPoints(engine::Vector3 start, engine::Vector3 end,
                                                            int32_t pointCount);
  static engine::Vector3 GenerateTurningPoint(engine::Vector3 firstPoint, engine::Vector3 secondPoint);
  // De Casteljau at `delta` clamped to [0, 1]; the first point for fewer than two.
  static engine::Vector3 GetLerpPoint(std::vector<engine::Vector3> sourcePoints, float delta);

 protected:
  void Update() override;

 private:
  bool landed_ = false;
};

class FlyEffectManager : public Framework::Manager<FlyEffectManager> {
 public:
  static constexpr float PlayNumberIncreaseDuration = 1.0f;

  // `flyType` is not used. Returns objCount * 0.15 + duration.
  float Fly(engine::Transform* srcTransform, engine::Transform* destTransform, engine::GameObject* flyPrefab,
            engine::GameObject* hitPrefab, engine::Transform* parent, std::function<void()> cb, int32_t objCount,
            float duration, int32_t flyType, bool needInstantiate, float scaleFrom, float scaleTo);
  float flyTransform(engine::Transform* sourceTransform, engine::Transform* targetPos, engine::Vector2 controlTransform,
                     engine::GameObject* flyObj, engine::GameObject* hitObj, engine::Transform* parent,
                     std::function<void()> cb, int32_t objCount, float duration, bool needInstantiate, float scaleFrom,
                     float scaleTo);
  // World-position flights of new copies; `flyType` 1 bends sideways at random, 0 one unit off the middle.
  float FlyTransform(engine::Vector3 sourcePos, engine::Vector3 targetPos, engine::GameObject* flyObj,
                     engine::GameObject* hitObj, engine::Transform* parent, std::function<void()> cb, int32_t objCount,
                     float duration, int32_t flyType);
  float FlyTransform(engine::Vector3 sourcePos, engine::Vector3 targetPos, engine::Vector2 controlPos,
                     engine::GameObject* flyObj, engine::GameObject* hitObj, engine::Transform* parent,
                     std::function<void()> cb, int32_t objCount, float duration);
  void DestroyFlyAnimation();
  engine::Routine DestroyClonedObject(engine::Ref<engine::GameObject> obj);

  // The text counts from the shown value by the change over 1 s ("N0"); without a text nothing runs.
  float PlayNumIncreaseAnim(engine::Text* text, const FlyAnimationData& data, std::function<void()> callBack);
  // The same count written through the localised label, its term dropped.
  float PlayNumIncreaseAnim(LocalizeTextMeshProUGUI* text, const FlyAnimationData& data, std::function<void()> callBack);
  float PlayNumReduceAnim(engine::Text* text, const FlyAnimationData& data, std::function<void()> callBack);

 private:
  float PlayNum(engine::Text* text, int32_t from, int32_t to, std::function<void()> callBack);
  float PlayNum(engine::Object* target, std::function<void(int32_t)> write, int32_t from, int32_t to,
                std::function<void()> callBack);

  std::vector<engine::Ref<FlyTransformEffect>> _flyAnimationObjs;
  std::vector<engine::Ref<engine::GameObject>> _flyObjs;
  std::vector<engine::Ref<engine::GameObject>> _hitObjs;
};
