// The privacy consent window of a first start: agree to go on, or read the policy first.
#pragma once
#include "ui/UIWindow.h"

class PrivacyPolicyController : public UIWindow {
 public:
  void OnClickButton();
  void OnBtnPrivacy();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  // The boot waits on the consent: the back key does not close the window.
  bool OnBack() override { return true; }
};
