// The triple-match shop model: the offers of the player's group in order, the offer that stands in the place
// of one at its purchase limit, and a confirmed purchase counted on the bought row and granted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/store/TMatchStoreModel.h"

namespace {

constexpr int32_t kCoin = 50001, kTicket = 50002, kMagnet = 50010;

// Replaces both tables the shop model joins: the offers, through an asset overlay, and the group's
// store rows, written straight into the level config. The player is mapped to group 7.
class TMatchStoreModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    const std::string overlay = dataDir + "/overlay";
    auto path = std::filesystem::path(overlay) / "Configs/TMatch/TMatchConfig/tmstore.json";
    // An output file stream does not create missing folders, so they must exist before the table
    // is written.
    std::filesystem::create_directories(path.parent_path());
    // 1 is the root offer (limit 2, then 2 and 3); 4 is a pack of three items; 5 has no bundle list.
    std::ofstream(path) << R"({"tmstore": [
      {"Id":1,"StoreId":3001,"ShopType":1,"ItemId":[50001],"ItemCnt":[100],"LmtNum":2,"BundleList":[2,3]},
      {"Id":2,"StoreId":3002,"ShopType":1,"ItemId":[50001],"ItemCnt":[200]},
      {"Id":3,"StoreId":3003,"ShopType":1,"ItemId":[50001],"ItemCnt":[300]},
      {"Id":4,"StoreId":3004,"ShopType":2,"ItemId":[50001,50002,50010],"ItemCnt":[10,2,1]},
      {"Id":5,"StoreId":3005,"ShopType":1,"ItemId":[50001],"ItemCnt":[5],"LmtNum":1},
      {"Id":6,"StoreId":3006,"ShopType":2,"ItemId":[50001,50010],"ItemCnt":[7]}]})";
    // The stream above is a temporary that closes at the end of its statement, so the table is
    // complete on disk before the overlay is switched on.
    engine::Resources::SetOverlay(overlay);
    engine::Resources::Refresh();
    auto* levels = TMatchLevelConfigManager::Instance();
    levels->IsLoaded = true;
    TMatchLevelConfig::Mapping mapping;
    mapping.IapGroup = 7;
    levels->MappingList = {mapping};
    levels->StoreList.clear();
    int32_t id = 0;
    // The values are group, shop offer and order. Group 7 sorts to 1, 5, 4, then 2 and 3, which
    // share order 9 and keep their row order. Offer 5's row in group 8 is row 3 and must not put
    // it first. Row 7 names offer 42, which the table lacks.
    for (auto [group, shop, order] : std::vector<std::tuple<int, int, int>>{
             {7, 4, 3}, {7, 1, 1}, {8, 5, 0}, {7, 2, 9}, {7, 3, 9}, {7, 5, 2}, {7, 42, 5}}) {
      TMatchLevelConfig::Store row;
      row.Id = ++id;
      row.IapGroup = group;
      row.ShopId = shop;
      row.OrderId = order;
      levels->StoreList.push_back(row);
    }
  }
  static TMatchStoreModel* Model() { return TMatchStoreModel::Instance(); }
  static ::PurchaseItem Product(int32_t id) {
    ::PurchaseItem item;
    item.id = id;
    item.product_id = "p" + std::to_string(id);
    return item;
  }
};

TEST_F(TMatchStoreModelTest, TheGroupsOffersComeInOrderAndBrokenRowsAreLeftOut) {
  EXPECT_EQ(Model()->GetGroup(), 7);
  std::vector<int32_t> shown;
  for (const auto& d : Model()->GetTMatchIAPItemDatas()) shown.push_back(d.shopCfg.Id);
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 5, 4, 2, 3}));
  EXPECT_TRUE(LogContains("store row 7 names shop offer 42, which is missing"));
  // Offer 2 is in offer 1's bundle list; offer 1 is in no list.
  EXPECT_TRUE(Model()->IsInBundleList(2));
  EXPECT_FALSE(Model()->IsInBundleList(1));

  TMatchLevelConfigManager::Instance()->MappingList.clear();
  EXPECT_EQ(Model()->GetGroup(), TMatchStoreModel::kDefaultGroup);
}

TEST_F(TMatchStoreModelTest, APurchaseLimitWalksTheBundleListAndStaysOnItsLastEntry) {
  std::vector<int32_t> shown;
  // Offer 1 has limit 2. Counts 0 and 1 show it, 2 shows the first bundle entry, 3 the second, and
  // 10 runs past the end and stays on the last.
  for (int32_t bought : {0, 1, 2, 3, 10}) {
    Get<QuenlowSDK::Storage::StorageTMatch>()->TMShop().PurchasedTimes().Set(1, bought);
    auto d = Model()->GetDrivedWithBundleList(1);
    shown.push_back(d ? d->shopCfg.Id : -1);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 1, 2, 3, 3}));
  // A sold-out offer without a bundle list is not shown; one without a limit always is.
  Model()->AddPurchasedTimes(5, 1);
  // Offer 5 has limit 1, so a single purchase sells it out and nothing stands in for it.
  EXPECT_FALSE(Model()->GetDrivedWithBundleList(5).has_value());
  Model()->AddPurchasedTimes(4, 9);
  EXPECT_EQ(Model()->GetDrivedWithBundleList(4)->shopCfg.Id, 4);
}

TEST_F(TMatchStoreModelTest, APurchaseCountsOnTheBoughtRowAndGrantsItsItemsInOrder) {
  auto* items = ItemModel::Instance();
  // Read beforehand because the check is on the gain of 2, whatever the count was at the start.
  const int32_t tickets = items->GetNum(kTicket);
  // The product's id is matched with the row's StoreId, 3004, but the purchase is counted under
  // the row's own Id, 4.
  Model()->SendTMShopReward(Product(3004));
  EXPECT_EQ(Model()->GetPurchasedTimes(4), 1);
  EXPECT_EQ(items->GetNum(kCoin), 10);
  EXPECT_EQ(items->GetNum(kTicket), tickets + 2);
  EXPECT_EQ(items->GetNum(kMagnet), 1);

  // The bundle entry shown in the root's place raises its own counter, not the root's.
  Get<QuenlowSDK::Storage::StorageTMatch>()->TMShop().PurchasedTimes().Set(1, 2);
  Model()->SendTMShopReward(Product(3002));
  EXPECT_EQ(Model()->GetPurchasedTimes(2), 1);
  EXPECT_EQ(Model()->GetPurchasedTimes(1), 2);
  // Offer 1's counter stays at 2, so the same bundle entry is still the one shown after being
  // bought.
  EXPECT_EQ(Model()->GetDrivedWithBundleList(1)->shopCfg.Id, 2);
}

TEST_F(TMatchStoreModelTest, APurchaseWithoutItsRowOrWithShortCountsGrantsWhatResolves) {
  auto product = Product(3999);
  // No row has StoreId 3999, so the grant comes from the lists the product itself carries.
  product.bundleItemList = {kMagnet};
  product.bundleItemCountList = {2};
  Model()->SendTMShopReward(product);
  EXPECT_TRUE(LogContains("product p3999 (catalogue item 3999) has no shop offer row"));
  EXPECT_EQ(ItemModel::Instance()->GetNum(kMagnet), 2);

  Model()->SendTMShopReward(Product(3006));
  EXPECT_TRUE(LogContains("shop offer 6 lists 2 items and 1 counts"));
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 7);
  // Offer 6 pairs items with counts by position: the coins get 7, and the magnet has no count, so
  // it stays at the 2 granted before.
  EXPECT_EQ(ItemModel::Instance()->GetNum(kMagnet), 2);
}

}  // namespace
