// Bézier flights of copies or of the caller's own object, hit bursts, and counting numbers.
#include "ui/effects/FlyEffectManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/routines/Tween.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/TextFormat.h"
#include "services/AudioManager.h"
#include "ui/effects/EffectManager.h"

// Moves copies of an object, or the object itself, along quadratic curves to a target, and counts
// displayed numbers to a new value. A launch call gives its whole batch one control point and
// hands each unit a flight time and an arrival closure through FlyTransformEffect::InitData; from
// then on the effect's own Update moves the unit and runs the closure on landing. The closure
// shows the optional hit burst, and only the last unit's closure leads on to the caller's
// callback. DoBezier is a separate route, where a tween follows sampled points and no component is
// needed.
ENGINE_REGISTER_COMPONENT(FlyEffectManager);
ENGINE_REGISTER_COMPONENT(FlyTransformEffect);

using engine::Vector2;
using engine::Vector3;

namespace {
template <typename T>
void Prune(std::vector<engine::Ref<T>>& list) {
  std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
}
}  // namespace

// The wallet is read here, once. For a count that starts at the old amount, build this before the
// wallet changes.
FlyAnimationData::FlyAnimationData(int32_t rid, int32_t deltaCount)
    : rewardId(rid), currentCount(UserData::Instance()->GetRes(static_cast<ResourceId>(rid))), deltaCount(deltaCount) {}

// Can be called again on a used effect: it resets the clock and the landed flag, so the next
// flight gets its own arrival call. The unit is put at the source at once and waits there during
// any delay. Flights are flat, so z stays as the transform has it.
void FlyTransformEffect::InitData(Vector2 srcPos, Vector2 controlPos, Vector2 destPos, float time, float delay,
                                  std::function<void()> action) {
  SrcPos = srcPos;
  ControlPos = controlPos;
  DestPos = destPos;
  TimeTotal = time;
  TimeDelay = delay;
  CallBack = std::move(action);
  landed_ = false;
  transform()->SetPosition(Vector3(srcPos.x, srcPos.y, transform()->position().z));
  Tick = 0;
}

void FlyTransformEffect::Update() {
  const float dt = engine::Time::deltaTime();
  if (TimeDelay > 0) {
    TimeDelay -= dt;
    return;
  }
  // Tested before the clock advances, so a TimeTotal of 0 lands here at once and the division
  // below only sees a positive time.
  if (Tick >= TimeTotal) {
    if (landed_) return;
    landed_ = true;
    engine::Tween::Kill(transform());
    // The callback may destroy this unit or start a new flight on it. So the flag is set first and
    // the function is moved to a local, which keeps the running closure alive and does not
    // overwrite a CallBack set by a new InitData.
    if (auto done = std::move(CallBack)) done();
    return;
  }
  Tick += dt;
  // The point is set directly each frame: a one-frame move tween would allocate every frame.
  const Vector2 b = EffectManager::Bezier(Tick / TimeTotal, SrcPos, ControlPos, DestPos);
  transform()->SetPosition(Vector3(b.x, b.y, transform()->position().z));
}

void FlyTransformEffect::DoBezier(engine::Transform* transform, Vector3 srcPos, Vector3 destPos, float time,
                                  std::function<void()> action) {
  if (!transform) return;
  const float samples = std::ceil(time * 20.0f);
  // A time of 0.5 gives 10 steps, hence up to 11 points. The finite test and the cap come before
  // the cast because converting an out-of-range float to an integer is undefined; a zero, negative
  // or non-finite time falls back to one step.
  const int32_t n = std::isfinite(samples) && samples >= 1 ? static_cast<int32_t>(std::min(samples, 10000.0f)) : 1;
  auto path = engine::tween::DOPath(transform, GenerateBezierPoints(srcPos, destPos, n), time,
                                    engine::PathType::CatmullRom, engine::PathMode::Full3D, 10);
  if (action) path->OnComplete(std::move(action));
}

