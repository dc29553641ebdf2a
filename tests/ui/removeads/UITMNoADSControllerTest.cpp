// The remove-ads offer in the triple-match lobby: its two entrances open the offer they show, the window shows
// the chosen offer with its price and closes on the back key, a failed purchase leaves it open, and a bought
// offer grants its items once, closes the window and takes the entrances away.
#include <gtest/gtest.h>

#include <algorithm>

#include "analytics/QLBI.h"
#include "config/hub/AdConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "services/LocalizationManager.h"
#include "economy/ResourceId.h"
#include "framework/core/UINameConst.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/entrances/ControlCenterModel.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"
#include "tests/app/BoardPixels.h"
#include "triplematch/TMatchModel.h"
#include "economy/ItemFlyModel.h"
#include "tests/ui/triplematch/RecordingItemTop.h"
#include "ui/RewardTesting.h"
#include "ui/removeads/UIEntranceTmRemoveAds.h"
#include "ui/removeads/UITMNoADSController.h"
#include "ui/triplematch/UITMatchRootController.h"
#include "ui/windows/NoticeController.h"

namespace {

using monetisation_testing::ScriptedStore;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageTMatch;

// Plays the offer as a player would, by taps and the back key, against the real lobby, window and
// models. Results are read back from shared singletons: the save, the item counts, the sent
// analytics events and the window manager. The small lookups below answer with false, null or a
// marker text when something is missing, so a test fails on a value and does not crash. Time must
// be run after each tap or opening, since windows and entrances need frames to change. Purchases
// go to a scripted store whose next answer the test sets before it taps.
constexpr const char* kLeft = "Root/Left/LeftArea";

class UITMNoADSControllerTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    Quenlow::ConfigHub::Ad::AdConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
    IapDataConfigManager::Instance()->InitConfigs();
    // Saved before the two Init calls that follow, so that whatever they read from the progress is
    // already level 10.
    Save()->GetStorage<StorageTMatch>()->SetMainLevel(10);
    ControlCenterModel::Instance()->Init();
    RemoveAds::Model::Instance()->Init();
  }
  static StorageManager* Save() { return StorageManager::Instance(); }
  // A window the manager does not know and one that is known but not reported as opened both count
  // as closed.
  static bool Open(const std::string& path) {
    auto* w = UIManager::Instance()->GetOpenedWindowByPath(path);
    return w && w->IsWindowOpened();
  }
  static UITMNoADSController* Window() { return UIManager::Instance()->GetOpenedWindow<UITMNoADSController>(); }
  // Asks for the state in the hierarchy, so an active object under a hidden parent is not shown. A
  // path that is not found also gives false; the first test therefore checks Item1 and Item2 once
  // as shown and once as hidden, which proves that both paths exist.
  static bool Shown(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  static std::string TextAt(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return text ? text->text() : "<none>";
  }
  // Half a second is run after opening so that the entrances have joined the column. The result
  // may be null, which the callers assert.
  UITMatchRootController* Lobby() {
    auto* root = UITMatchRootController::Open();
    RunSeconds(0.5f);
    return root;
  }
  // The entrance of this kind in the lobby's left column, or null.
  template <typename T>
  static engine::Transform* EntranceIn(UIWindow* lobby) {
    auto* content = lobby->transform()->Find(std::string(kLeft) + "/Viewport/Content");
    if (!content) return nullptr;
    // The kind is told by the component, not by the object's name or place. Inactive children are
    // passed over, so null means "not on view", whether the entrance was removed or just hidden.
    for (auto* child : content->children())
      if (child->gameObject()->GetComponent<T>() && child->gameObject()->activeInHierarchy()) return child;
    return nullptr;
  }
  // Keeps the first two data fields of the events of one type, in the order they were sent.
  // Comparing the whole list also catches an event sent twice, as two equal pairs instead of one.
  static std::vector<std::vector<std::string>> Sent(GameEventType type) {
    std::vector<std::vector<std::string>> out;
    for (const auto& e : QLBI::SentGameEvents())
      if (e.type == type) out.push_back({e.data[0], e.data[1]});
    return out;
  }
  // A notice without data reads the same as no notice at all.
  std::string NoticeText() {
    auto* n = M().GetOpenedWindow<NoticeController>();
    return n && n->Data() ? n->Data()->DescString : std::string("<no notice>");
  }
  static int32_t Cash() { return ItemModel::Instance()->GetNum(static_cast<int32_t>(ResourceId::TMCash)); }
};

