// The endless shop's cycles on the local calendar: the first day, a one-day cycle opened at 23:00, a sell-out,
// a cycle that runs out with items left, the pause and the restart from the chain's first list; taking items
// (a diamond item pays first, a wrong buy type takes nothing) and the grant landing in the same commit as the
// step forward.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/UserData.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"

namespace {

using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageMain;

constexpr int64_t kHour = 3600000, kDay = 24 * kHour;
constexpr int64_t kDay0 = 20100;  // a winter day (2025-01-12)

class EndlessShopTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    // No window here: the rewards are only granted.
    served = PurchaseShopSubSystem::Current();
    PurchaseShopSubSystem::Serve({});
    clock->SetZone("Europe/Berlin");
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();  // bonus 1: 50 diamonds, 2: 100, 3: 200, 7: 1 star
    Table(1, 2);
    Get<StorageM3Game>()->SetPlayedLevelCount(5);
    At(kDay0, 10);
  }
  // Two lists of the chain: a free and a diamond item, then one item for money.
  void Table(int duration, int skip) {
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(fmt::format(R"({{
      "global": [{{"EndlessShopUnlockLevel": 5, "EndlessShopChain": 1, "EndlessShopDuration": {}, "EndlessShopSkip": {}}}],
      "endlessshopchain": [{{"id": 1, "chain": [1, 2]}}],
      "endlessshoplist": [{{"id": 1, "list": [11, 12], "colorlist": [0, 1]}}, {{"id": 2, "list": [13], "colorlist": [0]}}],
      "endlessshop_discount": [{{"id": 11, "type": 0, "rewards": [1]}}, {{"id": 12, "type": 2, "cost": 30, "rewards": [2]}},
                               {{"id": 13, "type": 1, "cost": 4001, "rewards": [3, 7]}}]}})",
                                                                                  duration, skip));
  }
  // Local time `hour` (may have minutes as a fraction) of day `day` in the test's zone.
  void At(int64_t day, double hour) {
    const int64_t local = day * kDay + static_cast<int64_t>(hour * kHour);
    clock->SetUtcMs(local - kHour);  // Berlin in winter is UTC+1
  }
  PurchaseShopSubSystem* Shop() { return PurchaseShopSubSystem::Instance(); }
  QuenlowSDK::Storage::StoragePurchaseShop& Data() { return Get<StorageMain>()->PurchaseShopData(); }
  bool Take(GiftBuyType type) {
    bool finished = false;
    if (!Shop()->EndlessShopRewardOnCurrentList(type, [&](bool f) { finished = f; })) return false;
    lastFinished = finished;
    return true;
  }
  void TakeAll() {
    ASSERT_TRUE(Take(GiftBuyType::Free));
    ASSERT_TRUE(Take(GiftBuyType::Coin));
    ASSERT_TRUE(Take(GiftBuyType::Money));
  }
  void TearDown() override {
    PurchaseShopSubSystem::Serve(served);
    StorageTest::TearDown();
  }
  bool lastFinished = false;
  PurchaseShopSubSystem::Screens served;
};

TEST_F(EndlessShopTest, ANewCycleStartsTheDayItsTimeIsFirstShownAndAOneDayCycleOpenedAt23EndsAtMidnight) {
  Get<StorageM3Game>()->SetPlayedLevelCount(4);
  EXPECT_FALSE(Shop()->IsShowEntrance()) << "locked below the unlock level";
  Get<StorageM3Game>()->SetPlayedLevelCount(5);
  At(kDay0, 23);
  ASSERT_TRUE(Shop()->IsShowEntrance());
  EXPECT_EQ(Data().CurOpenTime(), 0) << "not started until its time is shown";
  EXPECT_EQ(Shop()->GetRemainTimeStr(), "01:00:00");
  EXPECT_EQ(Data().CurOpenTime(), kDay0);
  At(kDay0, 23 + 59.0 / 60 + 59.0 / 3600);
  EXPECT_EQ(Shop()->GetRemainTimeStr(), "00:00:01");
  At(kDay0 + 1, 0);
  EXPECT_EQ(Shop()->GetRemainTimeStr(), "");
  EXPECT_EQ(Data().LastEndTime(), kDay0 + 1);
  EXPECT_FALSE(Shop()->IsShowEntrance()) << "paused";
  // A longer cycle counts days and hours.
  Table(3, 2);
  Data().SetLastEndTime(0);
  At(kDay0 + 1, 10);
  EXPECT_EQ(Shop()->GetRemainTimeStr(), "2d 14h");
}

