// The end-of-level settlement, as far as the level build and the bonus lights touch it.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "match3/BlockType.h"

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
  // The bonus objects counted by type at the settlement.
  void ClearBonusObjs() { m_BonusObjs.clear(); }
  void AddBonusObj(BlockType bt) { ++m_BonusObjs[bt]; }
  const std::map<BlockType, int32_t>& BonusObjs() const { return m_BonusObjs; }
  // The coin effects come with the settlement's display; the board says where and of what.
  void OnEffectSmash(engine::Vector3 pos, BlockType bt) { m_Smashes.emplace_back(pos, bt); }
  const std::vector<std::pair<engine::Vector3, BlockType>>& EffectSmashes() const { return m_Smashes; }

 private:
  std::map<BlockType, int32_t> m_BonusObjs;
  std::vector<std::pair<engine::Vector3, BlockType>> m_Smashes;
};

}  // namespace MatchGame
