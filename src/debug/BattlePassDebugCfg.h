// The points passes' debug options (built into debug builds only): a new record for the run, points typed by
// the tester, everything reached marked claimed, the normal levels completed, and the golden pass unlocked.
#pragma once
#include <string>
#include <vector>

#include "debug/DebugCfg.h"

class BattlePassDebugCfg {
 public:
  // The section titles of the two passes.
  static std::string DebugTitle(bool homeMode) { return homeMode ? "HV Battle Pass" : "TM Battle Pass"; }
  // The five options of a pass; each acts only while the pass is open or in its reward time.
  static std::vector<DebugCfg> GetDebugCfg(bool homeMode);
};
