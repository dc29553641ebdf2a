// Falling pieces: the fall's frames and speeds, holes, waiting behind a fall, ways that will not clear, new
// pieces that cannot leave their generator, and arrival flights onto the board.
#include <gtest/gtest.h>

#include <cmath>

#include "match3/MatchGameMain.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

using S = GameBaseObjectCurrentState;
using match3_testing::Level;

class FallingItemsTest : public match3_testing::BoardScenarioTest {
 protected:
  GameMoveableItemOne* Piece(int x, int y) const {
    return dynamic_cast<GameMoveableItemOne*>(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer));
  }
  GameBaseObject* Place(BlockType bt, int x, int y) {
    MatchDataInBlockJson d;
    d.data_content = static_cast<int32_t>(bt);
    return main->Factory().GetGameObject(d.data_content, x, y, d, GameBaseObjectAppearState::Hold);
  }
};

TEST_F(FallingItemsTest, AOneCellFallTakesFourFramesAndChangesCellInTheSecond) {
  Play(Level({"xxx", "xxx", "xxx"}));
  GameMoveableItemOne* p = Piece(1, 1);
  GameMoveableItemOne* above = Piece(1, 2);
  Clear(1, 0);
  struct Frame {
    float percent;
    int y;
    S state;
  } expected[] = {{0.3f, 1, S::Moving}, {0.6f, 0, S::Moving}, {0.9f, 0, S::Moving}, {0.2f, 0, S::Normal}};
  for (int f = 0; f < 4; ++f) {
    main->GameUpdate();
    EXPECT_NEAR(p->MovePercent(), expected[f].percent, 1e-4f) << f;
    EXPECT_EQ(p->BoardPosY, expected[f].y) << f;
    EXPECT_EQ(p->CurState, expected[f].state) << f;
    EXPECT_EQ(main->GetBlock(1, expected[f].y)->GetObjectFillLayer(BlockType::MatchLayer), p) << f;
    // The piece behind keeps its path and waits for the cell ahead to be free.
    if (f == 0) { EXPECT_EQ(above->CurState, S::PendingMove); }
    if (f == 1) { EXPECT_EQ(above->CurState, S::Moving); }
  }
  EXPECT_STREQ(p->LastAni, "JumpSmall");
  EXPECT_NEAR(p->MoveSpeed(), 0.4f, 1e-4f);
  RunUntilSettled();
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(FallingItemsTest, LongFallsSpeedUpToSixTenthsAndLandBig) {
  Play(Level({"x", "x", "x", "x", "x", "x", "x", "x", "x", "x"}));
  GameMoveableItemOne* p = Piece(0, 8);
  for (int y = 0; y < 8; ++y) Clear(0, y);
  float top = 0;
  for (int f = 0; f < 60 && !(p->CurState == S::Normal && f > 0); ++f) {
    main->GameUpdate();
    top = std::max(top, p->MoveSpeed());
    EXPECT_LE(p->MoveSpeed(), 0.6f + 1e-5f) << f;
  }
  EXPECT_NEAR(top, 0.6f, 1e-5f);
  EXPECT_EQ(p->BoardPosY, 0);
  EXPECT_STREQ(p->LastAni, "JumpBig");
  RunUntilSettled();
}

TEST_F(FallingItemsTest, PiecesPassHolesToTheFirstCellBelow) {
  Play(Level({"x.A", "##A", "##.", "x.."}));  // the pair keeps the board from being shuffled
  GameMoveableItemOne* p = Piece(0, 3);
  Clear(0, 0);
  main->GameUpdate();
  EXPECT_EQ(p->Path(), (std::vector<GameMoveableItemOne::Cell>{{0, 0}}));
  RunUntilSettled();
  EXPECT_EQ(Piece(0, 0), p);
  EXPECT_TRUE(MatchPieces(0, 3));  // refilled by its generator
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(FallingItemsTest, NoSlantIntoACellItsGeneratorCanFillStraight) {
  Play(Level({"xA", "xA", "xx"}));
  Clear(1, 0);
  main->PauseGen(true, "Test");
  auto* p = Piece(0, 1);
  p->TryDrop(*main, false);  // down is held, down-right is fed from above
  EXPECT_TRUE(LogContains("ColorTypeB TryDrop with 0 path at frame 0"));
  EXPECT_EQ(p->CurState, S::Normal);
  EXPECT_FALSE(main->GetBlock(1, 0)->HasWaitingObject());
  main->PauseGen(false, "Test");
  RunUntilSettled();
}

TEST_F(FallingItemsTest, AWayHeldByARestingPieceEndsTheFallWhereThePieceIs) {
  // Before the fall starts (waiting on a locked cell) and while it runs: the piece gives up and stays.
  for (bool started : {false, true}) {
    Play(Level({"x", "x", "x"}));
    GameMoveableItemOne* p = Piece(0, 1);
    Clear(0, 0);
    BoardBlock* below = main->GetBlock(0, 0);
    if (!started) below->Lock("Test");
    main->GameUpdate();
    if (!started) {
      p->TryDrop(*main, true);  // a locked cell is on a straight path; the fall waits for it
      main->GameUpdate();
      EXPECT_EQ(p->CurState, S::PendingMove);
    } else {
      EXPECT_EQ(p->CurState, S::Moving);
    }
    GameBaseObject* blocker = Place(BlockType::ColorTypeD, 0, 0);
    ASSERT_EQ(below->GetObjectFillLayer(BlockType::MatchLayer), blocker);
    main->GameUpdate();
    EXPECT_EQ(p->CurState, S::Normal) << started;
    EXPECT_EQ(p->BoardPosY, 1) << started;
    EXPECT_TRUE(p->Path().empty());
    EXPECT_EQ(Piece(0, 1), p);
    EXPECT_EQ(Piece(0, 0), blocker);
    EXPECT_FALSE(below->IsSlopeLock());
    if (!started) below->UnLock("Test");
    RunUntilSettled();
    EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  }
}

TEST_F(FallingItemsTest, ANewPieceThatCannotLeaveItsGeneratorIsDiscarded) {
  Play(Level({"x", "x"}));
  BoardBlock* gate = main->GetBlock(0, 1);
  Clear(0, 1);
  gate->CallStraight();  // the generator makes its piece above itself, bound for the empty cell
  ASSERT_EQ(gate->GeneratedObjs().size(), 1u);
  auto* born = static_cast<GameMoveableItemOne*>(gate->GeneratedObjs().front());
  EXPECT_TRUE(born->IsAtGenPos());
  GameBaseObject* blocker = Place(BlockType::ColorTypeD, 0, 1);
  const size_t count = main->Objects().size();
  main->GameUpdate();
  EXPECT_TRUE(LogContains("discarded at its generation position 0 2"));
  EXPECT_EQ(main->Objects().size(), count - 1);
  EXPECT_EQ(main->GetBlock(0, 1)->GetObjectFillLayer(BlockType::MatchLayer), blocker);  // no cell freed
  EXPECT_TRUE(gate->GeneratedObjs().empty());
  EXPECT_FALSE(gate->HasWaitingObject());
  RunUntilSettled();
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(FallingItemsTest, TheNextQueuedPieceShowsAndFallsWhenTheOldestIsDiscarded) {
  Play(Level({"x", "x"}));
  BoardBlock* gate = main->GetBlock(0, 1);
  Clear(0, 1);
  Clear(0, 0);
  gate->CallStraight();  // one piece bound for the bottom, the next for the generator itself
  ASSERT_EQ(gate->GeneratedObjs().size(), 2u);
  GameBaseObject* next = gate->GeneratedObjs()[1];
  EXPECT_FALSE(next->Visible);
  GameBaseObject* blocker = Place(BlockType::ColorTypeD, 0, 0);  // the oldest's way will not clear
  main->GameUpdate();
  EXPECT_TRUE(LogContains("discarded at its generation position 0 2"));
  ASSERT_EQ(gate->GeneratedObjs().size(), 1u);
  EXPECT_TRUE(next->Visible);  // a hidden piece is never updated, so it would wait above the board for good
  RunUntilSettled();
  EXPECT_EQ(Piece(0, 1), next);
  EXPECT_EQ(Piece(0, 0), blocker);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(FallingItemsTest, AColourPieceIsNotPlacedOutsideTheBoard) {
  Play(Level({"x"}));
  EXPECT_EQ(Place(BlockType::ColorTypeA, 3, 0), nullptr);
  EXPECT_TRUE(LogContains("ColorTypeA placed outside the board at 3 0"));
  EXPECT_EQ(main->Objects().size(), 1u);
}

TEST_F(FallingItemsTest, ArrivalFlightsTakeTheirCellAtOnceOrReplaceThePieceThere) {
  struct Case {
    AppearOccupyType occupy;
    int fromY;  // start row; the target is (1, 2)
    float vy;   // ceil(sqrt(51.6 h)) + 1 from below, 2 |dx| otherwise
  } cases[] = {{AppearOccupyType::ReplaceLater, -2, 16.0f}, {AppearOccupyType::OccupyFirst, 0, 12.0f},
               {AppearOccupyType::ReplaceLater, 6, 0.0f}};
  for (const Case& c : cases) {
    Play(Level({"xxx", "xxx", "xxx"}));
    if (c.occupy == AppearOccupyType::OccupyFirst) Clear(1, 2);
    GameBaseObject* old = Piece(1, 2);
    const int32_t oldId = old ? old->ID : 0;  // a replaced piece is not read once gone
    MatchDataInBlockJson d;
    d.data_content = 201;
    auto* flier = static_cast<GameMoveableItemOne*>(main->Factory().GetGameObject(201, 1, c.fromY, d, GameBaseObjectAppearState::Appear));
    ASSERT_TRUE(flier);
    main->PauseGen(true, "Test");  // nothing refills the cleared cell meanwhile
    flier->FlyAppearTo(*main, AppearTarget{1, 2, c.occupy});
    EXPECT_NEAR(flier->AppearVy(), c.vy, 1e-4f) << c.fromY;
    EXPECT_EQ(flier->CurState, S::Appearing);
    EXPECT_TRUE(main->GetBlock(1, 2)->IsLock());
    if (old) { EXPECT_EQ(old->CurState, S::Wait); }
    if (c.occupy == AppearOccupyType::OccupyFirst) { EXPECT_EQ(Piece(1, 2), flier); }
    int frames = 0;
    while (flier->CurState == S::Appearing && frames < 60) {
      main->GameUpdate();
      ++frames;
    }
    EXPECT_EQ(flier->CurState, S::Normal);
    EXPECT_STREQ(flier->LastAni, "Normal");
    EXPECT_EQ(Piece(1, 2), flier);
    EXPECT_EQ(std::make_pair(flier->BoardPosX, flier->BoardPosY), std::make_pair(1, 2));
    EXPECT_FALSE(main->GetBlock(1, 2)->IsLock());
    if (old) {
      main->GameUpdate();
      EXPECT_EQ(main->FindLive(oldId), nullptr);  // replaced: gone, and counted when it was a target
    }
    main->PauseGen(false, "Test");
    RunUntilSettled();
    EXPECT_EQ(CountLog(engine::LogType::Error), 0u) << c.fromY;
  }
}

TEST_F(FallingItemsTest, AnArrivalOntoACellWithoutAColourPieceIsLoggedAndStillLands) {
  Play(Level({"xx"}));
  Clear(1, 0);
  main->PauseGen(true, "Test");
  MatchDataInBlockJson d;
  d.data_content = 202;
  auto* flier = static_cast<GameMoveableItemOne*>(main->Factory().GetGameObject(202, 1, 3, d, GameBaseObjectAppearState::Appear));
  flier->FlyAppearTo(*main, AppearTarget{1, 0, AppearOccupyType::ReplaceLater});
  EXPECT_TRUE(LogContains("appear to 1 0 with no matchitem"));
  for (int i = 0; i < 40 && flier->CurState == S::Appearing; ++i) main->GameUpdate();
  EXPECT_EQ(flier->CurState, S::Normal);
  EXPECT_EQ(Piece(1, 0), flier);
  EXPECT_FALSE(main->GetBlock(1, 0)->IsLock());
  main->PauseGen(false, "Test");
}

}  // namespace
