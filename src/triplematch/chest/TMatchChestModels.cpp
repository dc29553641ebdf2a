// The lobby's two progress chests.
#include "triplematch/chest/TMatchChestModels.h"

#include <algorithm>
#include <string>

#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/core/Installed.h"
#include "engine/core/Random.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"

using Quenlow::Config::TMatch::TMatchConfigManager;
using Quenlow::Config::TMChest::TMChestConfigManager;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using QuenlowSDK::DebugUtil;

namespace {
// Counts level results towards two chests, one filled by stars and one by won levels, and pays
// them out. Each model listens for the lobby's chest result event: the Last step raises the saved
// counters, while the Star step grants star items and finishes the lobby task. The saved index
// selects the config row that gives a chest's threshold and rewards. Rewards are drawn by the
// Generate methods and handed to Claim, which grants them, takes off the threshold and moves to
// the next row.
StorageTMatch* Record() { return StorageManager::Instance()->GetStorage<StorageTMatch>(); }

// Grants every item in one call; the caller's counter change lands in the same commit.
void GrantAll(const std::vector<TMatchItemData>& rewards, const QLBI::ItemChangeReasonArgs& args) {
  // Parallel lists: the count at each position belongs to the id at the same position.
  std::vector<int32_t> ids, nums;
  for (const auto& r : rewards) {
    ids.push_back(r.id);
    nums.push_back(r.cnt);
  }
  // The outcome is not returned, so Claim advances the chest whether or not the items were added.
  if (!ids.empty() && !ItemModel::Instance()->Add(ids, nums, args, false))
    DebugUtil::LogError("TMatchChest: some chest items could not be granted");
}

void FinishLobbyTask() {
  // Each branch of the Star step ends here, directly or by handing this function to flyStars.
  if (TMatchLobbyTaskSystem::HasInstance()) TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}
}  // namespace

// ---- star chest ----

TMatchStarChestModel::Routes& TMatchStarChestModel::Served() {
  // Served at start-up; what a test serves is undone by the reset.
  static engine::Installed<Routes> routes;
  return routes.Get();
}

