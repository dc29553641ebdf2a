// Motion and timing helpers over the tween package and routines.
#include "framework/utils/CommonUtilsTween.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "framework/core/Events.h"
#include "framework/core/ServiceHooks.h"
#include "framework/utils/EWUtils.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"

namespace CommonUtils {

using engine::Vector3;

namespace {
// Runs pop-in and pop-out scale tweens, press pulses, delays, count-ups, animation waits and
// curved flights. Work that only needs a tween starts at once, while the Routine functions do
// nothing until a caller starts them. Targets are held through engine::Ref and tested again after
// a wait, because a node can go away in between. Only the press pulse keeps state between calls:
// these tables, filled and read by DoScale.
struct PulseTables {
  // Rest scale per pulse key. An entry stays after the pulse ends, so the next press with that key
  // writes it back first.
  std::unordered_map<std::string, Vector3> DoScaleMap;
  // The growing half of the pulse per key, kept so that a new press can kill it.
  std::unordered_map<std::string, engine::TweenPtr> DoScaleTweenerMap;
};
PulseTables& pulses() {
  static PulseTables p;
  // The static initialiser runs once, so the reset hook is registered on the first pulse only. The
  // hook empties both tables, so no tween or scale is carried over a reset.
  static bool hooked = (engine::Application::AddResetHook([] { p = PulseTables{}; }), true);
  (void)hooked;
  return p;
}
std::string ParentName(engine::Transform* t) { return t && t->parent() ? t->parent()->gameObject()->name : ""; }
}  // namespace

void TweenOpen(engine::Transform* t, bool adjustPad) {
  // On a pad-sized screen the base is 0.83, so the pop peaks at 0.913 and settles at 0.83;
  // otherwise it goes to 1.1 and back to 1.
  float b = (adjustPad && EWUtils::isPadSize()) ? 0.83f : 1.0f;
  Vector3 base(b, b, b);
  t->SetLocalScale(Vector3::zero());
  auto seq = engine::Sequence::Create();
  seq->Append(engine::tween::DOScale(t, base * 1.1f, 0.15f));
  seq->Append(engine::tween::DOScale(t, base, 0.1f));
}

void TweenClose(engine::Transform* t, std::function<void()> callback) {
  t->SetLocalScale(Vector3::one());
  auto seq = engine::Sequence::Create();
  seq->Append(engine::tween::DOScale(t, 1.1f, 0.15f));
  // The tween ends at full scale, not at zero, so hiding the node is left to the callback, which
  // hangs on the second step and runs after both.
  auto last = engine::tween::DOScale(t, 1.0f, 0.1f);
  if (callback) last->OnComplete(std::move(callback));
  seq->Append(last);
}

void TweenBuyBoost(engine::Transform* t) {
  engine::Ref<engine::Transform> ref(t);
  engine::tween::DOScale(t, 1.2f, 0.1f)->OnComplete([ref] {
    // The node may be gone after the 0.1 s of growth, so the reference is tested before shrinking.
    if (ref) engine::tween::DOScale(ref.get(), 1.0f, 0.05f);
  });
}

std::vector<engine::Transform*> FindDoScaleChildren(engine::Transform* node) {
  std::vector<engine::Transform*> out;
  // An inactive node ends the search for its whole subtree; a node without the tag is left out,
  // but its children are still searched.
  if (!node || !node->gameObject()->activeSelf()) return out;
  if (node->gameObject()->CompareTag(C_DoScaleTag)) out.push_back(node);
  for (engine::Transform* child : node->children()) {
    auto below = FindDoScaleChildren(child);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

void DoScale(engine::Transform* node, const std::string& doScaleKey, bool checkTag) {
  if (!node) return;
  std::vector<engine::Transform*> targets = checkTag ? FindDoScaleChildren(node) : std::vector{node};
  auto& p = pulses();
  for (engine::Transform* target : targets) {
    // The key joins the names of the grandparent, the parent and the node, such as
    // "buy#Panel#Row#Icon". Nodes that agree in all three need different doScaleKey values to be
    // told apart.
    std::string key = doScaleKey + "#" + ParentName(target->parent()) + "#" + ParentName(target) + "#" +
                      target->gameObject()->name;
    if (auto it = p.DoScaleTweenerMap.find(key); it != p.DoScaleTweenerMap.end()) {
      if (it->second) it->second->Kill();
      p.DoScaleTweenerMap.erase(it);
    }
    // The stored scale must go back before the current one is read. A press at 1.05 during growth
    // would otherwise take 1.05 as rest and grow to 1.155 instead of 1.1.
    if (auto it = p.DoScaleMap.find(key); it != p.DoScaleMap.end()) {
      target->SetLocalScale(it->second);
      p.DoScaleMap.erase(it);
    }
    Vector3 rest = target->localScale();
    p.DoScaleMap[key] = rest;
    engine::Ref<engine::Transform> ref(target);
    auto grow = engine::tween::DOScale(target, rest * 1.1f, 0.08f);
    grow->OnComplete([ref, rest] {
      if (ref) engine::tween::DOScale(ref.get(), rest, 0.08f);
    });
    p.DoScaleTweenerMap[key] = grow;
  }
}

void TransformDelayWork(engine::Transform* node, float delayTime, std::function<void()> action) {
  // The scale tween serves as the timer. A node that is not at scale 1 is eased to 1 during the
  // delay.
  auto tw = engine::tween::DOScale(node, 1.0f, delayTime);
  if (action) tw->OnComplete(std::move(action));
}

engine::TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  return engine::Tween::DelayedCall(
      delay,
      [callback = std::move(callback)] {
        // Only exceptions derived from std::exception are caught and logged here.
        try {
          if (callback) callback();
        } catch (const std::exception& e) {
          QuenlowSDK::DebugUtil::LogError("DelayedCall Exception: {0}", std::string(e.what()));
        }
      },
      ignoreTimeScale);
}

engine::Routine DelayWork(float delayTime, std::function<void()> action) {
  // Without an action the routine ends at once, whereas DelayCall still waits out its delay.
  if (!action) co_return;
  co_await engine::WaitForSeconds{delayTime};
  action();
}

engine::Routine DelayCall(float delay, std::function<void()> callback) {
  if (delay > 0.0f) co_await engine::WaitForSeconds{delay};
  if (callback) callback();
}

engine::Routine DelayWorkFrame(int32_t delayFrame, std::function<void()> action) {
  if (!action) co_return;
  // With zero or a negative count the loop is skipped and the action runs without waiting a frame.
  for (int32_t i = 0; i < delayFrame; ++i) co_await engine::WaitForEndOfFrame{};
  action();
}

engine::Routine ProgressWork(float time, std::function<void(float)> time_cb, std::function<void()> finish_cb) {
  float elapsed = 0.0f;
  while (elapsed < time) {
    // The callback gets elapsed seconds, not a fraction, and never the full time: with time 1 and
    // frames of 0.4 s it sees 0, 0.4 and 0.8. The end state belongs in finish_cb.
    if (time_cb) time_cb(elapsed);
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
  }
  if (finish_cb) finish_cb();
}

namespace {
// Steps of a count-up; below one step (1/30 s) there are none and the value lands at once.
int32_t CountSteps(float time) { return std::max(0, static_cast<int32_t>(time * 30.0f)); }
}  // namespace

engine::Routine DoProgressJump(engine::Slider* slider, float from, float to, float time,
                               std::function<void()> callBack) {
  engine::Ref<engine::Slider> s(slider);
  int32_t steps = CountSteps(time);
  float stepTime = steps > 0 ? time / steps : 0.0f;
  float stepValue = steps > 0 ? (to - from) / steps : 0.0f;
  for (int32_t i = 0; i <= steps; ++i) {
    if (!s) co_return;
    // The last pass writes the target itself, so rounding in the steps can't leave it short. From
    // 0 to 30 in 0.5 s makes 15 steps of 2, and so 16 writes.
    s->SetValue(i < steps ? from + stepValue * i : to);
    // Called right after the final value is set, before the last wait. If the slider goes away
    // earlier, the callback is not called.
    if (i == steps && callBack) callBack();
    if (stepTime > 0.0f) co_await engine::WaitForSeconds{stepTime};
  }
}

engine::Routine DoNumberJump(engine::Text* text, int32_t from, int32_t to, float time, std::string suffix,
                             std::function<void()> action) {
  engine::Ref<engine::Text> t(text);
  int32_t steps = CountSteps(time);
  float stepTime = steps > 0 ? time / steps : 0.0f;
  float stepValue = steps > 0 ? static_cast<float>(to - from) / steps : 0.0f;
  for (int32_t i = 0; i <= steps; ++i) {
    if (!t) co_return;
    // Intermediate values are cut towards zero; the last pass shows the exact target.
    int32_t value = i < steps ? static_cast<int32_t>(from + stepValue * i) : to;
    Framework::ServiceHooks::WriteText(t.get(), std::to_string(value) + suffix);
    if (stepTime > 0.0f) co_await engine::WaitForSeconds{stepTime};
  }
  // Unlike in DoProgressJump, this comes after the last step's wait.
  if (action) action();
}

engine::Routine PlayAnimation(engine::Animator* animator, std::string playAnimName, std::string endAnimName,
                              std::function<void()> onEnd, float alter_time) {
  engine::Ref<engine::Animator> a(animator);
  // A missing animator ends the routine without onEnd; the overload without alter_time calls its
  // action in that case.
  if (!a) co_return;
  a->Play(playAnimName);
  co_await engine::WaitForEndOfFrame{};
  if (!a) co_return;
  // The state is read one frame after Play, and that frame is taken off the wait. With length 1, a
  // frame of 0.02 and alter_time 0.5, the wait is the smaller of 0.98 and 0.48.
  float wait = a->GetCurrentAnimatorStateInfo(0).length - engine::Time::deltaTime();
  if (alter_time > 0.0f) wait = std::min(wait, alter_time - engine::Time::deltaTime());
  co_await engine::WaitForSeconds{wait};
  if (!a) co_return;
  if (!endAnimName.empty()) a->Play(endAnimName);
  if (onEnd) onEnd();
}

engine::Routine PlayAnimation(engine::Animator* animator, std::string playAnimName, std::string endAnimName,
                              std::function<void()> action) {
  engine::Ref<engine::Animator> a(animator);
  if (!a) {
    if (action) action();
    co_return;
  }
  a->Play(playAnimName);
  if (endAnimName.empty() && !action) co_return;
  // The wait is looked up by clip name, so the state and its clip must share the name; with no
  // match it is 0 and the end follows at once.
  co_await engine::WaitForSeconds{GetAnimTime(a.get(), playAnimName)};
  if (a && !endAnimName.empty()) a->Play(endAnimName);
  // Runs even if the animator went away during the wait, so a caller's chain goes on.
  if (action) action();
}

float GetAnimTime(engine::Animator* animator, const std::string& clipName) {
  engine::Ref<engine::Animator> a(animator);
  if (!a || !a->runtimeAnimatorController()) return 0.0f;
  for (const auto& clip : a->runtimeAnimatorController()->animationClips)
    if (clip && clip->name == clipName) return clip->length;
  return 0.0f;
}

Vector3 Bezier(Vector3 startPos, Vector3 controPos, Vector3 endPos, float t) {
  // Quadratic curve whose three weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25.
  return startPos * ((1 - t) * (1 - t)) + controPos * (2 * t * (1 - t)) + endPos * (t * t);
}

std::vector<Vector3> Bezier2Path(Vector3 startPos, Vector3 controPos, Vector3 endPos, int32_t count) {
  std::vector<Vector3> path;
  for (int32_t i = 1; i <= count; ++i)
    path.push_back(Bezier(startPos, controPos, endPos, static_cast<float>(i) / static_cast<float>(count)));
  return path;
}

engine::TweenPtr FlyObj(engine::Transform* flyObj, Vector3 destPos, float timer, std::optional<engine::Vector2> controlPos,
                        bool isBezier, std::function<void()> onFinish) {
  Vector3 start = flyObj ? flyObj->position() : Vector3::zero();
  engine::Vector2 control;
  if (controlPos) {
    control = *controlPos;
  } else {
    float r = engine::Random::Range(-0.1f, 0.1f);
    // The default control point lies near the start: for a flight from (0, 0) to (10, 20) its x is
    // between -1 and 1 and its y is 2.
    control = {start.x + (destPos.x - start.x) * r, start.y + (destPos.y - start.y) * 0.1f};
  }
  auto path = Bezier2Path(start, Vector3(control.x, control.y, 0.0f), destPos, 10);
  // The ten points lie on the curve either way; isBezier only chooses whether they are joined
  // smoothly or by straight lines.
  auto tw = engine::tween::DOPath(flyObj, path, timer,
                                  isBezier ? engine::PathType::CatmullRom : engine::PathType::Linear,
                                  engine::PathMode::Full3D, 10);
  tw->SetEase(engine::Ease::Linear);
  if (onFinish) tw->OnComplete(std::move(onFinish));
  return tw;
}

}  // namespace CommonUtils
