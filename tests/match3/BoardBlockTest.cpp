// Board cells beyond gravity: the border art, whether a cell holds a goal, the one-call pull, and the pull bound.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "match3/MatchGameMain.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

class BoardBlockTest : public match3_testing::BoardTest {
 protected:
  std::set<std::string> ShownBG(int x, int y) const {
    std::set<std::string> shown;
    engine::Transform* bg = main->GetBlock(x, y)->View->transform()->Find("bg");
    for (int32_t i = 0; i < bg->childCount(); ++i)
      if (bg->GetChild(i)->gameObject()->activeSelf()) shown.insert(bg->GetChild(i)->gameObject()->name);
    return shown;
  }
  BoardBlockGroup DrawBorders() {
    BoardBlockGroup group;
    for (int y = main->Layout().y_min; y <= main->Layout().y_max; ++y)
      for (int x = main->Layout().x_min; x <= main->Layout().x_max; ++x)
        if (!main->GetBlock(x, y)->IsHole) group.Add(main->GetBlock(x, y));
    for (BoardBlock* bb : group.blocks) bb->UpdateBG(group);
    return group;
  }
  GameBaseObject* Put(int x, int y, BlockType type) {
    Clear(x, y);
    return main->Factory().GetGameObject(static_cast<int32_t>(type), x, y, {}, GameBaseObjectAppearState::Hold);
  }
  bool NoSlopeLocks() const {
    for (int y = 0; y <= main->Layout().y_max; ++y)
      for (int x = 0; x <= main->Layout().x_max; ++x)
        if (main->GetBlock(x, y)->IsSlopeLock()) return false;
    return true;
  }
};

using Shown = std::set<std::string>;

