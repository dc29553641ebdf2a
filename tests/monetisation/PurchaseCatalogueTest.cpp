// The purchase catalogue: the diamond shop's packs in file order with a repeated pack replaced by the later
// row, privileges, unknown ids; and the products a feature owns granted by that feature alone.
#include <gtest/gtest.h>

#include <map>

#include "economy/UserData.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ScriptedStore.h"
#include "ui/RewardTesting.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

using monetisation_testing::ScriptedStore;

// Each test loads its own rows into the shared catalogue singleton first, from inline JSON or from
// the shipped tables, and then asks it for packs, purchase items and privileges. Rows that are
// dropped are checked twice, by a lookup that finds nothing and by the line left in the game log.
// The last test goes on to buy through PurchaseSubSystem on a scripted store and compares the
// wallet before and after.
class PurchaseCatalogueTest : public ui_testing::RewardTest {
 protected:
  IapDataConfigManager* Catalogue() { return IapDataConfigManager::Instance(); }
};

TEST_F(PurchaseCatalogueTest, PacksKeepFileOrderARepeatedPackTakesTheLaterRowAndUnknownIdsAnswerNone) {
  Catalogue()->InitConfigsFromText(R"({
    "all": [{"id": 1, "product_id": "a", "bundleItemList": [101], "bundleItemCountList": [10]},
            {"id": 1, "product_id": "again"}, {"id": 2, "product_id": "b", "bundleItemList": [1, 2, 3],
            "bundleItemCountList": [1, 1]}, {"id": "3"}],
    "shopmain": [{"bundleId": 7, "shopItemId": 1, "icon": "first"}, {"bundleId": 5, "shopItemId": 1},
                 {"bundleId": 7, "shopItemId": 1, "icon": "later"}],
    "privilege": [{"privilege": 1, "product_id": "skip1"}, {"privilege": 1, "product_id": "skip2"}]})");
  auto packs = Catalogue()->GetAllShopItems();
  // Bundle ids 7, 5, 7 give two packs: the second row 7 takes over the place of the first, so it
  // stays ahead of 5 and only its icon changes to "later".
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0].bundleId, 7);
  EXPECT_EQ(packs[0].icon, "later");
  EXPECT_EQ(packs[1].bundleId, 5);
  EXPECT_TRUE(GameLogContains("shop item 7 already exists in table"));
  // The first row of a repeated id sells; a row whose lists differ or that does not read is left out alone.
  ASSERT_EQ(Catalogue()->GetAllPurchaseItem().size(), 1u);
  // Repeats go the other way here than for packs: of the two rows with id 1 the earlier one is
  // kept, so "again" never shows up.
  EXPECT_EQ(Catalogue()->GetPurchaseItem(1)->product_id, "a");
  EXPECT_TRUE(GameLogContains("Mismatch bundleItemList compare to bundleItemCountList 2"));
  EXPECT_FALSE(Catalogue()->GetPurchaseItem(2));
  EXPECT_TRUE(GameLogContains("Can't find purchase item 2"));
  // A row that is left out must be missing from the lookup by product id as well as from the
  // lookup by number.
  EXPECT_FALSE(Catalogue()->GetPurchaseItem(std::string("b")));
  EXPECT_FALSE(Catalogue()->GetShopItem(9));
  EXPECT_TRUE(GameLogContains("Can' find shop item 9 in table"));
  // Privilege rows that share a number are all kept, in file order, unlike repeated packs or
  // purchase items.
  const auto* skip = Catalogue()->GetPrivilegeData(PrivilegeType::SkipAdWhenRV);
  ASSERT_NE(skip, nullptr);
  ASSERT_EQ(skip->size(), 2u);
  EXPECT_EQ((*skip)[1].PID(), "skip2");
}

TEST_F(PurchaseCatalogueTest, TheShippedPacksAndEndlessProductsHaveTheirRows) {
  Catalogue()->InitConfigs();
  const auto packs = Catalogue()->GetAllShopItems();
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(packs.empty());
  for (const auto& pack : packs) {
    auto item = Catalogue()->GetPurchaseItem(pack.shopItemId);
    ASSERT_TRUE(item) << pack.bundleId;
    // front() on an empty list is undefined, so the test stops here first.
    ASSERT_FALSE(item->rewards().empty()) << pack.bundleId;
    EXPECT_EQ(item->rewards().front().id, 101) << "a pack sells diamonds";
  }
}

