// The weekly challenge model.
#include "triplematch/TMatchWeeklyChallengeModel.h"

#include <algorithm>

#include "analytics/QLBI.h"
#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemModel.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/EWUtils.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"

using QuenlowSDK::DebugUtil;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;
using QuenlowSDK::Storage::StorageWeeklyChallenge;
using Quenlow::Config::TMWeeklyChallenge::TMWeeklyChallengeConfigManager;

// Keeps the weekly challenge's saved record moving and answers queries about it from the config
// tables. StarNextWeek points the record at the week covering the server clock and clears its
// progress; the queries then derive the reward ladder, the current row, the count and the time
// left from it. AddCollectCnt adds collected items, grants the row's reward and raises the level.
// The record holds one running total for the whole week, so a level's own count is found by
// subtracting the rows before it.
StorageWeeklyChallenge* TMatchWeeklyChallengeModel::storage() const {
  return &StorageManager::Instance()->GetStorage<StorageTMatch>()->WeeklyChallenge();
}

int64_t TMatchWeeklyChallengeModel::ServerTime() { return static_cast<int64_t>(EWUtils::CurrentTimeMillis()); }

// The row bounds are compared with `now` as they stand, so they must share its unit. As the end is
// exclusive, two weeks meeting at one instant do not both match there.
int32_t TMatchWeeklyChallengeModel::GetSuitableWeekId(int64_t now) {
  for (const auto& row : TMWeeklyChallengeConfigManager::Instance()->WeeklyChallengeList())
    if (row.StarTimeSec <= now && now < row.EndTimeSec) return row.Week;
  return 1;
}

// Without a global row the required level is 0, which IsUnlock passes for any main level from 0
// up.
int32_t TMatchWeeklyChallengeModel::WeeklyChallengeUnlcok() {
  const auto& globals = Quenlow::Config::TMatch::TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  return globals.empty() ? 0 : globals.front().WeeklyChallengeUnlcok;
}

std::vector<TMatchWeeklyChallengeModel::WeeklyChallengeReward> TMatchWeeklyChallengeModel::GetWeeklyChallengeRewards(
    int32_t weekId) {
  auto* tables = TMWeeklyChallengeConfigManager::Instance();
  std::vector<WeeklyChallengeReward> out;
  for (const auto& week : tables->WeeklyChallengeList()) {
    if (week.Week != weekId) continue;
    for (const auto& row : tables->WeeklyChallengeRewardList())
      if (row.RewardGroup == week.RewardGroup) out.push_back(row);
    // Stopping at the first row with this id keeps a repeated week row from appending a second
    // ladder.
    break;
  }
  return out;
}

// The result points into `rewards`, so the caller must keep that vector alive and unchanged while
// using it.
const TMatchWeeklyChallengeModel::WeeklyChallengeReward* TMatchWeeklyChallengeModel::GrandPrize(
    const std::vector<WeeklyChallengeReward>& rewards) {
  for (const auto& row : rewards)
    if (row.RewardHugeShow == 1) return &row;
  return rewards.empty() ? nullptr : &rewards.back();
}

bool TMatchWeeklyChallengeModel::StarNextWeek() {
  auto* s = storage();
  int32_t week = GetSuitableWeekId(ServerTime());
  // The test is for a different id, not a later one: falling back from a stored week 5 to week 1
  // resets the progress too.
  if (week == s->CurWeekId()) return false;
  s->SetCurWeekId(week);
  // Levels count from 1 and claims from 0, the one-apart pairing that IsStoredValid checks.
  s->SetCurLevel(1);
  s->SetCurCollectItemNum(0);
  s->SetCurClaimCnt(0);
  s->SetPopup(false);
  return true;
}

bool TMatchWeeklyChallengeModel::IsUnlock() const { return TMatchModel::Instance()->GetMainLevel() >= WeeklyChallengeUnlcok(); }

// An empty ladder counts as fully claimed, since 0 claims already reach 0 rows; this covers week 0
// as well.
bool TMatchWeeklyChallengeModel::IsClaimedAll() const {
  return storage()->CurClaimCnt() >= static_cast<int32_t>(Rewards().size());
}