TEST_F(UITMNoADSControllerTest, EachEntranceOpensItsOfferAndTheBackKeyClosesTheWindow) {
  auto* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  auto* discount = EntranceIn<RemoveAds::UIEntranceTmRemoveDiscount>(lobby);
  ASSERT_NE(discount, nullptr) << "the discounted entrance in the lobby's left column";
  halvory::testing::ExpectTextsInsideTheirImages(discount->gameObject());
  TapAt(discount, "");
  RunSeconds(0.5f);
  auto* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Type(), 1);
  EXPECT_FALSE(Shown(w, "Root/MiddleGruop/Item1"));
  EXPECT_TRUE(Shown(w, "Root/MiddleGruop/Item2"));
  EXPECT_EQ(TextAt(w, "Root/MiddleGruop/Item2/Coin/NumberText"), "500");
  EXPECT_EQ(TextAt(w, "Root/MiddleGruop/Item2/DescribeText"), "Remove ads for good and get 500 coins!");
  halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());
  // The tap and the window both name the discounted offer's purchase item.
  const std::string shopId = std::to_string(w->ShopId());
  // Pinned to a literal first; the event checks below compare with the window's own id and would
  // otherwise agree with any wrong one.
  EXPECT_EQ(shopId, "3402");
  EXPECT_EQ(Sent(GameEventType::GameEventNoadClick), (std::vector<std::vector<std::string>>{{"2", shopId}}));
  EXPECT_EQ(Sent(GameEventType::GameEventNoadShow), (std::vector<std::vector<std::string>>{{"2", shopId}}));
  PressBack();
  RunSeconds(0.5f);
  EXPECT_FALSE(Open(UINameConst::UITmRemoveAds));
  // The lobby lies under the offer, so one press must be used up by the top window and not reach
  // the one below.
  EXPECT_TRUE(Open(UINameConst::UITMatchRoot)) << "the back key closes the offer only";

  auto* plain = EntranceIn<RemoveAds::UIEntranceTmRemoveAds>(lobby);
  ASSERT_NE(plain, nullptr);
  // The lookups go by component, so one object carrying both would satisfy them; this makes sure
  // there are two.
  EXPECT_NE(plain, discount);
  TapAt(plain, "");
  RunSeconds(0.5f);
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Window()->Type(), 0);
  EXPECT_TRUE(Shown(Window(), "Root/MiddleGruop/Item1"));
  EXPECT_FALSE(Shown(Window(), "Root/MiddleGruop/Item2"));
  // The second way out of the window, its own button, after the back key was tried above.
  TapAt(Window(), "Root/ContiuneButton");
  RunSeconds(0.5f);
  EXPECT_FALSE(Open(UINameConst::UITmRemoveAds));
}

