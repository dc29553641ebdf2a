// The in-level offer: its layouts, the money and diamond purchases (each granting only what was paid for),
// the shop for too few diamonds, and the offer service's refusal of a window path outside the assets.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/UserData.h"
#include "economy/DiamondModel.h"
#include "monetisation/PurchaseSubSystem.h"
#include "framework/core/UINameConst.h"
#include "monetisation/ScriptedStore.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "analytics/QLBI.h"
#include "ui/RewardTesting.h"
#include "ui/match3/UIInGameOfferController.h"
#include "ui/windows/UIGetRewardController.h"

namespace {

using ui_testing::RewardTest;

const std::string kPath = "Match/UIInGameOffer";
// Reward ids, not amounts: id 8 pays 2 coins, so an offer listing it four times grants 8.
constexpr int kDiamond50 = 1, kCoin2 = 8, kHammer2 = 18, kLives30m = 14, kRocketFor15m = 34;

class InGameOfferTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // A money offer's cost is the id of a row here, not an amount: cost 3 leads to the price 4.99
    // and the product id handed to the store.
    IapDataConfigManager::Instance()->InitConfigsFromText(
        R"({"all": [{"id": 3, "product_id": "halvory.pack3", "price": 4.99}], "shopmain": [], "privilege": []})");
    // Bundle 9 serves as the companion that other offers name through along_bundle. Its discount
    // of 60 differs from the 40 that Offer() sets, so a test can tell whose discount a badge
    // shows.
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(
        R"({"bundle_discount": [{"id": 9, "type": 2, "cost": 10, "rewards": [1], "discount": 60}]})");
  }
  // Builds an offer without activating it. With type 2, cost is a number of diamonds; with type 1
  // it is the id of a price row. The id matters too: the tests expect a buy event from offer 5 but
  // not from 7.
  std::shared_ptr<BundleDiscountJson> Offer(int id, int type, int cost, std::vector<int32_t> rewards,
                                            int along = 0) {
    auto b = std::make_shared<BundleDiscountJson>();
    b->id = id;
    b->type = type;
    b->cost = cost;
    b->rewards = std::move(rewards);
    b->discount = 40;
    b->along_bundle = along;
    b->ui_path = kPath;
    return b;
  }
  // Opens the offer as the in-level window does; counts the close handler's runs.
  UIInGameOfferController* Popup(std::shared_ptr<BundleDiscountJson> b) {
    // PopupBundle receives only the position, so the bundle has to be in activeBundles before the
    // call. This replaces whatever offer an earlier Popup left there.
    StrategySubSystem::Instance()->activeBundles[BundleShowPos::InGame] = std::move(b);
    StrategySubSystem::Instance()->PopupBundle(BundleShowPos::InGame, [this] { ++closed; }, false);
    // Looks up kPath whatever ui_path the bundle carries, so the result is null when no offer
    // window opened.
    return M().GetOpenedWindowByPath<UIInGameOfferController>(kPath);
  }
  // Lets the reward window show everything and taps it away.
  void FinishRewardWindow() {
    auto* rw = M().GetOpenedWindow<UIGetRewardController>();
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_NE(rw, nullptr);
    RunSeconds(4.0f);
    ASSERT_TRUE(rw->canClick());
    rw->OnCloseClick();
    RunSeconds(1.0f);
  }
  // Gives the index of the first log line containing the text, or gameLog.size() if there is none.
  // Check for that value before comparing two positions.
  size_t LogIndex(const std::string& text) const {
    for (size_t i = 0; i < gameLog.size(); ++i)
      if (gameLog[i].second.find(text) != std::string::npos) return i;
    return gameLog.size();
  }
  static size_t EventsOf(GameEventType type) {
    const auto& sent = QLBI::SentGameEvents();
    return std::count_if(sent.begin(), sent.end(), [&](const SentGameEvent& e) { return e.type == type; });
  }
  // Adds up over every Popup in one test; gtest builds a new fixture for each test, so it starts
  // from 0.
  int closed = 0;
};