std::vector<Vector3> FlyTransformEffect::GenerateBezierPoints(Vector3 start, Vector3 end, int32_t pointCount) {
  const std::vector<Vector3> source = {start, GenerateTurningPoint(start, end), end};
  std::vector<Vector3> points;
  if (pointCount < 1) pointCount = 1;
  points.reserve(static_cast<size_t>(pointCount) + 1);
  Vector3 last(0, 0, 0);
  for (int32_t i = 0; i <= pointCount; ++i) {
    const Vector3 p = GetLerpPoint(source, static_cast<float>(i) / static_cast<float>(pointCount));
    // The result can hold fewer than pointCount + 1 points: if start and end are the same non-zero
    // point, every sample repeats the first and one point remains.
    if (p == Vector3(0, 0, 0) || p == last) continue;
    points.push_back(p);
    last = p;
  }
  return points;
}

// The sideways share may be negative, so the curve can first swing back behind its start: from (0,
// 0) to (10, 5) with u = -0.4 and r = 0.5 the turning point is (-4, 2.5).
Vector3 FlyTransformEffect::GenerateTurningPoint(Vector3 firstPoint, Vector3 secondPoint) {
  const float u = engine::Random::Range(-0.4f, 0.4f), r = engine::Random::Range(0.2f, 0.9f);
  return Vector3(firstPoint.x + (secondPoint.x - firstPoint.x) * u, firstPoint.y + (secondPoint.y - firstPoint.y) * r,
                 firstPoint.z);
}

// Taken by value because the list is the working space: each round blends neighbours in place and
// drops the last entry. At delta 0.5, x values 0, 4, 10 become 2, 7 and then 4.5.
Vector3 FlyTransformEffect::GetLerpPoint(std::vector<Vector3> sourcePoints, float delta) {
  if (sourcePoints.empty()) return Vector3(0, 0, 0);
  // NaN is replaced first, since std::clamp would let it through.
  delta = std::clamp(std::isnan(delta) ? 1.0f : delta, 0.0f, 1.0f);
  while (sourcePoints.size() > 1) {
    for (size_t i = 0; i + 1 < sourcePoints.size(); ++i)
      sourcePoints[i] = Vector3::LerpUnclamped(sourcePoints[i], sourcePoints[i + 1], delta);
    sourcePoints.pop_back();
  }
  return sourcePoints.front();
}

float FlyEffectManager::Fly(engine::Transform* srcTransform, engine::Transform* destTransform,
                            engine::GameObject* flyPrefab, engine::GameObject* hitPrefab, engine::Transform* parent,
                            std::function<void()> cb, int32_t objCount, float duration, int32_t, bool needInstantiate,
                            float scaleFrom, float scaleTo) {
  _flyAnimationObjs.clear();
  const Vector3 s = srcTransform ? srcTransform->position() : Vector3();
  const Vector3 d = destTransform ? destTransform->position() : s;
  // Drawn once, so all copies of the call share one curve. For a flight from (0, 0) to (10, 10) it
  // lies between -6 and 6 in x and between 2 and 9 in y. Without a destination it falls on the
  // source.
  const Vector2 c(s.x + engine::Random::Range(-0.6f, 0.6f) * (d.x - s.x),
                  s.y + (d.y - s.y) * engine::Random::Range(0.2f, 0.9f));
  return flyTransform(srcTransform, destTransform, c, flyPrefab, hitPrefab, parent, std::move(cb), objCount, duration,
                      needInstantiate, scaleFrom, scaleTo);
}

