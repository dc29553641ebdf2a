// The activities' debug options (built into debug builds only): the registry's entry logs every registered
// model's text, shows it through the registry's ShowDebugText and closes the debug window; the reset of the
// whole activity save restarts the game.
#pragma once
#include <vector>

#include "debug/DebugCfg.h"

class ActivityDebugCfg {
 public:
  static std::vector<DebugCfg> GetDebugCfg();
};