TEST_F(InGameOfferTest, FourAndFiveRewardsFillTheirOwnGroupAndAnyOtherCountIsReported) {
  struct Case {
    std::vector<int32_t> rewards;
    std::string shown, hidden;
  };
  // The group numbers do not follow the reward count: four rewards fill Reward2 and five fill
  // Reward1.
  const std::vector<Case> cases = {
      {{kDiamond50, kCoin2, kHammer2, kLives30m}, "Reward2", "Reward1"},
      {{kDiamond50, kCoin2, kHammer2, kLives30m, kRocketFor15m}, "Reward1", "Reward2"},
  };
  UserData::Instance()->SetRes(ResourceId::Diamond, 0);
  for (const Case& c : cases) {
    auto* w = Popup(Offer(7, 2, 30, c.rewards));
    ASSERT_NE(w, nullptr);
    auto* t = w->transform();
    EXPECT_TRUE(ActiveAt(t, "Root/MiddleGroup/" + c.shown));
    EXPECT_FALSE(ActiveAt(t, "Root/MiddleGroup/" + c.hidden));
    const std::string item = "Root/MiddleGroup/" + c.shown + "/RewardItem";
    EXPECT_EQ(TextAt(t, item + "1/CountGroup/Text")->text(), "x50");
    EXPECT_EQ(TextAt(t, item + "2/CountGroup/Text")->text(), "x2");
    EXPECT_EQ(TextAt(t, item + "4/CountGroup/Text")->text(), "30m") << "a duration, without the prefix";
    if (c.rewards.size() == 5) {
      EXPECT_EQ(TextAt(t, item + "5/CountGroup/Text")->text(), "15m");
    }
    EXPECT_EQ(TextAt(t, "Root/MiddleGroup/OffGroup/Text")->text(), "40% OFF");
    EXPECT_EQ(TextAt(t, "Root/MiddleGroup/ButtonBuyCoin/TextCount")->text(), "30");
    EXPECT_FALSE(ActiveAt(t, "Root/MiddleGroup/ButtonBuy"));
    EXPECT_EQ(TextAt(t, "CurrencyBarDiamondGroup/Text")->text(), "0");
    // Both cases use the same path, so the first window must be gone before the next Popup looks
    // one up.
    M().CloseWindow(kPath, true);
    RunFrames(1);
  }
  // Has to come before the three-reward offer below, which is meant to be reported in the log.
  ExpectNoErrors();
  gameLog.clear();
  Popup(Offer(7, 2, 30, {kDiamond50, kCoin2, kHammer2}));
  EXPECT_TRUE(GameLogContains("Undefined bundle len 3"));
}

