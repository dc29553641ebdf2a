// Triple-match weekly challenge: the weeks and their reward steps.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::TMWeeklyChallenge {

// Declares the week rows and the reward steps, with a manager that hands out each table as a list.
// Both row types carry RewardGroup, but no method here joins the lists.
struct WeeklyChallenge {
  int32_t Week = 0;
  std::string WeekName;
  std::string WeekPicture;
  int32_t RewardGroup = 0;
  int32_t CollectItemId = 0;
  std::vector<int32_t> CollectItemRandomCnt;
  std::vector<int32_t> CollectItemRandomCntBuff;
  // 32 bits would hold just under 25 days of milliseconds (2,147,483,647), so this needs int64_t.
  int64_t StarTimeSec = 0;  // milliseconds, despite the name
  int64_t EndTimeSec = 0;
  TABLE_COLUMNS(WeeklyChallenge, Week, WeekName, WeekPicture, RewardGroup, CollectItemId, CollectItemRandomCnt,
                CollectItemRandomCntBuff, StarTimeSec, EndTimeSec);
};

struct WeeklyChallengeReward {
  int32_t RewardGroup = 0;
  int32_t Id = 0;
  int32_t CollectNum = 0;
  int32_t RewardId = 0;
  int32_t RewardCnt = 0;
  int32_t RewardHugeShow = 0;
  TABLE_COLUMNS(WeeklyChallengeReward, RewardGroup, Id, CollectNum, RewardId, RewardCnt, RewardHugeShow);
};

class TMWeeklyChallengeConfigManager
    : public LazyConfigManager<TMWeeklyChallengeConfigManager, WeeklyChallenge, WeeklyChallengeReward> {
 public:
  // The names follow the order of the row types in the base's arguments; keep the two in step when
  // adding a table.
  TMWeeklyChallengeConfigManager()
      : LazyConfigManager("Configs/TMatch/TMatchConfig/tmweeklychallenge_",
                          {"weeklychallenge", "weeklychallengereward"}) {}

  const std::vector<WeeklyChallenge>& WeeklyChallengeList() { return getConfig<WeeklyChallenge>(); }
  // The row type alone selects the table, so the two structs must stay separate types.
  const std::vector<WeeklyChallengeReward>& WeeklyChallengeRewardList() {
    return getConfig<WeeklyChallengeReward>();
  }
};

}  // namespace Quenlow::Config::TMWeeklyChallenge
