// The diamond shop and the endless shop windows: the packs in table order reached from the "+" of the diamond
// counter, closing by button and back key with the caller's close handler; the endless shop's list (scrolled to
// the next item), its preview or last-list hint, taking items through to the next list, a diamond item the
// player cannot afford leading through the diamond shop and back, and the cycle's end closing the window.
#include <gtest/gtest.h>

#include "app/BoardPixels.h"
#include "support/InputTesting.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/DiamondModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/CommonUtilsTime.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/core/ConstDefine.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "ui/RewardTesting.h"
#include "ui/shop/UIEndlessPurchaseShopController.h"
#include "ui/shop/UIShopController.h"
#include "ui/widgets/counters/UIDiamondCornerCommon.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UITouchMaskController.h"

namespace {

using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

// Runs the real windows on packs from the game's config and on an endless shop defined in SetUp.
// Progress is set through the stored record before a window opens, and the tests then press the
// controllers' handlers directly. Time passes only as the test runs frames, which is what makes
// the waits for animations, reward windows and countdowns repeatable.
class ShopWindowsTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    IapDataConfigManager::Instance()->InitConfigs();
    // One chain of three lists with three, six and one items, stored as indexes 0, 1 and 2. The
    // steps are 11 for free, 12 for 80 diamonds and 13 for money, and the cycle lasts three days.
    // The tests below count on these sizes and prices.
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({
      "global": [{"EndlessShopUnlockLevel": 0, "EndlessShopChain": 1, "EndlessShopDuration": 3, "EndlessShopSkip": 2}],
      "endlessshopchain": [{"id": 1, "chain": [1, 2, 3]}],
      "endlessshoplist": [{"id": 1, "list": [11, 12, 13], "colorlist": [0, 0, 1]},
                          {"id": 2, "list": [11, 11, 11, 11, 12, 13], "colorlist": []},
                          {"id": 3, "list": [11], "colorlist": []}],
      "endlessshop_discount": [{"id": 11, "type": 0, "rewards": [1, 17]}, {"id": 12, "type": 2, "cost": 80, "rewards": [2, 34]},
                               {"id": 13, "type": 1, "cost": 4001, "rewards": [3, 17, 7]}]})");
    Shop().SetCurShopChainID(1);
  }
  // Returns the live record by reference, so what a test sets here is what the shop reads next. A
  // window that is already open does not follow such a change by itself.
  QuenlowSDK::Storage::StoragePurchaseShop& Shop() {
    return StorageManager::Instance()->GetStorage<StorageMain>()->PurchaseShopData();
  }
  // Lets the opening run for 0.6 seconds before returning. The result is null if no window of this
  // type opened, which callers check before using it.
  UIEndlessPurchaseShopController* OpenEndless() {
    auto* w = dynamic_cast<UIEndlessPurchaseShopController*>(M().OpenWindow(UIEndlessPurchaseShopController::Path));
    RunSeconds(0.6f);
    return w;
  }
  // What a store purchase of the current money step does: the shop grants and shows it, the window follows.
  static void TakePaidStep(UIEndlessPurchaseShopController* w) {
    // The callback runs only after the reward window has closed, and the shop may be gone by then.
    // The reference is tested before it is used, where a raw pointer could not show that.
    engine::Ref<UIEndlessPurchaseShopController> window(w);
    PurchaseShopSubSystem::Instance()->EndlessShopRewardOnCurrentList(GiftBuyType::Money, [window](bool finished) {
      if (window) window->OnTaken(finished);
    });
  }
  // Takes the parents into account: an object inside a hidden group counts as not shown. A missing
  // path gives false as well.
  static bool Active(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  static std::string TextOf(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return text ? text->text() : "<missing " + path + ">";
  }
  // Brings an open reward window to its end: three seconds before the close, then one for the
  // closing and the callbacks that follow it. A failed assertion ends only this helper, so callers
  // wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
  void CloseReward() {
    auto* rw = M().GetOpenedWindow<UIGetRewardController>();
    ASSERT_NE(rw, nullptr);
    RunSeconds(3.0f);
    rw->OnCloseClick();
    RunSeconds(1.0f);
  }
};

