// The triple-match shop windows: the pop-up shows only its rows, the more button swaps it for the full list,
// a desktop purchase says the store is unavailable, a scripted purchase replaces the offer at its limit in
// place, and the back key closes each window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "economy/ItemBarModel.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "sdk/SDKManagerPack.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ScriptedStore.h"
#include "services/LocalizationManager.h"
#include "support/InputTesting.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/ui/WindowTesting.h"
#include "framework/core/UINameConst.h"
#include "tests/ui/triplematch/RecordingItemTop.h"
#include "framework/utils/TextFormat.h"
#include "ui/triplematch/UIItemTop.h"
#include "ui/triplematch/UITMatchItemView.h"
#include "ui/triplematch/UITMatchStoreBase.h"

namespace {

// Runs the triple-match shop windows on a small shop table of its own, so counts, prices and order
// are known in advance. SetUp joins three sources: a store row's ShopId names a tmstore Id, whose
// StoreId names a catalogue id, whose product_id is what the scripted store sells. Cases then open
// a window, let frames pass, tap or buy, and compare the views, balances, flights and bar data.
// Those that expect a store's answer install the scripted store before they open the shop. One
// separate test reads the shipped tables instead.
class UITMatchShopWindowsTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    // The table goes into an overlay under the fixture's data directory, so the shipped assets
    // stay as they are.
    const std::string overlay = dataDir + "/overlay";
    auto path = std::filesystem::path(overlay) / "Configs/TMatch/TMatchConfig/tmstore.json";
    std::filesystem::create_directories(path.parent_path());
    // ShopType 1 rows become coin views and ShopType 2 rows pack views. Row 1 may be bought once
    // and names row 2 as its successor; rows 3 and 4 share a market, but only row 3 has a
    // discount, so their tags differ. The temporary stream closes at the end of this statement, so
    // the file is complete before the overlay is refreshed.
    std::ofstream(path) << R"({"tmstore": [
      {"Id":1,"StoreId":3001,"ShopType":1,"ItemId":[50001],"ItemCnt":[100],"LmtNum":1,"BundleList":[2]},
      {"Id":2,"StoreId":3002,"ShopType":1,"ItemId":[50001],"ItemCnt":[200]},
      {"Id":3,"StoreId":3003,"ShopType":2,"BgType":1,"ItemId":[50001,50010,50011],"ItemCnt":[10,1,1],
       "Name":"UI_tm_shop_pack_starter","ShowDiscount":30,"Market":2},
      {"Id":4,"StoreId":3004,"ShopType":2,"ItemId":[50001,50021],"ItemCnt":[10,1],"Market":2,"Icon":"shop_coin_1"}]})";
    engine::Resources::SetOverlay(overlay);
    engine::Resources::Refresh();
    auto* levels = TMatchLevelConfigManager::Instance();
    // The rows are filled in by hand and InitConfig is not called here, so the loaded flag is set
    // by hand too.
    levels->IsLoaded = true;
    // The manager is a singleton that outlives a case. Without clearing, a second case in the same
    // process would find eight store rows instead of four.
    levels->MappingList.clear();
    levels->StoreList.clear();
    int32_t id = 0;
    // Each pair is a shop row and its pop-up flag. Rows 1 and 4 carry the flag, so the pop-up has
    // one coin offer and one pack; the order numbers run from 1 to 4 with the ids.
    for (auto [shop, popup] : std::vector<std::pair<int, int>>{{1, 1}, {2, 0}, {3, 0}, {4, 1}}) {
      TMatchLevelConfig::Store row;
      row.Id = ++id;
      row.IapGroup = TMatchStoreModel::kDefaultGroup;
      row.ShopId = shop;
      row.OrderId = id;
      row.PopUp = popup;
      levels->StoreList.push_back(row);
    }
    // The ids 3001 to 3004 match the StoreId values of the table above, and p1 to p4 are the
    // products that the buying cases hand to the scripted store.
    IapDataConfigManager::Instance()->InitConfigsFromText(
        R"({"all": [{"id": 3001, "product_id": "p1", "price": 0.99, "productType": 52},
                    {"id": 3002, "product_id": "p2", "price": 1.99, "productType": 52},
                    {"id": 3003, "product_id": "p3", "price": 4.99, "productType": 51},
                    {"id": 3004, "product_id": "p4", "price": 2.99, "productType": 51}],
            "shopmain": [], "privilege": []})");
    // Both texts are set here, so the checks do not depend on the wording of the shipped language
    // tables.
    LocalizationManager::Instance()->SetText("UI_tm_shop_store_unavailable", "Store unavailable");
    LocalizationManager::Instance()->SetText("UI_iap_market_2", "Best value");
  }
  // Any window found at the path counts, even one still closing, so false means that it has left
  // the window list.
  bool IsOpen(const std::string& path) { return M().GetOpenedWindowByPath(path) != nullptr; }
  // A path that leads nowhere gives "<missing>", so a comparison with an expected text fails with
  // a readable value instead of a crash. A node that is found must carry a Text.
  static std::string TextOf(engine::GameObject* root, const std::string& path) {
    auto* node = NodeAt(root, path);
    return node ? node->GetComponent<engine::Text>()->text() : "<missing>";
  }
  // The path is relative to the root and leaves out the root's own name; null means that nothing
  // lies there.
  static engine::GameObject* NodeAt(engine::GameObject* root, const std::string& path) {
    auto* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(UITMatchShopWindowsTest, ThePopupShowsItsRowsAndMoreSwapsItForTheFullList) {
  auto* popup = UITMatchShopPopupController::Open();
  RunFrames(2);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->shopCoinItemViews.size(), 1u);
  ASSERT_EQ(popup->shopPackItemViews.size(), 1u);
  // Row 3 is a pack too but lacks the pop-up flag, so the first pack here is row 4.
  EXPECT_EQ(popup->shopPackItemViews[0]->Param().ItemData.shopCfg.Id, 4);
  // Market 2 without a discount shows its market text.
  EXPECT_EQ(TextOf(popup->shopPackItemViews[0]->Node(), "Root/Tag/TagText"), "Best value");

  TapAt(popup, "Root/MoreButton");
  RunFrames(40);
  // The full list opens under the same path as the pop-up it replaces, so the path alone cannot
  // tell them apart. The cast does: it gives null if the small pop-up is still the one open.
  auto* more = dynamic_cast<UITMatchShopMorePopupController*>(M().GetOpenedWindowByPath(UITMatchShopPopupController::Path));
  ASSERT_NE(more, nullptr);
  EXPECT_FALSE(more->FindObj("Root/MoreButton")->activeSelf());
  EXPECT_EQ(more->shopCoinItemViews.size(), 1u) << "offer 2 stands in offer 1's bundle list";
  ASSERT_EQ(more->shopPackItemViews.size(), 2u);
  auto* pack = more->shopPackItemViews[0]->Node();
  // Row 3 has both a discount of 30 and market 2. The discount wins, where row 4 with the same
  // market showed the market's text.
  EXPECT_EQ(TextOf(pack, "Root/Tag/TagText"), "-30%");
  // Row 3 holds three items. The first is shown by the pack's icon, so the other two fill Item1
  // and Item2, and Item3 stays off.
  EXPECT_TRUE(NodeAt(pack, "Root/ItemsGroup/Items/Item2")->activeSelf());
  EXPECT_FALSE(NodeAt(pack, "Root/ItemsGroup/Items/Item3")->activeSelf());
  PressBack();
  RunFrames(40);
  EXPECT_FALSE(IsOpen(UITMatchShopPopupController::Path));
}

