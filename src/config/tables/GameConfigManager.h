// The item catalogue shared by the economy and the triple-match mode.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::Game {

// Defines the item row and a manager that reads the whole catalogue from one packaged asset on
// first access. Later calls return the same kept list, and an absent or unreadable table gives an
// empty one.
struct ItemConfig {
  int32_t Id = 0;
  int32_t Type = 0;
  std::vector<int32_t> Param;
  int32_t SubId = 0;
  std::string Name;
  std::string Desc;
  int32_t MatchItemId = 0;
  std::string Pic_res;
  std::string Pic_res_big;
  std::string Pic_res_special;
  int32_t Max = 0;
  int32_t InitialNum = 0;
  int32_t AutoClaim = 0;
  int32_t AutoClaimInterval = 0;
  int32_t Exchange = 0;
  int32_t Price = 0;
  std::string SourceDesc;
  std::string EventSource;
  int32_t EffectValue1 = 0;
  int32_t InfinityIcon = 0;
  int32_t LimitTime = 0;
  TABLE_COLUMNS(ItemConfig, Id, Type, Param, SubId, Name, Desc, MatchItemId, Pic_res, Pic_res_big, Pic_res_special,
                Max, InitialNum, AutoClaim, AutoClaimInterval, Exchange, Price, SourceDesc, EventSource,
                EffectValue1, InfinityIcon, LimitTime);
};

class GameConfigManager : public LazyConfigManager<GameConfigManager, ItemConfig> {
 public:
  GameConfigManager() : LazyConfigManager("Configs/TMatch/Module/game_", {"itemconfig"}) {}
  // Returns the rows in file order with no index by Id, so finding one item means a search. The
  // reference is to the manager's own list, not a copy.
  const std::vector<ItemConfig>& ItemConfigList() { return getConfig<ItemConfig>(); }
};

}  // namespace Quenlow::Config::Game
