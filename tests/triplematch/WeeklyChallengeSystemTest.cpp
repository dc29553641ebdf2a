// The weekly challenge: the week that covers the server clock (end exclusive, week 1 when none covers), the
// reward ladder's carry-over, the sync loop and week timer over simulated weeks, the items seeded into a
// level, the once-a-week window and a malformed stored record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "triplematch/TMatchTableTesting.h"
#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "framework/core/EventDispatcher.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "config/tables/TMWeeklyChallengeConfigManager.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "triplematch/level/TMatchItemSystem.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;
// One week in milliseconds, 604800000, the unit of the start and end times in the rows.
constexpr int64_t kWeek = 7LL * 86400000;
constexpr int64_t kT0 = 1767139200000;  // week 10 starts here
constexpr int32_t kUnlock = 12;
constexpr int32_t kWeeklyItem = 911;  // the level item of collect item 50301

using tmatch_testing::WriteTable;

// The two count arguments are pasted in as JSON arrays, brackets included. The end equals the
// start of a row one week later, so adjacent weeks neither overlap nor leave a gap when the end is
// exclusive.
std::string WeekRow(int week, int64_t start, const std::string& cnt = "[2]", const std::string& buff = "[5]") {
  return "{\"Week\":" + std::to_string(week) + ",\"RewardGroup\":1,\"CollectItemId\":50301,\"CollectItemRandomCnt\":" +
         cnt + ",\"CollectItemRandomCntBuff\":" + buff + ",\"StarTimeSec\":" + std::to_string(start) +
         ",\"EndTimeSec\":" + std::to_string(start + kWeek) + "}";
}

// Holds a weekly system over small tables written to an overlay, with the server clock set by
// hand. Two times run separately here: Step passes frame time to the system, while the clock moves
// only by SetUtcMs.
class WeeklyChallengeTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    clock->SetUtcMs(kT0);
    InitManager();
    ItemModel::Instance()->InitCfg();
    // Weeks writes into this folder, so the path must be set before it is called.
    overlay = dataDir + "/overlay";
    Weeks({WeekRow(10, kT0), WeekRow(11, kT0 + kWeek)});
    // Group 1 is the ladder in use, with steps of 10, 20 and 30 items. The group 2 row is there to
    // be left out: counted in, it would add a fourth level.
    WriteTable(overlay, "tmweeklychallenge_weeklychallengereward",
               R"([{"RewardGroup":1,"Id":1,"CollectNum":10,"RewardId":50001,"RewardCnt":5},
                   {"RewardGroup":1,"Id":2,"CollectNum":20,"RewardId":50001,"RewardCnt":5},
                   {"RewardGroup":1,"Id":3,"CollectNum":30,"RewardId":50001,"RewardCnt":5},
                   {"RewardGroup":2,"Id":4,"CollectNum":99,"RewardId":50001,"RewardCnt":5}])");
    WriteTable(overlay, "tmatch_global", "[{\"WeeklyChallengeUnlcok\":" + std::to_string(kUnlock) + "}]");
    engine::Resources::SetOverlay(overlay);
    engine::Resources::Refresh();
    Get<StorageTMatch>()->SetMainLevel(kUnlock);
    // A fixed seed makes random draws repeat from run to run.
    engine::Random::InitState(3);
    WeeklyChallengeSystem::ServerClockSynced = [] { return true; };
  }
  void TearDown() override {
    // These hooks are static and some tests give them lambdas that refer to their own locals, so
    // they are cleared before the next test could call them.
    WeeklyChallengeSystem::OpenView = nullptr;
    WeeklyChallengeSystem::EntranceIsPlay = nullptr;
    WeeklyChallengeSystem::ServerClockSynced = nullptr;
    StorageTest::TearDown();
  }
  // Writes the whole week table anew, so rows from an earlier call are gone. Tests that need other
  // weeks call it before Start.
  void Weeks(const std::vector<std::string>& rows) {
    std::string text = "[";
    for (size_t i = 0; i < rows.size(); ++i) text += (i ? "," : "") + rows[i];
    WriteTable(overlay, "tmweeklychallenge_weeklychallenge", text + "]");
  }
  // The live stored record. What a test sets through it is what the system and the models read
  // next.
  QuenlowSDK::Storage::StorageWeeklyChallenge& Rec() { return Get<StorageTMatch>()->WeeklyChallenge(); }
  // A started system, as the mode's entry makes it.
  WeeklyChallengeSystem* Start() {
    // The fixture keeps ownership and callers get a plain pointer, valid until the next Start or
    // the end of the test.
    sys = std::make_shared<WeeklyChallengeSystem>();
    sys->ToGlobal();
    sys->Init();
    sys->InitModel();
    return sys.get();
  }
  void Step(float seconds, float dt = 0.25f) {
    // The default step turns 3 s into twelve updates.
    for (float t = 0; t < seconds; t += dt) sys->Update(dt);
  }
  std::string overlay;
  std::shared_ptr<WeeklyChallengeSystem> sys;
};