TEST_F(ShopWindowsTest, ThePlusOfTheDiamondCounterOpensTheShopWithItsPacksInTableOrder) {
  // The counter is added to a bare object that carries a button, so invoking that button's click
  // is the same as tapping the plus.
  auto counter = engine::GameObject::Create("Counter");
  counter->AddComponent<engine::Button>();
  auto* diamonds = UIDiamondCornerCommon::AddOn(counter->transform(), true);
  ASSERT_NE(diamonds, nullptr);
  counter->GetComponent<engine::Button>()->onClick.Invoke();
  RunSeconds(0.6f);
  auto* shop = M().GetOpenedWindow<UIShopController>();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->DiscountItemCount(), 0u) << "no bundle is active for the shop";
  const auto packs = IapDataConfigManager::Instance()->GetAllShopItems();
  // Both counts are compared with the table before the loop, which pairs rows and packs by index
  // and would otherwise read past the shorter side.
  ASSERT_EQ(shop->CoinItemCount(), packs.size());
  auto* content = shop->transform()->Find(UIShopController::kContent);
  ASSERT_EQ(content->children().size(), packs.size());
  for (size_t i = 0; i < packs.size(); ++i) {
    auto item = IapDataConfigManager::Instance()->GetPurchaseItem(packs[i].shopItemId);
    const std::string row = std::string(UIShopController::kContent) + "/";
    auto* text = content->children()[i]->Find("Text");
    ASSERT_NE(text, nullptr);
    // The label shows the count of the pack's first item, so a pack of 80 reads "x80".
    EXPECT_EQ(text->gameObject()->GetComponent<engine::Text>()->text(), "x" + std::to_string(item->bundleItemCountList[0]));
    // Each pack is drawn with the picture every other view gives the currency it grants.
    auto* icon = content->children()[i]->Find("Icon");
    ASSERT_NE(icon, nullptr);
    auto drawn = icon->gameObject()->GetComponent<engine::Image>()->sprite();
    auto currency = UserData::GetResourceIcon(static_cast<ResourceId>(item->bundleItemList[0]));
    // Both sprites must exist before their names are compared, as the comparison reads through
    // both pointers.
    ASSERT_TRUE(drawn && currency);
    EXPECT_EQ(drawn->name, currency->name) << "pack " << i;
  }
  EXPECT_EQ(TextOf(shop, "Root/Top/Title"), "Coin Shop");
  EXPECT_FALSE(Active(shop, "Root/CurrencyBarDiamondGroup/ButtonAdd")) << "no plus inside the shop itself";
}

// A pack below the list's bottom edge is reached by dragging the list up.
TEST_F(ShopWindowsTest, DraggingTheListUpBringsItsLastPackIntoView) {
  auto counter = engine::GameObject::Create("Counter");
  counter->AddComponent<engine::Button>();
  ASSERT_NE(UIDiamondCornerCommon::AddOn(counter->transform(), true), nullptr);
  counter->GetComponent<engine::Button>()->onClick.Invoke();
  RunSeconds(0.6f);
  auto* shop = M().GetOpenedWindow<UIShopController>();
  ASSERT_NE(shop, nullptr);
  engine::Transform* content = shop->transform()->Find(UIShopController::kContent);
  ASSERT_NE(content, nullptr);
  ASSERT_FALSE(content->children().empty());
  engine::Transform* view = content->parent();
  engine::Transform* last = content->children().back();
  const auto viewRect = halvory::testing::ScreenRect(view);
  // The test means nothing if the last pack is already in view, so it first demands that its lower
  // edge is below the viewport's; y grows upwards here.
  ASSERT_LT(halvory::testing::ScreenRect(last)[1], viewRect[1]) << "the last pack starts below the list's edge";
  // The finger goes down in the middle of the list, 100 above its lower edge, which leaves room to
  // move up.
  const engine::Vector2 from((viewRect[0] + viewRect[2]) / 2, viewRect[1] + 100);
  // Moves 700 up in 20 steps with a frame after each, so the scroll view sees a drag and not a
  // single jump.
  engine::testing::Drag(from, from + engine::Vector2(0, 700), 20, [this] { RunFrames(1); });
  RunSeconds(1.5f);
  // Both edges are checked with one unit of tolerance: the lower one catches a list that moved too
  // little, the upper one a list that ran past its end. The wait before lets the list come to
  // rest.
  EXPECT_GE(halvory::testing::ScreenRect(last)[1], viewRect[1] - 1.0f) << "the drag moved the list too little";
  EXPECT_LE(halvory::testing::ScreenRect(last)[3], viewRect[3] + 1.0f);
}

