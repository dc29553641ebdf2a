#include "progress/level/InGameLevelSubSystem.h"

#include <stdexcept>
#include <string>

#include "framework/utils/CommonUtilsLog.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

using MatchGame::LevelDiffcultyJson;
using MatchGame::MatchConfigManager;

void InGameLevelSubSystem::UpdateDiff(int32_t id) {
  CommonUtils::Log("更新当前难度:  " + std::to_string(id), ColorOfLog::black);
  diffId = id;
}

const LevelDiffcultyJson* InGameLevelSubSystem::GetSimpleDiffculty() {
  // The layout's row: the level row whose id is the layout number in play.
  const auto* row = MatchConfigManager::Instance()->GetLevelConfig(MatchGame::MatchGameData::Instance()->CurLevelID);
  if (!row || row->LevelDiff.empty()) return nullptr;
  diffId = row->LevelDiff.back();
  return MatchConfigManager::Instance()->GetDifficultyConfig(diffId);
}

const LevelDiffcultyJson* InGameLevelSubSystem::GetCurDifficulty(bool) const {
  // No profile chosen for the level yet (ids start at 1): the bags keep their shares, and nothing is missing.
  if (diffId <= 0) return nullptr;
  return MatchConfigManager::Instance()->GetDifficultyConfig(diffId);
}

const MatchGame::LevelConfigJson* InGameLevelSubSystem::GetCurLevelConfig() const {
  // No level handed over (the board built on its own): no row to look for.
  if (MatchGame::MatchGameData::Instance()->CurLevelID <= 0) return nullptr;
  return MatchConfigManager::Instance()->GetLevelConfig(MatchGame::MatchGameData::Instance()->CurLevelID);
}

int32_t InGameLevelSubSystem::GetPassedLevelCount() const {
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  try {
    return storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->PlayedLevelCount();
  } catch (const std::out_of_range&) {
    return 0;
  }
}
