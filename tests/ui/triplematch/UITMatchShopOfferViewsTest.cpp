// The shop's golden-ticket and remove-ads offers: asked for only by the full lists, shown only when their
// models offer them, a remove-ads view without its two offers stays hidden, their layouts hold their texts,
// and the back key closes the full shop.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/hub/AdConfigManager.h"
#include "config/hub/TMatchLevelConfigManager.h"
#include "economy/ItemModel.h"
#include "monetisation/IapDataConfigManager.h"
#include "storage/records/StorageTMatch.h"
#include "engine/assets/Prefab.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "tests/app/BoardPixels.h"
#include "tests/ui/TextFitTesting.h"
#include "tests/ui/WindowTesting.h"
#include "engine/ui/Text.h"
#include "services/LocalizationManager.h"
#include "support/LocaleTesting.h"
#include "economy/ItemFlyModel.h"
#include "framework/core/UINameConst.h"
#include "monetisation/ScriptedStore.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "tests/ui/triplematch/RecordingItemTop.h"
#include "ui/triplematch/UITMatchStoreBase.h"
#include "ui/windows/NoticeController.h"

namespace {

// Opens the real shop windows on the harness of WindowTest and inspects the offer views that those
// windows expose. SetUp puts storage in place and loads the item and locale configs; a case that
// needs prices, ads or shop rows loads those itself before it opens a shop. Opening, closing and
// buying take effect over frames, so RunFrames stands between an action and its checks. Purchases
// run against a scripted store, and a recording top bar captures the flights with the balance held
// at that moment.
class UITMatchShopOfferViewsTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Storage comes first: the cases write the player's level through GetStorage, and the models
    // read the player's state from these records.
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    ItemModel::Instance()->InitCfg();
    LocaleConfigManager::Instance()->InitConfigs();
  }
  // A window that is found by its path but does not report itself opened counts as closed, and so
  // does a path with no window.
  static bool IsOpen(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened();
  }
};

TEST_F(UITMatchShopOfferViewsTest, OnlyTheFullListsAskForThePassAndRemoveAdsOffersAndTheKeyClosesTheShop) {
  // A player the remove-ads offer is shown to.
  Quenlow::ConfigHub::Ad::AdConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
  IapDataConfigManager::Instance()->InitConfigs();
  // The level is written before either window opens, so both the pop-up and the full shop meet the
  // same eligible player. The pop-up's null offer is then due to the window and not to the player.
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(10);
  auto* popup = UITMatchShopPopupController::Open();
  RunFrames(2);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->removeAdsItem, nullptr) << "the small pop-up never shows them";
  PressBack();
  RunFrames(40);
  EXPECT_FALSE(IsOpen(UITMatchShopPopupController::Path));

  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  // An offer that does not apply leaves its field null, so the pointer is checked before the
  // view's node is touched.
  EXPECT_EQ(shop->goldenTicketItem, nullptr) << "no pass is running, so no golden ticket";
  ASSERT_NE(shop->removeAdsItem, nullptr) << "the full list sells both remove-ads offers";
  EXPECT_TRUE(shop->removeAdsItem->Node()->activeSelf());
  PressBack();
  RunFrames(40);
  EXPECT_FALSE(IsOpen(UITMatchStoreController::Path));
}

// The remove-ads offer with a bonus flies its coins from the bonus to their counter, granted before they leave,
// and both offers leave the list once bought.
TEST_F(UITMatchShopOfferViewsTest, TheBoughtRemoveAdsBonusFliesItsCoinsFromTheOffer) {
  Quenlow::ConfigHub::Ad::AdConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
  IapDataConfigManager::Instance()->InitConfigs();
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(10);
  // The model is initialised after the ad config, the catalogue and the level are in place, and
  // before the shop asks it for offers.
  RemoveAds::Model::Instance()->Init();
  monetisation_testing::ScriptedStore::Install({"halvory.tm.noads", "halvory.tm.noadsplus"});
  RunFrames(3);
  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  // Over the bar the shop brought, a stand-in records the flights.
  auto top = RecordingItemTop::OverTheFlyModel();
  auto counter = engine::GameObject::Create("Coins");
  // Registered after the shop has opened, so this counter is the newest target for item 50001 and
  // the flight ends here and not at the shop's own bar.
  ItemFlyModel::Instance()->RegisterFlyTo(50001, counter->transform(), this, nullptr, nullptr, nullptr);
  ASSERT_NE(shop->removeAdsItem, nullptr);
  // The node is kept from before the purchase because it is read again afterwards, when it should
  // be inactive but still there.
  auto* view = shop->removeAdsItem->Node();
  const int32_t coins = ItemModel::Instance()->GetNum(50001);
  // Index 1 picks the offer with the bonus, whose 500 coins are checked below.
  shop->removeAdsItem->BuyOnClick(1);
  RunFrames(10);
  // The confirmation comes first; the coins fly once it is answered.
  EXPECT_TRUE(top->flights.empty()) << "no coin flies behind the confirmation";
  auto* notice = M().GetOpenedWindow<NoticeController>();
  ASSERT_NE(notice, nullptr);
  // Answering the notice releases the flight, so the recorder is empty before this call and holds
  // one entry two frames later.
  notice->OnBigOKClicked();
  RunFrames(2);
  ASSERT_EQ(top->flights.size(), 1u);
  const auto& f = top->flights[0];
  EXPECT_EQ(f.id, 50001);
  EXPECT_EQ(f.count, 500);
  EXPECT_EQ(f.from, view->transform()->Find("Root2/ADSGroup/Item2"));
  EXPECT_EQ(f.to, counter->transform());
  // The recorder notes the balance as the flight starts. From 20 coins, both this value and the
  // final balance must be 520; a grant on landing would record 20 here, and a second grant would
  // end at 1020.
  EXPECT_EQ(f.owned, coins + 500) << "granted before it leaves";
  EXPECT_EQ(ItemModel::Instance()->GetNum(50001), coins + 500);
  EXPECT_FALSE(view->activeSelf());
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UITMatchCommonReward), nullptr);
}