TEST_F(EndlessShopTest, ASellOutPausesForTheSkipDaysAndTheNextCycleStartsTheChainAgain) {
  ASSERT_TRUE(Shop()->IsShowEntrance());
  Shop()->GetRemainTimeStr();
  Shop()->SetIsClickShopEntrance(true);
  EXPECT_EQ(Shop()->GetCurChainID(), 1);
  EXPECT_EQ(Shop()->GetNextListRewards(), (std::unordered_map<int32_t, int32_t>{})) << "a next list: an empty map";
  ASSERT_TRUE(Take(GiftBuyType::Free));
  EXPECT_FALSE(lastFinished);
  EXPECT_EQ(Shop()->CurShopDiscountID(), 1);
  ASSERT_TRUE(Take(GiftBuyType::Coin));
  EXPECT_TRUE(lastFinished);
  EXPECT_EQ(Shop()->CurShopListIndex(), 1);
  EXPECT_FALSE(Shop()->GetNextEndlessShopListRewards()) << "the last list has no next";
  EXPECT_FALSE(Shop()->GetNextListRewards());
  EXPECT_TRUE(LogContains("endless shop: the current list is the last; there are no next rewards"));
  ASSERT_TRUE(Take(GiftBuyType::Money));
  EXPECT_TRUE(lastFinished);
  EXPECT_TRUE(Shop()->IsAllRewardGot());
  EXPECT_FALSE(Shop()->IsClickShopEntrance());
  EXPECT_FALSE(Shop()->IsShowEntrance());
  EXPECT_EQ(Data().LastEndTime(), kDay0);
  // Skip 2: closed through the next day, open again at the second midnight, from the chain's first list.
  At(kDay0 + 1, 23.9);
  EXPECT_FALSE(Shop()->IsShowEntrance());
  At(kDay0 + 2, 0);
  ASSERT_TRUE(Shop()->IsShowEntrance());
  EXPECT_FALSE(Shop()->IsAllRewardGot());
  EXPECT_EQ(Data().CurOpenTime(), kDay0 + 2);
  EXPECT_EQ(Shop()->CurShopListIndex(), 0);
  EXPECT_EQ(Shop()->CurShopDiscountID(), 0);
  EXPECT_EQ(Shop()->GetCurChainID(), 1);
  EXPECT_EQ(Shop()->GetCurShopListData()->id, 1);
}

TEST_F(EndlessShopTest, ACycleThatRunsOutWithItemsLeftPausesAndStartsTheNextFromTheBeginning) {
  ASSERT_TRUE(Shop()->IsShowEntrance());
  Shop()->GetRemainTimeStr();
  ASSERT_TRUE(Take(GiftBuyType::Free));
  ASSERT_TRUE(Take(GiftBuyType::Coin));
  ASSERT_EQ(Shop()->CurShopListIndex(), 1);
  At(kDay0 + 1, 8);
  EXPECT_FALSE(Shop()->IsShowEntrance()) << "the one-day cycle is over";
  EXPECT_EQ(Data().LastEndTime(), kDay0 + 1);
  At(kDay0 + 3, 0);
  ASSERT_TRUE(Shop()->IsShowEntrance());
  EXPECT_EQ(Shop()->CurShopListIndex(), 0);
  EXPECT_EQ(Shop()->CurShopDiscountID(), 0);
  auto preview = Shop()->GetNextEndlessShopListRewards();
  ASSERT_TRUE(preview);
  ASSERT_EQ(preview->size(), 2u);
  EXPECT_EQ((*preview)[0].id, 101);
  EXPECT_EQ((*preview)[1].id, 201);
}

