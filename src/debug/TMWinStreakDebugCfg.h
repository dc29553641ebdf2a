// The win streak's debug options (built into debug builds only): a level won without playing, the main
// window's result marked shown, a jump to the last platform's prize, and the run's record cleared.
#pragma once
#include <string>
#include <vector>

#include "debug/DebugCfg.h"

class TMWinStreakDebugCfg {
 public:
  static constexpr const char* DebugTitle = "TM Win Streak";
  // The four options; each does nothing while the win streak is not running.
  static std::vector<DebugCfg> GetDebugCfg();
};
