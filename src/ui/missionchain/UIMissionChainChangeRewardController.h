// The next-mission window: introduces the reward of the mission that has just become current.
#pragma once
#include "ui/missionchain/MissionChainRewardWindow.h"

class UIMissionChainChangeRewardController : public MissionChainRewardWindow {
 protected:
  void PrivateAwake() override { KeepRoot(); }
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
  void OnAppearAnimFinished() override;
};
