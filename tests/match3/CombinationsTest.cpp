// Tapped specials with specials beside them: the partner chosen, the others merged, what each pair fires and when,
// and that a combination costs one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BoardTest.h"
#include "match3/objects/GameItemBomb.h"
#include "match3/objects/GameItemColorBall.h"
#include "match3/objects/GameItemFly.h"
#include "match3/objects/GameItemRocket.h"

namespace match3_testing {
namespace {

using State = GameBaseObjectCurrentState;

class CombinationsTest : public BoardScenarioTest {
 protected:
  void SetUp() override {
    BoardScenarioTest::SetUp();
    Fresh();
  }
  // A new board of colour pieces that never join their neighbours.
  void Fresh() { Play(Level(std::vector<std::string>(9, "xxxxxxxxx"))); }
  GameBaseObject* Place(BlockType bt, int x, int y, int param = 0) {
    if (GameBaseObject* old = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)) main->ReleaseObject(old);
    MatchDataInBlockJson data;
    data.data_content = static_cast<int32_t>(bt);
    data.data_param = param;
    GameBaseObject* p = main->Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Hold);
    EXPECT_TRUE(p);
    return p;
  }
  // Rockets on the board that are firing.
  int FiringRockets() const {
    int n = 0;
    for (auto& p : main->Objects())
      if (p->IsAlive() && p->ObjectType == BlockType::Rocket && p->CurState == State::Smashing) ++n;
    return n;
  }
  // Taps (x, y) and returns the frame in which the tap is handled.
  int64_t Tap(int x, int y) {
    main->SimClick(x, y);
    Frames(1);
    return main->Frame();
  }
  int StepsUsed() const { return 30 - GoalStepManager::Instance()->LeftStep(); }
};

TEST_F(CombinationsTest, RocketPairsFireTheirRocketsAtTheirFrames) {
  struct Case {
    BlockType tapped, partner;
    int fire_at;  // frames after the tap
    int rockets;
  };
  const Case cases[] = {
      {BlockType::Rocket, BlockType::Rocket, ConstData::DisappearFrame, 2},  // the cross
      {BlockType::Rocket, BlockType::Bomb, ConstData::BombRocketCombineDelay, 6},
      {BlockType::Bomb, BlockType::Rocket, ConstData::BombRocketCombineDelay, 6},
  };
  for (const Case& c : cases) {
    Fresh();
    GameBaseObject* tapped = Place(c.tapped, 4, 4);
    GameBaseObject* partner = Place(c.partner, 5, 4);
    const int64_t t = Tap(4, 4);
    EXPECT_EQ(partner->CurState, State::Disappearing) << BlockTypeName(c.tapped);
    EXPECT_TRUE(main->IsInputLock());
    Frames(c.fire_at - 1);
    ASSERT_EQ(main->Frame(), t + c.fire_at - 1);
    EXPECT_EQ(FiringRockets(), 0) << BlockTypeName(c.tapped);
    Frames(1);
    EXPECT_EQ(FiringRockets(), c.rockets) << BlockTypeName(c.tapped);
    EXPECT_EQ(StepsUsed(), 1);
    (void)tapped;
  }
}

TEST_F(CombinationsTest, ThePartnerIsTheHighestRankTheFirstInSearchOrderOnATieAndTheOthersMergeIn) {
  // A tapped rocket with a fly on its right and a bomb below pairs with the bomb; the fly glides in and goes.
  {
    Place(BlockType::Rocket, 4, 4);
    GameBaseObject* fly = Place(BlockType::Fly, 5, 4);
    GameBaseObject* bomb = Place(BlockType::Bomb, 4, 3);
    Tap(4, 4);
    EXPECT_EQ(bomb->CurState, State::Disappearing);  // the rocket-and-bomb pair has taken it
    EXPECT_EQ(fly->CurState, State::Combing);
    const int32_t flyId = fly->ID;  // gone once it has glided in
    Frames(ConstData::DisappearFrame);
    EXPECT_EQ(main->FindLive(flyId), nullptr);
    EXPECT_EQ(StepsUsed(), 1);
    Frames(ConstData::BombRocketCombineDelay);
  }
  Fresh();
  // A tapped bomb with rockets of equal rank left and above pairs with the left one (right, left, below, above).
  {
    Place(BlockType::Bomb, 4, 4);
    GameBaseObject* left = Place(BlockType::Rocket, 3, 4);
    GameBaseObject* above = Place(BlockType::Rocket, 4, 5, 1);
    Tap(4, 4);
    EXPECT_EQ(left->CurState, State::Disappearing);
    EXPECT_EQ(above->CurState, State::Combing);
    EXPECT_EQ(StepsUsed(), 1);
    Frames(ConstData::BombRocketCombineDelay);
  }
}

