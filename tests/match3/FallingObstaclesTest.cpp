// The obstacles that fall and break: which blasts reach them while they rest or fall, how many levels a frame
// of hits takes, when their targets count, and how each one leaves the board.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/media/MediaCommon.h"
#include "support/BoardTest.h"
#include "match3/effects/CommonFlyEffect.h"
#include "match3/objects/GameObstacleFalling.h"

namespace match3_testing {
namespace {

using S = GameBaseObjectCurrentState;

class FallingObstaclesTest : public BoardMediaTest {
 protected:
  GameMoveableItemOne* PieceAt(int x, int y) const {
    return dynamic_cast<GameMoveableItemOne*>(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer));
  }
  GoalStepManager& Goals() const { return *GoalStepManager::Instance(); }
  int Done(BlockType bt) const { return Goals().TargetCount(bt) - Goals().LeftTargetCollect(bt); }
  int Shown(BlockType bt) const { return Goals().TargetCount(bt) - Goals().LeftTargetShow(bt); }
  static nlohmann::json Targets(BlockType bt, int n) {
    return {{"201", 50}, {std::to_string(static_cast<int>(bt)), n}};
  }
};

// Rows with the obstacle at (1, 2), over a column that can be emptied so that it falls.
const std::vector<std::string> kColumn = {"AxA", "xkx", "xxx", "xxx"};

std::vector<std::string> WithPiece(char letter) {
  std::vector<std::string> rows = kColumn;
  rows[1][1] = letter;
  return rows;
}

TEST_F(FallingObstaclesTest, SideBlastsReachARestingPieceOncePerColourAndAFallingOneOnlyIfItIsARingBox) {
  struct Case {
    char letter;
    BlockType type;
    int levels;
    bool hitWhileFalling;
  } cases[] = {
      {'e', BlockType::Egg, 1, false},
      {'v', BlockType::Vase, 2, false},
      {'t', BlockType::FlowerPot, 2, false},
      {'r', BlockType::RingBox, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(BlockTypeName(c.type));
    Play(Level(WithPiece(c.letter), Targets(c.type, 1)));
    GameMoveableItemOne* piece = PieceAt(1, 2);
    ASSERT_TRUE(piece);
    ASSERT_EQ(piece->ObjectType, c.type);
    auto left = [&] { return piece->CurState == S::Disappearing ? 0 : piece->GetCurSmashLevel(); };

    // Resting: one level per colour per logic frame; the same colour again in the next frame counts again.
    piece->SideMatched(*main, BlockType::ColorTypeA);
    piece->SideMatched(*main, BlockType::ColorTypeA);
    EXPECT_EQ(left(), c.levels - 1);
    if (c.levels > 2) {
      piece->SideMatched(*main, BlockType::ColorTypeB);
      EXPECT_EQ(left(), c.levels - 2);
      main->GameUpdate();
      piece->SideMatched(*main, BlockType::ColorTypeB);
      EXPECT_EQ(left(), 0);
      EXPECT_EQ(Done(c.type), 1);
    }
    RunUntilSettled();

    // Falling: the two cells below are emptied, and a blast beside it in the first frame of its fall.
    Play(Level(WithPiece(c.letter), Targets(c.type, 1)));
    piece = PieceAt(1, 2);
    Clear(1, 1);
    Clear(1, 0);
    main->GameUpdate();
    ASSERT_TRUE(piece->CurState == S::Moving || piece->CurState == S::PendingMove);
    piece->SideMatched(*main, BlockType::ColorTypeA);
    EXPECT_EQ(left(), c.hitWhileFalling ? c.levels - 1 : c.levels);
    RunUntilSettled();
    main.reset();
  }
}

TEST_F(FallingObstaclesTest, AVaseBesideATappedGroupLosesALevelAndTwoSpecialsInOneFrameBreakIt) {
  // The group of three A's lies right above the vase.
  Play(Level({"xxxx", "AAAx", "xvxx"}, Targets(BlockType::Vase, 1)));
  GameMoveableItemOne* vase = PieceAt(1, 0);
  main->SimClick(1, 1);
  main->GameUpdate();
  EXPECT_EQ(vase->GetCurSmashLevel(), 1);
  EXPECT_EQ(vase->CurState, S::Normal);
  EXPECT_FLOAT_EQ(vase->SimItemResult(BlockType::Bomb, 0, 0, 0), 1.0f);
  RunUntilSettled();

  Play(Level({"xxxx", "AAAx", "xvxx"}, Targets(BlockType::Vase, 1)), true);
  vase = PieceAt(1, 0);
  const int id = vase->ID;
  vase->OnSmashed(*main, 7, BlockType::Rocket);
  vase->OnSmashed(*main, 7, BlockType::Rocket);  // the same hitter again: the vase does not remember hitters
  EXPECT_EQ(vase->CurState, S::Disappearing);
  EXPECT_EQ(main->EffMng().AutoCount(), 2u) << "the cover's and the vase's effects";
  EXPECT_EQ(vase->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.0f);
  EXPECT_EQ(Done(BlockType::Vase), 1);
  EXPECT_EQ(Shown(BlockType::Vase), 0);
  vase->OnSmashed(*main, 8, BlockType::Rocket);
  EXPECT_EQ(Done(BlockType::Vase), 1);
  Frames(3);
  EXPECT_TRUE(main->FindLive(id));
  EXPECT_EQ(main->GetBlock(1, 0)->GetObjectFillLayer(BlockType::MatchLayer), vase) << "it holds its cell until it goes";
  Frames(1);
  EXPECT_FALSE(main->FindLive(id));
  EXPECT_EQ(Shown(BlockType::Vase), 1);
  RunUntilSettled();
}

TEST_F(FallingObstaclesTest, EggsBreakAtTheFirstHitAndPigsOnlyAtASmashAndASecondHitCountsNothing) {
  struct Case {
    char letter;
    BlockType type;
    bool sideBlastBreaks;
  } cases[] = {{'e', BlockType::Egg, true}, {'p', BlockType::Pig, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(BlockTypeName(c.type));
    Play(Level({"xxxx", "AAAx", "x" + std::string(1, c.letter) + "xx"}, Targets(c.type, 2)));
    GameMoveableItemOne* piece = PieceAt(1, 0);
    const int id = piece->ID;
    main->SimClick(1, 1);
    main->GameUpdate();
    EXPECT_EQ(piece->CurState == S::Disappearing, c.sideBlastBreaks);
    piece->OnSmashed(*main, 0, BlockType::Rocket);
    piece->OnSmashed(*main, 0, BlockType::Rocket);
    EXPECT_EQ(piece->CurState, S::Disappearing);
    EXPECT_FALSE(piece->Visible) << "hidden at once";
    EXPECT_EQ(Done(c.type), 1);
    Frames(4);
    EXPECT_FALSE(main->FindLive(id));
    EXPECT_EQ(Shown(c.type), 1);
    RunUntilSettled();
    main.reset();
  }
}

TEST_F(FallingObstaclesTest, AFlowerPotTakesOneLevelPerHitterAndSpreadsFlowerGroundAsItGoes) {
  Play(Level({"xxx", "xtx", "xxx"}, {{"201", 50}, {"243", 1}, {"11", 1}}), true);
  GameMoveableItemOne* pot = PieceAt(1, 1);
  const int id = pot->ID;
  pot->OnSmashed(*main, 9, BlockType::Rocket);
  pot->OnSmashed(*main, 9, BlockType::Rocket);  // one special reaching it twice
  EXPECT_EQ(pot->GetCurSmashLevel(), 1);
  pot->OnSmashed(*main, 0, BlockType::Rocket);  // hits without a piece each count
  EXPECT_EQ(pot->CurState, S::Disappearing);
  EXPECT_EQ(Done(BlockType::FlowerPot), 1);
  EXPECT_EQ(main->EffMng().AutoCount(), 1u);
  pot->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(pot->GetCurSmashLevel(), 0);

  Frames(4);  // the spread starts and the pot goes
  EXPECT_FALSE(main->FindLive(id));
  EXPECT_EQ(Shown(BlockType::FlowerPot), 1);
  EXPECT_EQ(main->GetBlockNum(BlockType::FlowerGround), 0);
  Frames(4);  // the new flower ground lands on the whole 3 x 3 square and each piece raises the target
  EXPECT_EQ(main->GetBlockNum(BlockType::FlowerGround), 9);
  EXPECT_EQ(Goals().TargetCount(BlockType::FlowerGround), 10);
  RunUntilSettled();
}

TEST_F(FallingObstaclesTest, ARingBoxCountsAtItsThirdHitAndLeavesWhenItsClipRaisesRing) {
  Play(Level({"xxx", "xrx", "xxx"}, Targets(BlockType::RingBox, 1)), true);
  auto* box = dynamic_cast<GameObstacleRingBox*>(PieceAt(1, 1));
  ASSERT_TRUE(box);
  const int id = box->ID;
  for (int i = 0; i < 3; ++i) box->OnSmashed(*main, 0, BlockType::Bomb);
  EXPECT_EQ(Done(BlockType::RingBox), 1);
  EXPECT_EQ(box->CurState, S::Disappearing);
  engine::Animator* image = box->View->transform()->Find("image")->gameObject()->GetComponent<engine::Animator>().get();
  for (const char* state : {"Broken01", "Broken02", "Broken03"}) EXPECT_EQ(image->CountRequests("Play", state), 1u) << state;

  // Broken03 raises "ring" 0.4 s in: until then the box stays on its cell.
  int released = -1;
  engine::Vector3 offset;
  for (int f = 1; f <= 40 && released < 0; ++f) {
    offset = box->View->transform()->Find("image/1/ring")->position() - box->View->transform()->position();
    Step();
    if (!main->FindLive(id)) released = f;
    else EXPECT_EQ(main->GetBlock(1, 1)->GetObjectFillLayer(BlockType::MatchLayer), box);
  }
  // The ring is seen leaving from where its node was drawn, off the resting box's cell.
  auto flights = engine::FindObjectsOfType<CommonFlyEffect>();
  ASSERT_EQ(flights.size(), 1u);
  EXPECT_GT(std::fabs(offset.y), 0.05f);
  EXPECT_NEAR(flights[0]->DrawnOffset().x, offset.x, 1e-4f);
  EXPECT_NEAR(flights[0]->DrawnOffset().y, offset.y, 1e-4f);
  EXPECT_GE(released, GameObstacleRingBox::RingFrames - 1);
  EXPECT_LE(released, GameObstacleRingBox::RingFrames + 1);
  EXPECT_EQ(Shown(BlockType::RingBox), 0) << "the ring is still on its way";
  for (int f = 0; f < 90 && Shown(BlockType::RingBox) == 0; ++f) Step();
  EXPECT_EQ(Shown(BlockType::RingBox), 1);
  RunUntilSettled();
}

TEST_F(FallingObstaclesTest, ARingBoxWithoutItsTemplateOrItsTargetLeavesToo) {
  // Without a template nothing raises "ring": the box goes at the clip's time all the same.
  Play(Level({"xxx", "xrx", "xxx"}, Targets(BlockType::RingBox, 1)));
  GameMoveableItemOne* box = PieceAt(1, 1);
  const int id = box->ID;
  for (int i = 0; i < 3; ++i) box->SideMatched(*main, static_cast<BlockType>(201 + i));
  Frames(GameObstacleRingBox::RingFrames);
  EXPECT_FALSE(main->FindLive(id));
  for (int f = 0; f < 90 && Shown(BlockType::RingBox) == 0; ++f) main->GameUpdate();
  EXPECT_EQ(Shown(BlockType::RingBox), 1);
  RunUntilSettled();

  // A level without a ring-box target: the box still goes and no ring flies.
  Play(Level({"xxx", "xrx", "xxx"}), true);
  box = PieceAt(1, 1);
  for (int i = 0; i < 3; ++i) box->OnSmashed(*main, 0, BlockType::Bomb);
  for (int f = 0; f < 20; ++f) Step();
  EXPECT_EQ(main->GetBlockNum(BlockType::RingBox), 0);
  EXPECT_EQ(main->EffMng().ManualCount(), 0u);
  RunUntilSettled();
}

TEST_F(FallingObstaclesTest, PiecesThatNeverHeldACellOrWereNeverBrokenCountNoShownProgressWhenTheyGo) {
  Play(Level({"xxx", "xxx", "xxx"}, Targets(BlockType::Egg, 2)));
  MatchDataInBlockJson d;
  d.data_content = static_cast<int32_t>(BlockType::Egg);
  // Above the board, as a generator makes it before it enters: no cell takes it.
  auto* egg = dynamic_cast<GameMoveableItemOne*>(main->Factory().GetGameObject(d.data_content, 1, 3, d, GameBaseObjectAppearState::Hold));
  ASSERT_TRUE(egg);
  egg->NotReleaseBlock();
  egg->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(Done(BlockType::Egg), 1);
  Frames(4);
  EXPECT_EQ(main->GetBlockNum(BlockType::Egg), 0);
  EXPECT_EQ(Shown(BlockType::Egg), 0);

  // Whole pieces that leave with their board (a retry, the end of the level) count nothing either.
  Play(Level({"xxx", "epv", "xtx"}, {{"223", 1}, {"235", 1}, {"227", 1}, {"243", 1}}));
  main->ReleaseAll();
  for (BlockType bt : {BlockType::Egg, BlockType::Pig, BlockType::Vase, BlockType::FlowerPot}) EXPECT_EQ(Shown(bt), 0);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  main.reset();
}

}  // namespace
}  // namespace match3_testing
