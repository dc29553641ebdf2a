// The points passes' rules: levels and gauge by points, earning by difficulty across the run's phases, the
// cyclic boxes after the golden pass bought through the purchase sub-system, the ticket cap, the daily
// pop-up, the revive timing, and refused tables.
#include <gtest/gtest.h>

#include "config/tables/HVBattlePassConfigManager.h"
#include "debug/BattlePassDebugCfg.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/EnergyModel.h"
#include "framework/core/EventDispatcher.h"
#include "tests/monetisation/PassTesting.h"
#include "triplematch/TMatchSettlementModel.h"

namespace {

using pass_testing::PassTest;

// Rows (1, 10), (2, 20), (3, 30) and a box every 15 points.
const char* kThreeRows = R"({
  "base": [{"Id": 1, "Mapping": 100, "ShopId": 3201, "EnergyMax": 8, "DifficultToPoint": [10, 15]}],
  "rewards": [{"Id": 1, "GroupId": 1, "Level": 1, "Point": 10, "FreeRewardID": [50001], "FreeRewardCnt": [1]},
              {"Id": 2, "GroupId": 1, "Level": 2, "Point": 20, "FreeRewardID": [50001], "FreeRewardCnt": [1]},
              {"Id": 3, "GroupId": 1, "Level": 3, "Point": 30, "FreeRewardID": [50001], "FreeRewardCnt": [1]}],
  "cyclicrewards": [{"Id": 1, "GroupId": 1, "NeedPoint": 15, "PayRewardID": [50001], "PayRewardCnt": [5],
                     "PayRewardWeight": [100], "BoxType": [1]}]})";

// Fixture for the pass rules. The cases drive the model through Pass(), read what it stores
// through Record(), and switch the fields of run (opened, inReward, id) to move the pass between
// its phases. The model reads run when it is called, so each case sets the phase before the call
// that depends on it.
class BattlePassModelTest : public PassTest {
 protected:
  // Claims every free reward reached, so that the gauge shows progress rather than "claimable".
  void ClaimReached() {
    // Column 0 is the free side, matching the check against FreeRecord. The rows are chosen by the
    // current CollectPoint, so the points must be set before this runs; rows claimed earlier are
    // skipped and not claimed twice.
    for (const auto& row : Pass()->GetRewardsConfigList())
      if (row.Point <= Record()->CollectPoint() && !Record()->FreeRecord().Contains(row.Level))
        Pass()->ClaimedSuccess(row, 0);
  }
  // Whether a level may earn points is settled at OnGameEnter from the state of the run at that
  // moment. Set run.opened and run.inReward before calling this; opening the run afterwards does
  // not make the level count.
  void Enter(int32_t difficulty) {
    Pass()->SetEnterDifficult(difficulty);
    Pass()->OnGameEnter();
  }
};

TEST_F(BattlePassModelTest, LevelAndGaugeFollowThePoints) {
  ASSERT_TRUE(Pass()->LoadConfig(kThreeRows));
  struct Case { int32_t points; int32_t level; float gauge; };
  // Between rows the gauge is the share of the gap covered: 15 lies halfway from 10 to 20, giving
  // 0.5 and level 2, the one being filled. Past the last row it measures boxes of 15: 37 is 7
  // points beyond 30, so 7/15, and 46 is one full box and one point, so 1/15. The level rises
  // there only once a whole box is exceeded: 37 and 45 stay at 3, 46 gives 4.
  for (const Case& c : {Case{0, 0, 0.0f}, Case{10, 1, 0.0f}, Case{15, 2, 0.5f}, Case{30, 3, 0.0f}, Case{45, 3, 0.0f},
                        Case{46, 4, 1.0f / 15}, Case{37, 3, 7.0f / 15}}) {
    SCOPED_TRACE(c.points);
    Record()->SetCollectPoint(c.points);
    // A claimable reward would fill the gauge to 1 and hide the fraction under test. The record is
    // not reset between cases, so claims add up from one to the next.
    ClaimReached();
    EXPECT_EQ(Pass()->GetNowMaxLevel(), c.level);
    EXPECT_FALSE(Pass()->IsHaveRewardClaim());
    EXPECT_FLOAT_EQ(Pass()->GetCurLevelProgress(), c.gauge);
  }
  // Below the first threshold the fill would be negative; and a claimable reward fills the gauge.
  Pass()->Debug_NewStorage();
  // The record was renewed just above, which drops the claims made in the loop. Without that,
  // level 1 would already be claimed at 12 points and nothing would be left to fill the gauge.
  Record()->SetCollectPoint(5);
  EXPECT_FLOAT_EQ(Pass()->GetCurLevelProgress(), 0.0f);
  Record()->SetCollectPoint(12);
  EXPECT_TRUE(Pass()->IsHaveRewardClaim());
  EXPECT_FLOAT_EQ(Pass()->GetCurLevelProgress(), 1.0f);
  run.opened = false;
  EXPECT_FLOAT_EQ(Pass()->GetCurLevelProgress(), 0.0f) << "a closed pass shows nothing";
}

