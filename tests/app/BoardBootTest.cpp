// The real boot of a new player ends on a live board of the first level, built from the match scene's
// data, that takes a tap through the engine's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/BootToBoard.h"
#include "apps/halvory/ControlChannel.h"
#include "engine/core/GameObject.h"
#include "match3/BlockType.h"
#include "match3/BoardBlock.h"
#include "match3/CrossClickMask.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "support/InputTesting.h"

namespace {

using MatchGame::MatchGameMain;

class BoardBootTest : public halvory::testing::BootToBoard {};

TEST_F(BoardBootTest, ANewPlayersBootEndsOnTheFirstLevelsBoardAndATapAtACellTakesItsGroup) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the board never took taps";
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MatchScene");

  // The scene's own objects: the board camera at the board's centre, the pieces under the board node.
  const auto* first = MatchGame::MatchConfigManager::Instance()->GetLevelCountData(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MatchGame::MatchGameData::Instance()->CurLevelID, first->level_id);
  auto layout = MatchGame::MatchGameData::Instance()->CurLayout;
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(board->xMin(), layout->x_min);
  EXPECT_EQ(board->yMax(), layout->y_max);
  ASSERT_TRUE(board->GameCamera && board->GameBoard && board->EffectCamera && board->TopUICamera);
  EXPECT_EQ(board->GameCamera->gameObject()->name, "GameCamera");
  float centre = (layout->x_max - layout->x_min) % 2 != 0 ? -0.5f : 0.0f;
  EXPECT_FLOAT_EQ(board->GameCamera->transform()->localPosition().x, centre);
  EXPECT_EQ(board->EffectCamera->transform()->position(), board->GameCamera->transform()->position());
  int placed = 0;
  for (const auto& piece : board->Objects())
    if (piece->View) {
      ++placed;
      EXPECT_EQ(piece->View->transform()->parent(), board->GameBoard->transform());
    }
  EXPECT_GE(placed, (layout->x_max - layout->x_min + 1) * (layout->y_max - layout->y_min + 1) / 2);

  // A tap at a group's first cell, given as a touch: every member leaves the board within a few frames.
  ASSERT_FALSE(board->SameColors().empty());
  const auto& group = board->SameColors()[0].members;
  std::vector<int32_t> ids;
  for (auto* m : group) ids.push_back(m->ID);
  engine::Vector3 at = board->CellToScreen(group[0]->BoardPosX, group[0]->BoardPosY);
  engine::testing::Tap(engine::Vector2(at.x, at.y));
  RunFrames(30);
  for (int32_t id : ids) EXPECT_EQ(board->FindLive(id), nullptr) << id;
  EXPECT_EQ(MatchGameMain::Instance(), board);

  // The board refills, and every piece, the new ones from the generators too, is drawn on its own cell.
  RunFrames(120);
  for (int32_t y = board->yMin(); y <= board->yMax(); ++y)
    for (int32_t x = board->xMin(); x <= board->xMax(); ++x) {
      MatchGame::BoardBlock* cell = board->GetBlock(x, y);
      if (!cell || cell->IsHole) continue;
      MatchGame::GameBaseObject* piece = cell->GetFilledObjectFromTop();
      ASSERT_NE(piece, nullptr) << "empty at " << x << "," << y;
      if (!piece->View) continue;
      engine::Vector3 drawn = piece->View->transform()->position();
      EXPECT_NEAR(drawn.x, static_cast<float>(x), 0.01f) << piece->ID << " at " << x << "," << y;
      EXPECT_NEAR(drawn.y, static_cast<float>(y), 0.01f) << piece->ID << " at " << x << "," << y;
    }
  // The scene's cross mask is live: shown at a cell, a tap there picks that cell's piece.
  auto* mask = MatchGame::CrossClickMask::Instance();
  ASSERT_NE(mask, nullptr);
  EXPECT_FALSE(mask->IsShown());
  const int32_t mx = (board->xMin() + board->xMax()) / 2, my = (board->yMin() + board->yMax()) / 2;
  MatchGame::GameBaseObject* picked = nullptr;
  bool answered = false;
  mask->ShowAt(mx, my, {}, [&](MatchGame::GameBaseObject* p) {
    picked = p;
    answered = true;
  });
  EXPECT_TRUE(mask->IsShowAt(mx, my));
  engine::Vector3 cell = board->CellToScreen(mx, my);
  engine::testing::Tap(engine::Vector2(cell.x, cell.y));
  RunFrames(4);
  ASSERT_TRUE(answered);
  EXPECT_EQ(picked, board->GetBlock(mx, my)->GetObjectFillLayer(BlockType::MatchLayer));
  EXPECT_FALSE(mask->IsShown());
  // A collected target piece flies to its icon on the level's top bar, registered by the in-level window.
  for (const auto& line : log) EXPECT_NE(line.type, engine::LogType::Error) << line.text;
}

// The control channel's dump of the live board: quiet with its groups listed; held by a lock, busy with only the
// hold named (lock, holder, levels) and no tap point; quiet again once the hold is given back.
TEST_F(BoardBootTest, TheControlDumpNamesWhatHoldsABusyBoard) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the board never took taps";
  auto has = [](const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  };
  auto quiet = halvory::ControlChannel::Dump();
  EXPECT_TRUE(has(quiet, "board quiet"));
  EXPECT_TRUE(has(quiet, "group "));
  EXPECT_FALSE(has(quiet, "hold "));

  board->PauseInput(true, "BoardBootTest");
  board->PauseInput(true, "BoardBootTest");
  auto busy = halvory::ControlChannel::Dump();
  EXPECT_TRUE(has(busy, "board busy"));
  EXPECT_TRUE(has(busy, "hold lock GameInput: BoardBootTest x2"));
  EXPECT_FALSE(has(busy, "group "));

  board->PauseInput(false, "BoardBootTest");
  board->PauseInput(false, "BoardBootTest");
  RunFrames(2);
  EXPECT_TRUE(has(halvory::ControlChannel::Dump(), "board quiet"));
}

}  // namespace
