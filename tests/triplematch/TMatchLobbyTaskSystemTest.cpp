// The lobby's check queue: its order, holds and releases, the result steps once per stored result, a break
// while held, a throwing check, and the lobby's touch block lifted however a run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "economy/ItemModel.h"
#include "engine/platform/Prefs.h"
#include "framework/core/EventDispatcher.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/chest/TMatchChestModels.h"
#include "triplematch/level/TMatchEvents.h"

namespace {

using Guide = TMatchGuideSubSystem::Guide;

class TMatchLobbyTaskSystemTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    TMatchModel::Instance()->Init();  // the mode model starts the star chest, as the game's start does
    // The current routes are copied before being overwritten, because Served gives a reference to
    // shared state that TearDown has to put back.
    savedTasks = TMatchLobbyTaskSystem::Served();
    savedGuide = TMatchGuideSubSystem::Served();
    auto& r = TMatchLobbyTaskSystem::Served();
    // Emptying the routes first means a route not set below is empty here, not left over from the
    // real wiring.
    r = {};
    r.openTouchBlock = [this] { steps.push_back("block"); };
    r.closeTouchBlock = [this] { steps.push_back("unblock"); };
    // A check's answer decides whether the queue waits: true holds it until FinishCurrentTask,
    // false lets the next check follow at once.
    r.tryShowGoldenHatterView = [this] { return Ask("hatter"); };
    r.tryPopWinStreak = [this] { return Ask("streak"); };
    r.tryOpenRechargeGiftPack = [this] { return Ask("recharge"); };
    r.checkRemoveAdsAutoOpen = [this] { return Ask("removeads"); };
    r.tryOpenBuyGoldenTicket = [this] { return Ask("pass"); };
    TMatchGuideSubSystem::Served() = {[this](const Guide& g) { steps.push_back("guide " + g.GuideId); },
                                      [] {}, [this] { return guideShowing; }};
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the caller's reference would dangle. It also lets a test change rows later and have the
    // guide system see the new list.
    TMatchGuideSubSystem::Instance()->guideList = [this]() -> const std::vector<Guide>& { return rows; };
    Framework::EventDispatcher::Instance()->AddEventListener(TMatch::TMatchEventName::RESULT_EXECUTE, onResult);
  }
  void TearDown() override {
    TMatchLobbyTaskSystem::Served() = savedTasks;
    TMatchGuideSubSystem::Served() = savedGuide;
    // Cleared and not restored from a copy: a test's flyStars captures that test's locals by
    // reference and must not outlive it.
    TMatchStarChestModel::Served() = {};
    StorageTest::TearDown();
  }
  // The name is recorded before the throw, so a check that fails still shows in steps. With
  // throwing set to "hatter", steps gains "hatter" and the exception reads "broken hatter". A name
  // found in holding answers true.
  bool Ask(const std::string& name) {
    steps.push_back(name);
    if (name == throwing) throw std::runtime_error("broken " + name);
    for (const auto& h : holding)
      if (h == name) return true;
    return false;
  }
  static TMatchLobbyTaskSystem* Tasks() { return TMatchLobbyTaskSystem::Instance(); }
  // Each result step has its own stored key: 0 means it is still due, 1 that it has been started.
  // Tests that expect result steps call this first, since a key left at 1 skips its step.
  static void Fresh() {
    for (const auto* key : {&TMatchLobbyTaskSystem::kExecuteStar, &TMatchLobbyTaskSystem::kExecuteWeeklyChallenge,
                            &TMatchLobbyTaskSystem::kExecuteLast})
      engine::Prefs::SetInt(*key, 0);
  }
  // The win flag keeps its default, which the lost-level test relies on; the won-level test sets
  // it itself.
  static TMatchLobbyTaskParam WithRecord() {
    TMatchLobbyTaskParam p;
    p.MatchLevelData = std::make_shared<TMatchLevelData>();
    p.MatchLevelData->level = 4;
    return p;
  }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.text.find(part) != std::string::npos) return true;
    return false;
  }

  TMatchLobbyTaskSystem::Routes savedTasks;
  TMatchGuideSubSystem::Window savedGuide;
  std::vector<Guide> rows;
  std::vector<std::string> steps, holding;
  std::string throwing;
  bool guideShowing = false;
  std::vector<int> results;
  // Records which result step was announced: 0 for the star step, 1 for the weekly challenge, 2
  // for the last. Being registered also counts as someone playing the weekly step, so that step
  // holds while this listener is present.
  Framework::EventListener onResult{[this](Framework::BaseEvent& e) {
    if (auto* r = dynamic_cast<TMatch::TMatchResultExecuteEvent*>(&e)) results.push_back(static_cast<int>(r->ExecuteType));
  }};
};

