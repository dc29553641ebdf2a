// The out-of-lives window of the triple-match mode, as far as the counters open it; its content comes
// with the triple-match windows.
#pragma once
#include "ui/UIWindow.h"

class UIOutLivesController : public UIWindow {
 public:
  static UIOutLivesController* Open();

 protected:
  void PrivateAwake() override {}
};
