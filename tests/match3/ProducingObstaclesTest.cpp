// The mail box and the gramophone: never destroyed, every hit produces something a target counts, and they
// close for good once the target needs nothing more from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/MediaCommon.h"
#include "support/BoardTest.h"
#include "match3/objects/GameObstacleMailBox.h"

namespace match3_testing {
namespace {

// Puts one layout entry on a cell of a Level board.
void Put(MatchLayoutJson& layout, int x, int y, BlockType bt) {
  for (auto& b : layout.blocks)
    if (b.x == x && b.y == y) {
      MatchDataInBlockJson d;
      d.data_content = static_cast<int32_t>(bt);
      b.block_type = 1;
      b.datas = {d};
    }
}

class ProducingObstaclesTest : public BoardMediaTest {
 protected:
  template <typename T>
  T* PieceAt(int x, int y) const {
    return dynamic_cast<T*>(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer));
  }
  GoalStepManager& Goals() const { return *GoalStepManager::Instance(); }
  int Done(BlockType bt) const { return Goals().TargetCount(bt) - Goals().LeftTargetCollect(bt); }
  int Shown(BlockType bt) const { return Goals().TargetCount(bt) - Goals().LeftTargetShow(bt); }
  int Count(BlockType bt, GameBaseObjectCurrentState s) const {
    return static_cast<int>(std::count_if(main->Objects().begin(), main->Objects().end(),
                                          [&](const auto& p) { return p->ObjectType == bt && p->CurState == s; }));
  }
};

TEST_F(ProducingObstaclesTest, ThreeHitsInOneFrameCountAtOnceAndSendTheirSlicesOneAfterAnother) {
  auto layout = Level({"xxx", "xxx", "xxx"}, {{"201", 50}, {"221", 3}});
  Put(layout, 1, 1, BlockType::MailBox);
  Play(layout, true);
  auto* box = PieceAt<GameObstacleMailBox>(1, 1);
  ASSERT_TRUE(box);

  for (int i = 0; i < 3; ++i) box->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(Done(BlockType::MailBox), 3);
  EXPECT_EQ(box->QueuedSlices(), 2u);
  EXPECT_EQ(box->CurState, GameBaseObjectCurrentState::Smashing);

  // Each queued slice starts 2 logic frames after the previous one flew.
  std::vector<int> flown, started;
  bool on_bone = false;
  size_t queued = box->QueuedSlices();
  for (int f = 1; f <= 120 && !box->IsReady(); ++f) {
    Step();
    if (box->HasBreadOnBone() != on_bone && on_bone) flown.push_back(f);
    on_bone = box->HasBreadOnBone();
    if (box->QueuedSlices() != queued) started.push_back(f);
    queued = box->QueuedSlices();
  }
  ASSERT_TRUE(box->IsReady());
  ASSERT_EQ(flown.size(), 3u);
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0], flown[0] + 2);
  EXPECT_EQ(started[1], flown[1] + 2);
  EXPECT_EQ(box->CurState, GameBaseObjectCurrentState::Normal);

  // It closes in the logic frame its last slice flies (the clip's "Fly" comes at that frame's start), and stays.
  EXPECT_TRUE(box->IsClosed());
  EXPECT_EQ(box->m_Ani->CountRequests("Play", "Broken02"), 1u);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(Shown(BlockType::MailBox), 3) << "every slice landed on the icon";
  box->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(box->CurState, GameBaseObjectCurrentState::Normal);
  EXPECT_EQ(main->GetBlock(1, 1)->GetObjectFillLayer(BlockType::MatchLayer), box) << "it stays on the board";
}

TEST_F(ProducingObstaclesTest, ABoardWithoutTemplatesSendsTheSlicesToo) {
  auto layout = Level({"xxx", "xxx", "xxx"}, {{"201", 50}, {"221", 2}});
  Put(layout, 1, 1, BlockType::MailBox);
  Play(layout);
  auto* box = PieceAt<GameObstacleMailBox>(1, 1);
  box->SideMatched(*main, BlockType::ColorTypeA);
  box->SideMatched(*main, BlockType::ColorTypeA);
  for (int i = 0; i < 80; ++i) main->GameUpdate();
  EXPECT_TRUE(box->IsClosed());
  EXPECT_EQ(Shown(BlockType::MailBox), 2);
}

