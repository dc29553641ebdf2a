// The bag of bonus specials of a won level's steps left: filled from the weights of "BonusStepRatio" and drawn
// without replacement; the types drawn while settling are handed to the bonus lights in draw order.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "match3/BlockType.h"

namespace MatchGame {

class BonusPool {
 public:
  std::vector<int32_t> effectTypeList;
  std::vector<int32_t> bonusEffList;

  // Each type as many times as its weight; weights below 1 add nothing.
  std::vector<int32_t>& InitPool();
  // The next type, also kept for GetEffectFromPool; Empty ("no special", logged) when the bag stays empty.
  int32_t GetEffect();
  // The first type drawn and not yet handed out; Empty (logged) when none is left.
  int32_t GetEffectFromPool();

  // The weights; by default the level data's global row.
  std::map<int32_t, int32_t> Weights() const;
  // Tests and the debug view set weights directly.
  const std::map<int32_t, int32_t>* WeightsOverride = nullptr;
};

}  // namespace MatchGame
