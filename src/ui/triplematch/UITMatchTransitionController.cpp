// The triple-match loading cover.
#include "ui/triplematch/UITMatchTransitionController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "sdk/util/DebugUtil.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/WindowAnimation.h"

namespace {
// Takes a cover through Showing, Loading and Hiding around a caller's switch. Opening turns
// touches off and starts Covered, which waits for the appear animation, runs the switch and enters
// Loading. Hide just stores a callback and a flag; Update acts on them in Loading and starts
// Hidden, which closes the window and then runs the callback. A missing animator counts as length
// 0, so the steps still run.
float Length(engine::Animator* animator, const char* state) {
  return animator ? std::max(0.0f, WindowAnimation::StateLength(*animator, state)) : 0.0f;
}
void Touch(bool enable) {
  if (UIRoot::HasInstance()) UIRoot::Instance()->EnableTouch(enable);
}
}  // namespace

UITMatchTransitionController* UITMatchTransitionController::Open(std::function<void()> OnFinishCallback) {
  auto data = std::make_shared<UITMatchLoadingTransitionData>();
  data->OnFinishCallback = OnFinishCallback;
  auto* window = UIManager::Instance()->OpenWindowWithType<UITMatchTransitionController>(
      Path, data, UIWindowType::PopupTip, UIWindowLayer::Max);
  if (!window) {
    QuenlowSDK::DebugUtil::LogWarning("UITMatchTransition: no cover to show; the switch runs at once");
    // The caller gets null although its switch has already run, so it must not run it again.
    if (OnFinishCallback) OnFinishCallback();
  }
  return window;
}

UITMatchTransitionController* UITMatchTransitionController::Get() {
  if (!UIManager::HasInstance()) return nullptr;
  auto* window = UIManager::Instance()->GetOpenedWindowByPath(Path);
  return window && window->IsWindowOpened() ? dynamic_cast<UITMatchTransitionController*>(window) : nullptr;
}

void UITMatchTransitionController::Hide(std::function<void()> onAnimationFinished) {
  auto* window = Get();
  // With no open cover the callback is dropped, not run, so work that must happen in any case does
  // not belong in it.
  if (!window) return;
  window->m_finishCallback = std::move(onAnimationFinished);
  // May be set while the cover still appears; Update looks at it only in Loading, so the appear
  // animation is not cut short.
  window->m_readyToHide = true;
}

void UITMatchTransitionController::PrivateAwake() {
  SetEffectUIAnimation(false);
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
}

void UITMatchTransitionController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  m_data = std::dynamic_pointer_cast<UITMatchLoadingTransitionData>(data);
  Touch(false);
  touchOff_ = true;
  m_status = TMatchTransitionStatus::Showing;
  m_readyToHide = false;
  if (m_Animator) m_Animator->Play(kAppear, 0, 0.0f);
  StartCoroutine(Covered(Length(m_Animator.get(), kAppear)));
}

engine::Routine UITMatchTransitionController::Covered(float seconds) {
  // Real time, so a time scale of 0 does not hold up the switch.
  co_await engine::WaitForSecondsRealtime{seconds};
  auto callback = m_data ? m_data->OnFinishCallback : nullptr;
  // The switch may destroy this window; self then reads as null and no member is touched.
  engine::Ref<UITMatchTransitionController> self(this);
  if (callback) callback();
  if (!self) co_return;
  self->m_status = TMatchTransitionStatus::Loading;
  // Taken after the switch returns, so time spent inside the callback does not count towards
  // kMaxHoldSeconds.
  self->loadingSince_ = engine::Time::realtimeSinceStartup();
}

void UITMatchTransitionController::Update() {
  if (m_status != TMatchTransitionStatus::Loading) return;
  // A switch whose new state never asks for the hide must not leave the screen covered and untouchable.
  if (!m_readyToHide && engine::Time::realtimeSinceStartup() - loadingSince_ > kMaxHoldSeconds) {
    QuenlowSDK::DebugUtil::LogWarning("UITMatchTransition: no hide was asked for in {0} s; the cover hides",
                                      kMaxHoldSeconds);
    m_readyToHide = true;
  }
  if (!m_readyToHide) return;
  // Leaving Loading first makes the next Update return at its top, so Hidden starts once.
  m_status = TMatchTransitionStatus::Hiding;
  if (m_Animator) m_Animator->Play(kDisappear, 0, 0.0f);
  StartCoroutine(Hidden(Length(m_Animator.get(), kDisappear)));
}

engine::Routine UITMatchTransitionController::Hidden(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  // Moved to a local because the window may be gone after CloseWindow.
  auto callback = std::exchange(m_finishCallback, nullptr);
  UIManager::Instance()->CloseWindow(Path, true);
  if (callback) callback();
}

void UITMatchTransitionController::OnCloseWindow(bool) {
  if (touchOff_) Touch(true);
  touchOff_ = false;
}

// touchOff_ lets whichever of close and destroy comes first turn touches back on, and the other do
// nothing.
void UITMatchTransitionController::OnDestroy() {
  if (touchOff_) Touch(true);
  touchOff_ = false;
}

ENGINE_REGISTER_COMPONENT(UITMatchTransitionController, UIWindowController);