TEST_F(BattlePassModelTest, EqualThresholdsAndABoxOfNoPointsAreHarmless) {
  // Rows 1 and 2 share the threshold 10, a gap of zero, and the box needs 0 points. Either one
  // would be a division by zero in a plain progress formula.
  ASSERT_TRUE(Pass()->LoadConfig(R"({
    "base": [{"Id": 1, "Mapping": 100, "DifficultToPoint": [10]}],
    "rewards": [{"Id": 1, "GroupId": 1, "Level": 1, "Point": 10, "FreeRewardID": [50001]},
                {"Id": 2, "GroupId": 1, "Level": 2, "Point": 10, "FreeRewardID": [50001]},
                {"Id": 3, "GroupId": 1, "Level": 3, "Point": 20, "FreeRewardID": [50001]}],
    "cyclicrewards": [{"Id": 1, "GroupId": 1, "NeedPoint": 0, "PayRewardID": [], "PayRewardCnt": [],
                       "PayRewardWeight": [], "BoxType": []}]})"));
  for (int32_t points : {0, 5, 10, 15, 20, 40}) {
    SCOPED_TRACE(points);
    Record()->SetCollectPoint(points);
    ClaimReached();
    // The two bounds also catch a NaN, since every ordered comparison with NaN is false. At 40
    // points the last row is passed and the box of no points is what the gauge has to cope with.
    const float gauge = Pass()->GetCurLevelProgress();
    EXPECT_GE(gauge, 0.0f);
    EXPECT_LE(gauge, 1.0f);
  }
  Record()->SetCollectPoint(15);
  EXPECT_FLOAT_EQ(Pass()->GetCurLevelProgress(), 0.5f) << "the equal pair is passed over";
  // Boxes also need the golden pass, so it is set here; the refusal below then comes from
  // NeedPoint 0 and not from a missing purchase.
  Record()->SetIsBuy(true);
  Record()->SetCollectPoint(100);
  EXPECT_FALSE(Pass()->canClaimCyclicReward()) << "a box of no points is never due";
}

TEST_F(BattlePassModelTest, PointsComeFromLevelsEnteredWhileOpen) {
  // Entered before the opening: the win after it earns nothing.
  run.opened = false;
  Enter(2);
  run.opened = true;
  Pass()->OnGameWin();
  EXPECT_EQ(Record()->CollectPoint(), 0);

  Enter(2);
  Pass()->OnGameWin();
  EXPECT_EQ(Record()->CollectPoint(), 15);
  // Won after the finish: counts for a player who joined; the flag and difficulty stay for the next win.
  Record()->SetIsJoinGame(true);
  run.opened = false;
  run.inReward = true;
  Pass()->OnGameWin();
  EXPECT_EQ(Record()->CollectPoint(), 30);
  EXPECT_TRUE(Record()->CanAddPoint());
  EXPECT_EQ(Record()->GameDifficult(), 2);
  // A level entered in the reward time earns nothing.
  Pass()->OnGameEnter();
  Pass()->OnGameWin();
  EXPECT_EQ(Record()->CollectPoint(), 30);

  run.opened = true;
  run.inReward = false;
  struct Case { int32_t difficulty; int32_t points; };
  // Difficulty counts from 1 into DifficultToPoint: 1 takes the first entry, 10, and 3 takes the
  // third, 25. Zero, negative values and values past the end earn 0 instead of reading outside the
  // list.
  for (const Case& c : {Case{0, 0}, Case{1, 10}, Case{3, 25}, Case{4, 0}, Case{-1, 0}}) {
    Enter(c.difficulty);
    EXPECT_EQ(Pass()->GetAddNum(), c.points) << "difficulty " << c.difficulty;
  }
}