TEST_F(TMatchLobbyTaskSystemTest, TheThirteenChecksRunInOrderAndEachHoldWaitsForItsRelease) {
  Fresh();
  // "recharge" and "pass" are left out on purpose, so the run also passes a check that opens
  // nothing.
  holding = {"hatter", "streak", "removeads"};
  Guide afterAdd;
  afterAdd.Id = 8;
  afterAdd.GuideId = "GUIDE_122";
  afterAdd.TriggerPosition = static_cast<int32_t>(GuideTrigger::AfterAddResources);
  afterAdd.TriggerParam = "*";
  rows = {afterAdd};
  ItemModel::Instance()->InitCfg();
  std::function<void()> landStars;
  // The callback is kept instead of called, so the test chooses when the stars land and can see
  // the queue waiting until then.
  TMatchStarChestModel::Served().flyStars = [&](int32_t count, std::function<void()> done) {
    steps.push_back("fly " + std::to_string(count));
    landStars = std::move(done);
  };
  auto won = WithRecord();
  won.MatchLevelData->win = true;
  Tasks()->Star(won);
  EXPECT_TRUE(steps.empty()) << "the run waits one frame first";
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"block"}));
  EXPECT_TRUE(Tasks()->inAnyTask) << "the star step holds";
  EXPECT_EQ(engine::Prefs::GetInt(TMatchLobbyTaskSystem::kExecuteStar, 0), 1) << "marked before it plays";
  RunFrames(5);
  EXPECT_EQ(results, (std::vector<int>{0}));
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "fly 1"})) << "the star model plays the star step";
  EXPECT_EQ(ItemModel::Instance()->GetNum(TMatchStarChestModel::kTMStar), 1) << "no layout: one star";
  EXPECT_TRUE(Tasks()->inAnyTask) << "held until the stars land";
  ASSERT_TRUE(landStars);
  // Landing the stars is what releases the star step; FinishCurrentTask is not called for it here.
  landStars();
  RunFrames(2);
  EXPECT_EQ(results, (std::vector<int>{0, 1}));
  // Only the test's own listener hears the weekly step, and it never finishes it, so the release
  // is given by hand.
  Tasks()->FinishCurrentTask();  // the weekly challenge step
  RunFrames(2);
  EXPECT_EQ(results, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "fly 1"})) << "the last step holds for a second by itself";
  auto* record = Get<QuenlowSDK::Storage::StorageTMatch>();
  EXPECT_EQ(record->StarChest().TotalStars(), 1) << "the won level fills the star chest";
  EXPECT_EQ(record->LevelChest().TotalLevel(), 1) << "and the level chest";
  // The two frames already run plus 0.9 s stay short of the one-second hold; the further 0.2 s
  // goes past it.
  RunSeconds(0.9f);
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "fly 1"}));
  RunSeconds(0.2f);
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "fly 1", "hatter"}));

  Tasks()->FinishCurrentTask();
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "fly 1", "hatter", "unblock", "guide GUIDE_122"}))
      << "the block goes once the result steps are done; the guide holds the rest";
  Tasks()->FinishCurrentTask();
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "fly 1", "hatter", "unblock", "guide GUIDE_122", "streak"}));
  Tasks()->FinishCurrentTask();
  RunFrames(1);
  EXPECT_EQ(steps.back(), "removeads") << "the recharge pack opened nothing, so the remove-ads check follows at once";
  RunFrames(30);
  EXPECT_EQ(steps.back(), "removeads") << "nothing releases the remove-ads offer";
  EXPECT_TRUE(Tasks()->IsRunning());
}

TEST_F(TMatchLobbyTaskSystemTest, WithoutAFreshResultTheResultStepsShowNothingAndTheRunEnds) {
  struct Case {
    const char* name;
    bool record;
    int keys;
  };
  // Either condition alone is enough to skip the result steps: no record while the keys are still
  // 0, or a record whose keys are already 1.
  for (const Case& c : {Case{"no record", false, 0}, Case{"keys already 1", true, 1}}) {
    SCOPED_TRACE(c.name);
    steps.clear();
    results.clear();
    for (const auto* key : {&TMatchLobbyTaskSystem::kExecuteStar, &TMatchLobbyTaskSystem::kExecuteWeeklyChallenge,
                            &TMatchLobbyTaskSystem::kExecuteLast})
      engine::Prefs::SetInt(*key, c.keys);
    Tasks()->Star(c.record ? WithRecord() : TMatchLobbyTaskParam{});
    RunFrames(2);
    // One more dispatcher update before the check, so that an empty list does not merely mean an
    // event still waiting its turn.
    Framework::EventDispatcher::Instance()->Update();
    EXPECT_TRUE(results.empty());
    // With nothing held and no guide rows, the whole queue runs through, and the block is lifted
    // between the golden hatter and win streak checks.
    EXPECT_EQ(steps, (std::vector<std::string>{"block", "hatter", "unblock", "streak", "recharge", "removeads", "pass"}));
    EXPECT_FALSE(Tasks()->IsRunning());
  }
}

