// The revive gift pack: when a pack may show (unlock, the strict cool-down, the priority against the pass's
// pack), the price level rules, and a purchase through a scripted store that grants in one commit or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "triplematch/TMatchTableTesting.h"
#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ScriptedStore.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchReviveModel.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;
// The clock's starting time in UTC milliseconds; tests move the clock by offsets from it.
constexpr int64_t kT0 = 1767139200000;
// Ids used in the packs' ItemIds, so a test can read the balances after a grant.
constexpr int32_t kCoin = 50001, kMagnet = 50010, kClock = 50015;

// Writes a design table into the test's own asset overlay.
using tmatch_testing::WriteTable;

// The tests follow a revive pack from choice to grant: a mapping row picks a gift list by the
// stored price level, the pack's ShopId leads to a catalogue row, and the scripted store's answer
// decides whether the granter adds the items. Packs and priorities are tables in an overlay, while
// mapping rows are set in memory and the catalogue comes from text. The price level, refusal count
// and times live in the stored record, so calls within a test build on each other.
class TMatchReviveModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    clock->SetUtcMs(kT0);
    InitManager();
    ItemModel::Instance()->InitCfg();
    overlay = dataDir + "/overlay";
    // Packs 1 to 3 stand for the three price levels. Pack 9 has three ids but two counts and is in
    // no gift list, so just the test that buys it by product reaches it.
    WriteTable(overlay, "tmatch_revivegiftpack",
               R"([{"Id":1,"Level":1,"ShopId":3101,"Discount":60,"ItemIds":[50001,50015],"ItemNums":[300,1]},
                   {"Id":2,"Level":2,"ShopId":3102,"Discount":100,"ItemIds":[50001,50015,50010],"ItemNums":[800,2,2]},
                   {"Id":3,"Level":3,"ShopId":3103,"Discount":50,"ItemIds":[50001],"ItemNums":[1800]},
                   {"Id":9,"Level":3,"ShopId":3109,"Discount":50,"ItemIds":[50001,50010,99999],"ItemNums":[5,1]}])");
    WriteTable(overlay, "tmatch_global", R"([{"LowerRevivePackNotBuyTime":3}])");
    Priority("[1,2]");
    engine::Resources::SetOverlay(overlay);
    // Tables are written first and refreshed afterwards, so the new contents are the ones read; a
    // test that changes a table later refreshes again.
    engine::Resources::Refresh();
    Mapping({Row(2, 600)});
    Get<StorageTMatch>()->SetMainLevel(20);
    // 3108 has a product but no pack row, and 3107 is absent altogether; the two gaps are used for
    // different failures.
    IapDataConfigManager::Instance()->InitConfigsFromText(
        R"({"all": [{"id": 3101, "product_id": "p1", "price": 1.99, "productType": 55},
                    {"id": 3102, "product_id": "p2", "price": 4.99, "productType": 55},
                    {"id": 3103, "product_id": "p3", "price": 9.99, "productType": 55},
                    {"id": 3108, "product_id": "p8", "price": 1.0, "productType": 55},
                    {"id": 3109, "product_id": "p9", "price": 1.0, "productType": 55}], "shopmain": [], "privilege": []})");
    TMatchReviveModel::RegisterGranter();
  }
  // The list is pasted in as JSON text. Entry 1 stands for the revive gift pack and 2 for the
  // pass's pack, tried in the order given.
  void Priority(const std::string& list) {
    WriteTable(overlay, "tmatch_revivepriority", R"([{"Id":1,"Priority":)" + list + "}]");
  }
  static TMatchLevelConfig::ReviveMapping Row(int32_t firstShow, int32_t cd) {
    TMatchLevelConfig::ReviveMapping row;
    row.ReviveGroup = 100;
    row.IsOpen = true;
    row.OpenLevel = 10;
    row.FirstShow = firstShow;
    row.Cd = cd;
    // One pack in each gift list makes the draw certain: price level 1 gives pack 1, level 2 pack
    // 2 and level 3 pack 3.
    row.Gift1 = {1};
    row.Gift2 = {2};
    row.Gift3 = {3};
    return row;
  }
  static void Mapping(std::vector<TMatchLevelConfig::ReviveMapping> rows) {
    auto* module = TMatchLevelConfigManager::Instance();
    // Marked as loaded and filled by hand; the singleton's rows are replaced whole, so none from
    // an earlier call remain.
    module->IsLoaded = true;
    module->MappingList.clear();
    module->ReviveMappingList = std::move(rows);
  }
  static TMatchReviveModel* Model() { return TMatchReviveModel::Instance(); }
  QuenlowSDK::Storage::StorageReviveGiftPack& Pack() { return Get<StorageTMatch>()->ReviveGiftPack(); }
  // The store answers each purchase as scripted.
  void Store(bool success) {
    // Installed on the first call alone; later calls change the answer, so the list of asked
    // products keeps growing through a test.
    if (!store) store = monetisation_testing::ScriptedStore::Install({"p1", "p2", "p3", "p8", "p9"});
    store->answer = success ? monetisation_testing::ScriptedStore::Answer::Success
                            : monetisation_testing::ScriptedStore::Answer::Cancel;
  }
  std::string overlay;
  std::shared_ptr<monetisation_testing::ScriptedStore> store;
};

