// The progress window.
#include "ui/missionchain/UIMissionChainFrontRewardController.h"

#include "services/HapticService.h"
#include "ui/home/UIMainGroupController.h"
#include "framework/core/CommonMessageReceiver.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/missionchain/UIMissionChainController.h"

using namespace NodeViews;

namespace {
// Shows what the last level earned for the current mission and lets the window's animation drive
// the rest. Opening fills the slider, hooks four animation events and writes the counts. The
// events then swap in the multiplied count, replay the appear animation and, once the pieces have
// landed, close the window and have the home screen upgrade its widget.
const std::string kBG = "Root/PropsReward/Root/BG";
}

void UIMissionChainFrontRewardController::PrivateAwake() {
  SetText(gameObject(), kWidget + "/TimeGroup/Text",
          InGameLevelSubSystem::Instance()->GetCurMissionChainLeftTimeString());
  KeepRoot();
}

void UIMissionChainFrontRewardController::OnOpenWindow(const WindowArgs& args) {
  AlignRoot();
  UIWindow::OnOpenWindow(args);
  auto* levels = InGameLevelSubSystem::Instance();
  const auto* mission = levels->GetCurMission();
  UIMissionChainController::FillCurSlide(WidgetSlider(), mission);
  auto* receiver = Receiver();
  receiver->HookAniCB("FlyTarget", [this] { OnFlyDone(); });
  receiver->HookAniCB("Variant", [this] { OnUp(); });
  receiver->HookAniCB("Multi", [this] { OnMulti(); });
  receiver->HookAniCB("OnIPadChangeAnimator", [this] { OnIPadChangeAnimator(); });
  if (mission) SetSprite(gameObject(), kBG + "/PropsIcon", mission->GetCondSprite());
  // Kept in a member because OnIPadChangeAnimator needs it after opening.
  m_Multi = levels->GetRawMissionMulti();
  const std::string waiting = "x" + std::to_string(levels->GetUnClearedMissionProgress());
  // Without a multiplier the waiting count goes straight into the plain text and nothing else is
  // started. With one, the plain text starts at the raw count and the waiting count sits in the
  // green text until OnMulti swaps the two.
  if (m_Multi <= 1) {
    SetText(gameObject(), kBG + "/PropsCount", waiting);
    return;
  }
  SetText(gameObject(), kBG + "/PropsCount", "x" + std::to_string(levels->GetRawMissionProgress()));
  SetText(gameObject(), kBG + "/PropsCountGreen", waiting);
  SetText(gameObject(), kBG + "/LabelGroup/Text", "x" + std::to_string(m_Multi));
  PlayAni("Appear01");
}

void UIMissionChainFrontRewardController::OnMulti() {
  NodeViews::Show(gameObject(), kBG + "/PropsCount", false);
  NodeViews::Show(gameObject(), kBG + "/PropsCountGreen", true);
}

void UIMissionChainFrontRewardController::OnIPadChangeAnimator() {
  // Only the multiplier case plays Appear01 on opening, so only that case replays it here.
  if (m_Multi > 1) PlayAni("Appear01");
}

void UIMissionChainFrontRewardController::OnFlyDone() {
  Quenlow::AudioManager::PlaySound("Sfx_collect_get");
  HapticService::Vibrate();
  WaitClose(0.5f);
  // The home screen may not exist at this point; the window then closes without an upgrade.
  if (auto home = UIMainGroupController::Instance) home->MissionChainUpgrade();
}

ENGINE_REGISTER_COMPONENT(UIMissionChainFrontRewardController, UIWindow);