// A pack's icon takes its picture's own size, and an hour of unlimited tickets in a slot reads as a clock.
TEST_F(UITMatchShopWindowsTest, APackShowsItsIconAtItsOwnSizeAndATimedSlotAsAClock) {
  // The offers' atlas, handed over on request as in the game.
  auto atlases = engine::SpriteAtlasManager::atlasRequested().Add(&Framework::SDKManagerPack::OnLoadAtlas);
  // The atlas event is static and would keep the handler after this case. The destructor removes
  // it on every way out, including the early return of a failed ASSERT.
  struct Drop {
    decltype(atlases) token;
    ~Drop() { engine::SpriteAtlasManager::atlasRequested().Remove(token); }
  } drop{atlases};
  auto* popup = UITMatchShopPopupController::Open();
  RunFrames(2);
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->shopPackItemViews.size(), 1u);
  auto* pack = popup->shopPackItemViews[0]->Node();
  auto icon = NodeAt(pack, "Root/Icon")->GetComponent<engine::Image>();
  ASSERT_TRUE(icon && icon->sprite());
  const auto size = icon->rectTransform()->sizeDelta();
  // The expected size is the picture's rect divided by the image's pixels per unit: a picture 300
  // wide at 2 pixels per unit gives a width of 150.
  EXPECT_FLOAT_EQ(size.x, icon->sprite()->rect.width / icon->pixelsPerUnit());
  EXPECT_FLOAT_EQ(size.y, icon->sprite()->rect.height / icon->pixelsPerUnit());
  EXPECT_NE(size.x, 180.0f) << "the layout's frame, not the picture's size";
  // Row 4 lists coins first and item 50021 second, so the timed item stands in slot Item1, and its
  // count of 1 is shown as a clock.
  EXPECT_EQ(TextOf(pack, "Root/ItemsGroup/Items/Item1/NumberText"), "01:00:00");
  EXPECT_TRUE(NodeAt(pack, "Root/ItemsGroup/Items/Item1/InfiniteTag")->activeSelf());
}

