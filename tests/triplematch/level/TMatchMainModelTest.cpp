// The head-up logic without a window: the countdown times out once and runs again on added time, frozen
// time passes only while the countdown would run (pause requests and popups hold it), and the tasks finish
// the targets once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/EventDispatcher.h"
#include "storage/StorageTestSupport.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchMainModel.h"
#include "triplematch/level/TMatchNormalLevelController.h"

namespace {
using TMatch::TMatchEventName;

// No level loop runs here: the tests drive the countdown by calling Update themselves and read the
// time left from the level controller's data, which the model shares.
class TMatchMainModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    auto layout = std::make_shared<Quenlow::Config::TMatch::Layout>();
    layout->LevelTimes = 10;
    layout->TargetItemId = {101, 102};
    layout->TargetItemCnt = {3, 3};
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = 5;
    param->layoutCfg = layout;
    TMatchNormalLevelController::Instance()->Init(param);
    // The time left and the layout are put into the level data by hand, and the static controller
    // is set before the model opens, because Left() and the countdown go through it.
    TMatchNormalLevelController::Instance()->LevelData()->LastTimes = 10.0f;
    TMatchNormalLevelController::Instance()->LevelData()->layoutCfg = layout;
    TMatchSystem::LevelController = TMatchNormalLevelController::Instance();
    for (const char* name : {TMatchEventName::TIMEOUT, TMatchEventName::TARGET_FINISH})
      Framework::EventDispatcher::Instance()->AddEventListener(name, listener);
    Hud()->Open();
    // Sent after Open, so the model is already listening, and immediately, so the countdown runs
    // from the first frame of the test.
    Now(std::make_shared<Framework::BaseEvent>(TMatchEventName::START));
  }
  void TearDown() override {
    // The model closes while the controller is still in place. The static pointer is then cleared
    // so it does not carry over into the next test.
    Hud()->Close();
    TMatchNormalLevelController::Instance()->Release();
    TMatchSystem::LevelController = nullptr;
    StorageTest::TearDown();
  }
  static TMatchMainModel* Hud() { return TMatchMainModel::Instance(); }
  static float Left() { return TMatchSystem::LevelController->LevelData()->LastTimes; }
  static void Now(const std::shared_ptr<Framework::BaseEvent>& e) {
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(e);
  }
  // Steps the countdown for `seconds` in 0.1 s frames and delivers what it raised.
  void Run(float seconds) {
    // Adding one half rounds to the nearest frame count, so a product such as 3.8 * 10 landing
    // just under 38 does not lose a frame.
    for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
      Hud()->Update(0.1f);
      Framework::EventDispatcher::Instance()->Update();
    }
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  Framework::EventListener listener{[this](Framework::BaseEvent& e) { events.push_back(e.type); }};
  std::vector<std::string> events;
};

TEST_F(TMatchMainModelTest, TheCountdownTimesOutOnceAndAddedTimeRunsItAgain) {
  // 85 frames leave 1.5 s, shown as 00:01 because the text drops the fraction.
  Run(8.5f);
  EXPECT_NEAR(Left(), 1.5f, 1e-3f);
  EXPECT_EQ(TMatchMainModel::TimeText(Left()), "00:01");
  // Three seconds run against 1.5 left: the time must stop at exactly 0, not go negative.
  Run(3.0f);
  EXPECT_EQ(Left(), 0.0f);
  EXPECT_EQ(Count(TMatchEventName::TIMEOUT), 1);
  Run(3.0f);
  EXPECT_EQ(Count(TMatchEventName::TIMEOUT), 1) << "raised once";
  Hud()->AddTime(2.0f);
  Run(3.0f);
  EXPECT_EQ(Count(TMatchEventName::TIMEOUT), 2) << "the clock restarts a timed-out countdown";
  // Minutes do not roll over into hours, so 3600 s reads 60:00.
  for (auto [seconds, text] : std::vector<std::pair<float, std::string>>{{125.9f, "02:05"}, {3600, "60:00"}, {0, "00:00"}})
    EXPECT_EQ(TMatchMainModel::TimeText(seconds), text);
}

