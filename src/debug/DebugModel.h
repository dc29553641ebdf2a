// The debug window's data: the tab list (kept for the run once built), the current tab name, whether the
// debug button hides, the builders of its own two tabs and the save reset.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "debug/DebugCfg.h"
#include "debug/DebugTabCfg.h"
#include "framework/core/Manager.h"

class DebugModel : public Framework::Manager<DebugModel> {
 public:
  bool CloseDebug = false;
  std::vector<DebugTabCfg> Cfg;
  bool cfgSet = false;
  std::string TabName = "all";

  // Sets the tab list from GetCfg when it is not set yet.
  void Init();
  // GetAllCfg, whatever the tab name.
  std::vector<DebugTabCfg> GetCfg() const { return GetAllCfg(); }
  // A new list: the composed tabs, empty while nothing composes them.
  std::vector<DebugTabCfg> GetAllCfg() const { return Compose ? Compose() : std::vector<DebugTabCfg>{}; }
  // The console composes the tabs from its feature groups when it is set up.
  static inline std::function<std::vector<DebugTabCfg>()> Compose;

  // The save tools: delete the save (after a confirmation), the recharge amount and count.
  static std::vector<DebugCfg> GetHospitelCfgs();
  // The configuration hub's cache tools and the time-source switch, whose title and effect are fixed when
  // the list is built.
  static std::vector<DebugCfg> GetConfigHubCfg();
  // Wipes every stored setting and save record but the player id, makes and uploads a new server profile
  // from the cleared save, and goes back to the login. Only in a debug build.
  static void ResetStorage(const std::string& key);
};
