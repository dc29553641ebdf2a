// The chest window: a chest that opens on a tap to show a completed mission's rewards, which leave on a second tap.
#pragma once
#include "ui/missionchain/MissionChainRewardWindow.h"

class UIMissionChainPostPositionChestRewardController : public MissionChainRewardWindow {
 public:
  void OnContinueClicked();
  void OnOpenEnd();
  void OnFlyEnd();
  int32_t DestType() const { return m_DestType; }
  int32_t CurState() const { return m_CurState; }

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;

 private:
  int32_t m_DestType = 1;
  int32_t m_CurState = 0;
};
