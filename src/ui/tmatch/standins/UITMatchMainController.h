// Stand-in for the level's head-up window of the triple-match mode: nothing is shown; opening it starts
// the head-up logic (countdown and targets), which the level state steps and closes.
#pragma once
#include "framework/core/StandInCalls.h"
#include "triplematch/level/TMatchMainModel.h"

class UITMatchMainController {
 public:
  static void Open() {
    Framework::StandInCalls::Note("UITMatchMainController.Open");
    TMatchMainModel::Instance()->Open();
  }
};
