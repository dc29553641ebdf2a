// The next-mission window.
#include "ui/missionchain/UIMissionChainChangeRewardController.h"

#include "services/HapticService.h"
#include "ui/home/UIMainGroupController.h"
#include "framework/core/CommonMessageReceiver.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/missionchain/UIMissionChainpostpositionRewardController.h"

using namespace NodeViews;

// Fills the window's copy of the home widget with the current mission's reward and leaves the rest
// to the opening clip. Its "Variant" event starts the tall-screen lift, and its end refreshes the
// home item and closes the window 0.2 s later.
void UIMissionChainChangeRewardController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  AlignRoot();
  Receiver()->HookAniCB("Variant", [this] { OnUp(); });
  const auto* mission = InGameLevelSubSystem::Instance()->GetCurMission();
  engine::GameObject* slider = WidgetSlider();
  // Only a non-coin mission with several rewards shows the chest; coins, a single reward and a
  // null mission go to SetReward.
  if (mission && !mission->IsCoinReward() && mission->reward.size() > 1) {
    NodeViews::Show(slider, "RewardChest", true);
    NodeViews::Show(slider, "RewardIcon", false);
    NodeViews::Show(slider, "RewardCoin", false);
    SetSprite(slider, "RewardChest/Box", mission->GetRewardSprite());
    return;
  }
  NodeViews::Show(slider, "RewardChest", false);
  UIMissionChainpostpositionRewardController::SetReward(slider, mission);
}

void UIMissionChainChangeRewardController::OnAppearAnimFinished() {
  HapticService::Vibrate();
  // Refreshed before the delayed close, so the home item is already reset when this window goes.
  if (auto home = UIMainGroupController::Instance) home->ResetMissionChainItem();
  WaitClose(0.2f);
}

ENGINE_REGISTER_COMPONENT(UIMissionChainChangeRewardController, UIWindow);
