// The tracking-permission window: asks the player to allow tracking for advertising and grants the
// ad sub-system's reward when allowed.
#pragma once
#include <string>

#include "ui/UIWindow.h"

class UIIDFAController : public UIWindow {
 public:
  void OnCloseClick();
  void OnRequestIDFA();
  // The native side's answers, called on this window's object by name.
  void OnATTAccepted(const std::string& message);
  void OnATTRefused(const std::string& message);
  void GiveATTReward();

  // The player was sent to the system settings; the status is checked on the return.
  bool m_UsePause = false;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnApplicationPause(bool paused) override;
  bool OnBack() override;
  using UIWindow::OnOpenWindow;
};