// Each shop opens at the top of its list: its first offer lies wholly in the list's view, none above it.
TEST_F(UITMatchShopWindowsTest, EachShopOpensWithItsFirstOfferAtTheTopOfItsView) {
  auto bounds = [](engine::GameObject* go) {
    // Corners run from bottom left to top left, top right and bottom right, so the first two give
    // the lower and upper edge. The node must have a RectTransform.
    engine::Vector3 c[4];
    dynamic_cast<engine::RectTransform*>(go->transform())->GetWorldCorners(c);
    return std::pair<float, float>(c[0].y, c[1].y);  // bottom, top
  };
  // A failed ASSERT in here leaves only this lambda, so the test goes on to close the shop and
  // check the pop-up as well.
  auto check = [&](UITMatchStoreBase* shop, const std::string& viewport) {
    ASSERT_NE(shop, nullptr);
    RunFrames(10);
    const auto [viewBottom, viewTop] = bounds(shop->FindObj(viewport));
    // The start value lies below any real position, so the first view measured replaces it. With
    // no views at all, first stays null and the ASSERT below stops the check.
    float highest = -1e9f;
    engine::GameObject* first = nullptr;
    for (const auto* views : {&shop->shopCoinItemViews, &shop->shopPackItemViews})
      for (const auto& v : *views)
        if (bounds(v->Node()).second > highest) highest = bounds(v->Node()).second, first = v->Node();
    ASSERT_NE(first, nullptr);
    // The three bounds work together. With a view from 200 to 1000, the offer's top must lie
    // between 920 and 1001 and its bottom at 199 or higher; the single unit allows for rounding,
    // the 80 for the list's padding.
    EXPECT_LE(bounds(first).second, viewTop + 1.0f) << viewport << ": the first offer starts above the view";
    EXPECT_GE(bounds(first).first, viewBottom - 1.0f) << viewport << ": the first offer is not in the view";
    EXPECT_GE(bounds(first).second, viewTop - 80.0f) << viewport << ": the list does not start at the view's top";
  };
  check(UITMatchStoreController::Open(), "Root/ShopScrollView/Viewport");
  // The full shop is closed before the pop-up opens, so each list is measured with its own window
  // in front.
  PressBack();
  RunFrames(40);
  check(UITMatchShopPopupController::Open(), "Root/InsideGroup/ShopScrollView/Viewport");
}

