// The single-reward window.
#include "ui/missionchain/UIMissionChainpostpositionRewardController.h"

#include "services/HapticService.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/CurrencyUtils.h"
#include "ui/home/UIMainGroupController.h"
#include "framework/core/CommonMessageReceiver.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/missionchain/UIMissionChainController.h"

using namespace NodeViews;

// Shows a completed mission's single reward and sends it to its counter after one tap. Opening
// notes whether the reward is coins or energy, and SetReward fills either the coin node or the
// item node from the first bonus row. The tap plays the closing animation, whose events pick the
// flight, light up the target and at last close the window. The two flags set on opening steer all
// these later steps.
void UIMissionChainpostpositionRewardController::SetReward(engine::GameObject* slider,
                                                           const MatchGame::MissionChainJson* mission) {
  if (!slider || !mission || mission->reward.empty()) return;
  const auto* first = Quenlow::MainDataConfigManager::Instance()->GetBonus(mission->reward[0]);
  const bool coin = mission->IsCoinReward();
  NodeViews::Show(slider, "RewardCoin", coin);
  NodeViews::Show(slider, "RewardIcon", !coin);
  if (!first) return;
  if (coin) {
    SetSprite(slider, "RewardCoin/Icon", mission->GetRewardSprite());
    SetText(slider, "RewardCoin/Text", "x" + std::to_string(first->num));
    return;
  }
  SetSprite(slider, "RewardIcon/Icon", UserData::GetResourceIcon(static_cast<ResourceId>(first->rewardid)));
  UIMissionChainController::FillItemAmount(Node(slider, "RewardIcon"), first->rewardid, first->num);
}

void UIMissionChainpostpositionRewardController::PrivateAwake() {
  KeepRoot();
  BindTap([this] { OnContinueClicked(); });
  auto* receiver = Receiver();
  receiver->HookAniCB("FlyReward", [this] { OnFlyReward(); });
  receiver->HookAniCB("FlyEnd", [this] { OnFlyEnd(); });
  receiver->HookAniCB("Effect", [this] { OnEffect(); });
  receiver->HookAniCB("Variant", [this] { OnRecoverNotch(); });
}

void UIMissionChainpostpositionRewardController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  AlignRoot();
  const auto* mission = InGameLevelSubSystem::Instance()->GetCurMission();
  // Without a mission both flags are false and the later steps take the path for ordinary items.
  m_Coin = mission && mission->IsCoinReward();
  m_Energy = mission && mission->IsEnergyReward();
  SetReward(WidgetSlider(), mission);
}

void UIMissionChainpostpositionRewardController::OnContinueClicked() {
  // Nothing in these methods clears the flag again, so a single tap is accepted and CloseReward
  // plays once.
  if (m_Clicked) return;
  TapFeedback();
  m_Clicked = true;
  PlayAni("CloseReward");
  // Coins vanish from the bar at the tap; another reward stays visible here while CloseReward
  // plays.
  if (m_Coin) {
    NodeViews::Show(WidgetSlider(), "RewardCoin", false);
    NodeViews::Show(WidgetSlider(), "RewardIcon", false);
  }
}

void UIMissionChainpostpositionRewardController::OnFlyReward() {
  // Coins are tested first, then energy; whatever is neither flies as a prop. The order matches
  // OnEffect, so the flight and the lit counter belong together.
  PlayAni(m_Coin ? "Fly_Gold" : (m_Energy ? "Fly_physicalStrength" : "Fly_Props"));
}

void UIMissionChainpostpositionRewardController::OnEffect() {
  // Gold and lives light up their counter on the currency bar; other rewards the home screen's gain effect.
  if (m_Coin || m_Energy) {
    // The currency bar may be absent; the effect is then dropped and does not fall through to the
    // home screen's.
    auto* bar = CurrencyUtils::InsUi.get();
    if (bar && m_Coin) bar->PlayCoinGainEff();
    if (bar && !m_Coin) bar->PlayEnergyGainEff();
    return;
  }
  if (auto home = UIMainGroupController::Instance) home->PlayGainEff();
}

void UIMissionChainpostpositionRewardController::OnFlyEnd() {
  Quenlow::AudioManager::PlaySound("Sfx_boost_reward_get");
  HapticService::Vibrate();
  // The mission is finished from the close callback, so it remains the current one until the
  // window has closed. The callback captures nothing and doesn't depend on this window still
  // existing.
  CloseWindowWithinUIMgr(true, [] { InGameLevelSubSystem::Instance()->TryFinishCurMission(); });
}

ENGINE_REGISTER_COMPONENT(UIMissionChainpostpositionRewardController, UIWindow);