TEST_F(BattlePassModelTest, TheResultListsLeadWithThePassPointsOnlyWhileTheLevelEarnsThem) {
  // The 15 is what difficulty 2 earns, so the row matches only when the level was entered with
  // that difficulty.
  const TMatchRewardItemData row{"TMatchCommon", "ui_common_icon_entry_goldpass", true, 15};
  // Calling front() on an empty vector is undefined, so the won list is checked first; an empty
  // one counts as not leading. The win and loss lists are built separately, and the comparison
  // makes sure they show the pass row under the same conditions.
  auto leads = [&] {
    const auto won = TMatchSettlementModel::RewardList({});
    const auto lost = TMatchSettlementModel::LossList({}, 0);
    const bool wonLeads = !won.empty() && won.front() == row;
    EXPECT_EQ(wonLeads, lost.front() == row) << "both lists agree";
    return wonLeads;
  };
  EXPECT_FALSE(leads()) << "no level entered";
  Enter(2);
  EXPECT_TRUE(leads());
  EXPECT_EQ(TMatchSettlementModel::LossList({}, 0).size(), 3u) << "the pass, the stars and a ticket";
  Enter(0);
  EXPECT_FALSE(leads()) << "a level earning 0 shows no row";
  Enter(2);
  run.opened = false;
  EXPECT_FALSE(leads()) << "the pass closed";
}

TEST_F(BattlePassModelTest, TheHomePassCountsFromLevelTypeZeroAndPaysBonusRows) {
  auto* hv = HVBattlePass::Model::Instance();
  // Its rewards are bonus rows of the main table; before that table every id is unknown.
  const char* table = R"({
    "base": [{"Id": 1, "Mapping": 100, "ShopId": 3301, "EnergyMax": 9, "DifficultToPoint": [10, 20]}],
    "rewards": [{"Id": 1, "GroupId": 1, "Level": 0, "Point": 0, "FreeRewardID": [1]},
                {"Id": 2, "GroupId": 1, "Level": 1, "Point": 10, "FreeRewardID": [2], "PayRewardID": [1, 3]},
                {"Id": 3, "GroupId": 1, "Level": 2, "Point": 20, "FreeRewardID": [1], "PayRewardID": [2]}],
    "cyclicrewards": []})";
  // Reward ids are checked against the main table while loading, so the main table has to be
  // loaded first. The same text is refused here and accepted after InitConfigs, which shows that
  // the order alone decides.
  EXPECT_FALSE(hv->LoadConfig(table));
  EXPECT_TRUE(GameLogContains("HVBattlePass: configuration refused: rewards row 1: unknown bonus 1"));
  EXPECT_FALSE(hv->IsActivityOpened(false));
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  ASSERT_TRUE(hv->LoadConfig(table));

  struct Case { int32_t levelType; int32_t points; };
  // Unlike the difficulty of the other pass, the level type is a direct index from 0: type 0 earns
  // 10, type 1 earns 20, and 2 is already past the end.
  for (const Case& c : {Case{0, 10}, Case{1, 20}, Case{2, 0}, Case{-1, 0}}) {
    hv->SetEnterDifficult(c.levelType);
    hv->OnGameEnter();
    EXPECT_EQ(hv->GetAddNum(), c.points) << "level type " << c.levelType;
  }
  // Bonus 1, 2 and 3 give 50, 100 and 200 coins: the paid rewards sum to 350 coins.
  EXPECT_EQ(hv->GetAllBuyRewards().at(HVBattlePass::Model::kCoinResource), 350);
  EXPECT_FALSE(hv->ClaimedAnyOfFreeReward());

  // From here the entry and the win reach the model through the dispatched events, not through
  // direct calls. isFirst is cleared beforehand so that finding it true afterwards can only come
  // from this win.
  hv->Init();
  hv->isFirst = false;
  hv->SetEnterDifficult(1);
  Framework::EventDispatcher::Instance()->DispatchEvent("GameStart");
  Framework::EventDispatcher::Instance()->DispatchEvent("GameWin");
  RunFrames(1);
  EXPECT_EQ(hv->GetData()->CollectPoint(), 20);
  EXPECT_TRUE(hv->isFirst) << "the entrance's result animation is due";
  hv->Dispose();

  // The purchase raises the energy cap to the EnergyMax of the base row, 9, and fills the energy
  // up to it.
  hv->OnPurchase(nullptr);
  EXPECT_EQ(EnergyModel::Instance()->MaxEnergyNum(), 9);
  EXPECT_EQ(EnergyModel::Instance()->EnergyNumber(), 9);
}