void TMatchStarChestModel::Init() {
  // A second Init would otherwise register the listener twice and count each result double.
  if (listening_) return;
  listening_ = true;
  listener_ = Framework::EventListener([](Framework::BaseEvent& e) {
    if (auto* evt = dynamic_cast<TMatch::TMatchResultExecuteEvent*>(&e))
      TMatchStarChestModel::Instance()->OnTMatchResultExecute(*evt);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(TMatchLobbyTaskSystem::kChestResultExecute, listener_);
}

void TMatchStarChestModel::Release() {
  if (!listening_) return;
  listening_ = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(TMatchLobbyTaskSystem::kChestResultExecute, listener_);
}

// Turns the share of time left into stars, using the first rate that is not below it, so the rates
// must ascend. With rates 25, 50, 100 and counts 1, 2, 3, having 80 of 200 seconds left is 40
// percent, which meets 50 and gives 2. Without a matching rate or count the result is 1.
int32_t TMatchStarChestModel::GetStarCnt(float allTimes, float lastTimes) {
  const auto& global = TMatchConfigManager::Instance()->GlobalConfig();
  const auto& rates = global.MatchLevelWinStartRate;
  const auto& cnts = global.MatchLevelWinStartCnt;
  if (rates.empty()) return 1;
  // A level without time has no share left to measure.
  if (allTimes <= 0.0f) return 1;
  // Capped at 100 so that time left beyond the level's own allowance still meets a rate of 100.
  const float p = std::min(lastTimes / allTimes * 100.0f, 100.0f);
  for (size_t i = 0; i < rates.size(); ++i)
    if (static_cast<float>(rates[i]) >= p) return i < cnts.size() ? cnts[i] : 1;
  return 1;
}

void TMatchStarChestModel::OnTMatchResultExecute(const TMatch::TMatchResultExecuteEvent& evt) {
  if (!evt.LevelData) return;
  const auto& data = *evt.LevelData;
  // Without a layout the time is 0, and GetStarCnt then gives a win its minimum of 1 star.
  const float allTimes = data.layoutCfg ? static_cast<float>(data.layoutCfg->LevelTimes) : 0.0f;
  // This step raises only the chest's own counter. The star items come in the Star step, where the
  // same inputs give the same number.
  if (evt.ExecuteType == TMatch::TMatchResultExecuteType::Last) {
    AddLevelResult(allTimes, data.LastTimes, data.win);
    return;
  }
  if (evt.ExecuteType != TMatch::TMatchResultExecuteType::Star) return;
  if (!data.win) {
    // A loss earns no stars, but the lobby task must still be finished.
    FinishLobbyTask();
    return;
  }
  const int32_t n = GetStarCnt(allTimes, data.LastTimes);
  QLBI::ItemChangeReasonArgs args(ItemChangeReason::MatchSucceeded);
  args.data1 = std::to_string(data.level);
  if (!ItemModel::Instance()->Add(kTMStar, n, args, false))
    DebugUtil::LogError("TMatchStarChestModel: {0} stars of level {1} could not be granted", n, data.level);
  if (Served().flyStars)
    Served().flyStars(n, FinishLobbyTask);
  else
    FinishLobbyTask();
}

int32_t TMatchStarChestModel::UnlockLevel() { return TMatchConfigManager::Instance()->GlobalConfig().StarChestUnlcok; }
bool TMatchStarChestModel::IsUnlocked() { return TMatchModel::Instance()->GetMainLevel() >= UnlockLevel(); }

// A negative saved index is read as the first chest.
const TMatchStarChestModel::StarChest* TMatchStarChestModel::CurrentRow() {
  return TMChestConfigManager::Instance()->GetStarChestByIndex(std::max(0, Record()->StarChest().CurIndex()));
}

int32_t TMatchStarChestModel::TotalStars() { return Record()->StarChest().TotalStars(); }

int32_t TMatchStarChestModel::Threshold() {
  const auto* row = CurrentRow();
  return row ? row->Star : 0;
}

// The row is checked first because a missing row gives a threshold of 0, which any total from 0 up
// would reach.
bool TMatchStarChestModel::IsFull() { return CurrentRow() && TotalStars() >= Threshold(); }

int32_t TMatchStarChestModel::AddLevelResult(float allTimes, float lastTimes, bool win) {
  if (!win) return 0;
  const int32_t n = GetStarCnt(allTimes, lastTimes);
  auto& chest = Record()->StarChest();
  chest.SetTotalStars(chest.TotalStars() + n);
  return n;
}

std::vector<TMatchItemData> TMatchStarChestModel::GenerateStarChestReward() {
  const auto* row = CurrentRow();
  return row ? TMatchChest::DrawReward(*row) : std::vector<TMatchItemData>();
}

// Claim calls this before changing the record, so the arguments carry the star total before the
// cost is taken off and the number of the chest being opened, counted from 1.
QLBI::ItemChangeReasonArgs TMatchStarChestModel::ClaimArgs() {
  QLBI::ItemChangeReasonArgs args(ItemChangeReason::MatchStarsChest);
  args.data1 = std::to_string(TMatchModel::Instance()->GetMainLevel());
  args.data2 = std::to_string(TotalStars());
  args.data3 = std::to_string(Record()->StarChest().CurIndex() + 1);
  return args;
}

bool TMatchStarChestModel::Claim(const std::vector<TMatchItemData>& rewards) {
  if (!IsFull()) return false;
  GrantAll(rewards, ClaimArgs());
  auto& chest = Record()->StarChest();
  // The threshold comes from the row at the current index, so it must be taken off before the
  // index moves. With 130 stars and a threshold of 100, 30 carry over to the next chest.
  chest.SetTotalStars(chest.TotalStars() - Threshold());
  chest.SetCurIndex(chest.CurIndex() + 1);
  // Saved after both changes, so the cost and the new index are written together.
  StorageManager::Instance()->SaveToLocal();
  return true;
}

// ---- level chest ----

void TMatchLevelChestModel::InitModel() {
  // A global table that does not read has said so, and keeps the mode closed.
  const auto& global = TMatchConfigManager::Instance()->GetGlobalRows();
  if (global.empty()) return;
  levelChestUnlock = global.front().LevelChestUnlcok;
  auto& chest = Record()->LevelChest();
  // A player standing exactly at the unlock level with an empty counter starts with one level
  // counted. At any other level the counter is left alone.
  if (TMatchModel::Instance()->GetMainLevel() == levelChestUnlock && chest.TotalLevel() == 0) chest.SetTotalLevel(1);
}

void TMatchLevelChestModel::Init() {
  if (listening_) return;
  listening_ = true;
  listener_ = Framework::EventListener([](Framework::BaseEvent& e) {
    if (auto* evt = dynamic_cast<TMatch::TMatchResultExecuteEvent*>(&e))
      TMatchLevelChestModel::Instance()->OnTMatchResultExecute(*evt);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(TMatchLobbyTaskSystem::kChestResultExecute, listener_);
}

void TMatchLevelChestModel::Release() {
  // Lets Release run without a matching Init, and lets a later Init register again.
  if (!listening_) return;
  listening_ = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(TMatchLobbyTaskSystem::kChestResultExecute, listener_);
}

const TMatchLevelChestModel::LevelChest* TMatchLevelChestModel::GetLevelChestReward(int32_t curIndex) {
  return TMChestConfigManager::Instance()->GetLevelChestByIndex(std::max(0, curIndex));
}

int32_t TMatchLevelChestModel::TotalLevel() { return Record()->LevelChest().TotalLevel(); }
int32_t TMatchLevelChestModel::CurIndex() { return Record()->LevelChest().CurIndex(); }

// 0 when there is no row, which is why IsFull asks for the row separately.
int32_t TMatchLevelChestModel::Threshold() {
  const auto* row = CurrentRow();
  return row ? row->Level : 0;
}

bool TMatchLevelChestModel::IsFull() { return CurrentRow() && TotalLevel() >= Threshold(); }

bool TMatchLevelChestModel::IsUnlocked() {
  return TMatchModel::Instance()->GetMainLevel() >=
         TMatchConfigManager::Instance()->GlobalConfig().LevelChestUnlcok;
}

void TMatchLevelChestModel::OnTMatchResultExecute(const TMatch::TMatchResultExecuteEvent& evt) {
  // Only the Last step of a won level counts. Nothing here finishes the lobby task; the star
  // chest's listener does that.
  if (evt.ExecuteType != TMatch::TMatchResultExecuteType::Last || !evt.LevelData || !evt.LevelData->win) return;
  auto& chest = Record()->LevelChest();
  chest.SetTotalLevel(chest.TotalLevel() + 1);
}

std::vector<TMatchItemData> TMatchLevelChestModel::GenerateLevelChestReward() {
  const auto* row = CurrentRow();
  return row ? TMatchChest::DrawReward(*row) : std::vector<TMatchItemData>();
}

// The chest number counts from 1 and must be read before Claim raises the index.
QLBI::ItemChangeReasonArgs TMatchLevelChestModel::ClaimArgs() {
  QLBI::ItemChangeReasonArgs args(ItemChangeReason::MatchLevelChest);
  args.data1 = std::to_string(TMatchModel::Instance()->GetMainLevel());
  args.data2 = std::to_string(CurIndex() + 1);
  return args;
}

bool TMatchLevelChestModel::Claim(const std::vector<TMatchItemData>& rewards) {
  if (!IsFull()) return false;
  GrantAll(rewards, ClaimArgs());
  auto& chest = Record()->LevelChest();
  // As with the star chest, the cost is taken off before the index changes the threshold. With 12
  // levels and a threshold of 10, 2 carry over.
  chest.SetTotalLevel(chest.TotalLevel() - Threshold());
  chest.SetLastShowedLevel(0);
  chest.SetCurIndex(chest.CurIndex() + 1);
  StorageManager::Instance()->SaveToLocal();
  return true;
}

// The main level at which the chest fills if each further level is won: with a threshold of 10,
// main level 25 and 4 counted, 6 are missing and the result is 31. For an overfull chest it falls
// below the main level.
int32_t TMatchLevelChestModel::TargetLevel() {
  return Threshold() + TMatchModel::Instance()->GetMainLevel() - TotalLevel();
}
