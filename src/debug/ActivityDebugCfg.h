// The activities' debug option (built into debug builds only): it logs every registered model's text and
// shows it through the registry's ShowDebugText.
#pragma once
#include <vector>

#include "debug/DebugCfg.h"

class ActivityDebugCfg {
 public:
  static std::vector<DebugCfg> GetDebugCfg();
};
