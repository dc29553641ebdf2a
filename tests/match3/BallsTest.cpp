// The light ball and the colour ball on a real board: what they mark and when, the colours they take, the
// two-ball blast's reach, and that every hold they take is given back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/BoardTest.h"
#include "match3/objects/GameItemBomb.h"
#include "match3/objects/GameItemColorBall.h"
#include "match3/objects/GameItemLightBall.h"
#include "match3/objects/GameItemRocket.h"
#include "match3/objects/GameMatchItem.h"

namespace match3_testing {
namespace {

using State = GameBaseObjectCurrentState;

// A piece that stays where it is put and counts the hits it takes.
struct HitCounter : GameObstacle {
  HitCounter() : GameObstacle(BlockType::Wood) {}
  void OnSmashed(MatchGameMain&, int32_t smash_id, BlockType) override {
    ++hits;
    ids.insert(smash_id);
  }
  int hits = 0;
  std::set<int32_t> ids;
};

class BallsTest : public BoardScenarioTest {
 protected:
  template <typename T>
  T* Place(BlockType bt, int x, int y, int param = 0) {
    if (GameBaseObject* old = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)) main->ReleaseObject(old);
    MatchDataInBlockJson data;
    data.data_content = static_cast<int32_t>(bt);
    data.data_param = param;
    auto* piece = dynamic_cast<T*>(main->Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Hold));
    EXPECT_TRUE(piece);
    return piece;
  }
  HitCounter* Counter(int x, int y) {
    if (GameBaseObject* old = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)) main->ReleaseObject(old);
    auto c = std::make_unique<HitCounter>();
    c->Init(*main, x, y, MatchDataInBlockJson{}, GameBaseObjectAppearState::Hold);
    c->SetID(main->Factory().GenAID());
    c->SetAlive(true);
    return static_cast<HitCounter*>(main->AddObject(std::move(c)));
  }
  int CountColour(BlockType bt, State s) const {
    int n = 0;
    for (auto& p : main->Objects())
      if (p->IsAlive() && p->ObjectType == bt && p->CurState == s) ++n;
    return n;
  }
  bool Live(const GameBaseObject* p) const {
    for (auto& o : main->Objects())
      if (o.get() == p) return true;
    return false;
  }
  // Runs until the piece has left the board; the frames it took.
  int FramesUntilGone(const GameBaseObject* p, int max = 200) {
    for (int i = 1; i <= max; ++i) {
      Frames(1);
      if (!Live(p)) return i;
    }
    return -1;
  }
};

// 12 pieces of A (the most common colour) around a ball; the rest B and C, which never join their neighbours.
const std::vector<std::string> kTwelveA = {
    "AAAAx",  //
    "AAxxx",  //
    "AAxxx",  //
    "AAxxx",  //
    "AAxxx",  //
};

TEST_F(BallsTest, APlainBallMarksOnePieceEveryThirdFrameAndMatchesAllTwelveFifteenFramesAfterTheLastTrail) {
  Play(Level(kTwelveA, {{"201", 50}}));
  auto* ball = Place<GameItemLightBall>(BlockType::LightBall, 3, 2);
  main->SimClick(3, 2);
  const int64_t t = main->Frame() + 1;
  std::vector<int64_t> marks;
  size_t seen = 0;
  int64_t lastTrailIn = -1;
  while (Live(ball) && main->Frame() < t + 200) {
    Frames(1);
    if (ball->MarkedCount() > seen) {
      seen = ball->MarkedCount();
      marks.push_back(main->Frame());
    }
    if (ball->IsWaitTime() && lastTrailIn < 0) lastTrailIn = main->Frame();
    if (ball->CurState == State::Disappearing) break;
  }
  ASSERT_EQ(marks.size(), 12u);
  EXPECT_EQ(ball->DestColor(), BlockType::ColorTypeA);
  for (size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(marks[i], t + 2 + 3 * static_cast<int64_t>(i)) << i;
  // The wait starts once every trail is in and ends 15 frames later, with all twelve matched at once.
  ASSERT_GT(lastTrailIn, marks.back());
  EXPECT_EQ(main->Frame(), lastTrailIn + ConstData::LightBallWait);
  EXPECT_EQ(CountColour(BlockType::ColorTypeA, State::Disappearing), 12);
  EXPECT_TRUE(main->IsInputLock());
  EXPECT_EQ(FramesUntilGone(ball), ConstData::LightBallDestroyDelay);
  EXPECT_EQ(GoalStepManager::Instance()->LeftTargetCollect(BlockType::ColorTypeA), 50 - 12);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), 29);  // one step for the tap
  EXPECT_FALSE(main->IsInputLock());
}

