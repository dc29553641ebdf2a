// The recharge gift pack's rules on a test clock: its pop-up once per UTC day, the chain of four purchases with
// the final reward granted once, a paid product without its pack that changes nothing, and a purchase's grant
// and chain step kept in one save commit.
#include <gtest/gtest.h>

#include "config/hub/TMatchLevelConfigManager.h"
#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "engine/platform/Prefs.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "progress/activity/Model.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageTMatch.h"

namespace {

using Activity::TMRechargeGiftPack::Model;
using monetisation_testing::ScriptedStore;
using QuenlowSDK::Storage::StorageTMatch;

constexpr int64_t kHour = 3600000;
constexpr int64_t kDay0 = 20000 * 24 * kHour;  // some day at 00:00 UTC

class TMRechargeGiftPackModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    clock->SetUtcMs(kDay0 + 10 * kHour);
    Start();
  }
  // The run's tables, the save at the mode's level 15 and the activity running with its resources.
  void Start() {
    InitManager();
    ItemModel::Instance()->InitCfg();
    TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
    IapDataConfigManager::Instance()->InitConfigs();
    Get<StorageTMatch>()->SetMainLevel(15);
    P()->SetupFromServerData("gift-1", Model::kType, kDay0, kDay0 + 7 * 24 * kHour, kDay0 + 8 * 24 * kHour, false, "",
                             "", 0, "");
    auto record = std::make_shared<Activity::ActivityDownloadInfo>();
    record->ActivityId = "gift-1";
    Activity::Model::Instance()->AddDownloadRes("gift-1", record);
    Model::Served().openWindow = [this] {
      ++opened;
      return true;
    };
  }
  static Model* P() { return Model::Instance(); }
  static int32_t Num(ResourceId id) { return ItemModel::Instance()->GetNum(static_cast<int32_t>(id)); }
  int opened = 0;
};

TEST_F(TMRechargeGiftPackModelTest, ThePopUpOpensOncePerUtcDayButNeverAtTheFirstRequest) {
  ASSERT_TRUE(P()->IsValid());
  struct Step {
    int64_t at;
    bool opens;
    const char* why;
  };
  const Step steps[] = {
      {kDay0 + 23 * kHour + 59 * 60000, false, "the first request of the run"},
      {kDay0 + 23 * kHour + 59 * 60000, true, "23:59, never shown before"},
      {kDay0 + 23 * kHour + 59 * 60000 + 30000, false, "the same day"},
      {kDay0 + 24 * kHour + 60000, true, "00:01 of the next UTC day"},
      {kDay0 + 48 * kHour - 60000, false, "23:59 of that day"},
      {kDay0 + 48 * kHour, true, "00:00 of the day after"},
  };
  for (const auto& s : steps) {
    clock->SetUtcMs(s.at);
    const int before = opened;
    EXPECT_EQ(P()->TryToOpenPopup(), s.opens) << s.why;
    EXPECT_EQ(opened - before, s.opens ? 1 : 0) << s.why;
  }
  Get<StorageTMatch>()->SetMainLevel(14);
  clock->SetUtcMs(kDay0 + 72 * kHour);
  EXPECT_FALSE(P()->TryToOpenPopup()) << "below the recharge row's open level";
}

TEST_F(TMRechargeGiftPackModelTest, FourPurchasesInOrderGrantEachPackAndTheFinalRewardOnce) {
  auto store = ScriptedStore::Install({"halvory.tm.recharge1", "halvory.tm.recharge2", "halvory.tm.recharge3",
                                       "halvory.tm.recharge4"});
  auto row = P()->GetUserGroupRecharge();
  ASSERT_TRUE(row.has_value());
  ASSERT_EQ(row->Gifts.size(), 4u);
  const int32_t cash = Num(ResourceId::TMCash);
  int32_t expected = cash;
  for (int32_t i = 0; i < 4; ++i) {
    auto pack = Model::GetRechargeBaseConfigWithID(row->Gifts[static_cast<size_t>(i)]);
    ASSERT_TRUE(pack.has_value());
    EXPECT_EQ(P()->GetUnLockIndex(), i);
    Model::Purchase(pack->ShopId);
    RunFrames(2);
    expected += pack->ItemNums.front();
    EXPECT_EQ(P()->GetUnLockIndex(), i + 1);
    if (i == 3) expected += row->FinalRewardCnt.front();  // the final reward's coins come with the fourth
    EXPECT_EQ(Num(ResourceId::TMCash), expected) << "after pack " << i + 1;
  }
  EXPECT_TRUE(P()->IsFinish());
  EXPECT_FALSE(P()->IsValid()) << "a finished chain pops up no more";

  // A paid product of the type without a pack of this activity changes nothing.
  ::PurchaseItem stray;
  stray.id = 9999;
  stray.product_id = "stray";
  log.clear();
  EXPECT_FALSE(P()->OnPurchase(stray));
  EXPECT_EQ(P()->GetUnLockIndex(), 4);
  EXPECT_EQ(Num(ResourceId::TMCash), expected);
}

TEST_F(TMRechargeGiftPackModelTest, APurchaseKeepsItsItemsAndItsChainStepInOneCommit) {
  auto pack = Model::GetRechargeBaseConfigWithID(P()->GetUserGroupRecharge()->Gifts.front());
  ASSERT_TRUE(pack.has_value());
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(pack->ShopId);
  ASSERT_TRUE(item.has_value());
  // The grant saves nothing in between: the next save, the purchase's own, holds the items with the step.
  ASSERT_TRUE(Manager()->SaveToLocal() && Manager()->WaitForSaves());
  const std::string stored = engine::Prefs::GetString(QuenlowSDK::Storage::StorageManager::storageKey);
  ASSERT_FALSE(stored.empty());
  const int32_t cash = Num(ResourceId::TMCash);
  ASSERT_TRUE(P()->OnPurchase(*item));
  EXPECT_EQ(engine::Prefs::GetString(QuenlowSDK::Storage::StorageManager::storageKey), stored);

  // Bought through the store, both are there in the next run.
  auto store = ScriptedStore::Install({"halvory.tm.recharge2"});
  auto second = Model::GetRechargeBaseConfigWithID(P()->GetUserGroupRecharge()->Gifts[1]);
  ASSERT_TRUE(second.has_value());
  Model::Purchase(second->ShopId);
  RunFrames(2);
  ReopenAsNewRun();
  Start();
  EXPECT_EQ(P()->GetUnLockIndex(), 2);
  EXPECT_EQ(Num(ResourceId::TMCash), cash + pack->ItemNums.front() + second->ItemNums.front());
}

}  // namespace