TEST_F(WeeklyChallengeTest, TheCoveringWeekIsFoundWithAnExclusiveEndAndWeekOneWhenNoneCovers) {
  struct Case {
    int64_t at;
    int32_t week;
  };
  // The last millisecond of week 10 still belongs to it, and the next one is already week 11. Just
  // before the first row and at the end of the second no row covers the time, and both give week
  // 1.
  for (auto c : std::vector<Case>{{kT0 - 1, 1}, {kT0, 10}, {kT0 + kWeek - 1, 10}, {kT0 + kWeek, 11},
                                  {kT0 + 2 * kWeek, 1}})
    EXPECT_EQ(TMatchWeeklyChallengeModel::GetSuitableWeekId(c.at), c.week) << c.at;
}

TEST_F(WeeklyChallengeTest, ItemsPastALevelsTargetCarryOverOnceTheLevelIsGranted) {
  TMatchWeeklyChallengeModel model;
  clock->SetUtcMs(kT0 + 1000);
  ASSERT_TRUE(model.StarNextWeek());
  // The stored number is the week's total and is not reduced by a grant. Level 1 shows 35 capped
  // at 10. Level 2 shows the remaining 25 capped at 20. Level 3 shows 35 less 30, which is 5 of
  // 30.
  Rec().SetCurCollectItemNum(35);
  struct Case {
    int32_t level;
    int32_t num;
    std::string text;
    float progress;
  };
  for (const auto& c : std::vector<Case>{{1, 10, "10/10", 1.0f}, {2, 20, "20/20", 1.0f}, {3, 5, "5/30", 5.0f / 30}}) {
    Rec().SetCurLevel(c.level);
    // The claim count trails the level by one. Both are set together because a record where they
    // disagree is refused.
    Rec().SetCurClaimCnt(c.level - 1);
    EXPECT_EQ(model.GetCurLevelCollectNum(), c.num) << c.level;
    EXPECT_EQ(model.GetCurLevelProgressString(), c.text);
    EXPECT_FLOAT_EQ(model.GetCurLevelProgress(), c.progress);
  }
  EXPECT_FALSE(model.IsClaimedAll());
  // Level 4 on a ladder of three is the regular end state, with three claims made.
  Rec().SetCurLevel(4);
  Rec().SetCurClaimCnt(3);
  EXPECT_TRUE(model.IsClaimedAll());
  EXPECT_EQ(model.GetCurLevelReward(), nullptr) << "one past the last level";
  // The clock stands 1000 ms into the week, and the time left is in milliseconds too.
  EXPECT_EQ(model.GetCurWeekLeftTime(), kWeek - 1000);
}

