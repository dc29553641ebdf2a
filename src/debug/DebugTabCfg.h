// One tab of the debug window: its title, its entries (none for a tab that switches the tab name), its place
// in the tab list and the tab name it switches to.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "debug/DebugCfg.h"

struct DebugTabCfg {
  std::string TitleStr;
  std::shared_ptr<std::vector<DebugCfg>> Cfg;
  int32_t Idx = 0;
  std::string tabName;
};
