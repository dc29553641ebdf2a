// "Home/UIEarnStars": stars are earned by playing; its button leads to the level start window.
#pragma once
#include "ui/UIWindow.h"

class UIEarnStarsController : public UIWindow {
 public:
  static constexpr const char* kContinue = "Root/MiddleGroup/ButtonContinue";
  static constexpr const char* kClose = "Root/BgPopupCommonMedium/ButtonClose";
  // Closes, then opens the level start window.
  void OnContinueClicked();
  void OnCloseClicked();

 protected:
  void PrivateAwake() override;
};