// The full list shows every row with its price, and a drag reaches its last row.
TEST_F(UITMatchShopWindowsTest, TheFullListShowsEachRowsPriceAndADragReachesItsLastRow) {
  auto* popup = UITMatchShopPopupController::Open();
  RunFrames(2);
  // The full list is reached through the button, as a player would reach it.
  TapAt(popup, "Root/MoreButton");
  RunFrames(40);
  auto* more = dynamic_cast<UITMatchShopMorePopupController*>(M().GetOpenedWindowByPath(UITMatchShopPopupController::Path));
  ASSERT_NE(more, nullptr);
  size_t rows = 0;
  for (const auto* views : {&more->shopCoinItemViews, &more->shopPackItemViews})
    for (const auto& v : *views) {
      EXPECT_NE(TextOf(v->Node(), "Root/BuyButton/Text"), "") << "a row without its price";
      ++rows;
    }
  // The fixture's rows give one coin offer and two packs, as row 2 waits behind row 1.
  EXPECT_GE(rows, 3u);
  // Longer than its view, the list scrolls: a drag up brings its lowest row into view.
  auto bounds = [](engine::GameObject* go) {
    engine::Vector3 c[4];
    dynamic_cast<engine::RectTransform*>(go->transform())->GetWorldCorners(c);
    return std::pair<float, float>(c[0].y, c[1].y);  // bottom, top
  };
  // World y grows upwards, so the lowest row is the one with the smallest bottom edge, looked for
  // across both coin offers and packs.
  engine::GameObject* last = nullptr;
  for (const auto* views : {&more->shopCoinItemViews, &more->shopPackItemViews})
    for (const auto& v : *views)
      if (!last || bounds(v->Node()).first < bounds(last).first) last = v->Node();
  auto* view = more->FindObj("Root/InsideGroup/ShopScrollView/Viewport");
  const auto [viewBottom, viewTop] = bounds(view);
  auto* list = more->FindObj("Root/InsideGroup/ShopScrollView/Viewport/Content");
  // A list shorter than its view would pass the last check without any scrolling, so its greater
  // height is asserted first.
  ASSERT_GT(bounds(list).second - bounds(list).first, viewTop - viewBottom) << "the list fits its view: nothing to scroll";
  // Dragged down first, the list shows its top and its lowest row lies below the view.
  engine::Vector3 v[4];
  dynamic_cast<engine::RectTransform*>(view->transform())->GetWorldCorners(v);
  // Corners 0 and 2 are opposite, so their mean x is the middle of the view: edges at 100 and 500
  // give 300.
  const float mid = (v[0].x + v[2].x) / 2;
  // Both ends lie 40 units inside the view, so the press lands on the list and not on what
  // surrounds it. A frame runs with each step, so the scroll view sees a moving pointer and not a
  // jump.
  engine::testing::Drag(engine::Vector2(mid, viewTop - 40), engine::Vector2(mid, viewBottom + 40), 20,
                        [this] { RunFrames(1); });
  // The list may still be gliding after the release, so it gets 60 frames to come to rest before
  // it is measured.
  RunFrames(60);
  // Shows that the row really starts out of sight; without this, the final check could hold before
  // the second drag did anything.
  ASSERT_LT(bounds(last).first, viewBottom - 1.0f);
  // The same path in reverse. For a view 800 high the finger travels 720 upwards, and the list
  // must come up far enough to show its last row.
  engine::testing::Drag(engine::Vector2(mid, viewBottom + 40), engine::Vector2(mid, viewTop - 40), 20,
                        [this] { RunFrames(1); });
  RunFrames(60);
  EXPECT_GE(bounds(last).first, viewBottom - 1.0f) << "the lowest row stays out of reach after a drag";
}

// Every offer the shipped shop table lists has its catalogue row, so that its price shows.
TEST(TMatchShippedShopTest, EveryShopRowHasItsCatalogueRow) {
  // Parsing is told not to throw, so a file that is absent or malformed gives a discarded value,
  // which is not an object and fails the ASSERT below.
  auto read = [](const std::string& relative) {
    std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/" + relative);
    return nlohmann::json::parse(in, nullptr, false);
  };
  const auto store = read("Configs/TMatch/TMatchConfig/tmstore.json");
  const auto iap = read("Configs/Home/iapdata.json");
  ASSERT_TRUE(store.is_object() && iap.is_object());
  // Ids are gathered into a set first, so each shop row needs one lookup, whatever the order of
  // the two files.
  std::set<int> catalogue;
  for (const auto& row : iap["all"]) catalogue.insert(row.value("id", 0));
  for (const auto& row : store["tmstore"])
    EXPECT_TRUE(catalogue.count(row.value("StoreId", 0))) << "no catalogue row " << row.value("StoreId", 0);
}