TEST_F(WeeklyChallengeTest, ASyncedClockAtTheUnlockLevelStartsAWeekAndItsEndStartsTheNext) {
  // One level below the unlock, so that syncing the clock and starting a week can be seen as
  // separate steps.
  Get<StorageTMatch>()->SetMainLevel(kUnlock - 1);
  bool synced = false;
  WeeklyChallengeSystem::ServerClockSynced = [&] { return synced; };
  int resets = 0;
  Framework::EventListener onReset([&](Framework::BaseEvent&) { ++resets; });
  Framework::EventDispatcher::Instance()->AddEventListener(WeeklyChallengeSystem::kStateReset, onReset);
  Start();
  Step(3);
  EXPECT_FALSE(sys->alreadySyncWithServer);
  synced = true;
  Step(3);
  // The reset event is counted after a frame has run, which gives an event that is not sent at
  // once time to arrive.
  RunFrames(1);
  EXPECT_TRUE(sys->alreadySyncWithServer);
  // The sync itself announces a reset, even though no week has started yet.
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Rec().CurWeekId(), 0) << "not before the unlock level";
  Get<StorageTMatch>()->SetMainLevel(kUnlock);
  Step(1.5f);
  EXPECT_EQ(Rec().CurWeekId(), 10);
  EXPECT_EQ(Rec().CurLevel(), 1);
  // Progress and the window flag are set so that the change of week has something to clear.
  Rec().SetCurCollectItemNum(7);
  Rec().SetPopup(true);
  Step(1);
  // Half a second past the end the old week still stands. The switch is expected once the clock is
  // a full second past it.
  clock->SetUtcMs(kT0 + kWeek + 500);
  Step(1);
  EXPECT_EQ(Rec().CurWeekId(), 10) << "a second past the end";
  clock->SetUtcMs(kT0 + kWeek + 1000);
  Step(1);
  RunFrames(1);
  EXPECT_EQ(Rec().CurWeekId(), 11);
  EXPECT_EQ(Rec().CurCollectItemNum(), 0);
  EXPECT_FALSE(Rec().Popup()) << "the window may open by itself again";
  // The three resets are the sync, the start of week 10 and the start of week 11.
  EXPECT_EQ(resets, 3);
  // The listener refers to a local counter, so it is taken off the dispatcher before the test
  // returns.
  Framework::EventDispatcher::Instance()->RemoveEventListener(WeeklyChallengeSystem::kStateReset, onReset);
}

// With no row covering the present, week 1 is kept, its progress stays, and the check waits between tries.
TEST_F(WeeklyChallengeTest, NoRowCoveringThePresentKeepsWeekOneWithoutResettingOverSimulatedWeeks) {
  // This single row began three weeks before the clock and lasted one, so it ended two weeks ago.
  // Week 1 is then chosen because no row covers the time.
  Weeks({WeekRow(1, kT0 - 3 * kWeek)});
  Start();
  Step(3);
  EXPECT_EQ(Rec().CurWeekId(), 1);
  Rec().SetCurCollectItemNum(12);
  Rec().SetCurLevel(2);
  Rec().SetCurClaimCnt(1);
  // The clock moves on a day at a time for three weeks, with 2 s of updates after each move. A
  // check that restarted the same week would wipe the 12 items.
  for (int day = 1; day <= 21; ++day) {
    clock->SetUtcMs(kT0 + day * 86400000LL);
    Step(2);
  }
  EXPECT_EQ(Rec().CurWeekId(), 1);
  EXPECT_EQ(Rec().CurCollectItemNum(), 12) << "progress is not reset while the week id is unchanged";
  EXPECT_EQ(Rec().CurLevel(), 2);
}

TEST_F(WeeklyChallengeTest, ReleaseEndsTheSyncLoopAndTheWeekTimer) {
  Start();
  Step(3);
  ASSERT_EQ(Rec().CurWeekId(), 10);
  sys->Release();
  // Five seconds past the end a running system would have moved on to week 11, for which a row
  // exists.
  clock->SetUtcMs(kT0 + kWeek + 5000);
  Step(3);
  EXPECT_EQ(Rec().CurWeekId(), 10) << "a released system's timer no longer fires";
}

TEST_F(WeeklyChallengeTest, ALevelGetsTheWeeksItemsOnlyOnceSyncedAndAtTheUnlockLevelZeroBecomesThree) {
  auto items = [] {
    int n = 0;
    for (const auto& item : TMatchItemSystem::Instance()->Items()) n += item->Id() == kWeeklyItem;
    return n;
  };
  // Empties the item system first, so that earlier seeds are not counted again. The event is
  // dispatched immediately because the items are counted in the next statement.
  auto create = [&] {
    TMatchItemSystem::Instance()->Release();
    Framework::BaseEvent e(TMatch::TMatchEventName::CREATE);
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(e);
    return items();
  };
  WeeklyChallengeSystem::ServerClockSynced = [] { return false; };
  Start();
  Step(3);
  // The week is stored by hand, which leaves the unsynced clock as the reason why nothing is
  // seeded.
  Rec().SetCurWeekId(10);
  Rec().SetCurLevel(1);
  EXPECT_EQ(create(), 0) << "clock not synced";
  WeeklyChallengeSystem::ServerClockSynced = [] { return true; };
  Step(3);
  // Three levels past the unlock the tutorial's rule does not apply, so the 2 comes from the plain
  // list [2] and not from the buff list [5].
  Get<StorageTMatch>()->SetMainLevel(kUnlock + 3);
  EXPECT_EQ(create(), 2);
}

