// An obstacle fixed to a two-by-two square, anchored at its top-left cell: (x, y), (x+1, y), (x+1, y-1), (x, y-1).
#pragma once
#include <array>
#include <utility>

#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class GameGroundItemFour : public GameBaseObject {
 public:
  explicit GameGroundItemFour(BlockType type) : GameBaseObject(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  engine::Vector3 GetFlyToPos() const override;
  bool IsAffect(BlockType, int32_t, int32_t, int32_t) const override { return true; }
  // The four cells in the order they are filed.
  std::array<std::pair<int32_t, int32_t>, 4> Cells() const;

 protected:
  int32_t m_CurBoardX = 0, m_CurBoardY = 0;
};

}  // namespace MatchGame
