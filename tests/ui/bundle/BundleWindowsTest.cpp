// The lobby and booster offer windows: what each shows of its row, the countdown, the back key, a purchase
// made by taps on the local test store (cancelled, then bought once with the taps meanwhile ignored), and a
// payment that outlives its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>

#include "analytics/QLBI.h"
#include "economy/UserData.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsTime.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ScriptedStore.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "sdk/store/DesktopTestStore.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "support/EngineTest.h"
#include "ui/RewardTesting.h"
#include "ui/bundle/UINewPlayerBoostBundleController.h"
#include "ui/bundle/UINewPlayerBundleController.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

using QuenlowSDK::DesktopTestStore;

constexpr int kStarter = 1, kBooster = 2, kPlainBooster = 3;

class BundleWindowsTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    IapDataConfigManager::Instance()->InitConfigsFromText(
        R"({"all": [{"id": 3, "product_id": "halvory.pack3", "price": 4.99}], "shopmain": [], "privilege": []})");
    // Bonus rows of the main table: 1 is 50 diamonds, 8 two coins, 18 two hammers, 14 thirty minutes of lives,
    // 34 fifteen minutes of rockets.
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({"bundle_discount": [
      {"id": 1, "type": 1, "cost": 3, "rewards": [1, 8, 18, 14], "discount": 60, "pos": 0, "last_time": 24,
       "ui_path": "Home/UINewPlayerBundle"},
      {"id": 2, "type": 1, "cost": 3, "rewards": [18, 14, 34], "discount": 40, "pos": 0, "last_time": 24,
       "ui_path": "Home/UINewPlayerBoostBundle", "bundle_name": "UI_ingame_offer_title"},
      {"id": 3, "type": 1, "cost": 3, "rewards": [18], "discount": 40, "pos": 0, "last_time": 24,
       "ui_path": "Home/UINewPlayerBoostBundle"}]})");
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
    RewardTest::TearDown();
  }
  // No error line but the store's note that it was not started (the price then comes from the catalogue).
  void ExpectNoErrorsButTheStore() const {
    for (const auto& [level, line] : gameLog)
      if (level == QuenlowSDK::DebugLogLevel::Error && line.find("Can't find product") == std::string::npos)
        ADD_FAILURE() << line;
  }
  static QuenlowSDK::Storage::StorageStrategy& Strategy() {
    return QuenlowSDK::Storage::StorageManager::Instance()
        ->GetStorage<QuenlowSDK::Storage::StorageMain>()
        ->StrategyData();
  }
  // Makes `id` the lobby's offer, started now, and pops it up as the home checks do.
  template <typename W>
  W* Popup(int id, bool recordTime = true) {
    Strategy().ActiveBundles().Set(0, id);
    Strategy().BundleStartTime().Set(0, CommonUtils::GetCurTime());
    Strategy().BundleIsAlong().Set(0, false);
    popupAt = CommonUtils::GetCurTime();
    StrategySubSystem::Instance()->PopupBundle(BundleShowPos::Lobby, [this] { ++closed; }, recordTime);
    RunSeconds(0.6f);
    return M().GetOpenedWindow<W>();
  }
  static std::string Text(UIWindow* w, const std::string& path) {
    auto* t = TextAt(w->transform(), path);
    return t ? t->text() : "<missing " + path + ">";
  }
  // The shown copies under a reward group, the template left out.
  static std::vector<engine::Transform*> Copies(UIWindow* w, const std::string& group) {
    std::vector<engine::Transform*> out;
    for (auto* c : w->transform()->Find(group)->children())
      if (c->gameObject()->activeSelf()) out.push_back(c);
    return out;
  }
  // The local test store with a local payment booking, started over the catalogue.
  void UseTestStore() {
    folder = (std::filesystem::temp_directory_path() / ("bundle-store-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    IStoreService::Use(std::make_shared<DesktopTestStore>(folder));
    QuenlowSDK::IAPManager::UseBooking(booking);
    PurchaseSubSystem::Instance()->Init();
    ASSERT_TRUE(Until([] { return QuenlowSDK::IAPManager::Instance()->IsInitialized(); }));
    PurchaseSubSystem::Instance()->InitProducts();
  }
  // Frames until `done` holds, at most ten seconds of them.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }
  UIWindow* Panel() { return M().GetOpenedWindowByPath(UINameConst::UITestStore); }

  int closed = 0;
  int64_t popupAt = 0;
  std::string folder;
  std::shared_ptr<monetisation_testing::LocalBooking> booking = std::make_shared<monetisation_testing::LocalBooking>();
};

TEST_F(BundleWindowsTest, TheLobbyOfferShowsItsDiamondsRewardsDiscountAndPriceAndCountsDown) {
  auto* w = Popup<UINewPlayerBundleController>(kStarter);
  ASSERT_NE(w, nullptr) << "the lobby row's window path opens its window";
  EXPECT_EQ(Strategy().LastBundlePopupTime(), popupAt) << "the automatic pop-up is recorded";
  EXPECT_EQ(Text(w, "Root/MiddleGroup/MiddleGroup/CountGroup/Text"), "50");
  const auto items = Copies(w, "Root/MiddleGroup/MiddleGroup/RewardGroup");
  ASSERT_EQ(items.size(), 3u) << "every reward but the diamonds, the template hidden";
  EXPECT_EQ(TextAt(items[0], "Text")->text(), "x2");
  EXPECT_TRUE(ActiveAt(items[2], "InfiniteGroup")) << "the lives are a duration";
  EXPECT_EQ(Text(w, "Root/MiddleGroup/OffGroup/Text"), "60% OFF");
  EXPECT_EQ(Text(w, "Root/MiddleGroup/ButtonBuy/Text"), "USD 4.99");
  EXPECT_EQ(Text(w, "Root/UIBg/TextTitle"), "Starter Pack");
  EXPECT_EQ(Text(w, "Root/MiddleGroup/TimeGroup/Text"), "24:00:00");
  RunSeconds(2.0f);
  EXPECT_EQ(Text(w, "Root/MiddleGroup/TimeGroup/Text"), "23:59:57");
  ExpectNoErrorsButTheStore();

  PressBack();
  RunSeconds(0.7f);
  EXPECT_EQ(M().GetOpenedWindow<UINewPlayerBundleController>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_NE(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::Lobby), nullptr) << "closing keeps it";
}

TEST_F(BundleWindowsTest, TheBoosterOfferTakesItsTitleFromItsRowAndShowsDurationsApartFromCounts) {
  auto* w = Popup<UINewPlayerBoostBundleController>(kBooster, false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Strategy().LastBundlePopupTime(), 0) << "a pop-up the player asked for is not recorded";
  EXPECT_EQ(Text(w, "Root/UIBg/TextTitle"), "Special Offer");
  EXPECT_EQ(Text(w, "Root/MiddleGroup/OffGroup/Text"), "40%");
  EXPECT_EQ(Text(w, "Root/MiddleGroup/ButtonBuy/Text"), "USD 4.99");
  const auto items = Copies(w, "Root/MiddleGroup/Reward1");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_TRUE(ActiveAt(items[0], "CountGroup"));
  EXPECT_FALSE(ActiveAt(items[0], "InfiniteCountGroup"));
  EXPECT_EQ(TextAt(items[0], "CountGroup/TextCenter")->text(), "x2");
  for (size_t timed : {1u, 2u}) {
    EXPECT_TRUE(ActiveAt(items[timed], "InfiniteCountGroup")) << timed;
    EXPECT_FALSE(ActiveAt(items[timed], "CountGroup")) << timed;
  }
  EXPECT_EQ(TextAt(items[1], "InfiniteCountGroup/Text")->text(), "30m");
  EXPECT_EQ(TextAt(items[2], "InfiniteCountGroup/Text")->text(), "15m");
  M().CloseWindow(UINewPlayerBoostBundleController::Path, true);
  RunSeconds(0.7f);

  auto* plain = Popup<UINewPlayerBoostBundleController>(kPlainBooster, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Text(plain, "Root/UIBg/TextTitle"), "Booster Pack") << "a row without a title keeps the window's";
  ExpectNoErrorsButTheStore();
}

// A cancelled payment changes nothing; a bought one is booked once however often the player taps meanwhile,
// granted through the reward window, reported, and takes the offer off the lobby.
TEST_F(BundleWindowsTest, TheLobbyOfferIsBoughtByTapsOnTheTestStoreOnceAndACancelKeepsIt) {
  UseTestStore();
  const int32_t diamonds = UserData::Instance()->GetRes(ResourceId::Diamond);
  auto* w = Popup<UINewPlayerBundleController>(kStarter);
  ASSERT_NE(w, nullptr);

  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  ASSERT_TRUE(Until([&] { return Panel() != nullptr; }));
  EXPECT_TRUE(w->Buying());
  PressBack();
  ASSERT_TRUE(Until([&] { return Panel() == nullptr && !w->Buying(); }));
  // The cancel is said in a notice, which the back key closes.
  ASSERT_TRUE(Until([&] { return M().GetOpenedWindow<NoticeController>() != nullptr; }));
  PressBack();
  ASSERT_TRUE(Until([&] { return M().GetOpenedWindow<NoticeController>() == nullptr; }));
  EXPECT_EQ(M().GetOpenedWindow<UINewPlayerBundleController>(), w) << "a cancelled payment leaves the offer open";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds);

  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  ASSERT_TRUE(Until([&] { return Panel() != nullptr; }));
  // Meanwhile the offer's own buttons and the back key of the offer do nothing.
  w->OnBuyClicked();
  w->OnCloseClicked();
  EXPECT_TRUE(w->OnBack()) << "the back key is taken and does nothing";
  EXPECT_EQ(booking->prepared.size(), 2u) << "one booking per payment asked for";
  TapAt(Panel(), "Content/ButtonBuy");
  ASSERT_TRUE(Until([&] { return M().GetOpenedWindow<UIGetRewardController>() != nullptr; }));
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds + 50);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 2);
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, static_cast<int32_t>(ItemChangeReason::Iap));
  EXPECT_EQ(QLBI::SentItemChanges().back().data[0], "halvory.pack3");
  const auto& sent = QLBI::SentGameEvents();
  auto buy = std::find_if(sent.begin(), sent.end(),
                          [](const SentGameEvent& e) { return e.type == GameEventType::GameEventNewPlayerBoostBundleBuy; });
  ASSERT_NE(buy, sent.end());
  EXPECT_EQ(buy->data, (std::vector<std::string>{"halvory.pack3", "0", "0", ""}));
  EXPECT_EQ(buy->extras, (GameEventExtras{{"left_time", "1440"}, {"round", "0"}}));
  FinishRewardWindow();
  EXPECT_EQ(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::Lobby), nullptr);
  EXPECT_EQ(M().GetOpenedWindow<UINewPlayerBundleController>(), nullptr);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(DesktopTestStore::Active()->OpenTransactions().empty()) << "the grant was committed and confirmed";
}

// A payment taken while the offer's window went (a scene change closes every window) is still granted, and
// the offer leaves its place.
TEST_F(BundleWindowsTest, APaymentAnsweredAfterTheWindowWentIsStillGranted) {
  auto store = monetisation_testing::ScriptedStore::Install({"halvory.pack3"});
  store->answer = monetisation_testing::ScriptedStore::Answer::Hold;
  auto* w = Popup<UINewPlayerBoostBundleController>(kPlainBooster, false);
  ASSERT_NE(w, nullptr);
  const int32_t hammers = UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER);
  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  ASSERT_EQ(store->held.size(), 1u);
  M().CloseWindow(UINewPlayerBoostBundleController::Path, true);
  RunSeconds(0.7f);
  ASSERT_EQ(M().GetOpenedWindow<UINewPlayerBoostBundleController>(), nullptr);
  store->Release();
  RunFrames(2);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), hammers + 2);
  FinishRewardWindow();
  EXPECT_EQ(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::Lobby), nullptr);
}

}  // namespace