TEST_F(TMatchReviveModelTest, ThePriceLevelStartsAtFirstShowRisesOnAPurchaseAndFallsAfterRefusals) {
  // The first lookup also stores the starting price level, so it has to come before the steps
  // below.
  EXPECT_EQ(Model()->GetCurrentShowPack()->Id, 2) << "first show at FirstShow 2 draws from Gift2";
  EXPECT_EQ(Pack().Level(), 2);
  struct Step {
    const char* what;
    int32_t level, notBuy;
  };
  // The third refusal in a row lowers the level and resets the count; at level 1 the count still
  // resets but the level stays. A purchase raises the level by one up to 3 and clears the
  // refusals, even when the level cannot rise.
  const std::vector<Step> steps = {{"refuse", 2, 1}, {"refuse", 2, 2}, {"refuse", 1, 0}, {"refuse", 1, 1},
                                   {"refuse", 1, 2}, {"refuse", 1, 0}, {"buy", 2, 0},    {"buy", 3, 0},
                                   {"refuse", 3, 1}, {"buy", 3, 0}};
  for (const auto& s : steps) {
    if (std::string(s.what) == "buy")
      Model()->BuySuccess();
    else
      Model()->AddNotBuyTimes();
    EXPECT_EQ(Pack().Level(), s.level) << s.what;
    EXPECT_EQ(Pack().NotBuyTimes(), s.notBuy) << s.what;
  }
  EXPECT_EQ(Pack().LastBuyTime(), static_cast<uint64_t>(kT0));
}

TEST_F(TMatchReviveModelTest, APackShowsOnlyPastTheStrictCoolDownAndByThePriorityList) {
  EXPECT_TRUE(Model()->CanShow());
  Model()->SetShowTime();
  // The cool-down of 600 is in seconds. At exactly 600000 ms the pack is still held back, and one
  // millisecond later it may show.
  for (auto [after, can] : std::vector<std::pair<int64_t, bool>>{{0, false}, {600000, false}, {600001, true}}) {
    clock->SetUtcMs(kT0 + after);
    EXPECT_EQ(Model()->CanShow(), can) << after;
  }
  clock->SetUtcMs(kT0 - 1);
  EXPECT_FALSE(Model()->CanShow()) << "a clock set back before the last show";

  clock->SetUtcMs(kT0 + 700000);
  Priority("[2,1]");
  engine::Resources::Refresh();
  bool passCan = true;
  // The hook captures a local by reference, so it is cleared at the end of the test, before that
  // local goes away.
  TMatchReviveModel::PassReviveCanShow = [&] { return passCan; };
  EXPECT_EQ(Model()->GetShowRevivePackType(), TMatchReviveType::GoldenPass);
  passCan = false;
  EXPECT_EQ(Model()->GetShowRevivePackType(), TMatchReviveType::ReviveGiftPack);
  // Level 9 is under the OpenLevel of 10 and the pass is still refusing, so neither entry of the
  // list can show.
  Get<StorageTMatch>()->SetMainLevel(9);
  EXPECT_EQ(Model()->GetShowRevivePackType(), TMatchReviveType::NoSystem) << "below OpenLevel";
  TMatchReviveModel::PassReviveCanShow = nullptr;
}

