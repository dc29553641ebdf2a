// An obstacle fixed to a two-by-two square, anchored at its top-left cell.
#include "match3/objects/GameGroundItemFour.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "match3/BoardBlock.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

std::array<std::pair<int32_t, int32_t>, 4> GameGroundItemFour::Cells() const {
  return {{{m_CurBoardX, m_CurBoardY}, {m_CurBoardX + 1, m_CurBoardY}, {m_CurBoardX + 1, m_CurBoardY - 1}, {m_CurBoardX, m_CurBoardY - 1}}};
}

void GameGroundItemFour::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState) {
  CurState = GameBaseObjectCurrentState::Normal;
  if (data.data_param != 0) {
    engine::Debug::LogError(fmt::format("Generate a ground four item {0} with pos param {1}", BlockTypeName(ObjectType), data.data_param));
    return;
  }
  m_CurBoardX = BoardPosX = x;
  m_CurBoardY = BoardPosY = y;
  MoveToImmediately(engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
  // A square that leaves the board is filed on the cells that exist, each missing one logged.
  for (auto [cx, cy] : Cells())
    if (BoardBlock* bb = main.GetBlockAt(cx, cy)) bb->RegisterOnBlockObject(this);
}

void GameGroundItemFour::ReleaseBoardBlocks(MatchGameMain& main) {
  for (auto [cx, cy] : Cells())
    if (BoardBlock* bb = main.GetBlock(cx, cy)) bb->ReleaseFilledObject(ObjectType, this);
}

engine::Vector3 GameGroundItemFour::GetFlyToPos() const {
  return engine::Vector3(static_cast<float>(m_CurBoardX) + 0.5f, static_cast<float>(m_CurBoardY) - 0.5f, 0.0f);
}

}  // namespace MatchGame
