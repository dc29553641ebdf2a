// The booster buy popup's rule: a bundle for its total in coins, nothing taken when short, and the change
// reason of where it is bought.
#include <gtest/gtest.h>

#include "economy/ItemModel.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchBuyProps.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchNormalLevelController.h"

namespace {
using QuenlowSDK::Storage::StorageTMatch;
// Checks a booster purchase by the item counts before and after it, and the change reason by
// moving through three states: no level controller, a running level, and a settled one. The
// fixture sets the saved level and fail count that the first state reports, and clears the static
// controller pointer afterwards.
constexpr int32_t kMagnet = 50010, kCoin = 50001;

class TMatchBuyPropsTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    ItemModel::Instance()->InitCfg();
    Get<StorageTMatch>()->SetMainLevel(12);
    Get<StorageTMatch>()->SetMainLevelFailCnt(4);
  }
  void TearDown() override {
    // The pointer is static and outlives the test. Left set, it would make a later pregame check
    // look like a purchase inside a level.
    TMatchSystem::LevelController = nullptr;
    TMatchNormalLevelController::Instance()->Release();
    StorageTest::TearDown();
  }
  static const ItemModel::ItemConfig& Magnet() { return *ItemModel::Instance()->GetConfigById(kMagnet); }
};

TEST_F(TMatchBuyPropsTest, ABundleCostsItsTotalAndNothingIsTakenWhenShort) {
  // These two assert rather than expect, because the coin amounts below rest on 3 × 90 = 270.
  ASSERT_EQ(TMatchBuyProps::BuyCount(), 3);
  ASSERT_EQ(TMatchBuyProps::Total(Magnet()), 270) << "3 × 90";
  auto* items = ItemModel::Instance();
  // One coin short of 270, so the purchase must be refused with both counts unchanged. The single
  // coin added later makes exactly 270, which must be enough and leave 0.
  items->Add(kCoin, 269);
  EXPECT_EQ(TMatchBuyProps::Buy(Magnet(), 0), TMatchBuyProps::Result::NotEnough);
  EXPECT_EQ(items->GetNum(kCoin), 269);
  EXPECT_EQ(items->GetNum(kMagnet), 0);
  items->Add(kCoin, 1);
  EXPECT_EQ(TMatchBuyProps::Buy(Magnet(), 0), TMatchBuyProps::Result::Bought);
  EXPECT_EQ(items->GetNum(kCoin), 0);
  EXPECT_EQ(items->GetNum(kMagnet), 3);
}

TEST_F(TMatchBuyPropsTest, TheReasonSaysWhereItWasBought) {
  // With no level controller set, the data comes from the save: main level 12 and fail count 4.
  auto pregame = TMatchBuyProps::GetBI(0);
  EXPECT_EQ(pregame.reason, ItemChangeReason::MatchPregame);
  EXPECT_EQ(pregame.data1, "12");
  EXPECT_EQ(pregame.data2, "4");

  auto param = std::make_shared<FsmParamTMatch>();
  param->level = 12;
  auto* controller = TMatchNormalLevelController::Instance();
  controller->Init(param);
  controller->LevelData()->level = 12;
  TMatchSystem::LevelController = controller;
  auto ingame = TMatchBuyProps::GetBI(0);
  EXPECT_EQ(ingame.reason, ItemChangeReason::MatchIngame);
  EXPECT_EQ(ingame.data1, "12");
  // The saved fail count is still 4, so an empty value shows it is not reported during a level.
  EXPECT_EQ(ingame.data2, "");

  // Only this flag changes between the two calls, so it alone turns the reason from ingame to
  // failed.
  controller->LevelData()->isSettlement = true;
  auto failed = TMatchBuyProps::GetBI(0);
  EXPECT_EQ(failed.reason, ItemChangeReason::MatchFailed);
  EXPECT_EQ(failed.data2, "forceexit");
}
}  // namespace
