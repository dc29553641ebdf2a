// An obstacle fixed to one cell: never falls, never smoothed, placed and filed on its cell at once.
#pragma once
#include "match3/objects/GameBaseObject.h"

namespace MatchGame {

class GameGroundItemOne : public GameBaseObject {
 public:
  explicit GameGroundItemOne(BlockType type) : GameBaseObject(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  engine::Vector3 GetFlyToPos() const override;

 protected:
  int32_t m_CurBoardX = 0, m_CurBoardY = 0;
};

}  // namespace MatchGame
