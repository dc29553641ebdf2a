// The home decoration screen. Its bubbles, nodes and buttons come with the decoration views; until then it
// is an empty full-screen layer that shows nothing and takes no touches.
#pragma once
#include "ui/UIWindow.h"

class UIDecorationMainController : public UIWindow {
 public:
  // Refreshes the decoration bubbles; there are none yet.
  void UpdateBubbles() {}

 protected:
  void PrivateAwake() override {}
};
