// Stand-in for the lobby's root window of the triple-match mode: nothing is shown.
#pragma once
#include <any>

#include "framework/core/StandInCalls.h"

class UITMatchRootController {
 public:
  static void Open(std::any data = {}) {
    (void)data;
    Framework::StandInCalls::Note("UITMatchRootController.Open");
  }
};
