// An obstacle fixed to one cell.
#include "match3/objects/GameGroundItemOne.h"

#include "engine/core/Log.h"
#include "match3/BoardBlock.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

void GameGroundItemOne::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson&, GameBaseObjectAppearState) {
  m_CurBoardX = BoardPosX = x;
  m_CurBoardY = BoardPosY = y;
  CurState = GameBaseObjectCurrentState::Normal;
  MoveToImmediately(engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
  // A layout that puts it off the board is logged by the lookup and the obstacle stands nowhere.
  if (BoardBlock* bb = main.GetBlockAt(x, y)) bb->RegisterOnBlockObject(this);
}

void GameGroundItemOne::ReleaseBoardBlocks(MatchGameMain& main) {
  BoardBlock* bb = main.GetBlock(m_CurBoardX, m_CurBoardY);
  if (!bb) {
    engine::Debug::LogError("Release board block at " + std::to_string(m_CurBoardX) + " " + std::to_string(m_CurBoardY) +
                            " with null");
    return;
  }
  bb->ReleaseFilledObject(ObjectType, this);
}

engine::Vector3 GameGroundItemOne::GetFlyToPos() const {
  return engine::Vector3(static_cast<float>(m_CurBoardX), static_cast<float>(m_CurBoardY), 0.0f);
}

}  // namespace MatchGame