TEST_F(ShopWindowsTest, TheCloseButtonAndTheBackKeyCloseTheShopAndRunTheCallersHandler) {
  for (bool back : {false, true}) {
    int closed = 0;
    // Counts a call only if it was given the window, so 1 at the end means that the handler ran
    // once with a valid argument. It captures a local of this round, so the shop must be closed
    // before the round ends.
    PurchaseSubSystem::Instance()->OpenShopPanel([&](engine::Behaviour* w) { closed += w != nullptr; });
    RunSeconds(0.6f);
    auto* shop = M().GetOpenedWindow<UIShopController>();
    ASSERT_NE(shop, nullptr);
    if (back)
      PressBack();
    else
      shop->OnCloseClicked();
    RunSeconds(1.0f);
    EXPECT_EQ(M().GetOpenedWindow<UIShopController>(), nullptr) << back;
    EXPECT_EQ(closed, 1) << back;
  }
}

TEST_F(ShopWindowsTest, TheListScrollsToTheNextItemOnlyWithMoreThanThreeAndTheLastListShowsTheHint) {
  // List 1 has six items: at item 4 it opens scrolled by two pitches, while at item 1 it stays at
  // the top. Lists 0 and 2 have three and one items and don't scroll, and list 2 is the last of
  // the chain, so it shows the hint in place of the preview.
  struct Case {
    int32_t list, at;
    bool scrolls;
    float y;
    bool hint = false;
  } cases[] = {{0, 2, false, 0}, {1, 4, true, 2 * UIEndlessPurchaseShopController::kItemPitch}, {1, 1, true, 0},
               {2, 0, false, 0, true}};
  for (const auto& c : cases) {
    Shop().SetCurShopListIndex(c.list);
    Shop().SetCurShopDiscountID(c.at);
    auto* w = OpenEndless();
    ASSERT_NE(w, nullptr);
    const std::string what = "list " + std::to_string(c.list) + " at " + std::to_string(c.at);
    auto* content = dynamic_cast<engine::RectTransform*>(w->transform()->Find(UIEndlessPurchaseShopController::kContent));
    EXPECT_EQ(w->Items().size(), c.list == 1 ? 6u : (c.list == 0 ? 3u : 1u)) << what;
    // The scroll view itself is switched off for a short list, so the player cannot drag it
    // either.
    EXPECT_EQ(w->transform()->Find("Root/NextRewardMiddleGroup")->gameObject()->GetComponent<engine::ScrollRect>()->enabled(),
              c.scrolls) << what;
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.y) << what;
    EXPECT_EQ(Active(w, "BottomGroup/NewHintGroup"), c.hint) << what;
    EXPECT_EQ(Active(w, "BottomGroup/NextRewardGroup"), !c.hint) << what;
    EXPECT_FALSE(Active(w, "Root/NewHintMiddleGroup"));
    // The list and the scroll position are set up when the window opens, so each case needs a
    // newly opened one.
    w->OnCloseClicked();
    RunSeconds(1.0f);
  }
}

// Asked to refresh, the window asks each second whether a rewarded video of the shop's placement can play, and
// once one can brings its cells and its list up to the shop's current item.
TEST_F(ShopWindowsTest, ARefreshWaitsForAVideoThenMovesTheListToTheCurrentItem) {
  Shop().SetCurShopListIndex(1);
  Shop().SetCurShopDiscountID(1);
  auto* w = OpenEndless();
  ASSERT_NE(w, nullptr);
  auto* content = dynamic_cast<engine::RectTransform*>(w->transform()->Find(UIEndlessPurchaseShopController::kContent));
  ASSERT_FALSE(AdSubSystem::Instance()->CanPlayRV(ConstDefine::RVShop)) << "no video loaded";
  // Moves the shop on behind the window's back: the list must stay where it is until the refresh
  // has gone through.
  Shop().SetCurShopDiscountID(4);
  w->RefreshState();
  EXPECT_TRUE(GameLogContains("RefreshState RV State"));
  // The wait asks once a second. At 2.5 seconds the questions so far have found no video, so the
  // list has not moved.
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "no video: it asks again each second";
  AdSubSystem::Instance()->rvReady = true;
  // The video becomes ready at 2.5 seconds, between two questions. At 2.9 the next one has not
  // come yet; the further half second leads to 3.4, past the question at 3, and the list moves.
  RunSeconds(0.4f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f) << "not before the next second";
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 2 * UIEndlessPurchaseShopController::kItemPitch);
  // The ad system is a single shared instance, so the flag is put back for whatever runs after
  // this.
  AdSubSystem::Instance()->rvReady = false;
}

