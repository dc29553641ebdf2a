// The next level's layout.
#include "progress/level/CommonUtilsLevel.h"

#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "progress/level/InGameLevelSubSystem.h"
#include "sdk/util/DebugUtil.h"

namespace CommonUtils {

// Stores the layout of the level after those passed: with 4 levels passed it looks up level count
// 5, and without that row it logs an error, returns false and leaves the stored layout alone.
bool FillNextGameLevel(bool /*isActivity*/) {
  int32_t count = InGameLevelSubSystem::Instance()->GetPassedLevelCount() + 1;
  const auto* row = MatchGame::MatchConfigManager::Instance()->GetLevelCountData(count);
  if (!row) {
    QuenlowSDK::DebugUtil::LogError("FillNextGameLevel: no level for level count {0}", count);
    return false;
  }
  MatchGame::MatchGameData::Instance()->SetLevelLayout(row->level_id);
  return true;
}

}  // namespace CommonUtils