TEST_F(BattlePassModelTest, GoldenPassBoughtThroughTheStoreUnlocksBoxesAndTheCap) {
  ASSERT_TRUE(Pass()->LoadConfig(kThreeRows));
  Record()->SetCollectPoint(100);
  EXPECT_FALSE(Pass()->canClaimCyclicReward()) << "no box without the golden pass";
  const int32_t capBefore = ItemModel::Instance()->GetItemMax(TMBattlePass::Model::kTicketItem);
  BuyGoldenPass();
  // The store notes each product id it is asked for, so comparing with a one-element list also
  // shows that the purchase was started exactly once.
  EXPECT_EQ(store->asked, std::vector<std::string>{"halvory.tm.goldpass1"});
  ASSERT_TRUE(Pass()->IsBuy());
  EXPECT_EQ(ItemModel::Instance()->GetItemMax(TMBattlePass::Model::kTicketItem), 8);
  // If the cap had been 8 from the start, the checks for raising it and for putting it back at the
  // end would prove nothing.
  EXPECT_NE(capBefore, 8);
  EXPECT_EQ(ItemModel::Instance()->GetNum(TMBattlePass::Model::kTicketItem), 8) << "tickets filled to the cap";
  // Buying the pass records level 0 on the paid side by itself, with no separate claim.
  EXPECT_TRUE(Record()->PayRecord().Contains(0));

  int boxes = 0;
  // Each claim moves CyclicPointRecord on by one box, and that is what ends the loop. From the
  // last row at 30, 100 points cover (100 - 30) / 15 = 4 boxes, leaving the record at 30 + 4 * 15
  // = 90; the next box is due at 105, not at 104.
  while (Pass()->canClaimCyclicReward()) {
    Pass()->ClaimCyclicRewardSuccess();
    ++boxes;
  }
  EXPECT_EQ(boxes, 4);
  EXPECT_EQ(Record()->CyclicPointRecord(), 90);
  Record()->SetCollectPoint(104);
  EXPECT_FALSE(Pass()->canClaimCyclicReward());
  Record()->SetCollectPoint(105);
  EXPECT_TRUE(Pass()->canClaimCyclicReward());

  // Bought twice (a payment offered again): the cap stays, nothing is refilled or recorded again.
  ItemModel::Instance()->Cost(TMBattlePass::Model::kTicketItem, 3);
  Pass()->OnPurchase(nullptr);
  EXPECT_EQ(ItemModel::Instance()->GetNum(TMBattlePass::Model::kTicketItem), 5);
  EXPECT_EQ(Record()->PayRecord().Count(), 1);
  EXPECT_EQ(ItemModel::Instance()->GetItemMax(TMBattlePass::Model::kTicketItem), 8);
  // When the run closes the cap goes back.
  run.opened = false;
  // The cap is put back by the model's reaction to the state change, so the run has to be closed
  // before this call.
  Pass()->OnStateChange();
  EXPECT_EQ(ItemModel::Instance()->GetItemMax(TMBattlePass::Model::kTicketItem), capBefore);
}