TEST_F(ShopWindowsTest, ThePreviewShowsEachRewardOnceDiamondsFirst) {
  // The next list grants 50 diamonds and a hammer four times, 100 diamonds and timed rockets, 200 diamonds,
  // a hammer and a star.
  auto* w = OpenEndless();
  ASSERT_NE(w, nullptr);
  const std::string row = "BottomGroup/NextRewardGroup/RewardGroup/RewardItem";
  int shown = 0;
  // Adds one for each visible cell of the six. The next list holds many more rewards than the four
  // kinds expected, so a higher number would mean that repeats are shown separately.
  for (int n = 1; n <= 6; ++n) shown += Active(w, row + std::to_string(n));
  EXPECT_EQ(shown, 4) << "diamonds, hammer, timed rockets, star";
  EXPECT_TRUE(Active(w, row + "1/IconCoin"));
  EXPECT_TRUE(Active(w, row + "3/InfiniteGroup")) << "the timed item comes third";
  EXPECT_FALSE(Active(w, row + "1/Text")) << "no counts";
  // The input has 101 twice and late in the row. It comes out once and first, 2 moves up to second
  // place, and 302, 7 and 201 follow in the order they had.
  const auto sums = UIEndlessPurchaseShopController::SumEndlessShopRewards(
      {{302, {}}, {7, {}}, {201, {}}, {101, {}}, {2, {}}, {101, {}}});
  std::vector<int32_t> ids;
  for (const auto& r : sums) ids.push_back(r.id);
  EXPECT_EQ(ids, (std::vector<int32_t>{101, 2, 302, 7, 201}));
}

TEST_F(ShopWindowsTest, TakingTheLastItemOfAListBuildsTheNextListAfterItsRewardWindow) {
  Shop().SetCurShopDiscountID(0);
  // A known balance for the sums below: 100 plus the free item's 50 gives 150.
  DiamondModel::Instance()->SetDiamondNumber(100);
  auto* w = OpenEndless();
  ASSERT_NE(w, nullptr);
  w->Items()[0]->OnBtnFreeClicked();
  // The window stays busy from the tap until the reward has been shown, while the diamonds are
  // already added.
  EXPECT_TRUE(w->Busy());
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 150) << "granted before it is shown";
  ASSERT_NO_FATAL_FAILURE(CloseReward());
  // Only after the reward window has closed do the rows change: item 0 becomes taken and item 1
  // loses its lock.
  EXPECT_TRUE(w->Items()[0]->IsItemRewarded());
  EXPECT_FALSE(w->Items()[1]->Locked());
  w->Items()[1]->OnBtnBuyWithGoldClicked();
  ASSERT_NO_FATAL_FAILURE(CloseReward());
  // From 150 the price of 80 is taken and the reward of 100 added, which gives 170.
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 150 - 80 + 100) << "the price, then the reward";
  // The money item is bought through the store, whose grant takes it; the window follows once it is shown.
  Shop().SetCurShopDiscountID(2);
  TakePaidStep(w);
  ASSERT_NO_FATAL_FAILURE(CloseReward());
  // After the last item the old cells leave and the new ones come in. The window must be free
  // again once that is done, not merely have its data replaced.
  RunSeconds(2.0f);
  EXPECT_FALSE(w->Busy());
  EXPECT_EQ(PurchaseShopSubSystem::Instance()->CurShopListIndex(), 1);
  EXPECT_EQ(w->Items().size(), 6u) << "the next list";
}

