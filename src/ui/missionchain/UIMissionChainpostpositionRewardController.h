// The single-reward window: the one reward of a completed mission flies to its counter after a tap.
#pragma once
#include "ui/missionchain/MissionChainRewardWindow.h"

namespace MatchGame {
struct MissionChainJson;
}

class UIMissionChainpostpositionRewardController : public MissionChainRewardWindow {
 public:
  // Fills the widget copy's bar with the mission's reward: a coin reward or a single item.
  static void SetReward(engine::GameObject* slider, const MatchGame::MissionChainJson* mission);
  void OnContinueClicked();
  void OnFlyReward();
  void OnEffect();
  void OnFlyEnd();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;

 private:
  bool m_Coin = false;
  bool m_Energy = false;
};
