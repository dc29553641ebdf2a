// Scene transition: opening, the prepared signal from the new scene, and the close one frame after both are in.
#include "ui/windows/UITransitionController.h"

#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "framework/core/SubSystem.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/UIRoot.h"

namespace {
// Covers a scene change with touch switched off and closes once two conditions meet: TryClose was
// called and the window counts as prepared. Show opens the window and runs the start callback a
// frame later; the GameCreateDone event marks it prepared. Both signals end in CheckEnd, so either
// may come first. The latest transition is kept in a static for CurInstance until it closes.
engine::Ref<UITransitionController>& Current() {
  static engine::Ref<UITransitionController> current;
  static bool hooked = (Framework::detail::RegisterSingletonReset([] { Current() = nullptr; }), true);
  (void)hooked;
  return current;
}
}  // namespace

UITransitionController* UITransitionController::CurInstance() { return Current().get(); }

void UITransitionController::Show(std::function<void()> start, const std::string& path, bool waitPrepared) {
  CommonUtils::Log("打开场景切换界面", ColorOfLog::black);
  auto* window = UIManager::Instance()->OpenHomeWindow(path.empty() ? UINameConst::UITransition : path);
  auto* transition = dynamic_cast<UITransitionController*>(window);
  if (!transition) return;
  Current() = engine::Ref<UITransitionController>(transition);
  transition->m_StartCB = std::move(start);
  // m_Prepared begins as true, so only a caller that asks to wait holds the close back until
  // GameCreateDone.
  if (waitPrepared) transition->m_Prepared = false;
  transition->Play();
}

void UITransitionController::Play() {
  // Wipes any earlier end callback and close request, so TryClose counts only when made after Show
  // has reached this point.
  m_EndCB = nullptr;
  m_Closed = false;
  StartCoroutine(StartNextFrame());
}

engine::Routine UITransitionController::StartNextFrame() {
  // Because of this wait, Show has returned and CurInstance is set by the time the start callback
  // runs.
  co_await engine::NextFrame{};
  if (m_StartCB) m_StartCB();
}

void UITransitionController::PrivateAwake() {
  m_Ani = m_Animator;
  // The listener captures a reference instead of the raw pointer, so an event arriving after the
  // window is gone finds null and does nothing.
  engine::Ref<UITransitionController> self(this);
  preparedListener_ = Framework::EventListener([self](Framework::BaseEvent&) {
    if (auto* me = self.get()) {
      me->m_Prepared = true;
      me->CheckEnd();
    }
  });
}

void UITransitionController::OnOpenWindow(const WindowArgs& args) {
  // Real time keeps the duration logged at closing independent of the game's time scale.
  t = engine::Time::realtimeSinceStartup();
  UIRoot::Instance()->EnableTouch(false);
  UIWindowController::OnOpenWindow(args);
  Quenlow::AudioManager::StopAllMusic();
  Quenlow::AudioManager::StopAllSound();
  int32_t r = CommonUtils::GetRandomer().Next(1, 6);
  // Leaves on just the group whose number was drawn: with r = 3, MiddleGroup3 is shown and the
  // other four are hidden.
  for (int32_t i = 1; i <= 5; ++i)
    if (auto* group = FindObj(TextFormat::Format("MiddleGroup{0}", i))) group->SetActive(i == r);
  Framework::EventDispatcher::Instance()->AddEventListener("GameCreateDone", preparedListener_);
}

void UITransitionController::TryClose(std::function<void()> end) {
  CommonUtils::Log("Try Close UITransition  at " + CommonUtils::GetCurTimeStampStr(), ColorOfLog::black);
  m_EndCB = std::move(end);
  m_Closed = true;
  CheckEnd();
}

void UITransitionController::CheckEnd() {
  if (!m_Prepared || !m_Closed || closing_) return;
  // Stops a repeated signal from queueing a second close during the one-frame wait.
  closing_ = true;
  // Runs on the UI root because the close destroys this window, and a coroutine of its own could
  // end with it before the end callback.
  UIRoot::Instance()->StartCoroutine(CloseNextFrame());
}

engine::Routine UITransitionController::CloseNextFrame() {
  engine::Ref<UITransitionController> self(this);
  co_await engine::NextFrame{};
  auto* me = self.get();
  // When the window has gone during the wait, the end callback is not run either.
  if (!me) co_return;
  me->CloseWindowWithinUIMgr(true);
  // The callback is moved out and runs last, after the state is reset, so it can call Show without
  // this clean-up erasing the new transition.
  auto end = std::move(me->m_EndCB);
  me->m_EndCB = nullptr;
  me->m_StartCB = nullptr;
  if (Current().get() == me) Current() = nullptr;
  me->m_Closed = false;
  me->closing_ = false;
  if (end) end();
}

void UITransitionController::OnCloseWindow(bool destroy) {
  CommonUtils::Log("关闭场景切换界面", ColorOfLog::black);
  CommonUtils::Log(TextFormat::Format("转场界面从出现到关闭用时：  {0}", engine::Time::realtimeSinceStartup() - t),
                   ColorOfLog::black);
  Framework::EventDispatcher::Instance()->RemoveEventListener("GameCreateDone", preparedListener_);
  // Touch comes back here and not in CloseNextFrame, so a close by another route restores it too.
  UIRoot::Instance()->EnableTouch(true);
  UIWindowController::OnCloseWindow(destroy);
}

ENGINE_REGISTER_COMPONENT(UITransitionController, UIWindowController);
