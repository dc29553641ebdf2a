// The end-of-level settlement, as far as the level build and the bonus lights touch it.
#pragma once
#include <cstdint>

#include "match3/effects/BonusPool.h"

namespace MatchGame {

class GameClose {
 public:
  bool BonusSettle = false;
  // Gold won in this level's bonus.
  int32_t Gold = 0;
  void AddGold(int32_t n) { Gold += n; }
  BonusPool Pool;
  // Bonus lights that have done their part (a special made, or nothing to replace); the bonus waits for all.
  int32_t BonusGeneratedCount = 0;
  void BonusGenerated() { ++BonusGeneratedCount; }
};

}  // namespace MatchGame