TEST_F(UITMNoADSControllerTest, ABoughtOfferGrantsItsItemsOnceClosesAndTakesTheEntrancesAway) {
  auto store = ScriptedStore::Install({"halvory.tm.noads", "halvory.tm.noadsplus"});
  auto* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  // Amounts are compared with this starting count, so the test does not depend on what a new save
  // holds.
  const int32_t cash = Cash();
  auto data = std::make_shared<UITmRemoveAdsData>();
  data->type = 1;
  auto* w = UITMNoADSController::Open(data);
  ASSERT_NE(w, nullptr);
  RunSeconds(0.5f);
  // The label is compared with the store's text, and the next check rules out that the two agree
  // only because both are empty.
  EXPECT_EQ(TextAt(w, "Root/BuyButton/BuyText"),
            PurchaseSubSystem::Instance()->GetLocalizePrice("halvory.tm.noadsplus"));
  EXPECT_NE(TextAt(w, "Root/BuyButton/BuyText"), "");

  // The cancel comes first and the same window is used again for the success, so a state left
  // behind by the failure would show up in the second purchase.
  store->answer = ScriptedStore::Answer::Cancel;
  TapAt(w, "Root/BuyButton");
  RunSeconds(0.5f);
  EXPECT_TRUE(Open(UINameConst::UITmRemoveAds)) << "a failed purchase leaves the window open";
  EXPECT_FALSE(RemoveAds::Model::Instance()->IsRemoveAds());
  // The cancel is said in a notice, which the back key closes.
  EXPECT_NE(NoticeText(), "<no notice>");
  PressBack();
  RunSeconds(0.5f);
  EXPECT_EQ(NoticeText(), "<no notice>");

  // The coins are granted at once, but fly from the offer's coin to their counter only once the player has
  // answered the confirmation that covers them; the window closes as they land.
  auto top = RecordingItemTop::OverTheFlyModel();
  // Flights stay in the air until Land is called, which lets the test look at the window between
  // the grant and the landing.
  top->hold = true;
  auto counter = engine::GameObject::Create("Coins");
  // Gives the coins a target to fly to; the recorded flight is later compared with this transform.
  ItemFlyModel::Instance()->RegisterFlyTo(static_cast<int32_t>(ResourceId::TMCash), counter->transform(), this, nullptr,
                                          nullptr, nullptr);
  store->answer = ScriptedStore::Answer::Success;
  TapAt(w, "Root/BuyButton");
  RunSeconds(1.0f);
  EXPECT_EQ(NoticeText(), "Ads are removed for good. Thank you!");
  // The count has risen while the confirmation is still up and no flight has begun, so the grant
  // does not wait for the animation.
  EXPECT_EQ(Cash(), cash + 500) << "granted with the purchase";
  EXPECT_TRUE(top->flights.empty()) << "no coin flies behind the confirmation";
  auto* notice = M().GetOpenedWindow<NoticeController>();
  ASSERT_NE(notice, nullptr);
  TapAt(notice, "Root/Button/Root");
  RunSeconds(0.5f);
  EXPECT_EQ(NoticeText(), "<no notice>");
  // Asserted because the checks below read entry 0; exactly one flight also means the 500 coins
  // were not sent off twice.
  ASSERT_EQ(top->flights.size(), 1u);
  EXPECT_EQ(top->flights[0].count, 500);
  EXPECT_EQ(top->flights[0].from, w->transform()->Find("Root/MiddleGruop/Item2/Coin"));
  EXPECT_EQ(top->flights[0].to, counter->transform());
  // The total handed to the flight already includes the grant: with 120 coins before, it is 620,
  // not 120.
  EXPECT_EQ(top->flights[0].owned, cash + 500);
  EXPECT_TRUE(Open(UINameConst::UITmRemoveAds)) << "open while the coins fly";
  // Landing is what lets the window close, so the check that it is still open has to come before
  // this.
  top->Land();
  RunSeconds(2.0f);
  // Two requests, one cancelled and one paid: the cancel did not block the retry, and the success
  // did not ask again.
  EXPECT_EQ(store->asked, (std::vector<std::string>{"halvory.tm.noadsplus", "halvory.tm.noadsplus"}));
  auto* main = Save()->GetStorage<StorageMain>();
  EXPECT_TRUE(main->RemoveAds().IsBuy());
  EXPECT_FALSE(main->RemoveAd()) << "the catalogue row's own reward is not granted besides the offer's";
  EXPECT_EQ(Cash(), cash + 500) << "the offer's coins, once";
  // Two entries for two taps, so the cancelled attempt is reported as well and the event does not
  // stand for a finished sale.
  EXPECT_EQ(Sent(GameEventType::GameEventNoadBuy), (std::vector<std::vector<std::string>>{{"3", "3402"}, {"3", "3402"}}));
  EXPECT_FALSE(Open(UINameConst::UITmRemoveAds)) << "closed once the coins have flown";
  // The entrances get two more frames to take in the bought flag before the column is searched.
  RunFrames(2);
  EXPECT_EQ(EntranceIn<RemoveAds::UIEntranceTmRemoveAds>(lobby), nullptr) << "both entrances are gone";
}

// Every language's texts fit inside their boxes, in both offers and both entrances.
TEST_F(UITMNoADSControllerTest, TheWindowAndTheEntrancesHoldTheirTextsInEveryLanguage) {
  auto* texts = LocalizationManager::Instance();
  for (const char* locale : {"de", "en", "es", "fr", "pt"}) {
    // Switched before anything is opened, so the window and the entrances fill their labels in
    // this language. Five languages with two offers and two entrances each make twenty checks.
    texts->current_locale = locale;
    for (int32_t type : {0, 1}) {
      auto data = std::make_shared<UITmRemoveAdsData>();
      data->type = type;
      auto* w = UITMNoADSController::Open(data);
      ASSERT_NE(w, nullptr) << locale;
      RunSeconds(0.5f);
      // Names the language and the offer in a failure from the helper, which by itself knows
      // neither.
      SCOPED_TRACE(std::string(locale) + " offer " + std::to_string(type));
      halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());
      // Without this the next round would find the window of the previous offer or language still
      // open.
      w->CloseWindowWithinUIMgr(true);
      RunSeconds(0.5f);
    }
    for (const char* asset : {RemoveAds::UIEntranceTmRemoveAds::kAsset, RemoveAds::UIEntranceTmRemoveDiscount::kAsset}) {
      // Made straight from the prefab under the widget root, so the texts are measured without a
      // lobby or its conditions for showing an entrance.
      auto entrance = engine::Instantiate(engine::Resources::Load<engine::Prefab>(asset), WidgetRoot(), false);
      ASSERT_TRUE(entrance) << asset;
      // One frame lets the new entrance fill and lay out its texts before they are measured.
      RunFrames(1);
      SCOPED_TRACE(std::string(locale) + " " + asset);
      halvory::testing::ExpectTextsInsideTheirImages(entrance.get());
      // Removed at once and not at the end of a frame, so the next prefab is measured with no
      // leftover beside it.
      engine::DestroyImmediate(entrance.get());
    }
  }
}

}  // namespace