TEST_F(TMatchLobbyTaskSystemTest, ALostLevelsStarStepEndsAtOnceAndAStepNobodyPlaysDoesNotHoldTheQueue) {
  Fresh();
  // Without this listener nobody plays the weekly step; the star model still answers the star
  // step.
  Framework::EventDispatcher::Instance()->RemoveEventListener(TMatch::TMatchEventName::RESULT_EXECUTE, onResult);
  Tasks()->Star(WithRecord());
  RunFrames(1);
  // Asked directly during the run: the key was set to 1 when the step began, so the second call
  // declines and leaves the held step alone.
  EXPECT_EQ(Tasks()->CheckTMatchResultStar(), TaskResult::False) << "already shown";
  EXPECT_TRUE(Tasks()->inAnyTask) << "the star model has the star step";
  RunFrames(3);
  EXPECT_EQ(engine::Prefs::GetInt(TMatchLobbyTaskSystem::kExecuteWeeklyChallenge, 0), 1);
  EXPECT_EQ(engine::Prefs::GetInt(TMatchLobbyTaskSystem::kExecuteLast, 0), 1)
      << "a lost level gives no stars and nobody plays the weekly step: the last step is reached at once";
  EXPECT_EQ(steps, (std::vector<std::string>{"block"})) << "only the last step, which releases itself, holds";
  EXPECT_EQ(Get<QuenlowSDK::Storage::StorageTMatch>()->StarChest().TotalStars(), 0);
  RunSeconds(1.1f);
  EXPECT_EQ(steps.back(), "pass");
}

TEST_F(TMatchLobbyTaskSystemTest, ABreakWhileHeldEndsTheRunAndLiftsTheBlockAndALaterVisitStartsAfresh) {
  holding = {"hatter"};
  // An empty parameter has no record, so the result steps are passed over and "hatter" is the
  // first check to hold.
  Tasks()->Star({});
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "hatter"}));
  Tasks()->BreakTaskList();
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "hatter", "unblock"}));
  EXPECT_FALSE(Tasks()->IsRunning());
  EXPECT_TRUE(Tasks()->breakTaskList) << "kept until the next run clears it";

  holding.clear();
  steps.clear();
  // The new run has to clear the break flag itself; reaching "pass" shows that it did.
  Tasks()->Star({});
  RunFrames(1);
  EXPECT_EQ(steps.back(), "pass");
  Tasks()->FinishCurrentTask();  // nothing holds: no effect
  EXPECT_FALSE(Tasks()->inAnyTask);
}

TEST_F(TMatchLobbyTaskSystemTest, AThrowingCheckEndsTheRunAndTheBlockIsStillRemoved) {
  throwing = "hatter";
  Tasks()->Star({});
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "hatter", "unblock"})) << "the checks after it do not run";
  EXPECT_TRUE(Logged("broken hatter"));
  EXPECT_FALSE(Tasks()->IsRunning());

  steps.clear();
  throwing.clear();
  holding = {"hatter"};
  Tasks()->Star({});
  RunFrames(1);
  // No frame runs between the release and the check, so the block must be lifted inside Release
  // itself.
  Tasks()->Release();  // the mode host released while the block is up
  EXPECT_EQ(steps, (std::vector<std::string>{"block", "hatter", "unblock"}));
}

TEST_F(TMatchLobbyTaskSystemTest, TheRemoveAdsOfferWaitsOutAGuideAndThePassGuideHoldsOnlyWhenSomeoneStartsIt) {
  guideShowing = true;
  TMatchGuideSubSystem::Guide showing;
  showing.GuideId = "GUIDE_1";
  // The guide is passed by pointer, so it is a local that lives until the end of the test.
  TMatchGuideSubSystem::Instance()->Trigger(&showing);
  EXPECT_EQ(Tasks()->CheckTMRemoveAds(), TaskResult::False);
  EXPECT_EQ(std::find(steps.begin(), steps.end(), "removeads"), steps.end()) << "the model is not asked";

  Guide pass;
  pass.Id = 10;
  pass.GuideId = "GUIDE_131";
  pass.TriggerPosition = static_cast<int32_t>(GuideTrigger::GoldenPass);
  pass.TriggerParam = "1";
  rows = {pass};
  EXPECT_EQ(Tasks()->CheckBattlePassGuide(), TaskResult::False) << "no pass entrance listens";
  // An empty handler is enough: the check looks at whether someone listens, not at what they do.
  Framework::EventListener entrance([](Framework::BaseEvent&) {});
  Framework::EventDispatcher::Instance()->AddEventListener(TMatchLobbyTaskSystem::kGoldenPassGuideTrigger, entrance);
  EXPECT_EQ(Tasks()->CheckBattlePassGuide(), TaskResult::NoWindow);
  // The listener stays while the row goes, so the answer falls back to False: a matching guide and
  // a listener are both needed.
  rows.clear();
  EXPECT_EQ(Tasks()->CheckBattlePassGuide(), TaskResult::False);
}

}  // namespace
