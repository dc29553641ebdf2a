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
#include "home/resources/StoryDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

// Room 1: 10101, priced at 10 stars here, gives 10113 along; 10112 takes two videos once 10102 is owned.
constexpr int64_t kCoinNode = 10101, kAdNode = 10112, kOpensAdNode = 10102;

class DecorationPurchaseTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    StartRun();
  }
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
    RoomOne()->Data()->GetNodeStorage(kCoinNode)->SetStatus(1);
    SetCoins(c.coins);
    const size_t records = QLBI::SentItemChanges().size();
    EXPECT_EQ(DecorationPurchase::BuyWithPrice(RoomOne(), kCoinNode), c.bought);
    EXPECT_EQ(RoomOne()->Data()->IsNodeOwned(kCoinNode), c.bought);
    EXPECT_EQ(Coins(), c.bought ? c.coins - 10 : c.coins) << "a refused purchase spends nothing";
    if (!c.bought) {
      EXPECT_EQ(QLBI::SentItemChanges().size(), records) << "a refused purchase records nothing";
      continue;
    }
    ASSERT_GT(QLBI::SentItemChanges().size(), records);
    EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::Build));
    EXPECT_EQ(QLBI::SentItemChanges().back().change, -10);
    EXPECT_TRUE(RoomOne()->Data()->IsNodeOwned(10113)) << "the node given along comes with it";
  }
  // An owned node is not sold twice, and a node of another room is no purchase at all.
  SetCoins(100);
  EXPECT_FALSE(DecorationPurchase::BuyWithPrice(RoomOne(), kCoinNode));
  EXPECT_FALSE(DecorationPurchase::BuyWithPrice(RoomOne(), 20101));
  EXPECT_EQ(Coins(), 100);
}

TEST_F(DecorationPurchaseTest, DiamondsAreCheckedFirstAndRecordedWithTheDecorationDiamondReason) {
  auto* diamonds = DiamondModel::Instance();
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
  EXPECT_FALSE(DecorationPurchase::CountAdWatch(RoomOne(), kAdNode, 2));
  EXPECT_EQ(DecorationPurchase::AdCount(kAdNode), 1);
  EXPECT_EQ(DecorationPurchase::AdCount(kCoinNode), 0);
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
          if (!DecorationPurchase::BuyWithPrice(RoomOne(), kCoinNode)) break;
          int32_t n = 0;
          tally.TryGetValue(-1, n);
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
        const int32_t bought = tally + (RoomOne()->Data()->IsNodeOwned(kCoinNode) ? 1 : 0);
        ASSERT_EQ(Coins(), kStart - 10 * bought) << "round " << round << ", " << bought << " bought";
      });
}

// The shipped room story of 10101 and 10102, which 10101 gives along: the run is killed anywhere from the
// purchase to the story's start, where the window would start it after the node's appear. Every restart finds
// the story played or due, never both and never neither, and a due one plays once at home.
TEST_F(DecorationPurchaseTest, ANodeStoryPlaysOnceWhereverTheRunIsKilledAfterThePurchase) {
  constexpr int32_t kStory = 3;
  const int64_t bought[] = {kCoinNode, 10102, 10113};  // the node and what it gives along
  struct Recording : Home::Story::IStoryDialogue {
    std::vector<int32_t> started;
    void StartStory(const StoryDataConfig& row) override { started.push_back(row.id); }
  };
  auto dialogue = std::make_shared<Recording>();
  auto startStories = [&] {
    StoryDataConfigManager::Instance()->InitConfigs();
    StorySubSystem::Instance()->SetDialogue(dialogue);
    StorySubSystem::Instance()->InitStoryTrigger();
  };
  auto story = [this] { return &Manager()->GetStorage<QuenlowSDK::Storage::StorageMain>()->StoryData(); };
  auto busy = [this](int saves) {
    for (int i = 0; i < saves; ++i) {
      Get<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevelFailCnt(i);
      Manager()->SaveToLocal();
      Manager()->WaitForSaves();
    }
  };
  SetCoins(100000);
  startStories();
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();
  int due = 0, played = 0;
  KillWhileWriting(
      40, 20261229,
      [&](const std::function<void()>& ready) {
        StartRun();
        startStories();
        ready();
        if (!DecorationPurchase::BuyWithPrice(RoomOne(), kCoinNode)) _exit(3);
        busy(8);  // the node appears
        StorySubSystem::Instance()->TriggerStory(StoryTriggerType::RoomNode, static_cast<int32_t>(kCoinNode));
        busy(20);
        for (;;) pause();
      },
      [&](int round) {
        StartRun();
        dialogue->started.clear();
        startStories();
        const bool owned = RoomOne()->Data()->IsNodeOwned(kCoinNode);
        const bool finished = story()->FinishedStoryTrigger().Contains(kStory);
        const bool isDue = story()->DueStoryTrigger().Contains(kStory);
        EXPECT_EQ(finished || isDue, owned) << "round " << round << " finished " << finished << " due " << isDue << " owned " << owned;
        EXPECT_FALSE(finished && isDue) << "round " << round;
        // The next visit home.
        EXPECT_EQ(StorySubSystem::Instance()->PlayDueStory(), isDue) << "round " << round;
        EXPECT_FALSE(StorySubSystem::Instance()->PlayDueStory()) << "round " << round << ": played once";
        EXPECT_EQ(dialogue->started, isDue ? std::vector<int32_t>{kStory} : std::vector<int32_t>{}) << "round " << round;
        if (isDue) {
          EXPECT_TRUE(story()->FinishedStoryTrigger().Contains(kStory));
          EXPECT_FALSE(story()->DueStoryTrigger().Contains(kStory));
          ++due;
        }
        if (finished) ++played;
        // The next round buys the node again.
        story()->FinishedStoryTrigger().Remove(kStory);
        story()->FinishedStoryGroup().Clear();
        for (int64_t node : bought) RoomOne()->Data()->GetNodeStorage(node)->SetStatus(1);
        Manager()->SaveToLocal();
        Manager()->WaitForSaves();
      },
      40000);
  // Which side of the story's start the kills fell on depends on the machine's speed; the case the purchase's
  // record is for must have come up.
  EXPECT_GT(due, 0) << "no run was killed between the purchase and its story";
  RecordProperty("killed_before_the_story", due);
  RecordProperty("killed_after_the_story", played);
}

}  // namespace
