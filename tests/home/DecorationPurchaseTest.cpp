// Node purchases without any window: the price checked before the node is granted, the spend recorded as a
// decoration spend, videos counted per node across runs, and spend and node kept together under kills.
#include <gtest/gtest.h>
#include <unistd.h>

#include "analytics/QLBI.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "framework/core/CoroutineManager.h"
#include "home/RoomManager.h"
#include "home/decoration/DecorationPurchase.h"
#include "home/model/HomeDataConfigManager.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

// Room 1: 10101, priced at 10 stars here, gives 10113 along; 10112 takes two videos once 10102 is owned.
constexpr int64_t kCoinNode = 10101, kAdNode = 10112, kOpensAdNode = 10102;

// StorageTest supplies the storage; this fixture adds what a launch of the game sets up on top of
// it. A test that outlives one run pairs ReopenAsNewRun with another StartRun, because reopening
// does not repeat the steps below.
class DecorationPurchaseTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    StartRun();
  }
  // The configs load before the price of kCoinNode is overwritten, since the node must exist to be
  // changed. Each new run has to come through here again if it is to see the price of 10.
  void StartRun() {
    Framework::CoroutineManager::Instance()->Init();
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    HomeDataConfigManager::Instance()->InitConfigs();
    // A price of several stars, so that the cases stand either side of it.
    HomeDataConfigManager::Instance()->GetRoomNode(kCoinNode)->price = 10;
    engine::Camera::SetScreenSize(1080, 1920);
    RoomManager::Instance()->InitStorage();
  }
  // Looked up on each call and not kept, so a test that starts a second run does not go on using a
  // Room from the first.
  static Room* RoomOne() { return RoomManager::Instance()->GetRoom(1); }
  static int32_t Coins() { return UserData::Instance()->GetRes(ResourceId::Coin); }
  static void SetCoins(int32_t n) { UserData::Instance()->SetRes(ResourceId::Coin, n); }
};

TEST_F(DecorationPurchaseTest, AStarPriceIsCheckedBeforeTheNodeAndSpentAsADecorationSpend) {
  struct Case {
    int32_t coins;
    bool bought;
  };
  for (const Case c : {Case{9, false}, Case{10, true}, Case{25, true}}) {
    SCOPED_TRACE(c.coins);
    // Every case leaves from status 1, open but not owned. Without it the case of 25 coins would
    // meet the node that the case of 10 has just bought.
    RoomOne()->Data()->GetNodeStorage(kCoinNode)->SetStatus(1);
    SetCoins(c.coins);
    // Taken after SetCoins, so nothing that setting the balance may record is counted as part of
    // the purchase.
    const size_t records = QLBI::SentItemChanges().size();
    EXPECT_EQ(DecorationPurchase::BuyWithPrice(RoomOne(), kCoinNode), c.bought);
    EXPECT_EQ(RoomOne()->Data()->IsNodeOwned(kCoinNode), c.bought);
    EXPECT_EQ(Coins(), c.bought ? c.coins - 10 : c.coins) << "a refused purchase spends nothing";
    if (!c.bought) {
      EXPECT_EQ(QLBI::SentItemChanges().size(), records) << "a refused purchase records nothing";
      continue;
    }
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_GT(QLBI::SentItemChanges().size(), records);
    EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::Build));
    EXPECT_EQ(QLBI::SentItemChanges().back().change, -10);
    EXPECT_TRUE(RoomOne()->Data()->IsNodeOwned(10113)) << "the node given along comes with it";
  }
  // An owned node is not sold twice, and a node of another room is no purchase at all.
  SetCoins(100);
  // The last case left the node owned, and 100 coins cover the price, so neither refusal here can
  // come from a short balance.
  EXPECT_FALSE(DecorationPurchase::BuyWithPrice(RoomOne(), kCoinNode));
  EXPECT_FALSE(DecorationPurchase::BuyWithPrice(RoomOne(), 20101));
  EXPECT_EQ(Coins(), 100);
}

