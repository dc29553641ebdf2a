// Triple-match chests: the golden-hatter streak bonus, the level chest and the star chest.
#pragma once
#include <cstdint>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::TMChest {

struct GlodenHatter {
  int32_t Id = 0;
  int32_t Times = 0;
  std::vector<int32_t> RewardID, RewardCnt;
  TABLE_COLUMNS(GlodenHatter, Id, Times, RewardID, RewardCnt);
};

struct LevelChest {
  int32_t Level = 0;
  std::vector<int32_t> RandomRewardID1, RandomRewardCnt1, RandomRewardPro1;
  std::vector<int32_t> RandomRewardID2, RandomRewardCnt2, RandomRewardPro2;
  std::vector<int32_t> RandomRewardID3, RandomRewardCnt3, RandomRewardPro3;
  TABLE_COLUMNS(LevelChest, Level, RandomRewardID1, RandomRewardCnt1, RandomRewardPro1, RandomRewardID2,
                RandomRewardCnt2, RandomRewardPro2, RandomRewardID3, RandomRewardCnt3, RandomRewardPro3);
};

struct StarChest {
  int32_t Star = 0;
  std::vector<int32_t> RandomRewardID1, RandomRewardCnt1, RandomRewardPro1;
  std::vector<int32_t> RandomRewardID2, RandomRewardCnt2, RandomRewardPro2;
  std::vector<int32_t> RandomRewardID3, RandomRewardCnt3, RandomRewardPro3;
  TABLE_COLUMNS(StarChest, Star, RandomRewardID1, RandomRewardCnt1, RandomRewardPro1, RandomRewardID2,
                RandomRewardCnt2, RandomRewardPro2, RandomRewardID3, RandomRewardCnt3, RandomRewardPro3);
};

class TMChestConfigManager
    : public LazyConfigManager<TMChestConfigManager, GlodenHatter, LevelChest, StarChest> {
 public:
  TMChestConfigManager();

  const std::vector<GlodenHatter>& GlodenHatterList() { return getConfig<GlodenHatter>(); }
  const std::vector<LevelChest>& LevelChestList() { return getConfig<LevelChest>(); }
  const std::vector<StarChest>& StarChestList() { return getConfig<StarChest>(); }

  // The chest of a running chest index: the chests repeat, so index n takes row n modulo the row count.
  // None for an empty table or a negative index.
  const LevelChest* GetLevelChestByIndex(int32_t index) { return Cyclic(LevelChestList(), index); }
  const StarChest* GetStarChestByIndex(int32_t index) { return Cyclic(StarChestList(), index); }

 private:
  template <typename T>
  static const T* Cyclic(const std::vector<T>& rows, int32_t index) {
    if (rows.empty() || index < 0) return nullptr;
    return &rows[static_cast<size_t>(index) % rows.size()];
  }
};

}  // namespace Quenlow::Config::TMChest
