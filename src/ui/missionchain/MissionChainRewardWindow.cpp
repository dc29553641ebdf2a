// The reward windows' lifts and delayed close.
#include "ui/missionchain/MissionChainRewardWindow.h"

#include "engine/routines/Wait.h"
#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "engine/ui/Selectable.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Gives the reward windows a timed upward move of their root node and a delayed close. OnUp and
// OnRecoverNotch both feed _DoCover, each with its own distance and duration, and KeepRoot has to
// run before them or the move ends without effect. The delayed close tests its window reference
// again after the wait, as the window may have gone meanwhile.
engine::Routine CloseLater(engine::Ref<UIWindow> window, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  if (window) window->CloseWindowWithinUIMgr(true);
}
}  // namespace

float MissionChainRewardWindow::TallScreenLift() {
  const double r = CommonUtils::IsLE_16_9() ? 1.3333334 : 1.7777778;
  // The cast keeps the division from being an integer one. A 1080 × 2400 screen gives 2.222, which
  // is 1.25 times 16:9, so the lift is 0.25 × 960 = 240.
  const double ratio = static_cast<double>(engine::Screen::height()) / engine::Screen::width();
  return static_cast<float>((ratio / r - 1.0) * 1920.0 * 0.5);
}

engine::Routine MissionChainRewardWindow::_DoCover(float total, float duration) {
  float covered = 0.0f;
  co_await engine::NextFrame{};
  if (!m_RootRT) co_return;
  while (true) {
    // A lift of 240 over 0.5 s moves 8 units in a frame of 1/60 s; a long frame is cut to what is
    // left, so the sum ends on `total`.
    float step = engine::Time::deltaTime() / duration * total;
    if (covered + step > total) step = total - covered;
    CommonUtils::AddPos(m_RootRT.get(), {0.0f, step});
    covered += step;
    // The tolerance ends the loop even when rounding leaves the sum a hair short of `total`.
    if (covered - total > -0.01f) co_return;
    co_await engine::NextFrame{};
  }
}

void MissionChainRewardWindow::OnUp() {
  const float total = TallScreenLift();
  CommonUtils::Log(TextFormat::Format("final up size is {0}", total));
  StartCoroutine(_DoCover(total, 0.5f));
}

void MissionChainRewardWindow::OnRecoverNotch() {
  const float notch = CommonUtils::NotchSize();
  if (notch > 1.0f) StartCoroutine(_DoCover(notch, m_TotalRTime));
}

void MissionChainRewardWindow::KeepRoot() {
  // Without a "Root" node the reference stays null, and both AlignRoot and _DoCover then leave the
  // window where it is.
  if (auto* root = transform()->Find("Root"))
    m_RootRT = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(root));
}

void MissionChainRewardWindow::AlignRoot() {
  if (m_RootRT) CommonUtils::AlignWithNotch(m_RootRT.get());
}

CommonMessageReceiver* MissionChainRewardWindow::Receiver() { return CommonMessageReceiver::GetReceiver(gameObject()); }

void MissionChainRewardWindow::WaitClose(float seconds) {
  engine::RoutineRunner::Start(CloseLater(engine::Ref<UIWindow>(this), seconds));
}

engine::GameObject* MissionChainRewardWindow::WidgetSlider() { return NodeViews::Node(gameObject(), kWidgetSlider); }

void MissionChainRewardWindow::BindTap(std::function<void()> onTap) {
  if (auto* tap = NodeViews::Node(gameObject(), "Root/TapButton"))
    if (auto button = tap->GetComponent<engine::Button>()) button->onClick.AddListener(std::move(onTap));
}

void MissionChainRewardWindow::TapFeedback() {
  Quenlow::AudioManager::PlaySound(SfxNameConst::button_s);
  HapticService::Vibrate();
}
