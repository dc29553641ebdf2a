// The candle bomb: candles blown out by colour and by hits, and the blast that sweeps the board ring by ring.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "support/BoardTest.h"
#include "match3/objects/GameObstacleCandleBomb.h"

namespace match3_testing {
namespace {

// The bomb's four layout entries, the anchor (x, y) first; the square extends right and down.
void PutBomb(MatchLayoutJson& layout, int x, int y) {
  const int cells[4][2] = {{x, y}, {x + 1, y}, {x + 1, y - 1}, {x, y - 1}};
  for (int part = 0; part < 4; ++part)
    for (auto& b : layout.blocks)
      if (b.x == cells[part][0] && b.y == cells[part][1]) {
        MatchDataInBlockJson d;
        d.data_content = static_cast<int32_t>(BlockType::CandleBomb);
        d.data_param = part;
        b.block_type = 1;
        b.datas = {d};
      }
}

// Moves the board so that its bounds start at (x0, y0).
void MoveTo(MatchLayoutJson& layout, int x0, int y0) {
  const int dx = x0 - layout.x_min, dy = y0 - layout.y_min;
  layout.x_min += dx;
  layout.x_max += dx;
  layout.y_min += dy;
  layout.y_max += dy;
  for (auto& b : layout.blocks) {
    b.x += dx;
    b.y += dy;
  }
}

// Nine by eleven, the most a board holds; 'H' honey over a red piece.
const std::vector<std::string> kFull = {"xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx",
                                        "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx"};

class CandleBombTest : public BoardScenarioTest {
 protected:
  GameObstacleCandleBomb* Bomb(int x, int y) const {
    return dynamic_cast<GameObstacleCandleBomb*>(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer));
  }
  GoalStepManager& Goals() const { return *GoalStepManager::Instance(); }
  int Done() const { return Goals().TargetCount(BlockType::CandleBomb) - Goals().LeftTargetCollect(BlockType::CandleBomb); }
  int Reported(const GameObstacleCandleBomb& bomb, BlockType bt) const {
    for (const auto& [type, count] : bomb.SmashRecord())
      if (type == bt) return count;
    return 0;
  }
  void Step() {
    main->GameUpdate();
    RunFrames(1, 1.0f / 30.0f);
  }
};

TEST_F(CandleBombTest, MatchesBlowOutOneCandleOfTheirColourPerFrameAndHitsOnePerHitter) {
  auto layout = Level({"xxxx", "xxxx", "xxxx", "xxxx"}, {{"201", 50}, {"245", 2}});
  PutBomb(layout, 0, 3);
  PutBomb(layout, 2, 3);
  Play(layout);
  auto* colours = Bomb(0, 3);
  auto* hits = Bomb(2, 3);
  ASSERT_TRUE(colours && hits);
  EXPECT_EQ(Goals().TargetCount(BlockType::CandleBomb), 16) << "eight candles per bomb";
  EXPECT_EQ(colours->GetCurSmashLevel(), 8);

  // Two red pieces beside it in one frame blow out one red candle; purple and pink blow out nothing.
  for (BlockType bt : {BlockType::ColorTypeA, BlockType::ColorTypeA, BlockType::ColorTypeE, BlockType::ColorTypeF})
    colours->SideMatched(*main, bt);
  EXPECT_EQ(colours->CandlesLeft(BlockType::ColorTypeA), 1);
  EXPECT_EQ(colours->CandlesLeft(), 7);
  for (BlockType bt : {BlockType::ColorTypeA, BlockType::ColorTypeB, BlockType::ColorTypeB, BlockType::ColorTypeD,
                       BlockType::ColorTypeD}) {
    main->GameUpdate();
    colours->SideMatched(*main, bt);
  }
  ASSERT_EQ(colours->CandlesLeft(), 2);
  // Only the blue candles are left: a hit takes one of them.
  colours->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(colours->CandlesLeft(BlockType::ColorTypeC), 1);
  colours->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(Done(), 8);
  // The eighth candle out: further matches and hits count nothing.
  EXPECT_EQ(colours->CurState, GameBaseObjectCurrentState::Disappearing);
  EXPECT_EQ(colours->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.0f);
  main->GameUpdate();
  colours->OnSmashed(*main, 0, BlockType::Rocket);
  colours->SideMatched(*main, BlockType::ColorTypeB);
  EXPECT_EQ(Done(), 8);

  // A rocket reaching two cells of the bomb blows out one candle; two hits without a piece blow out two.
  hits->OnSmashed(*main, 77, BlockType::Rocket);
  hits->OnSmashed(*main, 77, BlockType::Rocket);
  EXPECT_EQ(hits->CandlesLeft(), 7);
  hits->OnSmashed(*main, 0, BlockType::Rocket);
  hits->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(hits->CandlesLeft(), 5);
  EXPECT_FLOAT_EQ(hits->SimItemResult(BlockType::Bomb, 0, 0, 0), 1.0f / 5.0f);
  EXPECT_EQ(Done(), 11);
  RunUntilSettled(400);
}

struct RangeCase {
  int x0, y0;      // the board's lower-left bound
  int ax, ay;      // the anchor
  int range;
  bool whole;      // the rings reach every cell of the board
};

class CandleBombRangeTest : public CandleBombTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(CandleBombRangeTest, TheBlastSweepsOneRingPerFrameAsFarAsTheBoardReaches) {
  const RangeCase c = GetParam();
  auto layout = Level(kFull, {{"201", 50}, {"245", 1}});
  MoveTo(layout, c.x0, c.y0);
  PutBomb(layout, c.ax, c.ay);
  Play(layout, true);
  auto* bomb = Bomb(c.ax, c.ay);
  ASSERT_TRUE(bomb);
  while (bomb->CandlesLeft() > 0) bomb->OnSmashed(*main, 0, BlockType::Rocket);