// A row whose grant cannot be resolved from the catalogue is refused at load, one line naming it; the shipped
// catalogue has none, and each of the triple-match mode's products names the feature that grants it.
TEST_F(PurchaseCatalogueTest, ARowThatWouldGrantNothingIsRefusedAtLoadAndTheShippedRowsAllResolve) {
  // Rows 2 and 5 both list no items. Row 2 is refused because it names a product type that no
  // feature grants, while row 5 names no type and stays, leaving the grant to whoever sells it.
  // Row 1 shows that refusals leave a good row alone.
  Catalogue()->InitConfigsFromText(R"({"all": [
    {"id": 1, "product_id": "ok", "bundleItemList": [101], "bundleItemCountList": [5]},
    {"id": 2, "product_id": "type56", "productType": 56},
    {"id": 3, "product_id": "nothing", "bundleItemList": [99999], "bundleItemCountList": [5]},
    {"id": 4, "product_id": "zero", "bundleItemList": [101], "bundleItemCountList": [0]},
    {"id": 5, "product_id": "seller", "price": 1.99}], "shopmain": [], "privilege": []})");
  struct Case {
    int32_t id;
    const char* line;
  };
  for (const Case c : {Case{2, "iapdata: purchase item 2 (type56) is refused: its productType 56 names no feature that grants it"},
                       Case{3, "iapdata: purchase item 3 (nothing) is refused: it grants 99999, which is no resource"},
                       Case{4, "iapdata: purchase item 4 (zero) is refused: it grants 0 of resource 101"}}) {
    EXPECT_FALSE(Catalogue()->GetPurchaseItem(c.id)) << c.id;
    EXPECT_TRUE(GameLogContains(c.line)) << c.line;
  }
  EXPECT_TRUE(Catalogue()->GetPurchaseItem(1));
  EXPECT_TRUE(Catalogue()->GetPurchaseItem(5)) << "sold by a caller that grants what it sells";

  // The refusals of the first load would also match "is refused", so the log is emptied before the
  // shipped tables are read.
  gameLog.clear();
  Catalogue()->InitConfigs();
  EXPECT_FALSE(GameLogContains("is refused"));
  using T = PurchaseSubSystem::eProductType;
  // Expected product type by shipped id; a change to these rows in the shipped table has to be
  // made here too.
  const std::map<int32_t, T> tmatch = {{3001, T::TMCash},   {3002, T::TMCash},   {3003, T::TMCash},
                                       {3004, T::TMCash},   {3011, T::TMBundle}, {3012, T::TMBundle},
                                       {3013, T::TMBundle}, {3021, T::RevemoAds}, {3101, T::TMRevive},
                                       {3102, T::TMRevive}, {3103, T::TMRevive}};
  for (const auto& [id, type] : tmatch) {
    auto row = Catalogue()->GetPurchaseItem(id);
    ASSERT_TRUE(row) << id;
    EXPECT_EQ(row->productType, static_cast<int32_t>(type)) << id;
  }
}

// Types 4, 53, 54 and 57 go to their feature only, even when their row lists items.
TEST_F(PurchaseCatalogueTest, AFeaturesProductIsGrantedByTheFeatureAloneEvenWithItemsInItsRow) {
  // Three of the rows list 500 of resource 101, so paying out the listed items as well would raise
  // the diamonds by 1500.
  Catalogue()->InitConfigsFromText(R"({"all": [
    {"id": 1, "product_id": "hv", "productType": 4, "bundleItemList": [101], "bundleItemCountList": [500]},
    {"id": 2, "product_id": "gift", "productType": 53, "bundleItemList": [101], "bundleItemCountList": [500]},
    {"id": 3, "product_id": "tm", "productType": 54, "bundleItemList": [101], "bundleItemCountList": [500]},
    {"id": 4, "product_id": "noads", "productType": 57, "bundleItemList": [700], "bundleItemCountList": [1]}],
    "shopmain": [], "privilege": []})");
  using T = PurchaseSubSystem::eProductType;
  auto store = ScriptedStore::Install({"hv", "gift", "tm", "noads"});
  std::vector<std::string> granted;
  // The granters are registered statically and hold a reference to the local list, so they must be
  // cleared before the test returns.
  for (T type : {T::HVBP, T::TMRechargeGiftPack, T::TMBP, T::RevemoAds})
    PurchaseSubSystem::RegisterProductGranter(type, [&](const PurchaseItem& row) { granted.push_back(row.product_id); });
  const int32_t diamonds = UserData::Instance()->GetRes(ResourceId::Diamond);
  for (const char* pid : {"hv", "gift", "tm", "noads"}) {
    // The last argument says the caller does not grant the product itself, which leaves it to the
    // registered granter.
    PurchaseSubSystem::Instance()->PurchaseItem(pid, nullptr, false);
    RunFrames(2);
    EXPECT_EQ(M().GetOpenedWindow<UIGetRewardController>(), nullptr) << pid;
  }
  // One entry for each purchase, in buying order: a skipped or doubled grant would change the
  // list.
  EXPECT_EQ(granted, (std::vector<std::string>{"hv", "gift", "tm", "noads"}));
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RemoveAd), 0) << "the remove-ads feature grants it";
  // The checks above use EXPECT, which carries on after a failure, so this clearing is still
  // reached.
  for (T type : {T::HVBP, T::TMRechargeGiftPack, T::TMBP, T::RevemoAds}) PurchaseSubSystem::RegisterProductGranter(type, nullptr);
}

}  // namespace