TEST_F(CombinationsTest, OnlyNormalSpecialsThatCanCombineAreGathered) {
  // A colour ball and a rocket already firing stand beside the tapped rocket: it fires alone, up and down.
  GameBaseObject* rocket = Place(BlockType::Rocket, 4, 4, 1);
  GameBaseObject* ball = Place(BlockType::ColorBall, 5, 4, 2);
  GameBaseObject* firing = Place(BlockType::Rocket, 4, 3, 1);
  firing->SetState(State::Disappearing);
  Tap(4, 4);
  EXPECT_EQ(rocket->CurState, State::Smashing);
  EXPECT_EQ(ball->CurState, State::Normal);
  EXPECT_EQ(StepsUsed(), 1);
  Frames(ConstData::RocketAliveFrame + 2);
  main->ReleaseGameItem(firing);
}

TEST_F(CombinationsTest, ACellEmptiedUnderAGlidingPartnerWaitsForItAndNothingAboveIsAskedToFall) {
  // A tapped special whose partner below glides up into it; the cell under the partner empties meanwhile.
  const BlockType partners[] = {BlockType::LightBall, BlockType::Fly};
  for (BlockType partner : partners) {
    Fresh();
    const size_t errors = CountLog(engine::LogType::Error);
    Place(BlockType::Bomb, 4, 5);
    GameBaseObject* glider = Place(partner, 4, 4);
    Tap(4, 5);
    ASSERT_EQ(glider->CurState, State::Combing) << BlockTypeName(partner);
    Clear(4, 3);
    Frames(1);
    EXPECT_EQ(CountLog(engine::LogType::Error), errors) << BlockTypeName(partner) << ": the tapped bomb was asked to fall";
    RunUntilSettled(600);
    EXPECT_EQ(CountLog(engine::LogType::Error), errors) << BlockTypeName(partner);
    for (int y = 0; y < 9; ++y) EXPECT_TRUE(MatchPieces(4, y) || Top(4, y)) << BlockTypeName(partner) << " " << y;
  }
}

TEST_F(CombinationsTest, TwoBombsGoOffAsOneBigBlastAndThePartnerDoesNotGoOffItself) {
  auto* bomb = static_cast<GameItemBomb*>(Place(BlockType::Bomb, 4, 4));
  const int32_t partnerId = Place(BlockType::Bomb, 4, 5)->ID;
  Tap(4, 4);
  Frames(ConstData::DisappearFrame);
  // Without a template the animation event does not wait: the blast begins, the partner is released.
  EXPECT_EQ(bomb->BombRange(), ConstData::CombineBombRange);
  EXPECT_EQ(bomb->CurState, State::Smashing);
  EXPECT_EQ(main->FindLive(partnerId), nullptr);
  EXPECT_FALSE(main->IsInputLock());
  EXPECT_EQ(StepsUsed(), 1);
}

TEST_F(CombinationsTest, ABombPairWaitingForItsBlowoutGivesTheInputBackWhenTheBoardIsRebuilt) {
  // With templates the pair waits for its clip's event; the board is rebuilt before it comes.
  Play(Level(std::vector<std::string>(9, "xxxxxxxxx")), true);
  Place(BlockType::Bomb, 4, 4);
  Place(BlockType::Bomb, 4, 5);
  Tap(4, 4);
  Frames(ConstData::DisappearFrame + 1);
  ASSERT_TRUE(main->IsInputLock());
  main->Retry();
  Frames(10);
  EXPECT_FALSE(main->IsInputLock()) << ::testing::PrintToString(Framework::StackLock::Ledger());
}

}  // namespace
}  // namespace match3_testing