  // 29 logic frames to "Broken", and "Blowout" at its clip's time.
  int f = 0;
  while (bomb->CurState != GameBaseObjectCurrentState::Smashing && f++ < 80) Step();
  ASSERT_EQ(bomb->CurState, GameBaseObjectCurrentState::Smashing);
  ASSERT_GE(f, 29);
  EXPECT_EQ(bomb->ExplosiveRange(), c.range);

  const int bombId = bomb->ID;
  std::vector<int> before;
  for (const auto& p : main->Objects())
    if (ConstData::IsMatchItem(p->ObjectType)) before.push_back(p->ID);
  // "Blowout" came at the start of the logic frame that showed it, the first of the 15 quiet ones.
  for (int i = 2; i <= 15; ++i) main->GameUpdate();
  EXPECT_TRUE(bomb->SmashRecord().empty()) << "15 quiet frames";
  EXPECT_FALSE(main->IsInputLock());
  main->GameUpdate();  // ring 1
  EXPECT_EQ(Reported(*bomb, BlockType::CandleBomb), 4) << "its own four cells, each counted once";
  EXPECT_TRUE(main->IsInputLock());
  EXPECT_TRUE(main->GetBlock(c.ax, c.ay)->IsLock());
  for (int k = 2; k <= c.range; ++k) {
    main->GameUpdate();
    EXPECT_EQ(bomb->SmashCount(), k);
  }
  EXPECT_EQ(Reported(*bomb, BlockType::CandleBomb), 4);
  main->GameUpdate();  // the ring after the last: the bomb goes
  EXPECT_EQ(main->FindLive(bombId), nullptr);
  // Within the range no piece that stood there before the blast is left standing; beyond it the board stays.
  bool untouched = false;
  for (int id : before)
    if (GameBaseObject* p = main->FindLive(id)) {
      const bool within = std::abs(p->BoardPosX - c.ax) <= c.range && std::abs(p->BoardPosY - c.ay) <= c.range;
      if (within) {
        EXPECT_NE(p->CurState, GameBaseObjectCurrentState::Normal) << p->BoardPosStr();
      }
      untouched = untouched || p->CurState == GameBaseObjectCurrentState::Normal;
    }
  EXPECT_EQ(untouched, !c.whole);

