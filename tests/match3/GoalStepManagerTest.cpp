// Steps and targets: multipliers, the settled-board decision, withdrawn and reopened decisions, and the input
// hold the manager takes and gives back under its own name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/StackLock.h"
#include "match3/MatchGameMain.h"
#include "monetisation/passes/HVBattlePass.h"
#include "support/EngineTest.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

MatchLayoutJson Level(int max_step, nlohmann::json targets) {
  MatchLayoutJson l = match3_testing::Board({"...", "..."});
  l.max_step = max_step;
  l.level_target.clear();
  for (auto& [type, count] : targets.items()) l.level_target[std::stoi(type)] = count.get<int32_t>();
  return l;
}

class GoalStepManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(7);
    for (const char* e : {ConstData::EventGameWin, ConstData::EventGameLose})
      Framework::EventDispatcher::Instance()->AddEventListener(
          e, Framework::EventListener([this, e](Framework::BaseEvent&) { heard.push_back(e); }));
  }
  void TearDown() override {
    // Every scenario ends with nobody holding any board or goal lock.
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
    main.reset();
    EngineTest::TearDown();
  }
  void Build(int max_step, nlohmann::json targets) {
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = false;
    main->Awake();
    main->BuildBoard(Level(max_step, targets));
    goals = GoalStepManager::Instance();
    goals->Init(main->Layout());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) main->GameUpdate();
    Framework::EventDispatcher::Instance()->Update();
  }
  void Count(BlockType bt) {
    ASSERT_TRUE(goals->TargetUpdate(bt));
    goals->TargetShowUpdate(bt);
  }
  std::unique_ptr<MatchGameMain> main;
  GoalStepManager* goals = nullptr;
  std::vector<std::string> heard;
};

TEST_F(GoalStepManagerTest, TargetsAreTheLayoutCountsTimesTheirMultiplier) {
  Build(10, {{"224", 2}, {"225", 3}, {"245", 1}, {"201", 5}});
  EXPECT_EQ(goals->TargetCount(BlockType::CupBoard), 20);
  EXPECT_EQ(goals->LeftTargetCollect(BlockType::CupBoard), 20);
  EXPECT_EQ(goals->TargetCount(BlockType::ColorPotions), 12);
  EXPECT_EQ(goals->TargetCount(BlockType::CandleBomb), 8);
  EXPECT_EQ(goals->TargetCount(BlockType::ColorTypeA), 5);
  EXPECT_EQ(goals->TotalGoal, 45);
  EXPECT_EQ(goals->TotalStep, 10);
  // The shown count never passes the simulated one.
  goals->TargetShowUpdate(BlockType::CupBoard);
  EXPECT_TRUE(LogContains("CupBoard Update Show Finish Forward 2 Logic Progress"));
  EXPECT_EQ(goals->LeftTargetShow(BlockType::CupBoard), 20);
  // Gramophone asks for the purple colour.
  EXPECT_FALSE(goals->HasTarget(BlockType::Gramophone));
  Build(10, {{"205", 1}});
  EXPECT_TRUE(goals->HasTarget(BlockType::Gramophone));
}

TEST_F(GoalStepManagerTest, WinIsAnnouncedOnceTheBoardHasSettledAndNoLockIsHeld) {
  Build(10, {{"201", 1}});
  goals->Lock(true);  // a ground spawn is on its way
  ASSERT_TRUE(goals->TargetUpdate(BlockType::ColorTypeA));
  EXPECT_EQ(main->InputHeldBy(GoalStepManager::InputHolder), 0);  // the all-clear waits for the spawn's targets
  goals->Lock(false);
  Build(10, {{"201", 1}});
  Count(BlockType::ColorTypeA);
  EXPECT_TRUE(goals->IsWinPending());
  EXPECT_EQ(main->InputHeldBy(GoalStepManager::InputHolder), 1);

  goals->Lock(true);
  Frames(3);
  EXPECT_TRUE(heard.empty());
  goals->Lock(false);

  GameBaseObject* piece = main->GetBlock(1, 1)->GetFilledObjectFromTop();
  GameBaseObject* other = main->GetBlock(0, 0)->GetFilledObjectFromTop();
  other->CurState = GameBaseObjectCurrentState::Wait;
  Frames(2);
  EXPECT_TRUE(heard.empty());
  other->CurState = GameBaseObjectCurrentState::Normal;
  main->PauseGen(true, "Test");  // the emptied cell stays empty
  main->ReleaseGameItem(piece);
  Frames(3);
  EXPECT_TRUE(heard.empty());  // the finish lock holds for 4 logic frames after a release
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{ConstData::EventGameWin});
  EXPECT_FALSE(main->IsInputLock());
  Frames(5);
  EXPECT_EQ(heard.size(), 1u);
  main->PauseGen(false, "Test");
  Frames(ConstData::ShuffleTime);  // the board without a move was shuffled: its locks come back
}