// Another run's record folded in: points and boxes add up, claims are kept once, boxes it paid stay paid.
TEST_F(BattlePassModelTest, AFoldedRecordAddsItsPointsAndKeepsItsClaimsOnce) {
  ASSERT_TRUE(Pass()->LoadConfig(kThreeRows));
  // The run id selects which record Record() returns. Everything up to the next change of id is
  // written to the packaged run's record, which is later named by its key "Activity_packaged".
  run.id = "packaged";
  Record()->SetCollectPoint(50);
  Record()->FreeRecord().AddRange({1, 2});
  Record()->SetIsBuy(true);
  Record()->SetCyclicPointRecord(45);  // one box claimed past level 3 (30 points)
  Record()->SetLoopRewardCount(1);
  run.id = "server";
  Record()->SetCollectPoint(40);
  Record()->FreeRecord().Add(1);

  Pass()->FoldRecord("Activity_packaged");
  EXPECT_EQ(Record()->CollectPoint(), 90);
  // Level 1 is claimed in both records and appears once in the result; level 2 comes from the
  // folded one.
  EXPECT_EQ(Record()->FreeRecord().Raw(), (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(Pass()->IsBuy());
  EXPECT_EQ(Record()->LoopRewardCount(), 1);
  int boxes = 0;
  // The folded record had paid boxes up to 45 points, so those due at 60, 75 and 90 are left.
  for (; Pass()->canClaimCyclicReward(); ++boxes) Pass()->ClaimCyclicRewardSuccess();
  EXPECT_EQ(boxes, 3) << "(90 - 30) / 15 boxes, one of them already paid";
  // A second fold of the same record must change nothing; adding its 50 points again would give
  // 140.
  Pass()->FoldRecord("Activity_packaged");
  EXPECT_EQ(Record()->CollectPoint(), 90) << "folded once";
}

TEST_F(BattlePassModelTest, ClaimStatesFollowTheShownPoints) {
  SetPoints(25, 10);
  const auto& rows = Pass()->GetRewardsConfigList();
  EXPECT_TRUE(Pass()->IsHaveRewardClaim());
  using S = GoldenPassRewardStatus;
  // The first entry of the pair is the free reward and the second the paid one, which stays locked
  // until the pass is bought, whatever the points.
  EXPECT_EQ(Pass()->GetRewardStatus(rows[1]), (std::array<S, 2>{S::Available, S::Lock}));
  EXPECT_EQ(Pass()->GetRewardStatus(rows[2]), (std::array<S, 2>{S::Lock, S::Lock})) << "above the shown points";
  Pass()->ClaimedSuccess(rows[1], 0);
  EXPECT_EQ(Pass()->GetRewardStatus(rows[1])[0], S::Received);
  BuyGoldenPass();
  EXPECT_EQ(Pass()->GetRewardStatus(rows[0]), (std::array<S, 2>{S::Available, S::Received})) << "level 0 is the pass";
  EXPECT_EQ(Pass()->GetRewardStatus(rows[1])[1], S::Available);
}

TEST_F(BattlePassModelTest, ThePopUpWaitsForTheSecondEntryAndOncePerDay) {
  int opened = 0;
  // The callback holds a reference to the local counter and is registered on the class, not on
  // this test's object. It has to be cleared at the end of the test, or a later pop-up would write
  // to a variable that is gone.
  TMBattlePass::Model::ServeBuyWindow([&](int32_t) { ++opened; });
  EXPECT_FALSE(Pass()->TryToOpenBuyGoldenTicket()) << "never on the first lobby entry";
  EXPECT_TRUE(Pass()->TryToOpenBuyGoldenTicket());
  clock->AdvanceMs(23 * 3600000LL);  // 23:00 of the same date
  EXPECT_FALSE(Pass()->TryToOpenBuyGoldenTicket());
  clock->AdvanceMs(3600000LL);  // midnight
  EXPECT_TRUE(Pass()->TryToOpenBuyGoldenTicket());
  // Only the two accepted calls opened the window; the refused ones must not reach the callback.
  EXPECT_EQ(opened, 2);
  // A full day is added so that the daily limit no longer applies and the purchase is the only
  // reason left to refuse.
  clock->AdvanceMs(86400000LL);
  Record()->SetIsBuy(true);
  EXPECT_FALSE(Pass()->TryToOpenBuyGoldenTicket()) << "never after the purchase";
  TMBattlePass::Model::ServeBuyWindow(nullptr);
}

TEST_F(BattlePassModelTest, TheRevivePackWaitsStrictlyLongerThanItsCoolDown) {
  Pass()->SetLastShowTime();
  // The cool-down is 600 seconds and the comparison is strict: at exactly 600000 ms the pack is
  // still held back, one millisecond later it may show.
  clock->AdvanceMs(600 * 1000);
  EXPECT_FALSE(Pass()->ReviveCanShow());
  clock->AdvanceMs(1);
  EXPECT_TRUE(Pass()->ReviveCanShow());
  // The stored time is unsigned. Subtracting it from a clock 1 ms behind would wrap round to a
  // huge value and look like a cool-down long past.
  Record()->SetLastReviveShowTime(static_cast<uint64_t>(clock->NowUtcMs()) + 1);
  EXPECT_FALSE(Pass()->ReviveCanShow()) << "a stored time ahead of the clock";
}

TEST_F(BattlePassModelTest, ARefusedTableKeepsThePassClosed) {
  struct Case { const char* text; const char* line; };
  // In order: a negative threshold, an unknown item, a base row mapped to 200 when group 100 is
  // wanted, and an Id of the wrong kind. The last case checks only the prefix of the message.
  for (const Case& c : {
           Case{R"({"base": [{"Id": 1, "Mapping": 100}], "rewards": [{"Id": 7, "GroupId": 1, "Point": -5,
                 "FreeRewardID": [50001], "FreeRewardCnt": [1]}], "cyclicrewards": []})",
                "TMBattlePass: configuration refused: rewards row 7: negative Point -5"},
           Case{R"({"base": [{"Id": 1, "Mapping": 100}], "rewards": [{"Id": 8, "GroupId": 1, "Point": 5,
                 "FreeRewardID": [99999], "FreeRewardCnt": [1]}], "cyclicrewards": []})",
                "TMBattlePass: configuration refused: rewards row 8: unknown item 99999"},
           Case{R"({"base": [{"Id": 2, "Mapping": 200}], "rewards": [], "cyclicrewards": []})",
                "TMBattlePass: configuration refused: no base row for group 100"},
           Case{R"({"base": [{"Id": 1, "Mapping": 100}], "rewards": [{"Id": "x"}], "cyclicrewards": []})",
                "TMBattlePass: configuration refused: "}}) {
    SCOPED_TRACE(c.line);
    // Clearing the log gives each case its own count, so exactly one error per refusal can be
    // checked.
    gameLog.clear();
    EXPECT_FALSE(Pass()->LoadConfig(c.text));
    EXPECT_TRUE(GameLogContains(c.line));
    EXPECT_EQ(GameErrors(), 1u);
    EXPECT_FALSE(Pass()->IsActivityOpened(false));
    EXPECT_TRUE(Pass()->GetRewardsConfigList().empty());
  }
  // The packaged table stands in for a text without the tables, and opens the pass.
  EXPECT_TRUE(Pass()->LoadConfig(""));
  EXPECT_TRUE(Pass()->IsActivityOpened(true));
  EXPECT_EQ(Pass()->GetRewardsConfigList().front().Level, 0);
}

