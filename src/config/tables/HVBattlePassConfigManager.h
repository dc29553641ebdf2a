// The home-mode points pass: base rows per player level group, the reward ladder and the repeating reward.
#pragma once
#include "config/tables/TMBattlePassConfigManager.h"

namespace Quenlow::Config::HVBattlePass {

// The home-mode pass has the triple-match pass's three row shapes.
using Base = TMBattlePass::Base;
using Rewards = TMBattlePass::Rewards;
using CyclicRewards = TMBattlePass::CyclicRewards;

// Tables come only from the activity's configuration text; there is no packaged copy.
class HVBattlePassConfigManager : public TMBattlePass::PassConfigManager<HVBattlePassConfigManager> {};

}  // namespace Quenlow::Config::HVBattlePass
