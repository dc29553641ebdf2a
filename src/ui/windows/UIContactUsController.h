// The contact-us window as far as its conversation cells use it: scrolling to the newest message; it
// loads and sends no conversation.
#pragma once
#include "ui/UIWindow.h"

class UIContactUsController : public UIWindow {
 public:
  // Shows the newest message: the conversation's scroll view goes to its end.
  void GotoScrollviewEnd();

 protected:
  void PrivateAwake() override {}
};