TEST_F(InGameOfferTest, TheCoinDiscountOfferReportsItsBuyBeforeTheSpendAndGrantsOnceTheRewardsAreShown) {
  UserData::Instance()->SetRes(ResourceId::Diamond, 100);
  // The starting values 3 here and 2 for the round match the second and last fields expected in
  // the event below.
  UserData::Instance()->SetRes(ResourceId::RESOURCE_POWER_HAMMER, 3);
  StrategySubSystem::Instance()->curBundleRound = 2;
  auto* w = Popup(Offer(5, 2, 30, {kCoin2, kHammer2, kCoin2, kHammer2}));
  ASSERT_NE(w, nullptr);
  gameLog.clear();
  TapAt(w, "Root/MiddleGroup/ButtonBuyCoin");
  const size_t event = LogIndex("QLBI game event GameEventLevelInCoinDiscountBundleBuy"), spend = LogIndex("QLBI item change 101");
  // Without these two checks a missing spend line would pass the order test, because its index
  // would be the log's size and so greater than the event's.
  ASSERT_LT(event, gameLog.size());
  ASSERT_LT(spend, gameLog.size());
  EXPECT_LT(event, spend);
  const auto& sent = QLBI::SentGameEvents().back();
  EXPECT_EQ(sent.data, (std::vector<std::string>{"1", "3", "0", "2"}));
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), 70);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 4) << "granted as the reward window opens";
  // 3 held at the start plus two rewards of 2 makes 7.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), 7);
  // Calls the handler directly while the reward window is still open, so the refusal must come
  // from the offer window itself and not from a covered button.
  w->OnCoinBuyClicked();
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), 70) << "a second tap buys nothing more";
  FinishRewardWindow();
  EXPECT_EQ(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::InGame), nullptr);
  EXPECT_EQ(M().GetOpenedWindowByPath(kPath), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(InGameOfferTest, OtherOffersSendNothingOnABuyAndEveryOfferSendsTheShopEventWhenDiamondsLack) {
  // Enough for one buy at 30; the 10 left over are too few for both offers in the loop.
  UserData::Instance()->SetRes(ResourceId::Diamond, 40);
  auto* w = Popup(Offer(7, 2, 30, {kCoin2, kCoin2, kCoin2, kCoin2}));
  TapAt(w, "Root/MiddleGroup/ButtonBuyCoin");
  EXPECT_EQ(EventsOf(GameEventType::GameEventLevelInCoinDiscountBundleBuy), 0u);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 8);
  FinishRewardWindow();
  for (int id : {5, 7}) {
    auto* poor = Popup(Offer(id, 2, 30, {kCoin2, kCoin2, kCoin2, kCoin2}));
    ASSERT_NE(poor, nullptr);
    // Sent events pile up within the test, so each round compares with its own starting count.
    const size_t before = EventsOf(GameEventType::GameEventLevelInCoinDiscountBundleShowShop);
    TapAt(poor, "Root/MiddleGroup/ButtonBuyCoin");
    EXPECT_EQ(EventsOf(GameEventType::GameEventLevelInCoinDiscountBundleShowShop), before + 1) << id;
    EXPECT_EQ(QLBI::SentGameEvents().back().data[0], "0");
    EXPECT_EQ(EventsOf(GameEventType::GameEventLevelInCoinDiscountBundleBuy), 0u);
    EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), 10);
    EXPECT_EQ(M().GetOpenedWindowByPath(kPath), poor) << "the offer stays";
    M().CloseWindow(kPath, true);
    RunFrames(1);
  }
}

TEST_F(InGameOfferTest, ASpendThatDoesNotGoThroughGrantsNothing) {
  UserData::Instance()->SetRes(ResourceId::Diamond, 40);
  // The 40 diamonds would cover this offer; it is the cost of 0 that keeps the spend from going
  // through.
  auto* w = Popup(Offer(7, 2, 0, {kCoin2, kCoin2, kCoin2, kCoin2}));
  gameLog.clear();
  TapAt(w, "Root/MiddleGroup/ButtonBuyCoin");
  RunFrames(3);
  EXPECT_EQ(M().GetOpenedWindow<UIGetRewardController>(), nullptr);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 0);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), 40);
  EXPECT_TRUE(GameLogContains("nothing granted"));
  EXPECT_NE(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::InGame), nullptr);
}