float FlyEffectManager::flyTransform(engine::Transform* sourceTransform, engine::Transform* targetPos,
                                     Vector2 controlTransform, engine::GameObject* flyObj, engine::GameObject* hitObj,
                                     engine::Transform* parent, std::function<void()> cb, int32_t objCount,
                                     float duration, bool needInstantiate, float scaleFrom, float scaleTo) {
  // The arrival closures run long after this call returns, so they hold Refs, which can be tested
  // then, rather than the raw pointers.
  engine::Ref<engine::Transform> target(targetPos);
  engine::Ref<engine::GameObject> hit(hitObj);
  engine::Ref<engine::Transform> under(parent);
  for (int32_t i = 0; i < objCount && flyObj; ++i) {
    engine::Ref<engine::GameObject> unit = needInstantiate ? engine::Instantiate(flyObj, parent, false)
                                                           : engine::Ref<engine::GameObject>(flyObj);
    if (!unit) continue;
    auto* tf = unit->transform();
    const Vector3 s = sourceTransform ? sourceTransform->position() : tf->position();
    const Vector3 t = targetPos ? targetPos->position() : s;
    tf->SetPosition(s);
    unit->SetActive(true);
    tf->SetLocalScale(Vector3(scaleFrom, scaleFrom, scaleFrom));
    engine::tween::DOScale(tf, scaleTo, duration);
    // Without instantiation each pass gets the same object and so the same effect; each InitData
    // replaces the one before, and the last pass, which carries cb, stands.
    engine::Ref<FlyTransformEffect> effect = unit->GetComponent<FlyTransformEffect>();
    if (!effect) effect = unit->AddComponent<FlyTransformEffect>();
    std::function<void()> follow = i == objCount - 1 ? cb : nullptr;
    auto arrive = [unit, needInstantiate, hit, under, target, follow] {
      if (needInstantiate && unit) engine::Destroy(unit.get());
      if (!hit) {
        if (follow) follow();
        return;
      }
      engine::Ref<engine::GameObject> burst = engine::Instantiate(hit.get(), under.get(), false);
      if (!burst) {
        if (follow) follow();
        return;
      }
      if (target) burst->transform()->SetPosition(target->position());
      // With a burst, the follow-up waits another 0.5 s after landing; the time returned by this
      // method does not include that.
      engine::tween::DOScale(burst->transform(), 1.0f, 0.5f)->OnComplete([burst, follow] {
        if (burst) engine::Destroy(burst.get());
        if (follow) follow();
      });
    };
    // Units start together and are spaced by longer flights, not by the delay. Three units at
    // duration 1 land after about 1, 1.15 and 1.3 s, while the method returns 1.45.
    effect->InitData(Vector2(s.x, s.y), controlTransform, Vector2(t.x, t.y), duration + 0.15f * static_cast<float>(i),
                     0, arrive);
  }
  return static_cast<float>(objCount) * 0.15f + duration;
}

float FlyEffectManager::FlyTransform(Vector3 sourcePos, Vector3 targetPos, engine::GameObject* flyObj,
                                     engine::GameObject* hitObj, engine::Transform* parent, std::function<void()> cb,
                                     int32_t objCount, float duration, int32_t flyType) {
  _flyAnimationObjs.clear();
  const Vector3 s = sourcePos, d = targetPos;
  Vector2 c(0, 0);
  if (flyType == 1) {
    c = Vector2(s.x + engine::Random::Range(-1.5f, 1.5f), s.y + (d.y - s.y) * engine::Random::Range(0.2f, 0.9f));
  } else if (flyType == 0) {
    const Vector2 m((s.x + d.x) / 2, (s.y + d.y) / 2);
    const Vector2 p(d.y - s.y, -(d.x - s.x));
    // From (0, 0) to (4, 0): m is (2, 0), p is (0, -4), away is (2, 4) with length about 4.47, and
    // the control point becomes about (2.45, 0.89). The length test avoids dividing by zero.
    const Vector2 away = m - p;
    const float length = away.magnitude();
    c = length > 0 ? m + away * (1.0f / length) : m;
  }
  return FlyTransform(sourcePos, targetPos, c, flyObj, hitObj, parent, std::move(cb), objCount, duration);
}

float FlyEffectManager::FlyTransform(Vector3 sourcePos, Vector3 targetPos, Vector2 controlPos, engine::GameObject* flyObj,
                                     engine::GameObject* hitObj, engine::Transform* parent, std::function<void()> cb,
                                     int32_t objCount, float duration) {
  Quenlow::AudioManager::PlaySound(SfxNameConst::coin_fly, 1.0f);
  // Units destroy themselves after landing, so dead entries are dropped here to keep the lists
  // from growing with each flight.
  Prune(_flyObjs);
  Prune(_flyAnimationObjs);
  engine::Ref<engine::GameObject> hit(hitObj);
  engine::Ref<engine::Transform> under(parent);
  for (int32_t i = 0; i < objCount && flyObj; ++i) {
    engine::Ref<engine::GameObject> unit = engine::Instantiate(flyObj, parent, false);
    if (!unit) continue;
    _flyObjs.push_back(unit);
    unit->SetActive(true);
    auto effect = unit->AddComponent<FlyTransformEffect>();
    _flyAnimationObjs.emplace_back(effect);
    std::function<void()> follow = i == objCount - 1 ? cb : nullptr;
    auto arrive = [this, unit, hit, under, targetPos, follow] {
      // The coroutine runs on the manager, and the landed copy stays at the target for another
      // half second while the burst shows.
      if (unit) StartCoroutine(DestroyClonedObject(unit));
      engine::Ref<engine::GameObject> burst = hit ? engine::Instantiate(hit.get(), under.get(), false) : nullptr;
      if (!burst) {
        if (follow) follow();
        return;
      }
      // Bursts share the list with the copies, so DestroyFlyAnimation removes both.
      _flyObjs.push_back(burst);
      burst->transform()->SetPosition(targetPos);
      engine::Tween::DelayedCall(0.5f, [burst, follow] {
        if (burst) engine::Destroy(burst.get());
        if (follow) follow();
      }, false)->SetTarget(burst.get());
    };
    effect->InitData(Vector2(sourcePos.x, sourcePos.y), controlPos, Vector2(targetPos.x, targetPos.y),
                     duration + 0.15f * static_cast<float>(i), 0, arrive);
  }
  return static_cast<float>(objCount) * 0.15f + duration;
}

