// The booster buy windows: a diamond pack bought once per press, a video that grants through the ad service,
// failures that change nothing and say why, and the board's input held only inside the match-3 scene.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "framework/core/EventMgr.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/core/MatchEvent.h"
#include "match3/MatchGameMain.h"
#include "monetisation/AdDataConfigManager.h"
#include "tests/monetisation/AdTableTesting.h"
#include "monetisation/AdSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "tests/ui/PressTesting.h"
#include "tests/ui/match3/LevelWindowsTesting.h"
#include "ui/match3/UIMatchBuyPropsADSController.h"
#include "ui/match3/UIMatchBuyPropsController.h"
#include "ui/shop/UIShopController.h"
#include "ui/UIWindowPortServer.h"
#include "ui/windows/UITextHintController.h"
#include "services/LocalizationManager.h"

namespace ui_testing {
namespace {

using Framework::EventMgr;

// The tests pass Record() to Show and then read the results vector: empty means the window
// reported nothing, one entry means it reported exactly once, with true for an item obtained and
// false for none. TapAt presses a button by its path, and the waits let a window finish closing,
// because the report comes after that.
class BuyPropsTest : public LevelWindowTest {
 protected:
  void SetUp() override {
    LevelWindowTest::SetUp();
    // Starts from zero bombs, so a later balance is exactly what the window granted: kItemPack
    // after a diamond purchase, 1 after a video.
    Wallet()->SetRes(ResourceId::RESOURCE_ITEM_BOMB, 0);
  }
  void TearDown() override {
    // Handlers added by the tests capture locals of the test body by reference. Those locals are
    // gone by now, so the handlers are dropped before the rest of the teardown can raise an event.
    EventMgr::Clear();
    LevelWindowTest::TearDown();
  }
  // The callback holds the fixture and appends to the shared vector, so two windows opened
  // together report into the same list.
  std::function<void(bool)> Record() {
    return [this](bool got) { results.push_back(got); };
  }
  bool Open(const std::string& path) { return M().GetOpenedWindowByPath(path) != nullptr; }
  std::vector<bool> results;
};

// The balance equals one price, 500 on both labels. The first press must take it to 0 and add one
// pack.
TEST_F(BuyPropsTest, TheLastAffordablePackIsBoughtOnceAndTheEventComesBeforeTheAmountsChange) {
  Wallet()->SetRes(ResourceId::Diamond, kItemCost);
  std::vector<int32_t> diamondsAtEvent;
  // Reads the balance at the moment the event is raised. A single entry equal to kItemCost shows
  // two things at once: the event came once, and it came before the diamonds were taken.
  EventMgr::AddEvent(MatchEvent::OnBuyPreGameSucceed,
                     std::function<void()>([&] { diamondsAtEvent.push_back(Wallet()->GetRes(ResourceId::Diamond)); }));
  auto* w = UIMatchBuyPropsController::Show(6, Record());
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  EXPECT_EQ(TextAt(w->transform(), "Root/MiddleGroup/TextCount")->text(), "x3");
  EXPECT_EQ(TextAt(w->transform(), "Root/MiddleGroup/ButtonBuy/TextCount")->text(), "500");
  EXPECT_EQ(TextAt(w->transform(), "CurrencyBarDiamondGroup/Text")->text(), "500");
  // A second press while the first is closing the window buys nothing more.
  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  // Calls the handler directly instead of tapping, so the refusal has to come from the window's
  // own state and not from the touch handling.
  w->OnBuyClicked();
  EXPECT_EQ(diamondsAtEvent, std::vector<int32_t>{kItemCost});
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Diamond), 0);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), kItemPack);
  // The report waits for the window to close, so the path and the results are checked after half a
  // second rather than right after the press.
  RunSeconds(0.5f);
  EXPECT_FALSE(Open(UIMatchBuyPropsController::Path));
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(BuyPropsTest, TooFewDiamondsOpenTheShopChangeNothingAndTheWindowTakesAnotherPressOnceItCloses) {
  // One diamond short is the nearest failing balance: 499 against a price of 500.
  Wallet()->SetRes(ResourceId::Diamond, kItemCost - 1);
  auto* w = UIMatchBuyPropsController::Show(6, Record());
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  RunSeconds(0.6f);
  auto* shop = M().GetOpenedWindow<UIShopController>();
  ASSERT_NE(shop, nullptr);
  shop->OnCloseClicked();
  RunSeconds(1.0f);
  // The flag has to be down again once the shop has closed, or the press further below would be
  // ignored.
  EXPECT_FALSE(w->IsClickBuy);
  EXPECT_TRUE(Open(UIMatchBuyPropsController::Path));
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Diamond), kItemCost - 1);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 0);
  EXPECT_TRUE(results.empty());
  // Tops the balance up to the exact price and presses the same window again. One true in the
  // results shows that the refused press left no late report behind.
  Wallet()->SetRes(ResourceId::Diamond, kItemCost);
  TapAt(w, "Root/MiddleGroup/ButtonBuy");
  RunSeconds(0.5f);
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(BuyPropsTest, TheCloseButtonReportsNoItemAndAClosingFromOutsideReportsNothing) {
  auto* w = UIMatchBuyPropsController::Show(5, Record());
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  TapAt(w, "Root/BgPopupCommonMedium/ButtonClose");
  RunSeconds(0.5f);
  EXPECT_EQ(results, std::vector<bool>{false});
  // Drops the report of the close button, so the empty list at the end speaks for the two outside
  // closings alone.
  results.clear();
  ASSERT_NE(UIMatchBuyPropsController::Show(5, Record()), nullptr);
  ASSERT_NE(UIMatchBuyPropsADSController::Show(1, Record(), true), nullptr);
  RunFrames(2);
  M().CloseWindow(UIMatchBuyPropsController::Path, true);
  M().CloseWindow(UIMatchBuyPropsADSController::Path, true);
  RunFrames(2);
  EXPECT_TRUE(results.empty());
}

