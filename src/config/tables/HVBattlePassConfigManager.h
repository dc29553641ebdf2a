// The home-mode points pass: base rows per player level group, the reward ladder and the repeating reward.
#pragma once
#include <cstdint>
#include <vector>

#include "config/tables/RemoteConfigManager.h"
#include "config/tables/TMBattlePassConfigManager.h"

namespace Quenlow::Config::HVBattlePass {

// The home-mode pass has the triple-match pass's three row shapes.
using Base = TMBattlePass::Base;
using Rewards = TMBattlePass::Rewards;
using CyclicRewards = TMBattlePass::CyclicRewards;

// Tables come only from the activity's configuration text; there is no packaged copy.
class HVBattlePassConfigManager : public RemoteConfigManager<HVBattlePassConfigManager> {
 public:
  std::vector<Base> BaseList;
  std::vector<Rewards> RewardsList;
  std::vector<CyclicRewards> CyclicRewardsList;

  template <typename F>
  void ForEachTable(F&& f) {
    f("base", BaseList);
    f("rewards", RewardsList);
    f("cyclicrewards", CyclicRewardsList);
  }
};

}  // namespace Quenlow::Config::HVBattlePass
