// The specials the end-of-level bonus turns steps into: drawn at the settlement, placed by the trails.
#pragma once
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "match3/BlockType.h"
#include "match3/BoardRandom.h"

namespace MatchGame {

class BonusPool {
 public:
  // Weights by special type; the level's own ratios replace these when they are read.
  std::vector<std::pair<BlockType, int32_t>> Ratios{
      {BlockType::Rocket, 40}, {BlockType::Bomb, 30}, {BlockType::Fly, 20}, {BlockType::LightBall, 10}};

  BlockType GetEffect() {
    int32_t total = 0;
    for (auto& [bt, w] : Ratios) total += std::max<int32_t>(0, w);
    BlockType pick = Ratios.empty() ? BlockType::Rocket : Ratios.front().first;
    if (total > 0) {
      int32_t r = static_cast<int32_t>(BoardRandomIndex(static_cast<size_t>(total)));
      for (auto& [bt, w] : Ratios) {
        if (r < std::max<int32_t>(0, w)) {
          pick = bt;
          break;
        }
        r -= std::max<int32_t>(0, w);
      }
    }
    m_Drawn.push_back(pick);
    return pick;
  }
  // A trail beyond what the settlement drew still gets a special: it draws one now.
  BlockType GetEffectFromPool() {
    if (m_Drawn.empty()) GetEffect();
    BlockType bt = m_Drawn.front();
    m_Drawn.pop_front();
    return bt;
  }
  size_t DrawnCount() const { return m_Drawn.size(); }
  void Clear() { m_Drawn.clear(); }

 private:
  std::deque<BlockType> m_Drawn;
};

}  // namespace MatchGame