TEST_F(UITMatchShopWindowsTest, ADesktopPurchaseSaysTheStoreIsUnavailable) {
  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(shop->shopCoinItemViews.empty());
  // This case installs no scripted store, so the purchase meets whatever the desktop platform
  // offers.
  shop->shopCoinItemViews[0]->BuyOnClick();
  RunFrames(5);
  // Said once: in the cannot-connect notice where notices show, else on the status line.
  const bool told = PurchaseSubSystem::Instance()->LastFailureTold();
  // The two channels exclude each other: the status line is on exactly when no notice has told the
  // failure.
  EXPECT_EQ(shop->FindObj("Root/StatusText")->activeSelf(), !told);
  if (!told) {
    EXPECT_EQ(shop->FindObj("Root/StatusText")->GetComponent<engine::Text>()->text(), "Store unavailable");
  }
  // The argument is the shop row's id. Row 1 may be bought once, so a failed purchase that was
  // counted would use up the offer.
  EXPECT_EQ(TMatchStoreModel::Instance()->GetPurchasedTimes(1), 0);
}

// The player's cancel and a declined payment are never called a store out of reach: each is told as what it
// is, where notices show, and nothing is granted.
TEST_F(UITMatchShopWindowsTest, ACancelOrADeclineIsNotCalledAStoreUnavailable) {
  LocalizationManager::Instance()->SetText("UI_purchase_cancelled", "Purchase cancelled");
  LocalizationManager::Instance()->SetText("UI_purchase_declined", "Payment declined");
  // Each answer of the store is paired with the text that the player should read for it.
  const std::pair<monetisation_testing::ScriptedStore::Answer, const char*> cases[] = {
      {monetisation_testing::ScriptedStore::Answer::Cancel, "Purchase cancelled"},
      {monetisation_testing::ScriptedStore::Answer::Fail, "Payment declined"}};
  auto store = monetisation_testing::ScriptedStore::Install({"p1", "p2", "p3", "p4"});
  RunFrames(3);
  for (const auto& [answer, said] : cases) {
    // The store is installed once, and only its answer changes between passes, so both failures go
    // through the same offer and product.
    store->answer = answer;
    auto* shop = UITMatchStoreController::Open();
    RunFrames(2);
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->shopCoinItemViews.empty());
    // Read again in each pass, so a grant is noticed in the pass that made it.
    const int32_t coins = ItemModel::Instance()->GetNum(50001);
    shop->shopCoinItemViews[0]->BuyOnClick();
    RunFrames(10);
    const bool told = PurchaseSubSystem::Instance()->LastFailureTold();
    EXPECT_EQ(shop->FindObj("Root/StatusText")->activeSelf(), !told);
    if (!told) {
      EXPECT_EQ(TextOf(shop->gameObject(), "Root/StatusText"), said);
    }
    EXPECT_EQ(ItemModel::Instance()->GetNum(50001), coins);
    EXPECT_EQ(TMatchStoreModel::Instance()->GetPurchasedTimes(1), 0);
    // The next pass opens the shop anew, so a status line left by the cancel is not taken for that
    // of the decline.
    UIManager::Instance()->CloseWindow(UITMatchStoreController::Path, true);
    RunFrames(5);
  }
}

