// The win streak help window: the three steps of the streak with those reached marked; both buttons lead back
// to the level start.
#pragma once
#include "ui/UIWindow.h"

class UIWinChallengeController : public UIWindow {
 public:
  void OnCloseClicked();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  using UIWindow::OnOpenWindow;
};