TEST_F(BattlePassModelTest, TheDebugOptionsActOnlyOnARunningPass) {
  auto options = BattlePassDebugCfg::GetDebugCfg(false);
  ASSERT_EQ(options.size(), 5u);
  // A title that matches no option does nothing and reports nothing, so a renamed option shows up
  // only through the checks that follow.
  auto run_ = [&](const char* title, const std::string& input = "") {
    for (auto& o : options)
      if (o.TitleStr == title) o.ClickCallBack(input, "");
  };
  run_("Debug_AddPoint", "25");
  // Input that is not a number leaves the points at 25.
  run_("Debug_AddPoint", "x");
  EXPECT_EQ(Record()->CollectPoint(), 25);
  run_("Debug_SetAllRewardClaimed");
  EXPECT_EQ(Record()->FreeRecord().Count(), 3) << "levels 0 to 2";
  run_("Debug_CompleteNormal");
  EXPECT_EQ(Record()->CollectPoint(), 30);
  EXPECT_EQ(Record()->LastShowPoint(), 30);
  run_("Debug_PurchaseSuccess");
  EXPECT_TRUE(Record()->IsBuy());
  run.opened = false;
  run_("Debug_NewStorage");
  EXPECT_TRUE(Record()->IsBuy()) << "a closed pass is left alone";
  run.opened = true;
  // The same option now clears the purchase, which shows that the closed run, and not a mistyped
  // title, held it back before.
  run_("Debug_NewStorage");
  EXPECT_FALSE(Record()->IsBuy());
}

}  // namespace