// A bought coin pack flies its coins from its icon, a bundle its first item from its icon and each further one
// from its slot, each to its counter, granted once and before it leaves; no window stands in the way.
TEST_F(UITMatchShopWindowsTest, EveryBoughtCoinPackAndBundleFliesItsItemsFromTheOffer) {
  monetisation_testing::ScriptedStore::Install({"p1", "p2", "p3", "p4"});
  RunFrames(3);
  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  // Over the bar the shop brought, a stand-in records the flights.
  auto top = RecordingItemTop::OverTheFlyModel();
  auto* flights = ItemFlyModel::Instance();
  auto counter = engine::GameObject::Create("Counters");
  // The three items share one target, registered after the shop's own so that it is the newest for
  // each of them.
  for (int32_t id : {50001, 50010, 50011}) flights->RegisterFlyTo(id, counter->transform(), this, nullptr, nullptr, nullptr);
  auto* items = ItemModel::Instance();
  const int32_t coins = items->GetNum(50001), magnets = items->GetNum(50010);
  // What one flight should look like; owned is the balance at the moment it starts. The from node
  // must exist, because its transform is read without a check.
  struct Flown {
    int32_t id, count;
    engine::GameObject* from;
    int32_t owned;
  };
  // Compares flights by position, so their order counts too. The size is asserted before indexing,
  // and a failure there leaves only the lambda.
  auto expect = [&](const std::vector<Flown>& want) {
    ASSERT_EQ(top->flights.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(top->flights[k].id, want[k].id);
      EXPECT_EQ(top->flights[k].count, want[k].count);
      EXPECT_EQ(top->flights[k].from, want[k].from->transform());
      EXPECT_EQ(top->flights[k].to, counter->transform());
      EXPECT_EQ(top->flights[k].owned, want[k].owned) << "granted before it leaves";
    }
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UITMatchCommonReward), nullptr);
  };
  ASSERT_FALSE(shop->shopCoinItemViews.empty());
  // Taken before the purchase, because offer 1 reaches its limit of one with it and its place in
  // the list then goes to offer 2.
  auto* coinView = shop->shopCoinItemViews[0]->Node();
  shop->shopCoinItemViews[0]->BuyOnClick();
  RunFrames(10);
  expect({{50001, 100, NodeAt(coinView, "Root/Icon"), coins + 100}});
  EXPECT_EQ(items->GetNum(50001), coins + 100);

  // Cleared so that the bundle's flights start again at index 0. The balances are not read again,
  // so the bundle's expected values build on the first purchase.
  top->flights.clear();
  ASSERT_FALSE(shop->shopPackItemViews.empty());
  auto& bundle = shop->shopPackItemViews[0];
  ASSERT_EQ(bundle->Param().ItemData.shopCfg.Id, 3);
  auto* pack = bundle->Node();
  bundle->BuyOnClick();
  RunFrames(10);
  // Coins come to 110 above the start: 100 from the first pack and 10 from this one. The balance
  // of 50011 was not read beforehand, so its flight is compared with the final balance, which
  // still shows that it was granted before it left.
  expect({{50001, 10, NodeAt(pack, "Root/Icon"), coins + 110},
          {50010, 1, NodeAt(pack, "Root/ItemsGroup/Items/Item1"), magnets + 1},
          {50011, 1, NodeAt(pack, "Root/ItemsGroup/Items/Item2"), items->GetNum(50011)}});
  EXPECT_EQ(items->GetNum(50001), coins + 110);
  EXPECT_EQ(items->GetNum(50010), magnets + 1);
}

// The full shop's coin counter, on the mode's top bar, counts up to a bought pack's coins as they land from the
// offer, and stays there.
TEST_F(UITMatchShopWindowsTest, TheShopsCoinCounterCountsUpToABoughtPacksCoins) {
  monetisation_testing::ScriptedStore::Install({"p1", "p2", "p3", "p4"});
  RunFrames(3);
  // The real top bar is used here and not the recorder, because the case follows the number it
  // draws while coins fly.
  auto* top = UIItemTop::Open();
  RunFrames(2);
  ASSERT_NE(top, nullptr);
  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  // Left2 is the bar's place for coins. The bar is instantiated from a prefab, hence the "(Clone)"
  // in its name, and the path must match it exactly.
  auto* counter = top->transform()->Find("Root/Top/LayoutLeft/Left2/ItemBar (Clone)/BgImage/textCount");
  ASSERT_NE(counter, nullptr);
  // Reads the label afresh on each call, so the same check serves before, during and after the
  // flight.
  auto shown = [counter] { return counter->gameObject()->GetComponent<engine::Text>()->text(); };
  const int32_t coins = ItemModel::Instance()->GetNum(UITMatchStoreBase::TMCash);
  // N0 groups thousands and drops decimals, so 1200 reads "1,200"; the expected text goes through
  // the same formatter as the number grows.
  EXPECT_EQ(shown(), TextFormat::Format("{0:N0}", coins));
  ASSERT_FALSE(shop->shopCoinItemViews.empty());
  shop->shopCoinItemViews[0]->BuyOnClick();
  // Three frames are enough for the grant but too few for a landing, so the model is already 100
  // ahead of the label.
  RunFrames(3);
  EXPECT_EQ(ItemModel::Instance()->GetNum(UITMatchStoreBase::TMCash), coins + 100);
  // The bar keeps its flying pieces in a list, and Using marks those in flight, so the list's size
  // alone would not show that any coin is in the air.
  const auto flying = std::count_if(top->items.begin(), top->items.end(), [](const auto& i) { return i.Using; });
  EXPECT_GT(flying, 0) << "no coin in the air";
  EXPECT_EQ(shown(), TextFormat::Format("{0:N0}", coins)) << "the counter waits for the coins to land";
  // Long enough for the coins to land and the label to finish counting; the value checked next
  // must be the final one.
  RunSeconds(4.0f);
  EXPECT_EQ(shown(), TextFormat::Format("{0:N0}", coins + 100));
  EXPECT_FALSE(GameLogContains("fly animation failed"));
}

