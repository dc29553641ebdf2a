// The weekly challenge's queries over its save record and the week rows: the current week, its reward
// ladder, the time left, the current reward level and its progress, and the switch to a new week.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/tables/TMWeeklyChallengeConfigManager.h"

namespace QuenlowSDK::Storage {
class StorageWeeklyChallenge;
}

class TMatchWeeklyChallengeModel {
 public:
  using WeeklyChallenge = Quenlow::Config::TMWeeklyChallenge::WeeklyChallenge;
  using WeeklyChallengeReward = Quenlow::Config::TMWeeklyChallenge::WeeklyChallengeReward;

  QuenlowSDK::Storage::StorageWeeklyChallenge* storage() const;

  // The server clock, in milliseconds since the epoch.
  static int64_t ServerTime();
  // The first row covering `now` (start inclusive, end exclusive); 1 when none does.
  static int32_t GetSuitableWeekId(int64_t now);
  static int32_t WeeklyChallengeUnlcok();
  // The reward ladder of a week, in table order; empty when the week has no row.
  static std::vector<WeeklyChallengeReward> GetWeeklyChallengeRewards(int32_t weekId);
  // The ladder's grand prize: its first row marked for the headers, else its last row.
  static const WeeklyChallengeReward* GrandPrize(const std::vector<WeeklyChallengeReward>& rewards);

  // Starts the week covering the present; progress is kept when that is the week already running.
  // False when the week id did not change (no row covers the present and week 1 is already stored).
  bool StarNextWeek();
  bool IsUnlock() const;
  bool IsClaimedAll() const;
  std::vector<WeeklyChallengeReward> GetCurWeekRewards() const;
  const WeeklyChallenge* GetCurWeeklyChallengeCfg() const;
  int64_t GetCurWeekLeftTime() const;
  std::string GetCurWeekLeftTimeString() const;
  // The row at curLevel - 1; none outside a running week.
  const WeeklyChallengeReward* GetCurLevelReward() const;
  int32_t GetCurLevelCollectNum() const;
  float GetCurLevelProgress() const;
  std::string GetCurLevelProgressString() const;

  // The week's collect items among a level's per-item counts; 0 when locked, all claimed or without a week.
  int32_t CollectCnt(const std::map<int32_t, int32_t>& tripleItems) const;

  // One addition to the week: the current level's count before and after, its progress, the level number
  // and its row; `granted` when the addition completed it (its reward is added, and the level raised, in the
  // same frame and so in the same save commit).
  struct AddResult {
    bool done = false;  // false when no level is running; nothing changed
    int32_t oldCount = 0, newCount = 0, level = 0;
    float progress = 0.0f;
    WeeklyChallengeReward levelRow;
    bool granted = false;
  };
  AddResult AddCollectCnt(int32_t cnt);
  // Grants a level's reward; a timed (buff) reward adds its duration.
  static void GetReward(int32_t level, const WeeklyChallengeReward& row);
  // A reward whose item counts as the buff (its own type, or its target's for a timed item).
  static bool IsBuffReward(const WeeklyChallengeReward& row);

  // The stored record against the week's ladder: false, with one line naming the field, for a value no
  // running week can hold (a level outside 1..rewards+1, a negative count, a claim count off its level).
  bool IsStoredValid() const;

 private:
  mutable std::vector<WeeklyChallengeReward> _rewards;  // the ladder of _rewardsWeek, kept between queries
  mutable int32_t _rewardsWeek = -1;
  mutable int32_t _refusedWeek = -1;  // the week whose malformed record has been logged
  const std::vector<WeeklyChallengeReward>& Rewards() const;
};
