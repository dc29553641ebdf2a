// The strategy table: the offer ladders' top and upper levels, repeated ids, the booster columns, a missing
// table, and a table that does not read keeping the rows read before.
#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "monetisation/StrategyDataConfigManager.h"

namespace {

using Quenlow::StrategyDataConfigManager;

class StrategyTableTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  StrategyDataConfigManager* Table() { return StrategyDataConfigManager::Instance(); }
};

// Ladder 30 -> 20 -> 10 in group 0 (written out of order), a second row naming 10 as its next, and group 1.
constexpr const char* kLadders = R"({
  "global": [{"EndlessShopUnlockLevel": 12, "EndlessShopDuration": 3}],
  "ingame_power": [{"id": 1, "hammer": 11, "plane": 12, "rocket": 13, "shuffle": 14},
                   {"id": 1, "hammer": 99}],
  "pregame_item": [{"id": 2, "rocket": 21, "bomb": 22, "lightball": 23}],
  "ingame_power_stra": [{"id": 20, "next_level": 10, "group": 0}, {"id": 30, "next_level": 20, "group": 0},
                        {"id": 10, "next_level": 0, "group": 0}, {"id": 40, "next_level": 10, "group": 1}],
  "pregame_item_stra": [{"id": 5, "next_level": 6, "group": 0}, {"id": 6, "next_level": 5, "group": 0}],
  "endlessshopchain": [{"id": 1, "chain": [1, 2]}]
})";

TEST_F(StrategyTableTest, LadderTopAndUpperLevelsFollowFileOrder) {
  Table()->InitConfigsFromText(kLadders);
  ASSERT_TRUE(Table()->GlobalData);
  EXPECT_EQ(Table()->GlobalData->EndlessShopUnlockLevel, 12);
  struct Case {
    int32_t id;
    int32_t upper;  // 0: none
  } cases[] = {{10, 20}, {20, 30}, {30, 0}};
  for (const auto& c : cases) {
    auto up = Table()->GetInGamePowerStrategyUpperLevel(c.id);
    EXPECT_EQ(up ? up->id : 0, c.upper) << "upper of " << c.id;
  }
  // Row 20 comes before row 40 in the file, both naming 10; group 0's top skips group 1's rows.
  auto top = Table()->FindTopInGamePowerStrategy(0);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->id, 30);
  EXPECT_EQ(Table()->FindTopInGamePowerStrategy(1)->id, 40);
  // A loop or an empty group has no top, with the level look-up's error.
  EXPECT_FALSE(Table()->FindTopPreGameItemStrategy(0));
  EXPECT_TRUE(LogContains("Can't find pre game item strategy 0"));
  EXPECT_FALSE(Table()->FindTopInGamePowerStrategy(7));
  EXPECT_FALSE(Table()->GetPreGameItemStrategyUpperLevel(99));
  EXPECT_TRUE(LogContains("Can't find pre game item strategy 99's upper level"));
}

TEST_F(StrategyTableTest, RepeatedPositionKeepsTheFirstAndBoosterColumnsMapByResource) {
  Table()->InitConfigsFromText(kLadders);
  EXPECT_TRUE(LogContains("\"ingame_power\" lists id 1 twice"));
  auto pos = Table()->GetInGamePowerPosData(1);
  ASSERT_TRUE(pos);
  EXPECT_EQ(pos->GetByResourceId(1), 11);
  EXPECT_EQ(pos->GetByResourceId(2), 12);
  EXPECT_EQ(pos->GetByResourceId(3), 13);
  EXPECT_EQ(pos->GetByResourceId(4), 14);
  auto pre = Table()->GetPreGameItemPosData(2);
  ASSERT_TRUE(pre);
  EXPECT_EQ(pre->GetByResourceId(5), 21);
  EXPECT_EQ(pre->GetByResourceId(6), 22);
  EXPECT_EQ(pre->GetByResourceId(7), 23);
  EXPECT_FALSE(Table()->GetInGamePowerPosData(3));
  EXPECT_TRUE(LogContains("Can't find ingame power pos 3"));
  EXPECT_FALSE(Table()->GetEndlessShopListData(8));
  EXPECT_TRUE(LogContains("Can't find endless shop list 8"));
}

TEST_F(StrategyTableTest, BadTablesKeepTheRowsReadBefore) {
  Table()->InitConfigsFromText(kLadders);
  const char* bad[] = {
      R"({"global": []})",                                             // no global row
      R"({"ingame_power_stra": [{"id": 1}, {"id": 1}]})",              // a repeated level
      R"({"endlessshopchain": [{"id": 1, "chain": "1,2"}]})",          // a column of the wrong kind
      R"({"endlessshoplist": {"id": 1}})",                             // not a list
      R"([1, 2])",
  };
  for (const char* text : bad) {
    EXPECT_ANY_THROW(Table()->InitConfigsFromText(text)) << text;
    ASSERT_TRUE(Table()->GetEndlessShopChainData(1)) << text;
    EXPECT_EQ(Table()->FindTopInGamePowerStrategy(0)->id, 30) << text;
  }
}

TEST_F(StrategyTableTest, ShippedTableReads) {
  Table()->InitConfigs();
  ASSERT_TRUE(Table()->GlobalData);
  auto chain = Table()->GetEndlessShopChainData(Table()->GlobalData->EndlessShopChain);
  ASSERT_TRUE(chain);
  // Every list of the chain and every step of those lists is there.
  for (int32_t listId : chain->chain) {
    auto list = Table()->GetEndlessShopListData(listId);
    ASSERT_TRUE(list) << listId;
    EXPECT_EQ(list->list.size(), list->colorlist.size()) << listId;
    for (int32_t step : list->list) EXPECT_TRUE(Table()->GetEndlessShopDiscountData(step)) << step;
  }
}

}  // namespace