TEST_F(ShopWindowsTest, ADiamondItemThePlayerCannotAffordOpensTheShopAndTheEndlessShopComesBack) {
  Shop().SetCurShopDiscountID(1);
  // 10 diamonds against a price of 80, so the purchase must be refused before anything is taken.
  DiamondModel::Instance()->SetDiamondNumber(10);
  auto* w = OpenEndless();
  ASSERT_NE(w, nullptr);
  w->Items()[1]->OnBtnBuyWithGoldClicked();
  // Long enough for the endless shop to close and the diamond shop to open in its place.
  RunSeconds(1.5f);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 10) << "nothing is spent";
  EXPECT_EQ(PurchaseShopSubSystem::Instance()->CurShopDiscountID(), 1);
  EXPECT_EQ(M().GetOpenedWindow<UIEndlessPurchaseShopController>(), nullptr);
  auto* shop = M().GetOpenedWindow<UIShopController>();
  ASSERT_NE(shop, nullptr);
  // Closing the diamond shop is what brings the endless one back; the test does not open it
  // itself.
  shop->OnCloseClicked();
  RunSeconds(1.5f);
  EXPECT_NE(M().GetOpenedWindow<UIEndlessPurchaseShopController>(), nullptr);
}

TEST_F(ShopWindowsTest, TheCycleEndingWhileOpenClosesTheWindowAndItsRewardWindow) {
  // The clock is at 10:00; a one-day cycle opened today ends at midnight.
  Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({
    "global": [{"EndlessShopUnlockLevel": 0, "EndlessShopChain": 1, "EndlessShopDuration": 1, "EndlessShopSkip": 2}],
    "endlessshopchain": [{"id": 1, "chain": [1]}], "endlessshoplist": [{"id": 1, "list": [11, 11], "colorlist": []}],
    "endlessshop_discount": [{"id": 11, "type": 0, "rewards": [1]}]})");
  auto* w = OpenEndless();
  ASSERT_NE(w, nullptr);
  const std::string before = TextOf(w, "Root/TimeGroup/Text");
  RunSeconds(1.1f);
  EXPECT_NE(TextOf(w, "Root/TimeGroup/Text"), before) << "it counts down";
  // Opens a reward window on top, so that the end of the cycle has two windows to close.
  w->Items()[0]->OnBtnFreeClicked();
  ASSERT_NE(M().GetOpenedWindow<UIGetRewardController>(), nullptr);
  // Whole days since the epoch: the division drops the time of day, and a day has 86400000
  // milliseconds.
  const int64_t day = CommonUtils::GetCurTime() / 86400000;
  clock->SetUtcMs((day + 1) * 86400000 - 1);  // the zone is UTC: just before midnight, then past it
  // Two seconds carry the clock over midnight and leave time for the countdown to notice it and
  // for both windows to close.
  RunSeconds(2.0f);
  EXPECT_EQ(M().GetOpenedWindow<UIEndlessPurchaseShopController>(), nullptr);
  EXPECT_EQ(M().GetOpenedWindow<UIGetRewardController>(), nullptr);
  EXPECT_FALSE(PurchaseShopSubSystem::Instance()->IsShowEntrance());
}

TEST_F(ShopWindowsTest, TheCycleEndingBetweenTwoListsTakesTheTouchMaskAwayWithTheWindow) {
  // Step 2 is the last of the first list, so taking it makes the window change lists, during which
  // touches are masked.
  Shop().SetCurShopDiscountID(2);
  auto* w = OpenEndless();
  ASSERT_NE(w, nullptr);
  TakePaidStep(w);
  ASSERT_NO_FATAL_FAILURE(CloseReward());  // the cells fly out under the mask
  // Proves that the mask is really up at this moment; otherwise the zero at the end would show
  // nothing.
  ASSERT_GT(UITouchMaskController::OutstandingRequests(), 0u);
  const int64_t day = CommonUtils::GetCurTime() / 86400000;
  // The cycle began today and covers three days, so it ends at the start of day + 3. The countdown
  // is then called by hand, which ends the cycle while the cells are still moving and not up to a
  // second later.
  clock->SetUtcMs((day + 3) * 86400000);  // the three-day cycle is over
  w->UpdateCountDownTime();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindow<UIEndlessPurchaseShopController>(), nullptr);
  // A request left over here would keep the mask on the screen after its window had gone and block
  // further touches.
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
}

}  // namespace