  for (int i = 0; i < 3; ++i) main->GameUpdate();
  EXPECT_TRUE(main->IsInputLock());
  main->GameUpdate();
  EXPECT_FALSE(main->IsInputLock()) << "taps and falls come back 4 logic frames after the bomb left";
  EXPECT_FALSE(main->GetBlock(c.ax, c.ay)->IsLock());
}

INSTANTIATE_TEST_SUITE_P(Boards, CandleBombRangeTest,
                         ::testing::Values(
                             // centred on 0: max(4 + 2, |-5 - 3|) = 8, the whole board
                             RangeCase{-4, -5, -2, 3, 8, true},
                             // right of and above 0 each part counts from the low bound: max(|0 - 2|, |0 - 3|) = 3
                             RangeCase{0, 0, 2, 3, 3, false},
                             // left of 0 from the high bound, on 0 the larger bound: max(1 + 1, |-5|) = 5
                             RangeCase{-7, -5, -1, 0, 5, false}));

TEST_F(CandleBombTest, ACoverTakesTheForwardHitAndShieldsThePieceUnderIt) {
  auto layout = Level({"xxxx", "xxxx", "xxHx", "xxxx"}, {{"201", 50}, {"245", 1}});
  PutBomb(layout, 0, 2);
  Play(layout);
  auto* bomb = Bomb(0, 2);
  GameBaseObject* honey = main->GetBlock(2, 1)->GetObjectFillLayer(BlockType::CoverLayer);
  GameBaseObject* under = main->GetBlock(2, 1)->GetObjectFillLayer(BlockType::MatchLayer);
  ASSERT_TRUE(honey && under);
  const int underId = under->ID;
  bomb->Blowout(*main);  // as the animation event would
  for (int i = 0; i < 15 + 3; ++i) main->GameUpdate();  // rings 1 to 3
  EXPECT_EQ(Reported(*bomb, BlockType::Honey), 1);
  GameBaseObject* still = main->FindLive(underId);
  ASSERT_TRUE(still);
  EXPECT_EQ(still->CurState, GameBaseObjectCurrentState::Normal);
  RunUntilSettled(400);
}


TEST_F(CandleBombTest, APieceArrivingInASweptCellIsHitOnTheNextRingOnlyWhereTheRingMetAPiece) {
  auto layout = Level({"xxxx", "xxxx", "xxxx", "xxxx"}, {{"201", 50}, {"245", 1}});
  PutBomb(layout, 0, 2);
  Play(layout);
  auto* bomb = Bomb(0, 2);
  auto arrive = [&](int x, int y) {
    if (GameBaseObject* old = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)) main->ReleaseObject(old);
    MatchDataInBlockJson d;
    d.data_content = static_cast<int32_t>(BlockType::ColorTypeA);
    return main->Factory().GetGameObject(d.data_content, x, y, d, GameBaseObjectAppearState::Hold);
  };
  bomb->Blowout(*main);
  for (int i = 0; i < 15 + 1; ++i) main->GameUpdate();  // up to ring 1: the cells are locked, nothing falls
  main->ReleaseObject(main->GetBlock(2, 1)->GetObjectFillLayer(BlockType::MatchLayer));
  main->GameUpdate();  // ring 2 meets a piece at (2, 2) and nothing at (2, 1)
  GameBaseObject* intoHit = arrive(2, 2);
  GameBaseObject* intoEmpty = arrive(2, 1);
  ASSERT_TRUE(intoHit && intoEmpty);
  const int32_t hitId = intoHit->ID;  // a hit piece may be gone after the ring
  main->GameUpdate();  // ring 3
  intoHit = main->FindLive(hitId);
  EXPECT_TRUE(!intoHit || intoHit->CurState != GameBaseObjectCurrentState::Normal) << "hit from behind the ring";
  EXPECT_EQ(intoEmpty->CurState, GameBaseObjectCurrentState::Normal) << "the cell was empty when its ring passed";
  RunUntilSettled(400);
}

}  // namespace
}  // namespace match3_testing
