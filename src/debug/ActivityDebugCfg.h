// The activities' debug options (built into debug builds only): the registry's entry logs every registered
// model's text and shows it, then the client-defined scheduler's entries (its status, the mutual-exclusion
// flag, the status switch, the resets, the chains and the main activities). An entry that shows a text closes
// the debug window; the resets of the save restart the game.
#pragma once
#include <vector>

#include "debug/DebugCfg.h"

class ActivityDebugCfg {
 public:
  static std::vector<DebugCfg> GetDebugCfg();
  // The mutual-exclusion flag the scheduler's entry flips (nothing else reads it).
  static bool& Mutual();
};
