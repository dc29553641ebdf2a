// The SDK's debug options (built into debug builds only): the testers' asset check.
#pragma once
#include <vector>

#include "debug/DebugCfg.h"

class SdkDebugCfg {
 public:
  static std::vector<DebugCfg> GetDebugCfg();
};