TEST_F(UITMatchShopOfferViewsTest, TheOfferLayoutsHoldTheirTextsAndARemoveAdsViewWithoutItsOffersStaysHidden) {
  auto* shop = UITMatchStoreController::Open();
  RunFrames(2);
  ASSERT_NE(shop, nullptr);
  auto* resources = QuenlowSDK::Asset::ResourcesManager::Instance();
  auto content = shop->content;
  ASSERT_TRUE(content);
  // The offer is built by hand under the opened shop's content, so its layout is measured in the
  // place where the shop shows it.
  auto gold = engine::Instantiate(resources->LoadResource<engine::Prefab>(UITMatchShopGoldenTicketItem::Path),
                                  content->transform(), false);
  ASSERT_TRUE(gold);
  UITMatchShopGoldenTicketItem ticket;
  ticket.Init(gold.get());
  // The texts are measured before Tick, because Tick leaves the node inactive when no pass is
  // open.
  halvory::testing::ExpectTextsInsideTheirImages(gold.get());
  ticket.Tick();
  EXPECT_FALSE(gold->activeSelf()) << "a pass that is not open hides its offer";

  auto ads = engine::Instantiate(resources->LoadResource<engine::Prefab>(UITMatchShopRemoveAdsItem::Path),
                                 content->transform(), false);
  ASSERT_TRUE(ads);
  // Measured before Init for the same reason: without its two offers, Init switches the node off.
  halvory::testing::ExpectTextsInsideTheirImages(ads.get());
  UITMatchShopRemoveAdsItem view;
  bool bought = false;
  // This case loads no ad config, so Init does not find its pair of offers. It returns false,
  // hides the node and logs why.
  EXPECT_FALSE(view.Init(ads.get(), [&](int32_t, auto) { bought = true; }));
  EXPECT_FALSE(ads->activeSelf());
  EXPECT_TRUE(GameLogContains("two are needed"));
  // A click after the failed Init must do nothing: the callback given to Init would set the flag.
  view.BuyOnClick(0);
  EXPECT_FALSE(bought) << "nothing to buy";
}

// Every text of the shipped shop's offers is drawn whole in each language: the counts, the prices and the
// Bronze pack's hour of unlimited tickets.
TEST_F(UITMatchShopOfferViewsTest, EveryOffersTextsFitTheirBoxesInEveryLanguage) {
  IapDataConfigManager::Instance()->InitConfigs();
  TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);  // the shipped shop rows
  halvory::testing::LoadShippedLocaleTables();
  for (const char* language : {"en", "de", "fr", "pt", "es"}) {
    SCOPED_TRACE(language);
    // The locale is switched only when it differs, so the assertion on the result covers real
    // changes of language.
    if (LocalizationManager::Instance()->GetCurrentLocale() != language) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(language));
    }
    auto* shop = UITMatchStoreController::Open();
    RunFrames(2);
    ASSERT_NE(shop, nullptr);
    // Counts the slots that show a time, so the case cannot pass on a shop whose timed offer has
    // gone.
    size_t durations = 0;
    for (const auto* views : {&shop->shopCoinItemViews, &shop->shopPackItemViews})
      for (const auto& view : *views)
        for (const auto& text : view->Node()->GetComponentsInChildren<engine::Text>(false)) {
          // A time is told from a plain count by a colon or a unit letter: "01:00:00" and "1h"
          // match, "100" does not.
          if (text->gameObject()->name == "NumberText" && text->text().find_first_of(":hHdDjTSM") != std::string::npos)
            ++durations;
          // Misfit returns a description of the problem, so an empty string means that the text
          // fits.
          EXPECT_EQ(ui_testing::Misfit(*text), "") << view->Node()->name << " " << text->gameObject()->name << " \""
                                                   << text->text() << "\"";
        }
    EXPECT_GE(durations, 1u) << "no offer shows a duration";
    // The shop is closed before the next language is set, so each pass opens it anew under its own
    // language.
    PressBack();
    RunFrames(40);
  }
}

}  // namespace