// A press the window ignores gives no tick, and each window's callback runs once it has closed.
TEST_F(BuyPropsTest, AnIgnoredBuyPressStaysStillAndEachCallbackWaitsForItsWindowToGo) {
  RecordHaptics();
  Wallet()->SetRes(ResourceId::Diamond, kItemCost);
  auto* w = UIMatchBuyPropsController::Show(6, Record());
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  // Taking the ticks also resets them. This call throws away what the opening produced, so the
  // next two read 1 for the accepted press and 0 for the ignored one.
  TakeTicks();
  w->SimulateButtonClick("Root/MiddleGroup/ButtonBuy");
  EXPECT_EQ(TakeTicks(), 1u);
  w->SimulateButtonClick("Root/MiddleGroup/ButtonBuy");
  EXPECT_EQ(TakeTicks(), 0u) << "the second press is ignored";
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), kItemPack);
  RunFrames(2);
  EXPECT_TRUE(results.empty()) << "the window is still closing";
  RunSeconds(0.6f);
  EXPECT_EQ(results, std::vector<bool>{true});

  // Opening is kept as a function so that a window appears when its turn in the loop comes, not
  // when the list is built. The path pointer stays valid because it points into the controller's
  // static Path.
  struct Close {
    std::function<UIWindow*()> open;
    const char* path;
  };
  const std::vector<Close> closes = {
      {[this] { return UIMatchBuyPropsController::Show(5, Record()); }, UIMatchBuyPropsController::Path.c_str()},
      {[this] { return UIMatchBuyPropsADSController::Show(1, Record(), true); },
       UIMatchBuyPropsADSController::Path.c_str()},
  };
  for (const Close& c : closes) {
    results.clear();
    UIWindow* win = c.open();
    ASSERT_NE(win, nullptr) << c.path;
    RunFrames(2);
    TakeTicks();
    win->SimulateButtonClick("Root/BgPopupCommonMedium/ButtonClose");
    EXPECT_EQ(TakeTicks(), 1u) << c.path;
    RunFrames(2);
    // Two frames after the press the window must still be open and silent. After 0.6 s both have
    // changed: the window is gone and a single false has arrived.
    EXPECT_TRUE(results.empty()) << c.path << ": reported before the window went";
    EXPECT_TRUE(Open(c.path)) << c.path;
    RunSeconds(0.6f);
    EXPECT_FALSE(Open(c.path)) << c.path;
    EXPECT_EQ(results, std::vector<bool>{false}) << c.path;
  }
}

