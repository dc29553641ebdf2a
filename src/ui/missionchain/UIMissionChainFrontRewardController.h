// The progress window: the pieces collected in the last won level fly into the home mission-chain widget.
#pragma once
#include "ui/missionchain/MissionChainRewardWindow.h"

class UIMissionChainFrontRewardController : public MissionChainRewardWindow {
 public:
  void OnFlyDone();
  void OnMulti();
  void OnIPadChangeAnimator();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;

 private:
  int32_t m_Multi = 0;
};