TEST_F(BallsTest, TwoBallsFiringTogetherTakeDifferentColoursTheSecondTheMostCommonLeft) {
  Play(Level({"AAAAA", "AAAAB", "BBBBB", "DDDCC", "CCCDD"}));
  auto* first = Place<GameItemLightBall>(BlockType::LightBall, 0, 0);
  auto* second = Place<GameItemLightBall>(BlockType::LightBall, 4, 0);
  first->OnSmashed(*main, 0, BlockType::Rocket);
  second->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(first->DestColor(), BlockType::ColorTypeA);   // 9 of A
  EXPECT_EQ(second->DestColor(), BlockType::ColorTypeB);  // 6 of B beat 4 of C and of D
  // Set off by a hit, each waits 15 frames longer than a tapped one would.
  EXPECT_EQ(first->SmashFrameCount(), ConstData::LightBallStartWithDelay);
  // Hits while firing change nothing.
  second->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(second->DestColor(), BlockType::ColorTypeB);
  FramesUntilGone(first, 300);
  FramesUntilGone(second, 300);
}

TEST_F(BallsTest, TheTwoBallBlastReachesTheFarthestCellOfTheBoardsRealBoundsOnce) {
  // A board from x = 3 to 9 and y = 2 to 6: a ball at (4, 3) must reach x = 9, five cells away.
  MatchLayoutJson layout = Level({"xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx"});
  for (auto& b : layout.blocks) {
    b.x += 3;
    b.y += 2;
  }
  layout.x_min = 3;
  layout.x_max = 9;
  layout.y_min = 2;
  layout.y_max = 6;
  Play(layout);
  auto* ball = Place<GameItemLightBall>(BlockType::LightBall, 4, 3);
  auto* partner = Place<GameItemLightBall>(BlockType::LightBall, 5, 3);
  HitCounter* farthest = Counter(9, 6);
  HitCounter* corner = Counter(3, 2);
  main->SimClick(4, 3);
  Frames(1 + ConstData::DisappearFrame);
  EXPECT_FALSE(Live(partner));
  ASSERT_TRUE(ball->IsExplosive());
  EXPECT_EQ(ball->ExplosiveRange(), 5);
  EXPECT_EQ(FramesUntilGone(ball), 5);  // one ring a frame; the first was in the frame the blast began
  EXPECT_EQ(farthest->hits, 1);
  EXPECT_EQ(corner->hits, 1);
  EXPECT_TRUE(main->IsInputLock());
  Frames(ConstData::DisappearFrame);
  EXPECT_FALSE(main->IsInputLock());
  EXPECT_FALSE(main->GetBlock(9, 6)->IsLock());
}

TEST_F(BallsTest, AColourBallTakesItsLayoutColourAndMatchesEveryPieceOfIt) {
  Play(Level({"CCxxx", "Cxxxx", "xxxxx"}));
  auto* ball = Place<GameItemColorBall>(BlockType::ColorBall, 4, 0, 3);
  const int c = CountColour(BlockType::ColorTypeC, State::Normal);
  EXPECT_EQ(ball->DestColor(), BlockType::ColorTypeC);
  main->SimClick(4, 0);
  Frames(1);
  EXPECT_EQ(ball->CurState, State::Smashing);
  int frames = 0;
  while (ball->CurState == State::Smashing && frames < 200) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(static_cast<int>(ball->MarkedCount()), 0);  // handed over to Match when it finished
  EXPECT_EQ(CountColour(BlockType::ColorTypeC, State::Disappearing), c);
  // Disappearing, it ignores hits.
  ball->OnSmashed(*main, 0, BlockType::Bomb);
  EXPECT_EQ(ball->CurState, State::Disappearing);
  FramesUntilGone(ball);
}

TEST_F(BallsTest, BallsIgnoreHitsWhileDisappearing) {
  Play(Level({"AAxxx", "xxxxx"}));
  auto* ball = Place<GameItemLightBall>(BlockType::LightBall, 4, 0);
  main->SimClick(4, 0);
  while (Live(ball) && ball->CurState != State::Disappearing) Frames(1);
  ASSERT_TRUE(Live(ball));
  ball->OnSmashed(*main, 0, BlockType::Bomb);
  EXPECT_EQ(ball->CurState, State::Disappearing);
  FramesUntilGone(ball);
}

