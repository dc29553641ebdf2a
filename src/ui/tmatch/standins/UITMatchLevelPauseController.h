// Stand-in for the triple-match level's pause window: nothing is shown and the level plays on; each
// request is recorded.
#pragma once
#include "framework/core/StandInCalls.h"

class UITMatchLevelPauseController {
 public:
  static void Open() { Framework::StandInCalls::Note("UITMatchLevelPauseController.Open"); }
};