TEST_F(BoardBlockTest, BorderArtFollowsTheEmptyNeighbours) {
  Build({"...",
         ".#.",
         "..."}, true);
  // The level build draws the borders of every area itself.
  Shown builtTop = ShownBG(1, 2), builtCorner = ShownBG(0, 0);
  BoardBlockGroup group = DrawBorders();
  EXPECT_EQ(builtTop, ShownBG(1, 2));
  EXPECT_EQ(builtCorner, ShownBG(0, 0));
  EXPECT_EQ(group.blocks.size(), 8u);
  EXPECT_EQ((std::vector<int32_t>{group.xMin, group.xMax, group.yMin, group.yMax}), (std::vector<int32_t>{0, 2, 0, 2}));
  // Top middle: the board's edge above, the hole below between two cells.
  EXPECT_EQ(ShownBG(1, 2), (Shown{"top_middle", "top_left", "top_right", "out_down_middle_middle"}));
  // Bottom left corner, with the hole on its upper right diagonal.
  EXPECT_EQ(ShownBG(0, 0), (Shown{"down_middle", "inside_lb", "down_right", "left_middle", "left_up", "outside_rt"}));
  EXPECT_TRUE(ShownBG(1, 1).empty());  // a hole draws nothing

  // Two empty sides around a filled diagonal: the joint replaces the inner and outer corner.
  Build({".#",
         "#."}, true);
  Shown upperLeft = ShownBG(0, 1);  // a diagonal joins the two cells into one area
  EXPECT_TRUE(upperLeft.count("connect_rb"));
  EXPECT_FALSE(upperLeft.count("inside_rb") || upperLeft.count("outside_rb"));
  Shown lowerRight = ShownBG(1, 0);
  EXPECT_FALSE(lowerRight.count("connect_rb") || lowerRight.count("connect_lb"));
  EXPECT_FALSE(lowerRight.count("inside_lt") || lowerRight.count("outside_lt"));
  EXPECT_TRUE(lowerRight.count("inside_rt"));
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

struct Goals : PoolRandomerHost {
  std::set<BlockType> targets;
  std::map<BlockType, int32_t> left, onBoard;
  bool HasTarget(BlockType bt) const override { return targets.count(bt) != 0; }
  int32_t LeftTargetCollect(BlockType bt) const override { return left.count(bt) ? left.at(bt) : 0; }
  int32_t GetObjectCount(BlockType bt) const override { return onBoard.count(bt) ? onBoard.at(bt) : 0; }
};

TEST_F(BoardBlockTest, ContainsTargetAsksTheGoalsAndFallingBirds) {
  Build({"...", "...", "..."});
  Goals goals;
  main->RandomerHost = &goals;
  Put(0, 0, BlockType::ColorTypeB);
  Put(1, 1, BlockType::ColorTypeA);
  Put(2, 0, BlockType::Gramophone);
  goals.targets = {BlockType::ColorTypeB, BlockType::ColorTypeE, BlockType::Bird};
  goals.left[BlockType::ColorTypeE] = 3;
  goals.onBoard[BlockType::ColorTypeE] = 1;
  EXPECT_TRUE(main->GetBlock(0, 0)->ContainsTarget(true));
  EXPECT_FALSE(main->GetBlock(1, 1)->ContainsTarget(true));
  // A gramophone helps while fewer colour-E pieces are on the board than the goals still need.
  EXPECT_TRUE(main->GetBlock(2, 0)->ContainsTarget(true));
  goals.onBoard[BlockType::ColorTypeE] = 3;
  EXPECT_FALSE(main->GetBlock(2, 0)->ContainsTarget(true));

  // A bird is not a target of its own cell, but clearing the cells under it helps it fall.
  GameBaseObject* bird = Put(1, 2, BlockType::Bird);
  GameBaseObject* lowBird = Put(1, 0, BlockType::Bird);
  EXPECT_TRUE(main->GetBlock(1, 1)->ContainsTarget(true));
  EXPECT_FALSE(main->GetBlock(1, 0)->ContainsTarget(true));  // a bird itself, even with one above
  EXPECT_FALSE(main->GetBlock(0, 1)->ContainsTarget(true));  // another column
  EXPECT_TRUE(main->GetBlock(0, 1)->ContainsTarget(false));
  EXPECT_FALSE(main->GetBlock(1, 2)->ContainsTarget(true));
  bird->CurState = GameBaseObjectCurrentState::Disappearing;
  EXPECT_FALSE(main->GetBlock(1, 1)->ContainsTarget(true));
  (void)lowBird;
  main->RandomerHost = nullptr;
}

TEST_F(BoardBlockTest, OneCallPullWalksUpTheColumn) {
  Build({".", ".", "."});
  GameBaseObject* top = main->GetBlock(0, 2)->GetObjectFillLayer(BlockType::MatchLayer);
  Clear(0, 1);
  Clear(0, 0);
  BoardBlock* bottom = main->GetBlock(0, 0);
  bottom->Check4Drop();
  // The piece two cells up travels through the empty cell to the bottom.
  ASSERT_EQ(bottom->WaitingObject(), top);
  auto* mv = static_cast<GameMoveableItemOne*>(top);
  EXPECT_EQ(mv->Path(), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {0, 0}}));
  EXPECT_EQ(top->CurState, GameBaseObjectCurrentState::PendingMove);
  RunUntilSettled();
  EXPECT_EQ(bottom->GetObjectFillLayer(BlockType::MatchLayer), top);
  for (int y = 0; y < 3; ++y) EXPECT_TRUE(MatchPieces(0, y)) << y;
  EXPECT_TRUE(NoSlopeLocks());

  // A generator makes its piece above itself and queues it; a locked cell answers a dummy, which goes back.
  BoardBlock* gate = main->GetBlock(0, 2);
  Clear(0, 2);
  gate->Check4Drop();
  ASSERT_EQ(gate->GeneratedObjs().size(), 1u);
  EXPECT_FALSE(gate->HasWaitingObject());
  EXPECT_EQ(gate->GeneratedObjs()[0]->BoardPosY, 3);
  RunUntilSettled();
  EXPECT_TRUE(MatchPieces(0, 2));
  Clear(0, 0);
  bottom->Lock();
  size_t pieces = main->Objects().size();
  bottom->Check4Drop();
  EXPECT_FALSE(bottom->HasWaitingObject());
  EXPECT_EQ(main->Objects().size(), pieces);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(BoardBlockTest, StraightPullOfACellIsBounded) {
  // Obstacles waiting above a one-cell board never travel, so the pull would go on generating them.
  constexpr int32_t kBound = BoardBlock::kMaxStraightPulls;
  nlohmann::json woods = nlohmann::json::array();
  for (int i = 0; i < kBound + 5; ++i) woods.push_back({{"data_content", 220}});
  Build(match3_testing::Board({"."}, nlohmann::json::array({{{"x", 0}, {"y", 1}, {"block_type", 1}, {"datas", woods}}})));
  Clear(0, 0);
  main->LogicUpdate();
  EXPECT_TRUE(LogContains(fmt::format("0 0 CallStraight stopped after {} pulls at frame 1", kBound)));
  EXPECT_EQ(main->GetBlock(0, 0)->GeneratedObjs().size(), static_cast<size_t>(kBound));
  main->LogicUpdate();  // a generator with queued pieces asks for nothing more
  EXPECT_EQ(main->GetBlock(0, 0)->GeneratedObjs().size(), static_cast<size_t>(kBound));
}

}  // namespace