TEST_F(BallsTest, ABallCombinedWithABombTurnsWhatItReachesIntoBombsThatHitEveryCellNearThemOnceWithOneId) {
  Play(Level({"OOOOOOO", "OAOOOOO", "OOOOOAO", "OOOOOOO", "OOOOOOO", "OAOOOOO", "OOOOOOO"}));
  std::map<std::pair<int, int>, HitCounter*> counters;
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 7; ++y)
      if (main->GetBlock(x, y)->GetFilledObjectFromTop()->ObjectType == BlockType::Wood) counters[{x, y}] = Counter(x, y);
  counters.erase({3, 3});
  counters.erase({4, 3});
  auto* ball = Place<GameItemLightBall>(BlockType::LightBall, 3, 3);
  Place<GameItemBomb>(BlockType::Bomb, 4, 3);
  main->SimClick(3, 3);
  Frames(1);
  EXPECT_EQ(ball->ChangeType(), BlockType::Bomb);
  EXPECT_EQ(ball->DestColor(), BlockType::ColorTypeA);
  EXPECT_EQ(ball->SmashFrameCount(), -ConstData::DisappearFrame + 1);
  FramesUntilGone(ball);
  for (auto& [cell, c] : counters) EXPECT_EQ(c->hits, 0);
  Frames(ConstData::LightBallBombCombineDelay + 1);
  // The bombs stood where the three A pieces were and at the ball's own cell.
  const std::pair<int, int> bombs[] = {{1, 5}, {5, 4}, {1, 1}, {3, 3}};
  std::set<int32_t> ids;
  for (auto& [cell, c] : counters) {
    bool near = false;
    for (auto [bx, by] : bombs) near |= std::abs(cell.first - bx) <= 2 && std::abs(cell.second - by) <= 2;
    EXPECT_EQ(c->hits, near ? 1 : 0) << cell.first << "," << cell.second;
    ids.insert(c->ids.begin(), c->ids.end());
  }
  EXPECT_EQ(ids.size(), 1u);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), 29);
  Frames(ConstData::BombLockFrame + 10);
}

TEST_F(BallsTest, AColourBallSetOffByAHitStartsFifteenFramesLaterThanATappedOne) {
  Play(Level({"CCxxx", "xxxxx"}));
  auto* hit = Place<GameItemColorBall>(BlockType::ColorBall, 4, 0, 3);
  hit->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(hit->SmashFrameCount(), ConstData::LightBallStartWithDelay);
  hit->OnSmashed(*main, 0, BlockType::Rocket);  // already going: no second start
  EXPECT_EQ(hit->SmashFrameCount(), ConstData::LightBallStartWithDelay);
  FramesUntilGone(hit);
}

TEST_F(BallsTest, ABallCombinedWithARocketMakesRocketsThatFireEveryFourFramesFromTheTopLeftSkippingOnesAlreadyOff) {
  Play(Level({"OOOOOOO", "OAOOOOO", "OOOOOAO", "OOOOOOO", "OOOOOOO", "OAOOOOO", "OOOOOOO"}));
  auto* ball = Place<GameItemLightBall>(BlockType::LightBall, 3, 3);
  Place<GameItemRocket>(BlockType::Rocket, 3, 4);
  main->SimClick(3, 3);
  Frames(1);
  ASSERT_EQ(ball->ChangeType(), BlockType::Rocket);
  // Every rocket made and the frame it went off, in the order they went.
  std::vector<std::pair<std::pair<int, int>, int64_t>> fired;
  std::set<int32_t> seen;
  for (int i = 0; i < 200 && (Live(ball) || fired.size() < 4); ++i) {
    Frames(1);
    for (auto& p : main->Objects())
      if (p->ObjectType == BlockType::Rocket && p->CurState == State::Smashing && seen.insert(p->ID).second)
        fired.push_back({{p->BoardPosX, p->BoardPosY}, main->Frame()});
  }
  ASSERT_GE(fired.size(), 3u);
  // From the top left: the rocket at (1, 5) goes first; each later one at most DisappearFrame frames after the one
  // before (sooner when another rocket's path set it off, and then the chain skips it).
  EXPECT_EQ(fired[0].first, std::make_pair(1, 5));
  for (size_t i = 1; i < fired.size(); ++i) EXPECT_LE(fired[i].second - fired[i - 1].second, ConstData::DisappearFrame) << i;
  Frames(ConstData::RocketAliveFrame + 10);
}

}  // namespace
}  // namespace match3_testing
