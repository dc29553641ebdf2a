// The mode model's life cycle, main level, tickets, boosters and level entry parameter.
#include "triplematch/TMatchModel.h"

#include "config/tables/GameConfigManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"

namespace {
using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using Quenlow::Config::TMatch::TMatchConfigManager;

StorageTMatch* Record() { return StorageManager::Instance()->GetStorage<StorageTMatch>(); }

// The booster field of each booster item id.
int32_t TMatchModel::* BoostField(int32_t id) {
  switch (id) {
    case 50010: return &TMatchModel::InnerBoostMagnetItemId;
    case 50011: return &TMatchModel::InnerBoostBroomItemId;
    case 50012: return &TMatchModel::InnerBoostWindmillItemId;
    case 50013: return &TMatchModel::InnerBoostFrozenItemId;
    case 50014: return &TMatchModel::OuterBoostLightingItemId;
    case 50015: return &TMatchModel::OuterBoostClockItemId;
    default: return nullptr;
  }
}
}  // namespace

const char* TMatchDifficultyName(TMatchDifficulty difficulty) {
  switch (difficulty) {
    case TMatchDifficulty::Normal: return "Normal";
    case TMatchDifficulty::Hard: return "Hard";
    case TMatchDifficulty::Demon: return "Demon";
  }
  return "";
}

void TMatchModel::Init() {
  if (isInit) return;
  isInit = true;
  InitBoost();
}

void TMatchModel::Release() { isInit = false; }

int32_t TMatchModel::GetMainLevel() { return Record()->MainLevel(); }

void TMatchModel::MainLevelFinish() {
  auto* record = Record();
  int32_t level = record->MainLevel();
  DeleteDynamicCfgCache(level);
  record->SetMainLevel(level + 1);
  record->SetMainLevelFailCnt(0);
}

int32_t TMatchModel::GetTicketNumToStart() {
  const auto& globals = TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  return globals.empty() ? 0 : globals.front().TicketNumToStart;
}

void TMatchModel::InitBoost() {
  for (const auto& row : Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList())
    if (auto field = BoostField(row.Id)) this->*field = row.Id;
}

bool TMatchModel::IsHaveResourceId(int32_t id) {
  return id == 50001 || id == 50002 || id == 50003 || (id >= 50010 && id <= 50015) || id == 50029;
}

int32_t TMatchModel::GetAdPos(int32_t id) { return id >= 50010 && id <= 50015 ? id - 50010 + 17 : -1; }

std::string TMatchModel::GetFailReasonDes(int32_t failReason) {
  switch (failReason) {
    case 0: return "forceexit";
    case 1: return "timeout";
    case 2: return "spaceout";
    default: return "";
  }
}

std::shared_ptr<FsmParamTMatch> TMatchModel::GetCurTMatchParam() {
  auto row = GetLevel(GetMainLevel());
  bool easier = Record()->MainLevelFailCnt() >= row->ReduceGradeThreshold;
  auto param = std::make_shared<FsmParamTMatch>();
  param->level = row->LevelId;
  param->layoutCfg = GetLayout(row->LevelId, easier ? row->EasierLayoutId : row->LayoutId);
  // A level row whose easier layout is missing is still played, in its normal layout.
  if (!param->layoutCfg && easier) param->layoutCfg = GetLayout(row->LevelId, row->LayoutId);
  if (!param->layoutCfg)
    DebugUtil::LogError("TMatchModel: level {0} names layout {1}, which does not exist", row->LevelId,
                        row->LayoutId);
  return param;
}

int32_t TMatchModel::PlaySound(const std::string& soundName, bool loop) {
  lastSound = soundName;
  if (!loop) Quenlow::AudioManager::PlaySound(soundName);
  return 0;
}
