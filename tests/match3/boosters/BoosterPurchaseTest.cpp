// The booster door: a purchase checks the price before it spends, spends and grants together, and a pre-level
// item's first stock comes once, at its level, with the booster state that remembers it.
#include <gtest/gtest.h>

#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "match3/boosters/BoosterPurchase.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageM3Game.h"

namespace {

using QuenlowSDK::Storage::StorageM3Game;

// Works on the loaded config rows rather than made-up ones, so expected amounts are read from the
// row and a change of price or count in the config does not break the tests.
class BoosterPurchaseTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();  // booster 5: 600 coins for 3, first 2 at level 4
  }
  static int32_t Res(ResourceId id) { return UserData::Instance()->GetRes(id); }
  // May be null when the table has no row for the item, which is why the tests assert on it before
  // reading a field.
  static const Quenlow::BoostDataJson* Row(ResourceId id) {
    return Quenlow::MainDataConfigManager::Instance()->GetBoost(static_cast<int32_t>(id));
  }
};

TEST_F(BoosterPurchaseTest, ABuyChecksThePriceFirstThenSpendsAndGrantsTogether) {
  const auto* rocket = Row(ResourceId::RESOURCE_ITEM_ROCKET);
  ASSERT_NE(rocket, nullptr);
  const auto cost = static_cast<ResourceId>(rocket->costType);
  // Stock is put one short of the price: at a price of 600 the player holds 599, and the refusal
  // must leave all 599.
  UserData::Instance()->AddRes(cost, rocket->costAmount - 1, 0);
  EXPECT_EQ(BoosterPurchase::Buy(rocket), BoosterPurchase::Outcome::TooFew);
  EXPECT_EQ(Res(cost), rocket->costAmount - 1) << "nothing spent";
  EXPECT_EQ(Res(ResourceId::RESOURCE_ITEM_ROCKET), 0);

  // One more makes the exact price, so a balance equal to the cost has to be enough and the
  // purchase ends at 0.
  UserData::Instance()->AddRes(cost, 1, 0);
  EXPECT_EQ(BoosterPurchase::Buy(rocket), BoosterPurchase::Outcome::Bought);
  EXPECT_EQ(Res(cost), 0);
  EXPECT_EQ(Res(ResourceId::RESOURCE_ITEM_ROCKET), rocket->buyCount);
  EXPECT_EQ(BoosterPurchase::Buy(nullptr), BoosterPurchase::Outcome::NoRow);
}

TEST_F(BoosterPurchaseTest, APreLevelItemsFirstStockComesOnceAtItsLevel) {
  const auto* rocket = Row(ResourceId::RESOURCE_ITEM_ROCKET);
  ASSERT_NE(rocket, nullptr);
  ASSERT_GT(rocket->initAmount, 0);
  auto& states = Get<StorageM3Game>()->BoostUseState();
  const auto id = static_cast<int32_t>(ResourceId::RESOURCE_ITEM_ROCKET);
  EXPECT_EQ(BoosterPurchase::UnlockPreLevelItems(rocket->unlockLevel - 1), 0);
  EXPECT_FALSE(states.ContainsKey(id));
  // At least 1 rather than exactly 1, because other items may unlock at the same level.
  EXPECT_GE(BoosterPurchase::UnlockPreLevelItems(rocket->unlockLevel), 1);
  EXPECT_TRUE(states.ContainsKey(id));
  EXPECT_EQ(Res(ResourceId::RESOURCE_ITEM_ROCKET), rocket->initAmount);
  // The key set by the first grant has to block a second one, even when the level has moved well
  // past the unlock level.
  BoosterPurchase::UnlockPreLevelItems(rocket->unlockLevel + 10);
  EXPECT_EQ(Res(ResourceId::RESOURCE_ITEM_ROCKET), rocket->initAmount) << "once ever";

  BoosterPurchase::UsePreLevelItem(ResourceId::RESOURCE_ITEM_ROCKET);
  EXPECT_EQ(Res(ResourceId::RESOURCE_ITEM_ROCKET), rocket->initAmount - 1);
}

}  // namespace
