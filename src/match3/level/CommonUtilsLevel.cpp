// The next level's layout.
#include "match3/level/CommonUtilsLevel.h"

#include "config/tables/ConfigTableLoader.h"
#include "config/tables/MainDataConfigManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/util/DebugUtil.h"

namespace CommonUtils {

// Checks the level data first, so that path is the one returned when both tables failed.
std::string UnreadableLevelTable() {
  for (const char* path : {MatchGame::MatchConfigManager::kAssetPath, Quenlow::MainDataConfigManager::kAssetPath})
    if (Quenlow::Config::IsTableUnreadable(path)) return path;
  return std::string();
}

// On failure the layout stored earlier stays in MatchGameData, so callers must heed the result
// before starting a level.
bool FillNextGameLevel(bool /*isActivity*/) {
  auto* levels = InGameLevelSubSystem::Instance();
  const int32_t layout = levels->GetCurLevelLayout();
  if (layout <= 0) {
    QuenlowSDK::DebugUtil::LogError("FillNextGameLevel: no level for level count {0}", levels->GetCurLevelCount());
    return false;
  }
  MatchGame::MatchGameData::Instance()->SetLevelLayout(layout);
  return true;
}

}  // namespace CommonUtils