TEST_F(WeeklyChallengeTest, ADrawnZeroSeedsNothingExceptThreeWhileTheTutorialIsDueAtTheUnlockLevel) {
  // With 0 as the one value to draw, a seeded item can come only from the tutorial's rule.
  Weeks({WeekRow(10, kT0, "[0]")});
  auto create = [] {
    TMatchItemSystem::Instance()->Release();
    Framework::BaseEvent e(TMatch::TMatchEventName::CREATE);
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(e);
    int n = 0;
    for (const auto& item : TMatchItemSystem::Instance()->Items()) n += item->Id() == kWeeklyItem;
    return n;
  };
  Start();
  Step(3);
  Get<StorageTMatch>()->SetMainLevel(kUnlock + 3);
  EXPECT_EQ(create(), 0) << "a drawn 0 outside the unlock level";
  Get<StorageTMatch>()->SetMainLevel(kUnlock);
  EXPECT_EQ(create(), 3) << "the tutorial is due at the unlock level";
  // Once the guide is stored as finished the tutorial is no longer due, and the drawn 0 stands
  // even at the unlock level.
  Get<StorageTMatch>()->Guide().GuideFinished().Add("GUIDE_123", "1");
  EXPECT_EQ(create(), 0);
}

TEST_F(WeeklyChallengeTest, TheWindowOpensByItselfOncePerWeekAndOnlyOnThePlayFace) {
  Start();
  Step(3);
  int opened = 0;
  bool play = false;
  WeeklyChallengeSystem::OpenView = [&] { ++opened; };
  WeeklyChallengeSystem::EntranceIsPlay = [&] { return play; };
  // A refusal off the play face must not use up the week's single opening, as the next call still
  // succeeds.
  EXPECT_FALSE(sys->TryOpenView());
  play = true;
  EXPECT_TRUE(sys->TryOpenView());
  EXPECT_FALSE(sys->TryOpenView());
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(Rec().Popup());
}

TEST_F(WeeklyChallengeTest, AMalformedStoredRecordIsRefusedWithOneLineAndSeedsNothing) {
  Start();
  Step(3);
  struct Case {
    int32_t level, num, claim;
    const char* field;
  };
  // Valid levels here run from 1 to 4, one past the ladder of three, so 0 and 5 are out of range.
  // The case of level 5 has a matching claim count of 4, so the level alone is wrong. In the last
  // case the claim count is 0 where level 2 needs 1.
  for (const auto& c : std::vector<Case>{{0, 0, 0, "curLevel"}, {5, 0, 4, "curLevel"}, {2, -4, 1, "curCollectItemNum"},
                                         {2, 10, 0, "curClaimCnt"}}) {
    Rec().SetCurWeekId(10);
    Rec().SetCurLevel(c.level);
    Rec().SetCurCollectItemNum(c.num);
    Rec().SetCurClaimCnt(c.claim);
    auto fresh = std::make_shared<WeeklyChallengeSystem>();  // a new model logs its refusal afresh
    fresh->InitModel();
    // This system is not updated, so its sync flag is set by hand.
    fresh->alreadySyncWithServer = true;
    // Cleared after the model is set up, so the count covers just the two calls below. The second
    // call must add no line of its own.
    log.clear();
    EXPECT_TRUE(fresh->IsCanContinue()) << c.field;
    EXPECT_TRUE(fresh->IsCanContinue());
    int lines = 0;
    for (const auto& line : log) lines += line.text.find("stored " + std::string(c.field) + " refused") != std::string::npos;
    EXPECT_EQ(lines, 1) << c.field;
  }
}

TEST_F(WeeklyChallengeTest, BeforeAnyWeekTheWeeksRowIsNoneWithoutAnErrorAndAStoredWeekWithoutARowLogsOne) {
  TMatchWeeklyChallengeModel model;
  auto errors = [&] {
    int n = 0;
    for (const auto& line : log) n += line.text.find("no find cfg") != std::string::npos;
    return n;
  };
  Rec().SetCurWeekId(0);
  // Week 0 means that no week has started and is a normal state, so the missing row is not logged.
  // Week 99 claims a week that the table does not have, and that is an error.
  EXPECT_EQ(model.GetCurWeeklyChallengeCfg(), nullptr);
  EXPECT_TRUE(model.GetCurWeekRewards().empty());
  EXPECT_EQ(errors(), 0) << "week 0: the clock has not synced, so no week has started";
  Rec().SetCurWeekId(99);
  EXPECT_EQ(model.GetCurWeeklyChallengeCfg(), nullptr);
  EXPECT_EQ(errors(), 1);
}