// The ladder is rebuilt only when the stored week changes. That rebuild invalidates row pointers
// taken earlier from GetCurLevelReward.
const std::vector<TMatchWeeklyChallengeModel::WeeklyChallengeReward>& TMatchWeeklyChallengeModel::Rewards() const {
  int32_t week = storage()->CurWeekId();
  if (week != _rewardsWeek) {
    _rewards.clear();
    // Remembered before the lookup, so a week without a config row is not searched for and logged
    // again on each call.
    _rewardsWeek = week;
    if (const auto* cfg = GetCurWeeklyChallengeCfg())
      for (const auto& row : TMWeeklyChallengeConfigManager::Instance()->WeeklyChallengeRewardList())
        if (row.RewardGroup == cfg->RewardGroup) _rewards.push_back(row);
  }
  return _rewards;
}

std::vector<TMatchWeeklyChallengeModel::WeeklyChallengeReward> TMatchWeeklyChallengeModel::GetCurWeekRewards() const {
  return Rewards();
}

const TMatchWeeklyChallengeModel::WeeklyChallenge* TMatchWeeklyChallengeModel::GetCurWeeklyChallengeCfg() const {
  int32_t week = storage()->CurWeekId();
  // Week 0: no week has started yet (the clock has not synced), so there is no row to miss.
  if (week == 0) return nullptr;
  const auto& rows = TMWeeklyChallengeConfigManager::Instance()->WeeklyChallengeList();
  for (const auto& row : rows)
    if (row.Week == week) return &row;
  DebugUtil::LogError("TMWeeklyChallenge error, no find cfg, weekId={0}, list.Count={1} ", week, rows.size());
  return nullptr;
}

// 0 stands for no week, no row or a week already over; the system's timer treats them alike and
// looks for a week to start at once.
int64_t TMatchWeeklyChallengeModel::GetCurWeekLeftTime() const {
  if (storage()->CurWeekId() == 0) return 0;
  const auto* cfg = GetCurWeeklyChallengeCfg();
  if (!cfg) return 0;
  return std::max<int64_t>(cfg->EndTimeSec - ServerTime(), 0);
}

std::string TMatchWeeklyChallengeModel::GetCurWeekLeftTimeString() const {
  return CommonUtils::FormatLongToTimeStr(GetCurWeekLeftTime(), false);
}

bool TMatchWeeklyChallengeModel::IsStoredValid() const {
  auto* s = storage();
  if (s->CurWeekId() == 0) return true;
  int32_t count = static_cast<int32_t>(Rewards().size());
  const char* field = nullptr;
  // One level past the ladder is valid: with 10 rewards, level 11 with 10 claims means everything
  // is claimed.
  if (s->CurLevel() < 1 || s->CurLevel() > count + 1) field = "curLevel";
  else if (s->CurCollectItemNum() < 0) field = "curCollectItemNum";
  else if (s->CurClaimCnt() != s->CurLevel() - 1) field = "curClaimCnt";
  if (!field) return true;
  // Logged once per week, because this check runs again on many queries while the record stays as
  // it is.
  if (_refusedWeek != s->CurWeekId()) {
    _refusedWeek = s->CurWeekId();
    DebugUtil::LogError("TMWeeklyChallenge: stored {0} refused in week {1} (level {2}, collected {3}, claimed {4}, {5} reward levels)",
                        field, s->CurWeekId(), s->CurLevel(), s->CurCollectItemNum(), s->CurClaimCnt(), count);
  }
  return false;
}

const TMatchWeeklyChallengeModel::WeeklyChallengeReward* TMatchWeeklyChallengeModel::GetCurLevelReward() const {
  const auto& rewards = Rewards();
  int32_t level = storage()->CurLevel();
  if (level < 1 || level > static_cast<int32_t>(rewards.size())) return nullptr;
  return &rewards[level - 1];
}