// Adds a one-row video table to the purchase fixture. The tests open row 3 and follow it from
// placement to bonus to wallet.
class VideoBuyTest : public BuyPropsTest {
 protected:
  void SetUp() override {
    BuyPropsTest::SetUp();
    // Show(3) picks the rvad row with id 3, whose bonus 9 points at the bonus row giving num 1 of
    // reward 6, the bomb. That is why the window reads x1 and the wallet gains one.
    nlohmann::json ad = {{"rvad", nlohmann::json::array({{{"id", 3}, {"placeId", "R_PRE_BOMB"}, {"bonus", 9}}})},
                         {"bonus", nlohmann::json::array({{{"id", 9}, {"rewardid", 6}, {"num", 1}}})}};
    ad_testing::UseAdTable(ad);
    // The models' notices reach the player as the game serves them.
    Framework::WindowPort::Serve(UIWindowPortServer());
  }
};

TEST_F(VideoBuyTest, NoVideoOnThisDeviceLeavesTheWindowAndTheWalletAsTheyWereAndSaysWhy) {
  auto* w = UIMatchBuyPropsADSController::Show(3, Record(), true);
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  EXPECT_EQ(TextAt(w->transform(), "Root/MiddleGroup/TextCount")->text(), "x1");
  // Emptied just before the tap, so the message found next was written by the tap and not by the
  // opening.
  gameLog.clear();
  TapAt(w, "Root/MiddleGroup/ButtonWatch");
  EXPECT_TRUE(GameLogContains("No rewarded video on"));
  ASSERT_TRUE(UITextHintController::IsShown()) << "the tap says no video is ready";
  auto* hint = M().GetOpenedWindowByPath(UINameConst::UITextHint);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(TextAt(hint->transform(), "Text")->text(),
            LocalizationManager::Instance()->GetLocalizedString("&key.UI_POPUP_NOADS_Content"));
  EXPECT_TRUE(Open(UIMatchBuyPropsADSController::Path));
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 0);
  EXPECT_TRUE(results.empty());
}

TEST_F(VideoBuyTest, AWatchedVideoGrantsTheBonusRaisesItsEventAndReportsTheItem) {
  // rvReady makes a video available and rvResult makes it end as watched. The previous test sets
  // neither, which is how it reaches the refusal.
  AdSubSystem::Instance()->rvReady = AdSubSystem::Instance()->rvResult = true;
  int events = 0;
  EventMgr::AddEvent(MatchEvent::OnBuyWithADPreGameSucceed, std::function<void()>([&] { ++events; }));
  auto* w = UIMatchBuyPropsADSController::Show(3, Record(), false);
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  TapAt(w, "Root/MiddleGroup/ButtonWatch");
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 1) << "granted when the video ends";
  FinishRewardWindow();
  std::shared_ptr<QuenlowSDK::Storage::StorageAdPlayRecord> record;
  ASSERT_TRUE(QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->AdData()
                  .AdPlayRecords().TryGetValue("R_PRE_BOMB", record));
  EXPECT_EQ(record->PlayCount(), 1) << "the video of row 3 was played and counted";
  // Checked again after the reward window: the bomb was granted when the video ended, and showing
  // the reward must not add a second one.
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 1);
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(Open(UIMatchBuyPropsADSController::Path));
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(BuyPropsTest, OutsideTheMatchSceneTheBoardIsLeftAlone) {
  // A live board without the match scene around it. The first check shows that opening takes no
  // hold on its input, the last that closing leaves it untouched as well.
  MatchGame::MatchGameMain board;
  board.Awake();
  ASSERT_NE(UIMatchBuyPropsController::Show(5, Record()), nullptr);
  ASSERT_NE(UIMatchBuyPropsADSController::Show(1, Record(), true), nullptr);
  RunFrames(2);
  EXPECT_FALSE(board.IsInputLock());
  M().CloseWindow(UIMatchBuyPropsController::Path, true);
  M().CloseWindow(UIMatchBuyPropsADSController::Path, true);
  EXPECT_FALSE(board.IsInputLock());
}

}  // namespace
}  // namespace ui_testing
