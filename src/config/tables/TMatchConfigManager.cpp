// The triple-match manager's tables and its global row.
#include "config/tables/TMatchConfigManager.h"

namespace Quenlow::Config::TMatch {

// Ties the triple-match row types to their table names under one path prefix; the ten names stand
// in the same order as the row types in the base class's template list.
TMatchConfigManager::TMatchConfigManager()
    : LazyConfigManager("Configs/TMatch/TMatchConfig/tmatch_",
                        {"global", "level", "item", "layout", "layoutdesign", "layoutgroupdesign", "targetdesign",
                         "revive", "revivegiftpack", "revivepriority"}) {}

// The reference points into the list getConfig returns, so it is valid no longer than that list.
const Global& TMatchConfigManager::GlobalConfig() {
  const auto& list = getConfig<Global>();
  if (list.empty()) throw std::out_of_range("TMatchConfigManager.GlobalConfig: the global table has no row");
  return list.front();
}

}  // namespace Quenlow::Config::TMatch
