// The triple-match win streak against robot opponents: settings, knock-out rates and robot names.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/RemoteConfigManager.h"

namespace Quenlow::Config::TMWinStreak {

// Declares the win-streak rows and a manager that holds a list of each kind. InitConfig in the
// base takes them from the given text or the packaged copy, and replaces the three lists together
// once all have bound.
struct Base {
  int32_t Id = 0;
  int32_t TurnTime = 0;
  int32_t TimeLimit = 0;
  int32_t FailWaitTime = 0;
  int32_t SuccessWaitTime = 0;
  int32_t RobotCnt = 0;
  std::vector<int32_t> HardControllCnt, HardControllMin, HardControllMax;
  std::vector<int32_t> RewardId, RewardCnt;
  TABLE_COLUMNS(Base, Id, TurnTime, TimeLimit, FailWaitTime, SuccessWaitTime, RobotCnt, HardControllCnt,
                HardControllMin, HardControllMax, RewardId, RewardCnt);
};

struct OutRate {
  int32_t Id = 0;
  int32_t LevelRange = 0;
  std::vector<int32_t> OutRateMin, OutRateMax, UseBoost;
  int32_t UpRate = 0;
  TABLE_COLUMNS(OutRate, Id, LevelRange, OutRateMin, OutRateMax, UseBoost, UpRate);
};

// Has no id, so a row is known only by its name or its place in RobotList.
struct Robot {
  std::string Name;
  TABLE_COLUMNS(Robot, Name);
};

class TMWinStreakConfigManager : public RemoteConfigManager<TMWinStreakConfigManager> {
 public:
  std::vector<Base> BaseList;
  std::vector<OutRate> OutRateList;
  std::vector<Robot> RobotList;

  template <typename F>
  void ForEachTable(F&& f) {
    // Replace stores the bound lists by position: 0 for BaseList, 1 for OutRateList, 2 for
    // RobotList. A different order on its second run would make std::any_cast throw.
    f("base", BaseList);
    f("outrate", OutRateList);
    f("robot", RobotList);
  }
  std::optional<std::string> PackagedPath() const { return "CCJson/Events/TMWinStreak/eventtmwinstreak"; }
};

}  // namespace Quenlow::Config::TMWinStreak