TEST_F(InGameOfferTest, AMoneyOfferShowsThePriceNeverTheBadgeAndGrantsOnlyAfterTheStoreSaysYes) {
  auto* w = Popup(Offer(8, 1, 3, {kCoin2, kCoin2, kCoin2, kCoin2}, 9));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(TextAt(w->transform(), "Root/MiddleGroup/ButtonBuy/Text")->text(), "USD 4.99");
  // Companion 9 is set, yet the badge stays hidden because this is a money offer; a diamond offer
  // with the same companion shows it.
  EXPECT_FALSE(ActiveAt(w->transform(), "CurrencyBarDiamondGroup/OffGroup"));
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/MiddleGroup/ButtonBuyCoin"));
  // The offline store: the purchase fails and says so, nothing is granted and the offer can be tried again.
  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  RunFrames(2);
  // The failed purchase must clear this state, or the later taps could not start a new one.
  EXPECT_FALSE(w->Buying());
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 0);
  EXPECT_EQ(M().GetOpenedWindowByPath(kPath), w);
  ASSERT_NE(M().GetOpenedWindowByPath(UINameConst::UINotice), nullptr) << "the cannot-connect notice";
  M().CloseWindow(UINameConst::UINotice, true);
  RunSeconds(1.0f);
  // A store that answers later: taps meanwhile start nothing.
  auto store = monetisation_testing::ScriptedStore::Install({"halvory.pack3"});
  // Set before the tap, so the request waits in held until Release() and the second tap lands
  // while the purchase is pending.
  store->answer = monetisation_testing::ScriptedStore::Answer::Hold;
  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  ASSERT_EQ(store->held.size(), 1u);
  store->Release();
  RunFrames(1);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 8);
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, 1);
  EXPECT_EQ(QLBI::SentItemChanges().back().data[0], "halvory.pack3");
  FinishRewardWindow();
  EXPECT_EQ(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::InGame), nullptr);
  EXPECT_EQ(M().GetOpenedWindowByPath(kPath), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(InGameOfferTest, ADiamondOfferShowsItsCompanionsDiscountAndCloseKeepsTheOffer) {
  auto* w = Popup(Offer(7, 2, 30, {kCoin2, kCoin2, kCoin2, kCoin2}, 9));
  ASSERT_TRUE(ActiveAt(w->transform(), "CurrencyBarDiamondGroup/OffGroup"));
  // The companion's 60, not this offer's own 40.
  EXPECT_EQ(TextAt(w->transform(), "CurrencyBarDiamondGroup/OffGroup/Text")->text(), "60%OFF");
  TapAt(w, "Root/UIBg/ButtonClose");
  RunSeconds(0.5f);
  EXPECT_EQ(M().GetOpenedWindowByPath(kPath), nullptr);
  EXPECT_EQ(closed, 1);
  // Closing differs from buying here: a completed buy removes the active offer.
  EXPECT_NE(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::InGame), nullptr);
}

// A path outside the assets, or one that names no offer window, opens nothing and says so once; the caller's
// flow goes on as with no offer at all, so a level paused for the offer resumes.
TEST_F(InGameOfferTest, AWindowPathThatIsNoOfferWindowIsRefusedWithOneLineAndTheCallerGoesOn) {
  int expected = 0;
  for (const std::string path : {"../Secret/UIInGameOffer", "/tmp/UIInGameOffer", "", "Match/UIMatchDefeat"}) {
    auto b = Offer(7, 2, 30, {kCoin2, kCoin2, kCoin2, kCoin2});
    b->ui_path = path;
    gameLog.clear();
    EXPECT_EQ(Popup(b), nullptr);
    // Popup searches only kPath, so the last case, which names a different window, needs its own
    // check.
    EXPECT_EQ(M().GetOpenedWindowByPath("Match/UIMatchDefeat"), nullptr) << path;
    EXPECT_EQ(GameErrors(), 1u) << path;
    EXPECT_TRUE(GameLogContains("refuses ui_path")) << path;
    // The close handler must run exactly once per refusal: 1, 2, 3, then 4.
    EXPECT_EQ(closed, ++expected) << path;
  }
  // The last refused offer is still stored; left there, it would be popped up again instead of
  // testing an empty position.
  StrategySubSystem::Instance()->activeBundles.clear();
  gameLog.clear();
  StrategySubSystem::Instance()->PopupBundle(BundleShowPos::InGame, [this] { ++closed; }, false);
  EXPECT_EQ(closed, expected + 1) << "no active offer";
  EXPECT_EQ(GameErrors(), 0u);
}

}  // namespace