// Ends the world-position flights early without calling their callbacks. Units launched through
// Fly are not in these lists and fly on.
void FlyEffectManager::DestroyFlyAnimation() {
  for (auto& effect : _flyAnimationObjs)
    if (effect) effect->gameObject()->SetActive(false);
  for (auto* list : {&_flyObjs, &_hitObjs})
    for (auto& obj : *list)
      if (obj) engine::Destroy(obj.get());
  _flyAnimationObjs.clear();
  _flyObjs.clear();
  _hitObjs.clear();
}

// The Ref is passed by value so that the coroutine frame owns it across the wait. It is tested
// afterwards because DestroyFlyAnimation may have removed the object meanwhile.
engine::Routine FlyEffectManager::DestroyClonedObject(engine::Ref<engine::GameObject> obj) {
  co_await engine::WaitForSeconds{0.5f};
  if (obj) engine::Destroy(obj.get());
}

float FlyEffectManager::PlayNum(engine::Text* text, int32_t from, int32_t to, std::function<void()> callBack) {
  if (!text) return PlayNumberIncreaseDuration;
  engine::Ref<engine::Text> label(text);
  return PlayNum(text, [label](int32_t v) {
    if (label) label->SetText(TextFormat::Format("{0:N0}", v));
  }, from, to, std::move(callBack));
}

float FlyEffectManager::PlayNum(engine::Object* target, std::function<void(int32_t)> write, int32_t from, int32_t to,
                                std::function<void()> callBack) {
  engine::Tween::Value<int32_t>(from, to, PlayNumberIncreaseDuration, write)
      ->SetTarget(target)
      ->OnComplete([write, to, callBack = std::move(callBack)] {
        // Writes the exact final value before the callback, so the callback finds the finished
        // number on display.
        write(to);
        if (callBack) callBack();
      });
  return PlayNumberIncreaseDuration;
}

float FlyEffectManager::PlayNumIncreaseAnim(engine::Text* text, const FlyAnimationData& data,
                                            std::function<void()> callBack) {
  // Added in 64 bits because int32_t overflow is undefined. A current count of 100 with a change
  // of 50 runs from 100 to 150.
  return PlayNum(text, data.currentCount, static_cast<int32_t>(int64_t{data.currentCount} + data.deltaCount),
                 std::move(callBack));
}

float FlyEffectManager::PlayNumIncreaseAnim(LocalizeTextMeshProUGUI* text, const FlyAnimationData& data,
                                            std::function<void()> callBack) {
  if (!text) return PlayNumberIncreaseDuration;
  engine::Ref<LocalizeTextMeshProUGUI> label(text);
  return PlayNum(text, [label](int32_t v) {
    if (label) label->SetText(TextFormat::Format("{0:N0}", v), true);
  }, data.currentCount, static_cast<int32_t>(int64_t{data.currentCount} + data.deltaCount), std::move(callBack));
}

float FlyEffectManager::PlayNumReduceAnim(engine::Text* text, const FlyAnimationData& data,
                                          std::function<void()> callBack) {
  // The change is given as a positive amount and subtracted here: 100 with a change of 30 runs
  // down to 70.
  return PlayNum(text, data.currentCount, static_cast<int32_t>(int64_t{data.currentCount} - data.deltaCount),
                 std::move(callBack));
}
