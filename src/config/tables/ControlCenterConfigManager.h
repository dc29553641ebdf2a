// The table of entrances on the main screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::ControlCenter {

// Defines the entrance row and a manager that loads its single table on first access and keeps it;
// a missing or unreadable table gives an empty list.
struct MainUIEntrance {
  std::string Id;
  std::vector<std::string> Area;
  int32_t Order1 = 0;
  int32_t Order2 = 0;
  std::vector<std::string> MapMode;
  int32_t IsVisible = 0;
  TABLE_COLUMNS(MainUIEntrance, Id, Area, Order1, Order2, MapMode, IsVisible);
};

class ControlCenterConfigManager : public LazyConfigManager<ControlCenterConfigManager, MainUIEntrance> {
 public:
  // The prefix and name join to "Configs/TMatch/Module/controlcenter_mainuientrance", a file
  // holding a plain array of rows.
  ControlCenterConfigManager() : LazyConfigManager("Configs/TMatch/Module/controlcenter_", {"mainuientrance"}) {}
  const std::vector<MainUIEntrance>& MainUIEntranceList() { return getConfig<MainUIEntrance>(); }
};

}  // namespace Quenlow::Config::ControlCenter