TEST_F(ProducingObstaclesTest, WithoutTheirTargetsTheyOnlyBlock) {
  auto layout = Level({"xxx", "xxx", "xxx"});
  Put(layout, 0, 1, BlockType::MailBox);
  Put(layout, 2, 1, BlockType::Gramophone);
  Play(layout, true);
  auto* box = PieceAt<GameObstacleMailBox>(0, 1);
  auto* gramophone = PieceAt<GameObstacleGramophone>(2, 1);
  box->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_TRUE(LogContains("No MailBox Target"));
  EXPECT_EQ(box->CurState, GameBaseObjectCurrentState::Normal);
  EXPECT_EQ(box->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.0f);

  // No purple piece is needed: the gramophone closes in its first logic frame and ignores hits from then on.
  main->GameUpdate();
  EXPECT_TRUE(gramophone->IsClosed());
  gramophone->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(gramophone->CurLevel(), 0);
  EXPECT_EQ(gramophone->SimItemResult(BlockType::Bomb, 0, 0, 0), 0.0f);
}

struct TuneCase {
  int target;  // purple pieces the level asks for; 8 stand on the board
  int sent;    // min(target - 8, 3)
};

class GramophoneTuneTest : public ProducingObstaclesTest, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(GramophoneTuneTest, ATuneSendsThePurplePiecesTheTargetStillLacks) {
  const TuneCase c = GetParam();
  auto layout = Level({"EExxE", "ExGxE", "ExxEE"}, {{"201", 50}, {"205", c.target}});
  Put(layout, 2, 1, BlockType::Gramophone);
  Play(layout, true);
  auto* gramophone = PieceAt<GameObstacleGramophone>(2, 1);
  ASSERT_TRUE(gramophone);
  ASSERT_EQ(main->GetObjectCount(BlockType::ColorTypeE), 8);
  main->GameUpdate();
  ASSERT_FALSE(gramophone->IsClosed());

  // Three sides of one matched group play the whole tune in one logic frame; a fourth is ignored.
  for (int i = 0; i < 4; ++i) gramophone->SideMatched(*main, BlockType::ColorTypeB);
  EXPECT_EQ(gramophone->CurLevel(), 3);
  EXPECT_EQ(gramophone->CurState, GameBaseObjectCurrentState::Smashing);

  int f = 0;
  while (gramophone->CurState == GameBaseObjectCurrentState::Smashing && f++ < 60) Step();
  ASSERT_EQ(gramophone->CurState, GameBaseObjectCurrentState::Normal) << "the tune ended";
  EXPECT_EQ(gramophone->CurLevel(), 0);
  // Taken from the gramophone's cell.
  EXPECT_EQ(Count(BlockType::ColorTypeE, GameBaseObjectCurrentState::Appearing), c.sent);
  for (const auto& p : main->Objects())
    if (p->ObjectType == BlockType::ColorTypeE && p->CurState == GameBaseObjectCurrentState::Appearing) {
      EXPECT_NEAR(p->DrawnPos().x, 2.0f, 1.0f);
      EXPECT_NEAR(p->DrawnPos().y, 1.0f, 1.0f);
    }

  // With as many purple pieces as the target still needs it closes, and never reopens.
  main->GameUpdate();
  if (c.target - 8 > GameObstacleGramophone::MaxGen) {
    EXPECT_FALSE(gramophone->IsClosed()) << "more purple pieces are needed";
    return;
  }
  EXPECT_TRUE(gramophone->IsClosed());
  auto base = gramophone->View->transform()->Find("base")->gameObject()->GetComponent<engine::Animator>();
  EXPECT_EQ(base->CountRequests("Play", "Closed"), 1u);
  RunUntilSettled();
  gramophone->OnSmashed(*main, 0, BlockType::Rocket);
  EXPECT_EQ(gramophone->CurLevel(), 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, GramophoneTuneTest, ::testing::Values(TuneCase{10, 2}, TuneCase{20, 3}));

}  // namespace
}  // namespace match3_testing