TEST_F(TMatchMainModelTest, FrozenFiveSecondsWithAThreeSecondPauseLastEightSeconds) {
  // One second of the five passes, then three are held by the pause, which leaves four. After 3.8
  // more, 0.2 s remain, and the last 0.3 s run ends the freeze.
  Hud()->FrozenTime(5.0f);
  Run(1.0f);
  Now(std::make_shared<TMatch::TMatchGameTimePauseEvent>("Guide", true));
  Now(std::make_shared<TMatch::TMatchGameTimePauseEvent>("Guide", true));
  Run(2.0f);
  Now(std::make_shared<TMatch::TMatchGameTimePauseEvent>("Guide", false));
  Run(1.0f);
  EXPECT_EQ(Hud()->PauseRequests().at("Guide"), 1) << "two requests need two releases";
  Now(std::make_shared<TMatch::TMatchGameTimePauseEvent>("Guide", false));
  EXPECT_TRUE(Hud()->PauseRequests().empty());
  Run(3.8f);
  EXPECT_TRUE(Hud()->IsFrozen()) << "7.8 s in, 3 s of it paused";
  Run(0.3f);
  EXPECT_FALSE(Hud()->IsFrozen());
  // The tolerance accepts up to about two frames of countdown after the thaw, depending on which
  // frame ends it.
  EXPECT_NEAR(Left(), 9.9f, 0.11f) << "the countdown resumes only after the frozen time";
}

TEST_F(TMatchMainModelTest, TheTasksFinishTheTargetsOnceAndTheBroomGivesCountsBack) {
  ASSERT_EQ(Hud()->Tasks().size(), 2u);
  auto triple = [](int32_t id, int32_t delta) { Now(std::make_shared<TMatch::TMatchTripleEvent>(id, delta)); };
  // Three steps bring 101 from 3 to 0 and its task is removed, so 102 moves up to index 0. Its own
  // count goes 3, 2, 3.
  for (int i = 0; i < 3; ++i) triple(101, -1);
  triple(102, -1);
  triple(102, 1);  // the broom sent it back
  ASSERT_EQ(Hud()->Tasks().size(), 1u);
  EXPECT_EQ(Hud()->Tasks()[0].cnt, 3);
  triple(999, -1);  // not a target
  for (int i = 0; i < 3; ++i) triple(102, -1);
  // The finish event is queued, so the bus must be updated before it can be counted.
  Framework::EventDispatcher::Instance()->Update();
  EXPECT_TRUE(Hud()->Tasks().empty());
  EXPECT_EQ(Count(TMatchEventName::TARGET_FINISH), 1);
}

// With a window showing the tasks, the targets are finished once the last card has played its going.
TEST_F(TMatchMainModelTest, TheTargetsFinishOnceTheLastCardHasGone) {
  // The tasks empty at once but the finish waits 0.25 s: after 0.2 s it is still held back, and at
  // 0.3 s it is raised.
  Hud()->SetCardDisappearSeconds(0.25f);
  auto* bus = Framework::EventDispatcher::Instance();
  for (int i = 0; i < 3; ++i) Now(std::make_shared<TMatch::TMatchTripleEvent>(101, -1));
  for (int i = 0; i < 3; ++i) Now(std::make_shared<TMatch::TMatchTripleEvent>(102, -1));
  bus->Update();
  ASSERT_TRUE(Hud()->Tasks().empty());
  EXPECT_EQ(Count(TMatchEventName::TARGET_FINISH), 0) << "the card is still fading";
  Hud()->Update(0.2f);
  bus->Update();
  EXPECT_EQ(Count(TMatchEventName::TARGET_FINISH), 0);
  Hud()->Update(0.1f);
  bus->Update();
  EXPECT_EQ(Count(TMatchEventName::TARGET_FINISH), 1);
  // A long extra step shows that the wait, once over, does not raise the event again.
  Hud()->Update(1.0f);
  bus->Update();
  EXPECT_EQ(Count(TMatchEventName::TARGET_FINISH), 1) << "raised once";
}
}  // namespace
