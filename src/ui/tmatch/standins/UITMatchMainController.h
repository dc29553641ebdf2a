// Stand-in for the level's main window of the triple-match mode: nothing is shown.
#pragma once
#include "framework/core/StandInCalls.h"

class UITMatchMainController {
 public:
  static void Open() { Framework::StandInCalls::Note("UITMatchMainController.Open"); }
};