// A clock set back counts as no time passed: a running cycle shows no more than its full length, and a pause
// that a jump forward began lasts no longer than its own after the jump back.
TEST_F(EndlessShopTest, AClockSetBackShortensNoCycleOrPauseBeyondItsFullLength) {
  Table(3, 2);
  ASSERT_TRUE(Shop()->IsShowEntrance());
  EXPECT_EQ(Shop()->GetRemainTimeStr(), "2d 14h");
  At(kDay0 - 2, 10);
  EXPECT_TRUE(Shop()->IsShowEntrance());
  EXPECT_EQ(Shop()->GetRemainTimeStr(), "2d 14h") << "the cycle counts from the day the clock went back to";
  EXPECT_EQ(Data().CurOpenTime(), kDay0 - 2);
  // Four days forward ends the cycle; four days back, the pause runs from the day it went back to.
  At(kDay0 + 2, 10);
  EXPECT_FALSE(Shop()->IsShowEntrance());
  EXPECT_EQ(Data().LastEndTime(), kDay0 + 2);
  At(kDay0 - 2, 10);
  EXPECT_FALSE(Shop()->IsShowEntrance());
  EXPECT_EQ(Data().LastEndTime(), kDay0 - 2);
  At(kDay0, 0);
  EXPECT_TRUE(Shop()->IsShowEntrance()) << "open again two days after the jump back";
  EXPECT_EQ(Data().CurOpenTime(), kDay0);
}

TEST_F(EndlessShopTest, ADiamondItemPaysFirstAndItsGrantAndStepLandInOneCommit) {
  Shop()->GetRemainTimeStr();
  DiamondModel::Instance()->SetDiamondNumber(0);
  EXPECT_FALSE(Take(GiftBuyType::Money)) << "the free item is not bought";
  ASSERT_TRUE(Take(GiftBuyType::Free));
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 50);
  DiamondModel::Instance()->SetDiamondNumber(20);
  EXPECT_FALSE(Take(GiftBuyType::Coin)) << "20 diamonds do not pay 30";
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 20);
  EXPECT_EQ(Shop()->CurShopDiscountID(), 1);
  DiamondModel::Instance()->SetDiamondNumber(40);
  ASSERT_TRUE(Take(GiftBuyType::Coin));
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 40 - 30 + 100);
  // Nothing else saves: the next run finds the price, the reward and the step forward.
  ReopenAsNewRun();
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 110);
  EXPECT_EQ(Data().CurShopListIndex(), 1);
  EXPECT_EQ(Data().CurShopDiscountID(), 0);
}

TEST_F(EndlessShopTest, AnItemPaidForAfterItsCycleEndedIsStillGranted) {
  Shop()->GetRemainTimeStr();
  DiamondModel::Instance()->SetDiamondNumber(30);
  ASSERT_TRUE(Take(GiftBuyType::Free));
  ASSERT_TRUE(Take(GiftBuyType::Coin));
  // The store takes the money for item 13 while midnight ends the cycle.
  At(kDay0 + 1, 0.01);
  EXPECT_FALSE(Shop()->IsShowEntrance());
  const int32_t diamonds = DiamondModel::Instance()->DiamondNumber();
  const int32_t stars = UserData::Instance()->GetRes(ResourceId::Coin);
  EXPECT_FALSE(Take(GiftBuyType::Money)) << "the current item is another one now";
  bool answered = false;
  ASSERT_TRUE(Shop()->EndlessShopRewardOnCurrentList(GiftBuyType::Money, [&](bool) { answered = true; }, 13));
  EXPECT_TRUE(answered);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), diamonds + 200);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), stars + 1);
  EXPECT_EQ(Shop()->CurShopDiscountID(), 0) << "the shop does not move";
  EXPECT_EQ(Data().LastEndTime(), kDay0 + 1);
}

}  // namespace