TEST_F(GoalStepManagerTest, TheHomePassHearsTheWin) {
  auto* pass = HVBattlePass::Model::Instance();
  pass->Init();
  pass->isFirst = false;
  Build(5, {{"201", 1}});
  Count(BlockType::ColorTypeA);
  Frames(1);
  EXPECT_TRUE(pass->isFirst) << "every won level marks the entrance's result animation as due";
  pass->Dispose();
}

TEST_F(GoalStepManagerTest, LastStepLossIsWithdrawnByAnAllClearInTheSameFrame) {
  Build(1, {{"201", 1}});
  goals->OneStepOp(true);
  EXPECT_TRUE(goals->IsDecisionPending());
  EXPECT_FALSE(goals->IsWinPending());
  ASSERT_TRUE(goals->TargetUpdate(BlockType::ColorTypeA));  // a chain reaction of that tap finishes the level
  EXPECT_FALSE(goals->IsDecisionPending());
  EXPECT_EQ(main->InputHeldBy(GoalStepManager::InputHolder), 1);  // one hold, whatever took it first
  goals->TargetShowUpdate(BlockType::ColorTypeA);
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{ConstData::EventGameWin});
  EXPECT_FALSE(main->IsInputLock());
}

TEST_F(GoalStepManagerTest, AddTargetReopensAPendingWin) {
  // No step left: the pending win becomes a loss at once.
  Build(1, {{"10", 1}});
  goals->OneStepOp(false);  // not real: no loss even on the last step
  EXPECT_FALSE(goals->IsDecisionPending());
  Count(BlockType::Grass);
  ASSERT_TRUE(goals->IsWinPending());
  goals->AddTarget(BlockType::Grass, 1);
  Framework::EventDispatcher::Instance()->Update();
  EXPECT_EQ(heard, std::vector<std::string>{ConstData::EventGameLose});
  EXPECT_FALSE(main->IsInputLock());

  // Steps left: the win is withdrawn and the board takes taps again.
  heard.clear();
  Build(5, {{"10", 1}});
  Count(BlockType::Grass);
  ASSERT_TRUE(main->IsInputLock());
  goals->AddTarget(BlockType::Grass, 1);
  EXPECT_FALSE(goals->IsDecisionPending());
  EXPECT_FALSE(main->IsInputLock());
  EXPECT_EQ(goals->TargetCount(BlockType::Grass), 2);
  EXPECT_EQ(goals->TotalGoal, 1) << "the analytics keep the goal the level was built with";
  // A spawn after the all-clear but before the icons caught up also reopens the board.
  goals->TargetUpdate(BlockType::Grass);
  ASSERT_TRUE(main->IsInputLock());
  goals->AddTarget(BlockType::Grass, 1);
  EXPECT_FALSE(main->IsInputLock());
  Frames(3);
  EXPECT_TRUE(heard.empty());
}

TEST_F(GoalStepManagerTest, TheDecisionGivesBackOnlyItsOwnInputHold) {
  Build(5, {{"201", 1}});
  main->PauseInput(true, "Window");
  Count(BlockType::ColorTypeA);
  EXPECT_EQ(main->InputHeldBy(GoalStepManager::InputHolder), 1);  // taken even while a window holds the input
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{ConstData::EventGameWin});
  EXPECT_TRUE(main->IsInputLock());
  EXPECT_EQ(main->InputHeldBy("Window"), 1);
  main->PauseInput(false, "Window");
  // A release by a holder without a hold changes nothing and is logged.
  main->PauseInput(false, "Window");
  EXPECT_TRUE(LogContains("GameInput released by Window, which holds none"));
}

TEST_F(GoalStepManagerTest, StepsAndExtraSteps) {
  Build(2, {{"201", 3}});
  goals->OneStepOp(true);
  EXPECT_EQ(goals->LeftStep(), 1);
  goals->OneStepOp(true);
  EXPECT_EQ(goals->LeftStep(), 0);
  goals->OneStepOp(true);
  EXPECT_EQ(goals->LeftStep(), 0);
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{ConstData::EventGameLose});
  goals->AddFiveStep();
  EXPECT_EQ(goals->LeftStep(), 5);
  EXPECT_EQ(goals->AddFiveCount, 1);
  for (int i = 0; i < 5; ++i) goals->OneStepOp(true);
  Frames(1);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back(), ConstData::EventGameLose);
}

}  // namespace