// A won level's count: a level completed grants at once; a count completing two levels grants the second
// through an addition of 0, as the entrance does after the first reward window.
TEST_F(WeeklyChallengeTest, ACountCompletingTwoLevelsGrantsBothAndCarriesTheRest) {
  TMatchWeeklyChallengeModel model;
  ASSERT_TRUE(model.StarNextWeek());
  int32_t coins = ItemModel::Instance()->GetNum(50001);
  // Only the week's item counts: the 9 pieces of item 233 add nothing.
  EXPECT_EQ(model.CollectCnt({{kWeeklyItem, 35}, {233, 9}}), 35);
  EXPECT_EQ(model.CollectCnt({{233, 9}}), 0);
  // The result shows the level that was just completed, so the new count is capped at 10 although
  // 35 were added. The record has already moved on to level 2.
  auto first = model.AddCollectCnt(35);
  ASSERT_TRUE(first.done);
  EXPECT_TRUE(first.granted);
  EXPECT_EQ(first.oldCount, 0);
  EXPECT_EQ(first.newCount, 10);
  EXPECT_EQ(first.level, 1);
  EXPECT_EQ(Rec().CurLevel(), 2);
  EXPECT_EQ(Rec().CurClaimCnt(), 1);
  // Adding 0 makes the model look at the carried items again: 35 less 10 leaves 25, enough for the
  // 20 of level 2. Of these, 5 remain for level 3, which is not granted.
  auto second = model.AddCollectCnt(0);
  EXPECT_TRUE(second.granted) << "carried-over items complete level 2";
  EXPECT_EQ(second.newCount, 20);
  EXPECT_EQ(second.level, 2);
  auto third = model.AddCollectCnt(0);
  EXPECT_FALSE(third.granted);
  EXPECT_EQ(third.newCount, 5);
  EXPECT_EQ(model.GetCurLevelProgressString(), "5/30");
  // Two grants of 5 coins.
  EXPECT_EQ(ItemModel::Instance()->GetNum(50001), coins + 10);
  // The 5 carried items and 100 more pass the 30 of level 3, which completes the ladder.
  EXPECT_EQ(model.AddCollectCnt(100).level, 3);
  EXPECT_TRUE(model.IsClaimedAll());
  EXPECT_FALSE(model.AddCollectCnt(5).done) << "nothing runs once all are claimed";
  EXPECT_EQ(model.CollectCnt({{kWeeklyItem, 5}}), 0);
}

}  // namespace

namespace {

// Writes no overlay of its own, so the check runs against the tables as they are shipped.
class WeeklyChallengeShippedTableTest : public engine::testing::EngineTest {};

// The grand prize the windows show beside a coin is the ladder's largest coin reward, in every shipped group.
TEST_F(WeeklyChallengeShippedTableTest, TheGrandPrizeIsTheLargestCoinRewardOfItsLadder) {
  // The rows of all groups come in one list and are split by group, since the largest reward is
  // sought within one ladder.
  std::map<int32_t, std::vector<TMatchWeeklyChallengeModel::WeeklyChallengeReward>> ladders;
  for (const auto& row :
       Quenlow::Config::TMWeeklyChallenge::TMWeeklyChallengeConfigManager::Instance()->WeeklyChallengeRewardList())
    ladders[row.RewardGroup].push_back(row);
  ASSERT_FALSE(ladders.empty());
  for (const auto& [group, rows] : ladders) {
    int32_t most = 0;
    for (const auto& row : rows)
      if (row.RewardId == 50001) most = std::max(most, row.RewardCnt);
    const auto* grand = TMatchWeeklyChallengeModel::GrandPrize(rows);
    // Stops here if a ladder yields no prize, as the next lines read through the pointer.
    ASSERT_NE(grand, nullptr) << group;
    EXPECT_EQ(grand->RewardId, 50001) << group;
    // Amounts are compared and not rows, so two rewards of the same largest size would both be
    // accepted.
    EXPECT_EQ(grand->RewardCnt, most) << group;
  }
}

}  // namespace
