// A node chest of room 1: its rewards and its record land together, once, across restarts and kills.
#include <gtest/gtest.h>

#include <map>

#include "config/tables/MainDataConfigManager.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "economy/mail/MailModel.h"
#include "config/hub/ConfigHubUtil.h"
#include "framework/core/CoroutineManager.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

constexpr int32_t kChest = 1011;  // keys 10101 and 10102, two bonus rows

class RoomChestTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    StartRun();
  }
  void StartRun(bool initSave = true) {
    Framework::CoroutineManager::Instance()->Init();
    if (initSave) InitManager();
    LoadTables();
    RoomManager::Instance()->InitStorage();
  }
  static void LoadTables() {
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    HomeDataConfigManager::Instance()->InitConfigs();
  }
  static Room* RoomOne() { return RoomManager::Instance()->GetRoom(1); }
  static std::map<int32_t, int32_t> Rewards() {
    std::map<int32_t, int32_t> sum;
    for (ResData& r : HomeDataConfigManager::Instance()->GetRoomNodeReward(kChest)->GetRewards()) sum[r.id] += r.num.Num();
    return sum;
  }
  static int32_t Wallet(int32_t id) { return UserData::Instance()->GetRes(static_cast<ResourceId>(id)); }
};

TEST_F(RoomChestTest, TakingAChestGrantsItsRewardsOnceAndARestartKeepsBoth) {
  const auto rewards = Rewards();
  ASSERT_FALSE(rewards.empty());
  std::map<int32_t, int32_t> before;
  for (auto [id, n] : rewards) before[id] = Wallet(id);
  EXPECT_EQ(RoomOne()->TakeChest(kChest).size(), 2u);
  EXPECT_TRUE(RoomOne()->Data()->HasRoomRewardGain(kChest));
  EXPECT_TRUE(RoomOne()->TakeChest(kChest).empty()) << "a second take grants nothing";
  for (auto [id, n] : rewards) EXPECT_EQ(Wallet(id), before[id] + n) << id;

  // No save call of its own is needed: the take committed.
  Manager()->WaitForSaves();
  ReopenAsNewRun();
  StartRun(false);
  EXPECT_TRUE(RoomOne()->Data()->HasRoomRewardGain(kChest));
  EXPECT_TRUE(RoomOne()->TakeChest(kChest).empty());
  for (auto [id, n] : rewards) EXPECT_EQ(Wallet(id), before[id] + n) << id;
}

// The room's second chest holds one reward: its window logs the count it has no group for, but the take grants it.
TEST_F(RoomChestTest, AChestOfOneRewardGrantsIt) {
  constexpr int32_t kOneRewardChest = 1012;
  auto rows = HomeDataConfigManager::Instance()->GetRoomNodeReward(kOneRewardChest)->GetRewards();
  ASSERT_EQ(rows.size(), 1u);
  const int32_t before = Wallet(rows[0].id);
  const auto taken = RoomOne()->TakeChest(kOneRewardChest);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_GT(rows[0].num.Num(), 0);
  EXPECT_EQ(Wallet(rows[0].id), before + rows[0].num.Num());
}

TEST_F(RoomChestTest, AKillAroundTheChestLosesNothingAndGrantsOnce) {
  // The child takes the chest over and over; between two takes it forgets the chest and counts it in one
  // commit, so every take shows up once, as a count or as the chest record.
  constexpr int32_t kTallyKey = -2;
  Manager()->SaveToLocal();
  Manager()->WaitForSaves();
  const auto rewards = Rewards();
  const int32_t resource = rewards.begin()->first, amount = rewards.begin()->second;
  const int32_t start = Wallet(resource);
  KillWhileWriting(
      20, 20261231,
      [&](const std::function<void()>& ready) {
        StartRun();
        Manager()->SaveToLocal();
        Manager()->WaitForSaves();
        ready();
        auto& counts = RoomSave::Home().NodeADCounts();
        for (;;) {
          RoomOne()->TakeChest(kChest);
          int32_t tally = 0;
          counts.TryGetValue(kTallyKey, tally);
          counts.Set(kTallyKey, tally + 1);
          RoomSave::Home().Rooms().Get(1)->RoomRewards().Remove(kChest);
          Manager()->SaveToLocal();
        }
      },
      [&](int round) {
        LoadTables();
        RoomManager::Instance()->InitStorage();
        int32_t tally = 0;
        RoomSave::Home().NodeADCounts().TryGetValue(kTallyKey, tally);
        const bool taken = RoomSave::Home().Rooms().Get(1)->RoomRewards().Contains(kChest);
        const int32_t took = tally + (taken ? 1 : 0);
        ASSERT_EQ(Wallet(resource), start + amount * took) << "round " << round << ", " << took << " taken";
      });
}

}  // namespace

TEST_F(RoomChestTest, TheDebugRewardMailSendsEachNodeRewardOfTheRoomOnlyInADebugBuild) {
  const auto rows = HomeDataConfigManager::Instance()->GetRoomNodesRewards(RoomOne()->ResId());
  ASSERT_TRUE(rows && !rows->empty());
  const bool wasDebug = ClientBuild::isDebug;
  ClientBuild::isDebug = false;
  RoomOne()->DebugSendReward();
  EXPECT_TRUE(MailModel::Instance()->MailList().empty()) << "a player's build sends nothing";
  ClientBuild::isDebug = true;
  RoomOne()->DebugSendReward();
  ClientBuild::isDebug = wasDebug;
  const auto mails = MailModel::Instance()->MailList();
  ASSERT_EQ(mails.size(), rows->size());
  for (const auto& mail : mails) EXPECT_EQ(mail->Type, MailType::RoomReward);
}