int32_t TMatchWeeklyChallengeModel::GetCurLevelCollectNum() const {
  const auto* cur = GetCurLevelReward();
  if (!cur) return 0;
  const auto& rewards = Rewards();
  int64_t left = storage()->CurCollectItemNum();
  // At level 3 this takes off rows 0 and 1: with targets 10, 20 and 30 and a total of 37, 7 items
  // belong to the current level.
  for (int32_t i = 0; i + 1 < storage()->CurLevel(); ++i) left -= rewards[i].CollectNum;
  // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
  return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(cur->CollectNum, 0)));
}

float TMatchWeeklyChallengeModel::GetCurLevelProgress() const {
  const auto* cur = GetCurLevelReward();
  // A row with no positive target counts as complete, which also avoids dividing by zero.
  if (!cur || cur->CollectNum <= 0) return cur ? 1.0f : 0.0f;
  return std::clamp(static_cast<float>(GetCurLevelCollectNum()) / static_cast<float>(cur->CollectNum), 0.0f, 1.0f);
}

std::string TMatchWeeklyChallengeModel::GetCurLevelProgressString() const {
  const auto* cur = GetCurLevelReward();
  return TextFormat::Format("{0}/{1}", GetCurLevelCollectNum(), cur ? cur->CollectNum : 0);
}

int32_t TMatchWeeklyChallengeModel::CollectCnt(const std::map<int32_t, int32_t>& tripleItems) const {
  if (!IsUnlock() || IsClaimedAll()) return 0;
  const auto* cfg = GetCurWeeklyChallengeCfg();
  if (!cfg) return 0;
  const auto* item = ItemModel::Instance()->GetConfigById(cfg->CollectItemId);
  if (!item) return 0;
  auto it = tripleItems.find(item->MatchItemId);
  return it == tripleItems.end() ? 0 : std::max(it->second, 0);
}

TMatchWeeklyChallengeModel::AddResult TMatchWeeklyChallengeModel::AddCollectCnt(int32_t cnt) {
  AddResult r;
  const auto* row = GetCurLevelReward();
  if (!row || !IsStoredValid()) return r;  // no running level: nothing is counted
  r.done = true;
  // A copy, so the result still describes the finished level after the record has moved on.
  r.levelRow = *row;
  r.oldCount = GetCurLevelCollectNum();
  auto* s = storage();
  // Summed in 64 bits and capped, so a huge total cannot wrap negative. A negative count adds
  // nothing.
  int64_t total = int64_t{s->CurCollectItemNum()} + std::max(cnt, 0);
  s->SetCurCollectItemNum(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
  r.newCount = GetCurLevelCollectNum();
  r.progress = GetCurLevelProgress();
  r.level = s->CurLevel();
  // At most one level completes per call, and the surplus stays in the total. With targets 10 and
  // 20, adding 5 to 8 gives 13: level 1 completes and level 2 starts at 3.
  if (r.progress >= 1.0f) {
    GetReward(r.level, r.levelRow);
    s->SetCurLevel(s->CurLevel() + 1);
    // Raised together with the level; moving one alone would make IsStoredValid refuse the record.
    s->SetCurClaimCnt(s->CurClaimCnt() + 1);
    r.granted = true;
  }
  return r;
}

bool TMatchWeeklyChallengeModel::IsBuffReward(const WeeklyChallengeReward& row) {
  return ItemModel::Instance()->IsItemType(row.RewardId, ItemType::WeeklyChallengeBuff);
}

void TMatchWeeklyChallengeModel::GetReward(int32_t level, const WeeklyChallengeReward& row) {
  QLBI::ItemChangeReasonArgs args;
  args.reason = ItemChangeReason::MatchWeeklyChallenge;
  args.data1 = std::to_string(TMatchModel::Instance()->GetMainLevel());
  args.data2 = std::to_string(level);
  // A failed grant is only logged, and AddCollectCnt raises the level regardless.
  if (!ItemModel::Instance()->Add(row.RewardId, row.RewardCnt, args, false))
    DebugUtil::LogError("TMWeeklyChallenge: reward {0} x{1} of level {2} could not be granted", row.RewardId,
                        row.RewardCnt, level);
}