TEST_F(UITMatchShopWindowsTest, ABoughtOfferAtItsLimitIsReplacedInPlace) {
  monetisation_testing::ScriptedStore::Install({"p1", "p2", "p3", "p4"});
  RunFrames(3);
  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  // Two coin rows exist, but row 2 is held back while row 1 can still be bought, so one view is
  // expected.
  ASSERT_EQ(shop->shopCoinItemViews.size(), 1u);
  const int32_t coins = ItemModel::Instance()->GetNum(50001);
  shop->shopCoinItemViews[0]->BuyOnClick();
  RunFrames(10);
  // One purchase meets row 1's limit of 1, which is what brings its bundle list into play.
  EXPECT_EQ(TMatchStoreModel::Instance()->GetPurchasedTimes(1), 1);
  EXPECT_EQ(ItemModel::Instance()->GetNum(50001), coins + 100);
  // The replacement stands at the same index: slot 0 now holds row 2, and the list has not been
  // closed or reopened.
  EXPECT_EQ(shop->shopCoinItemViews[0]->Param().ItemData.shopCfg.Id, 2);
}

}  // namespace

// The full shop shows the mode's tickets and coins without add buttons; a pop-up lays an empty bar over the
// one beneath and takes the mode's money flights on its own fly point until it is gone.
TEST_F(UITMatchShopWindowsTest, TheFullShopShowsTicketsAndCoinsAndAPopupTakesTheMoneyFlights) {
  auto* bars = ItemBarModel::Instance();
  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(bars->datas().empty());
  // The newest entry is the bar now in effect. The reference points into the model's list, so it
  // is read before the window closes and changes that list.
  const auto& full = bars->datas().back();
  ASSERT_TRUE(full.Left1Data && full.Left2Data);
  EXPECT_EQ(full.Left1Data->Id, UITMatchStoreBase::TMTicket);
  EXPECT_EQ(full.Left2Data->Id, UITMatchStoreBase::TMCash);
  EXPECT_FALSE(full.Left1Data->IsShowAddBtn || full.Left2Data->IsShowAddBtn);
  EXPECT_TRUE(full.Left1Data->IsShowFlyAnim && full.Left2Data->IsShowFlyAnim);
  EXPECT_EQ(full.RightData, nullptr);
  EXPECT_EQ(full.Style, ItemBarModel::ItemBarStyle::TMatchRoot);
  PressBack();
  RunFrames(40);

  auto* popup = UITMatchShopPopupController::Open();
  RunFrames(2);
  ASSERT_NE(popup, nullptr);
  ASSERT_FALSE(bars->datas().empty());
  // The pop-up adds an entry with no items instead of adding none, so the entry at the back, and
  // with it the bar on show, is empty.
  const auto& hidden = bars->datas().back();
  EXPECT_TRUE(!hidden.Left1Data && !hidden.Left2Data && !hidden.RightData);
  auto* point = popup->FindObj("Root/TMItemFlyPoint");
  ASSERT_NE(point, nullptr);
  // The fly point is meant for the mode's own money, so the coin must count as such for the next
  // lookup to mean anything.
  ASSERT_TRUE(ItemModel::Instance()->IsTMatchMoney(UITMatchStoreBase::TMCash));
  const auto* flight = ItemFlyModel::Instance()->LatestFlyTo(UITMatchStoreBase::TMCash);
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->transform.get(), point->transform());
  // The cast to the base matters: owners are compared as plain addresses, and a base part may lie
  // at a different address than the whole object. After the close the pointer is only compared,
  // not followed.
  const void* owner = static_cast<UITMatchStoreBase*>(popup);
  PressBack();
  RunFrames(40);
  // Looked up again because the close may have removed the earlier entry. No target at all is
  // fine, and so is one that belongs to another owner.
  flight = ItemFlyModel::Instance()->LatestFlyTo(UITMatchStoreBase::TMCash);
  EXPECT_TRUE(!flight || flight->owner != owner) << "the closed pop-up still takes the coins' flights";
}
