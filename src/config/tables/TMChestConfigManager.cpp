// The triple-match chest tables.
#include "config/tables/TMChestConfigManager.h"

namespace Quenlow::Config::TMChest {

TMChestConfigManager::TMChestConfigManager()
    : LazyConfigManager("Configs/TMatch/TMatchConfig/tmchest_", {"glodenhatter", "levelchest", "starchest"}) {}

}  // namespace Quenlow::Config::TMChest
