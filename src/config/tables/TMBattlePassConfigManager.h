// The points passes' tables: base rows per pass group, the level rewards and the cyclic reward; the
// triple-match pass and the home-mode pass (HVBattlePassConfigManager.h) read the same three.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/tables/RemoteConfigManager.h"

namespace Quenlow::Config::TMBattlePass {

// Declares the row types of the points passes and a manager base that holds a list of each. The
// inherited InitConfig uses ForEachTable to check the keys, bind the rows and swap the lists. A
// concrete pass names itself as the template argument, which lets the base reach its PackagedPath
// without virtual functions.
struct Base {
  int32_t Id = 0;
  int32_t Mapping = 0;
  int32_t OpenLevel = 0;
  int32_t ShopId = 0;
  int32_t EnergyMax = 0;
  int32_t ReviveShowCd = 0;
  std::vector<int32_t> DifficultToPoint;
  std::vector<int32_t> BuyRewardIds, BuyRewardCnt;
  TABLE_COLUMNS(Base, Id, Mapping, OpenLevel, ShopId, EnergyMax, ReviveShowCd, DifficultToPoint, BuyRewardIds,
                BuyRewardCnt);
};

struct Rewards {
  int32_t Id = 0;
  int32_t GroupId = 0;
  int32_t Level = 0;
  int32_t Point = 0;
  std::vector<int32_t> FreeRewardID, FreeRewardCnt;
  int32_t FreeIsBox = 0;
  std::vector<int32_t> PayRewardID, PayRewardCnt;
  int32_t PayIsBox = 0;
  TABLE_COLUMNS(Rewards, Id, GroupId, Level, Point, FreeRewardID, FreeRewardCnt, FreeIsBox, PayRewardID,
                PayRewardCnt, PayIsBox);
};

struct CyclicRewards {
  int32_t Id = 0;
  int32_t GroupId = 0;
  int32_t NeedPoint = 0;
  std::vector<int32_t> PayRewardID, PayRewardCnt, PayRewardWeight, BoxType;
  TABLE_COLUMNS(CyclicRewards, Id, GroupId, NeedPoint, PayRewardID, PayRewardCnt, PayRewardWeight, BoxType);
};

// A pass's three tables, in load order.
template <typename Derived>
class PassConfigManager : public RemoteConfigManager<Derived> {
 public:
  std::vector<Base> BaseList;
  std::vector<Rewards> RewardsList;
  std::vector<CyclicRewards> CyclicRewardsList;

  // Replace runs this twice, first to bind and then to assign by position, so each run must visit
  // the same lists in the same order.
  template <typename F>
  void ForEachTable(F&& f) {
    f("base", BaseList);
    f("rewards", RewardsList);
    f("cyclicrewards", CyclicRewardsList);
  }
};

class TMBattlePassConfigManager : public PassConfigManager<TMBattlePassConfigManager> {
 public:
  // Hides the base's version, which returns no path. A given text that lacks "cyclicrewards", say,
  // makes InitConfig load this copy for all three tables.
  std::optional<std::string> PackagedPath() const { return "CCJson/Events/TMBattlePass/eventtmbattlepass"; }
};

}  // namespace Quenlow::Config::TMBattlePass