TEST_F(DecorationPurchaseTest, DiamondsAreCheckedFirstAndRecordedWithTheDecorationDiamondReason) {
  auto* diamonds = DiamondModel::Instance();
  // The diamond price is an argument, not the node's configured price. With 4 diamonds a price of
  // 5 is refused and all 4 stay; with 7 it goes through and 2 are left.
  diamonds->SetDiamondNumber(4);
  EXPECT_FALSE(DecorationPurchase::BuyWithDiamonds(RoomOne(), kOpensAdNode, 5));
  EXPECT_EQ(diamonds->DiamondNumber(), 4);
  EXPECT_FALSE(RoomOne()->Data()->IsNodeOwned(kOpensAdNode));
  diamonds->SetDiamondNumber(7);
  ASSERT_TRUE(DecorationPurchase::BuyWithDiamonds(RoomOne(), kOpensAdNode, 5));
  EXPECT_EQ(diamonds->DiamondNumber(), 2);
  EXPECT_TRUE(RoomOne()->Data()->IsNodeOwned(kOpensAdNode));
  EXPECT_EQ(QLBI::SentItemChanges().back().id, 101);
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::Debug))
      << "the diamond buy of a decoration is recorded with the reason the analytics reports expect";
  EXPECT_TRUE(RoomOne()->SuggestNodes().count(static_cast<int32_t>(kAdNode))) << "the suggestions follow the purchase";
}

TEST_F(DecorationPurchaseTest, VideosAreCountedPerNodeAcrossRunsAndTheWatchThatReachesTheCostBuys) {
  RoomOne()->Data()->GetNodeStorage(kAdNode)->SetStatus(1);
  // The cost of 2 videos is passed with each watch. The first raises the count to 1 and returns
  // false; the second, made in the next run, reaches 2, grants the node and returns true.
  EXPECT_FALSE(DecorationPurchase::CountAdWatch(RoomOne(), kAdNode, 2));
  EXPECT_EQ(DecorationPurchase::AdCount(kAdNode), 1);
  EXPECT_EQ(DecorationPurchase::AdCount(kCoinNode), 0);
  // Pending writes have to finish before the reopen, or the next run could load a state from
  // before the watch.
  Manager()->WaitForSaves();

  ReopenAsNewRun();
  StartRun();
  EXPECT_EQ(DecorationPurchase::AdCount(kAdNode), 1) << "the count outlives the run";
  EXPECT_FALSE(RoomOne()->Data()->IsNodeOwned(kAdNode));
  EXPECT_TRUE(DecorationPurchase::CountAdWatch(RoomOne(), kAdNode, 2));
  EXPECT_TRUE(RoomOne()->Data()->IsNodeOwned(kAdNode));
  EXPECT_EQ(DecorationPurchase::AdCount(kAdNode), 2) << "the count stays after the purchase";
  Manager()->WaitForSaves();

  ReopenAsNewRun();
  StartRun();
  EXPECT_TRUE(RoomOne()->Data()->IsNodeOwned(kAdNode));
  EXPECT_EQ(DecorationPurchase::AdCount(kAdNode), 2);
}

TEST_F(DecorationPurchaseTest, AKillWhileBuyingKeepsTheSpendAndTheNodeTogether) {
  constexpr int32_t kStart = 100000;
  SetCoins(kStart);
  // Saves the full balance before any kill, so a child killed before its first own save still
  // leaves 100000 coins and no purchases to compare.
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();
  KillWhileWriting(
      20, 20261231,
      [&](const std::function<void()>& ready) {
        StartRun();
        ready();
        // Each round buys the node, then opens it again with a tally of the purchases so far.
        auto& tally = RoomSave::Home().NodeADCounts();
        for (;;) {
          // At 10 coins a purchase the balance lasts for 10000 rounds; after that the refusal ends
          // the loop and the child waits to be killed.
          if (!DecorationPurchase::BuyWithPrice(RoomOne(), kCoinNode)) break;
          int32_t n = 0;
          tally.TryGetValue(-1, n);
          // The tally goes up as the node is opened again, so tally plus ownership stays equal to
          // the purchases made. A state holding the new tally with the node still owned would
          // count one purchase twice.
          tally.Set(-1, n + 1);
          RoomOne()->Data()->GetNodeStorage(kCoinNode)->SetStatus(1);
          Manager()->SaveToLocal();
        }
        Manager()->WaitForSaves();
        for (;;) pause();
      },
      [&](int round) {
        HomeDataConfigManager::Instance()->InitConfigs();
        RoomManager::Instance()->InitStorage();
        int32_t tally = 0;
        RoomSave::Home().NodeADCounts().TryGetValue(-1, tally);
        // With three purchases made, the third still owned, the tally is 2 and the sum 3, so 99970
        // coins must remain. A spend without its node, or a node without its spend, breaks the
        // equation by 10.
        const int32_t bought = tally + (RoomOne()->Data()->IsNodeOwned(kCoinNode) ? 1 : 0);
        ASSERT_EQ(Coins(), kStart - 10 * bought) << "round " << round << ", " << bought << " bought";
      });
}

}  // namespace
