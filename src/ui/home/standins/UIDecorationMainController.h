// Stand-in for the home decoration screen: an empty full-screen layer with no bubbles, nodes or buttons,
// which shows nothing and takes no touches.
#pragma once
#include "framework/core/StandInCalls.h"
#include "ui/UIWindow.h"

class UIDecorationMainController : public UIWindow {
 public:
  // Refreshes the decoration bubbles; there are none.
  void UpdateBubbles() { Framework::StandInCalls::Note("UIDecorationMainController.UpdateBubbles"); }

 protected:
  void PrivateAwake() override {}
  // The decoration screen is home itself: the back key passes through to the quit confirmation.
  bool OnBack() override { return false; }
};
