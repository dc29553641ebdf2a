// The frame the real boot ends on, drawn off-screen by the desktop back end's drawing code: the first
// level's cells in their pieces' colours, nothing covering them.
#include <gtest/gtest.h>

#include "app/BoardPixels.h"
#include "app/BootToBoard.h"
#include "engine/backends/DrawList.h"

namespace {

class SdlBootBoardTest : public halvory::testing::BootToBoard {
 protected:
  void SetUp() override {
    BootToBoard::SetUp();
    engine::DrawList::Enable(true);  // as the desktop back end does before the first scene
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    BootToBoard::TearDown();
  }
  engine::testing::SdlOffscreen screen{kWidth, kHeight};
};

TEST_F(SdlBootBoardTest, TheBootsFrameShowsTheFirstLevelsCells) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  MatchGame::MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the board never took taps";
  RunFrames(1);
  screen.Draw(engine::DrawList::Main());
  int cells = (board->xMax() - board->xMin() + 1) * (board->yMax() - board->yMin() + 1);
  EXPECT_GE(halvory::testing::ExpectPiecesInTheirColours(screen, *board, kHeight), cells / 2);
  // Around the board the level's background picture shows, not the background camera's clear colour.
  EXPECT_FALSE(engine::testing::SdlOffscreen::Near(screen.At(2, kHeight / 2), engine::Color32(0x1E, 0x1E, 0x28, 255)))
      << screen.At(2, kHeight / 2);
}

}  // namespace
