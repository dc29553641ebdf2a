// The bird: collected only when a fall ends at the bottom of its column, its cell freed while it is still
// drawn, its flight to the icon on the effect layer, and how shots that could bring it down are rated.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/media/MediaCommon.h"
#include "support/BoardTest.h"
#include "match3/objects/GameObstacleBird.h"

namespace match3_testing {
namespace {

using S = GameBaseObjectCurrentState;

class BirdTest : public BoardScenarioTest {
 protected:
  void TearDown() override {
    BoardScenarioTest::TearDown();
    engine::MediaRequestLog::SetRecording(false);
  }
  GameObstacleBird* BirdAt(int x, int y) const {
    return dynamic_cast<GameObstacleBird*>(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer));
  }
  GoalStepManager& Goals() const { return *GoalStepManager::Instance(); }
  int Done() const { return Goals().TargetCount(BlockType::Bird) - Goals().LeftTargetCollect(BlockType::Bird); }
  int Shown() const { return Goals().TargetCount(BlockType::Bird) - Goals().LeftTargetShow(BlockType::Bird); }
  // Logic frames (each followed by a drawn frame when the board has its templates) until `done` or `limit`.
  int RunUntil(const std::function<bool()>& done, int limit, bool drawn = false) {
    for (int f = 1; f <= limit; ++f) {
      main->GameUpdate();
      if (drawn) {
        for (const auto& p : main->Objects()) p->DrawFrame(1.0f / 30.0f);
        RunFrames(1, 1.0f / 30.0f);
      }
      if (done()) return f;
    }
    return -1;
  }
};

const nlohmann::json kBirdTarget = {{"201", 50}, {"240", 1}};

TEST_F(BirdTest, OnlyAFallThatEndsAtTheBottomOfItsColumnCollectsTheBird) {
  // The bird starts at the top of column 0; the A's of column 1 keep a group on the board.
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<std::pair<int, int>> cleared;
    bool collected;
  } cases[] = {
      {"falls to the lowest cell", {"bA", "xA", "xx"}, {{0, 1}, {0, 0}}, true},
      {"lands over nothing but a hole", {"bA", "xA", "#x"}, {{0, 1}}, true},
      {"falls through a hole to the lowest cell", {"bA", "#A", "xx"}, {{0, 0}}, true},
      {"lands on a piece", {"bA", "xA", "xx"}, {{0, 1}}, false},
      {"rests at the bottom and never falls", {"xA", "xA", "bx"}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(Level(c.rows, kBirdTarget));
    const int top = c.cleared.empty() ? 0 : static_cast<int>(c.rows.size()) - 1;
    GameObstacleBird* bird = BirdAt(0, top);
    ASSERT_TRUE(bird);
    const int id = bird->ID;
    for (auto [x, y] : c.cleared) Clear(x, y);
    RunUntil([&] { return bird->CurState == S::Disappearing; }, 30);
    EXPECT_EQ(bird->CurState == S::Disappearing, c.collected);
    EXPECT_EQ(Done(), c.collected ? 1 : 0);
    if (c.collected) {
      EXPECT_GT(RunUntil([&] { return !main->FindLive(id); }, 90), 0) << "it flies off without its template too";
      EXPECT_EQ(Shown(), 1);
    }
    RunUntilSettled();
    main.reset();
  }
}

TEST_F(BirdTest, HitsLeaveTheBirdAloneAndItsCellIsFreedAtTheFourthFrameWhileItIsStillDrawn) {
  Play(Level({"xA", "bA", "xx"}, kBirdTarget));
  GameObstacleBird* bird = BirdAt(0, 1);
  bird->SideMatched(*main, BlockType::ColorTypeA);
  bird->OnSmashed(*main, 3, BlockType::Rocket);
  bird->OnSmashed(*main, 0, BlockType::Bomb);
  EXPECT_EQ(bird->CurState, S::Normal);
  EXPECT_EQ(bird->GetCurSmashLevel(), 1);
  EXPECT_EQ(Done(), 0);

  Clear(0, 0);
  ASSERT_GT(RunUntil([&] { return bird->CurState == S::Disappearing; }, 10), 0);
  EXPECT_EQ(bird->FrameCount(), 1) << "the landing frame counts as the first";
  BoardBlock* cell = main->GetBlock(0, 0);
  EXPECT_EQ(cell->GetObjectFillLayer(BlockType::MatchLayer), bird);
  for (int frame = 2; frame <= 4; ++frame) {
    main->GameUpdate();
    EXPECT_EQ(bird->FrameCount(), frame);
    EXPECT_EQ(cell->GetObjectFillLayer(BlockType::MatchLayer), frame < 4 ? bird : nullptr) << frame;
  }
  EXPECT_TRUE(bird->IsAlive());
  EXPECT_TRUE(bird->Visible);
  RunUntilSettled();
  EXPECT_TRUE(MatchPieces(0, 0)) << "a piece fell into the freed cell";
}

TEST_F(BirdTest, TheBirdLooksAroundAndFliesToItsIconOnTheEffectLayer) {
  engine::MediaRequestLog::SetRecording(true);
  Play(Level({"xA", "bA", "xx"}, kBirdTarget), true);
  GameObstacleBird* bird = BirdAt(0, 1);
  main->GameUpdate();
  EXPECT_EQ(bird->m_Ani->CountRequests("Play", "Look"), 1u) << "its first Normal frame looks around";
  engine::Ref<engine::GameObject> view = bird->View;
  std::function<bool(engine::GameObject*, int)> onLayer = [&](engine::GameObject* go, int layer) {
    if (go->layer != layer) return false;
    for (engine::Transform* child : go->transform()->children())
      if (!onLayer(child->gameObject(), layer)) return false;
    return true;
  };
  ASSERT_TRUE(onLayer(view.get(), ConstData::MatchLayer));

  Clear(0, 0);
  ASSERT_GT(RunUntil([&] { return bird->CurState == S::Disappearing; }, 10, true), 0);
  EXPECT_FALSE(bird->IsFly());
  // "TakeOff" raises its event 0.2 s into the clip; the flight starts there.
  const int takeOff = RunUntil([&] { return bird->IsFly(); }, 20, true);
  EXPECT_GE(takeOff, GameObstacleBird::TakeOffFrames - 1);
  EXPECT_LE(takeOff, GameObstacleBird::TakeOffFrames + 1);
  EXPECT_TRUE(onLayer(view.get(), ConstData::EffectLayer));
  // Rising from rest at twice the board's gravity, y0 + 25.8 t^2 reaches the icon 14 rows up after 0.737 s:
  // a point for each of the 22 logic frames before that, and the icon itself; the take-off's own logic frame
  // has taken the first.
  EXPECT_EQ(bird->FlyPointsLeft(), 22u);

  const int id = bird->ID;
  float lastY = bird->DrawnPos().y;
  bool released = false;
  for (int f = 0; f < 60 && !released; ++f) {
    main->GameUpdate();
    released = !main->FindLive(id);
    if (released) break;
    for (const auto& p : main->Objects()) p->DrawFrame(1.0f / 30.0f);
    EXPECT_GE(bird->DrawnPos().y + 1e-4f, lastY) << "it only rises";
    lastY = bird->DrawnPos().y;
    RunFrames(1, 1.0f / 30.0f);
  }
  ASSERT_TRUE(released);
  // Its template goes at the end of this frame; until then it is back on the match layer.
  ASSERT_TRUE(view);
  EXPECT_TRUE(onLayer(view.get(), ConstData::MatchLayer));
  EXPECT_EQ(Shown(), 1);
  RunUntilSettled();
}

TEST_F(BirdTest, ShotsRateOnlyWhenACellBelowCanBeStruckAndTheRatingNeverSpins) {
  struct Shot {
    BlockType bt;
    int ox, oy, param;
  };
  const Shot bomb_near{BlockType::Bomb, 1, 0, 0}, bomb_far{BlockType::Bomb, 1, 5, 0};
  const Shot rocket_below{BlockType::Rocket, 0, 0, 0}, rocket_level{BlockType::Rocket, 0, 1, 0};
  const Shot rocket_up{BlockType::Rocket, 1, 5, 1}, fly{BlockType::Fly, 1, 0, 0};
  const std::vector<Shot> shots = {bomb_near, bomb_far, rocket_below, rocket_level, rocket_up, fly};
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // the bird at the top of column 1
    std::vector<float> rates;       // one per shot
  } cases[] = {
      {"a free cell below", {"Ab", "AA"}, {1, 0, 1, 0, 1, 0}},
      {"the bottom row", {"AbA"}, {0, 0, 0, 0, 0, 0}},
      {"only a window and a hole below", {"Ab", "AW", "A#"}, {0, 0, 0, 0, 0, 0}},
      {"only another bird below", {"Ab", "Ab"}, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(Level(c.rows, kBirdTarget));
    const int top = static_cast<int>(c.rows.size()) - 1;
    GameObstacleBird* bird = BirdAt(1, top);
    ASSERT_TRUE(bird);
    const bool stuck = c.rates[0] == 0;
    EXPECT_EQ(bird->GetFlySmashPos() == std::make_pair(1, top), stuck);
    // A shot one row down for the boards with rows below the bird.
    for (size_t i = 0; i < shots.size(); ++i) {
      Shot s = shots[i];
      s.oy += top - 1;
      EXPECT_EQ(bird->SimItemResult(s.bt, s.ox, s.oy, s.param), c.rates[i]) << i;
    }
    main.reset();
  }
}

}  // namespace
}  // namespace match3_testing
