// The end-of-level settlement, as far as the board touches it: the bonus objects counted and their pool.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "match3/BlockType.h"
#include "match3/BonusPool.h"

namespace MatchGame {

class GameClose {
 public:
  bool BonusSettle = false;
  BonusPool& GetBonusPool() { return m_BonusPool; }
  void ClearBonusObjs() { m_BonusObjs.clear(); }
  void AddBonusObj(BlockType bt) { ++m_BonusObjs[bt]; }
  const std::map<BlockType, int32_t>& BonusObjs() const { return m_BonusObjs; }
  // The coin effects come with the settlement's display; the board only says where and what.
  void OnEffectSmash(engine::Vector3 pos, BlockType bt) { m_Smashes.emplace_back(pos, bt); }
  const std::vector<std::pair<engine::Vector3, BlockType>>& EffectSmashes() const { return m_Smashes; }

 private:
  BonusPool m_BonusPool;
  std::map<BlockType, int32_t> m_BonusObjs;
  std::vector<std::pair<engine::Vector3, BlockType>> m_Smashes;
};

}  // namespace MatchGame