TEST_F(TMatchReviveModelTest, NoRowOrAnEmptyGiftListMeansNoPack) {
  Mapping({});
  EXPECT_FALSE(Model()->CanShow());
  EXPECT_EQ(Model()->GetCurrentShowPack(), nullptr);
  // The first show is at price level 1, whose list is emptied. The lists for levels 2 and 3 still
  // hold packs, so no other level's list is used instead.
  auto row = Row(1, 0);
  row.Gift1.clear();
  Mapping({row});
  EXPECT_FALSE(Model()->CanShow());
  EXPECT_EQ(Model()->GetCurrentShowPack(), nullptr);
}

TEST_F(TMatchReviveModelTest, ABoughtPackIsGrantedWithItsLevelInOneCommitAndACancelledOneChangesNothing) {
  const auto* pack = Model()->GetCurrentShowPack();
  ASSERT_NE(pack, nullptr);
  int calls = 0;
  // The cancelled attempt comes first, so the totals below would expose anything it had granted.
  for (bool success : {false, true}) {
    SCOPED_TRACE(success);
    Store(success);
    Model()->isInPurchase = true;
    Model()->Purchase(pack->ShopId, *pack, [&] { ++calls; });
    // The purchase is completed by running a frame, so the results are read after this.
    RunFrames(1);
  }
  EXPECT_EQ(store->asked, (std::vector<std::string>{"p2", "p2"}));
  EXPECT_EQ(calls, 1);
  auto* items = ItemModel::Instance();
  EXPECT_EQ(items->GetNum(kCoin), 800);
  EXPECT_EQ(items->GetNum(kClock), 2);
  EXPECT_EQ(items->GetNum(kMagnet), 2);
  EXPECT_EQ(Pack().Level(), 3);
  EXPECT_FALSE(Manager()->Unsaved()) << "the grant and the raised level were handed to the store together";

  // A purchase that completes after its view is gone grants but calls nothing.
  Model()->isInPurchase = false;
  // The pointer still names pack 2 although the level is now 3, so the same 800 coins are added
  // again, making 1600.
  Model()->Purchase(pack->ShopId, *pack, [&] { ++calls; });
  RunFrames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(items->GetNum(kCoin), 1600);
}

TEST_F(TMatchReviveModelTest, APaidProductWithoutItsPackGrantsNothingAndAPackGrantsItsPairs) {
  // Also installs the store, which the check on its asked list below needs.
  Store(true);
  TMatchReviveModel::ReviveGiftPack none;
  none.Id = 7;
  log.clear();
  Model()->Purchase(3107, none, [] {});
  EXPECT_TRUE(store->asked.empty()) << "no catalogue row: nothing is bought";
  EXPECT_TRUE(LogContains("names catalogue item 3107, which is missing"));

  log.clear();
  IapPurchaseItemJson product;
  product.id = 3108;
  product.product_id = "p8";
  const int32_t level = Pack().Level();
  // Called directly, as if the product were already paid for. The returned text is the reason for
  // a failure; an empty optional means the pack was granted.
  EXPECT_EQ(Model()->buyBundle(product, "iap"), "no revive pack row names catalogue item 3108");
  EXPECT_EQ(Pack().Level(), level) << "nothing granted, nothing raised";

  log.clear();
  product.id = 3109;
  // Ids and counts are paired by position: 5 of 50001 and 1 of 50010. The third id has no count
  // and is left out, with a line, and the grant still succeeds.
  EXPECT_EQ(Model()->buyBundle(product, "iap"), std::nullopt);
  EXPECT_TRUE(LogContains("revive pack 9 lists 3 items and 2 counts"));
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 5);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kMagnet), 1);
}

}  // namespace
