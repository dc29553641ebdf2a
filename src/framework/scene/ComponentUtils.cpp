// Particle, animator, animation-event, post-processing and button helpers.
#include "framework/scene/ComponentUtils.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Input.h"
#include "engine/media/SendMessage.h"
#include "framework/utils/CommonUtilsTween.h"
#include "sdk/util/DebugUtil.h"
#include "framework/core/ServiceHooks.h"
#include "framework/core/SfxNameConst.h"

using Framework::AnimationEventReceiver;
using Framework::ButtonUtils;
// Registers two behaviours and implements the null-tolerant helpers around them. Animation
// callbacks and the click limit live in one state shared by all instances, created on first use
// and restored by a reset hook. An animation event looks up its callback by text parameter. A
// guarded click runs from the engine button through the listener set in Awake to OnClick, which
// takes the global lock, schedules its release and then runs the action.
ENGINE_REGISTER_COMPONENT(AnimationEventReceiver);
ENGINE_REGISTER_COMPONENT(ButtonUtils);
ENGINE_MESSAGE_RECEIVER(AnimationEventReceiver, OnAnimationEvent);

namespace Framework {

namespace {
struct UtilsState {
  std::unordered_map<std::string, std::function<void()>> callbacks;
  float limitTouchTime = 0.5f;
};
UtilsState& state() {
  // The hook is registered with the first use of the state, and once only. The click lock is a
  // separate static outside the struct, so the reset has to clear it by itself.
  static UtilsState s;
  static bool hooked = (engine::Application::AddResetHook([] {
                          s = UtilsState{};
                          ButtonUtils::cannotTouch = false;
                        }),
                        true);
  (void)hooked;
  return s;
}
}  // namespace

void ParticleSystemUtils::Play(engine::ParticleSystem* ps, bool withChildren) {
  engine::Ref<engine::ParticleSystem> p(ps);
  if (p) p->Play(withChildren);
}
// A null list is ignored, and null entries are skipped by the single-system overload.
void ParticleSystemUtils::Play(const std::vector<engine::ParticleSystem*>* pss, bool withChildren) {
  if (!pss) return;
  for (auto* ps : *pss) Play(ps, withChildren);
}
void ParticleSystemUtils::Stop(engine::ParticleSystem* ps, bool withChildren) {
  engine::Ref<engine::ParticleSystem> p(ps);
  if (p) p->Stop(withChildren, engine::ParticleSystemStopBehavior::StopEmitting);
}
void ParticleSystemUtils::Stop(const std::vector<engine::ParticleSystem*>* pss, bool withChildren) {
  if (!pss) return;
  for (auto* ps : *pss) Stop(ps, withChildren);
}

// An animator may have no controller and a controller may hold null clips; both are passed over.
// With duplicate names the first clip is returned.
std::shared_ptr<engine::AnimationClip> AnimatorUtils::GetClipInfo(engine::Animator* animator,
                                                                 const std::string& clipName) {
  engine::Ref<engine::Animator> a(animator);
  if (!a || !a->runtimeAnimatorController()) return nullptr;
  for (const auto& clip : a->runtimeAnimatorController()->animationClips)
    if (clip && clip->name == clipName) return clip;
  return nullptr;
}

// A parameter holds one callback, so adding again replaces the earlier one for every receiver.
void AnimationEventReceiver::AddCallback(const std::string& param, std::function<void()> callback) {
  state().callbacks[param] = std::move(callback);
}
void AnimationEventReceiver::RemoveCallback(const std::string& param) { state().callbacks.erase(param); }
void AnimationEventReceiver::OnAnimationEvent(const std::string& strParam) {
  auto& callbacks = state().callbacks;
  auto it = callbacks.find(strParam);
  if (it == callbacks.end() || !it->second) return;
  auto callback = it->second;  // the callback may replace itself
  callback();
}

float ButtonUtils::LimitTouchTime() { return state().limitTouchTime; }
void ButtonUtils::SetLimitTouchTime(float seconds) { state().limitTouchTime = seconds; }

// An existing ButtonUtils is reused, so a second Add replaces the action and the sound flag
// instead of stacking them. Setting the action after the component exists is fine, because the
// listener reads it at click time.
ButtonUtils* ButtonUtils::Add(engine::GameObject* go, std::function<void()> action, bool isPlayDefaultAudio) {
  engine::Ref<engine::GameObject> g(go);
  if (!g) return nullptr;
  auto* utils = GameObject_MonoBehaviour::GetOrCreateComponent<ButtonUtils>(g.get());
  utils->isPlayDefaultAudio = isPlayDefaultAudio;
  utils->onClick = std::move(action);
  return utils;
}

ButtonUtils* ButtonUtils::Add(engine::Button* button, std::function<void()> action, bool isPlayDefaultAudio) {
  engine::Ref<engine::Button> b(button);
  return b ? Add(b->gameObject(), std::move(action), isPlayDefaultAudio) : nullptr;
}

void ButtonUtils::Awake() {
  btn = GetComponent<engine::Button>();
  if (!btn) return;
  // Listeners already on the button are removed so that they cannot run beside the guarded action;
  // one added after this point is outside the lock.
  btn->onClick.RemoveAllListeners();
  // The listener holds a reference instead of a raw this, and does nothing once that reference is
  // empty.
  engine::Ref<ButtonUtils> self(this);
  btn->onClick.AddListener([self] {
    if (self) self->OnClick();
  });
}

void ButtonUtils::OnClick() {
  // A click during multi-touch returns before the lock is taken, so it does not block the next
  // one.
  if (engine::Input::touchCount() > 1) return;
  // The flag is static, so with the default of 0.5 seconds a click on one button also drops a
  // click on another 0.3 seconds later.
  if (cannotTouch) return;
  cannotTouch = true;
  // The clearing is scheduled before the action runs, so an action that throws cannot leave the lock set.
  CommonUtils::DelayedCall(LimitTouchTime(), [] { ButtonUtils::cannotTouch = false; }, true);
  if (isPlayDefaultAudio) Framework::ServiceHooks::PlaySound(SfxNameConst::sfx_common_click, 1.0f);
  if (onClick) {
    // Standard exceptions are logged and stop here; anything else thrown passes on to the caller.
    try {
      onClick();
    } catch (const std::exception& e) {
      QuenlowSDK::DebugUtil::LogError(e);
    }
  }
}

}  // namespace Framework
