// The out-of-lives windows: which layout shows, the diamond refill (refused at full lives, the shop without
// the diamonds), the free video, the energy-fill video step and its actions, the back key.
#include <gtest/gtest.h>

#include "services/LocalizationManager.h"
#include "monetisation/AdPlacementMonitors.h"

#include "analytics/QLBI.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "monetisation/AdDataConfigManager.h"
#include "tests/monetisation/AdTableTesting.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/EnergyRefillOffer.h"
#include "monetisation/StrategySubSystem.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "ui/RewardTesting.h"
#include "ui/lives/UIMoreLivesController.h"
#include "ui/shop/UIShopController.h"
#include "ui/lives/UIMoreLivesInfiniteController.h"
#include "ui/windows/UITextHintController.h"
#include "framework/core/WindowPort.h"
#include "ui/UIWindowPortServer.h"

namespace {

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

// Fixture for a player with 2 of 5 lives, 1000 diamonds and no energy video configured. Tests
// change the ad table and the readiness of the video before opening a window, as the layout is
// chosen when it opens. `closed` counts the close callbacks of the windows opened through
// OpenLives and adds up over the whole test.
class MoreLivesWindowTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    start = DiamondModel::Instance()->DiamondNumber();
    // Row 7 refills 2 lives; row 8 gives diamonds; row 9 is the fill chain's unlimited-lives video.
    UseTable(0);
    // Five is the full count: a bought refill ends there, and the offer then answers AlreadyFull.
    EnergyModel::Instance()->SetEnergy(5);
    EnergyModel::Instance()->SetEnergy(2);  // dropping from full starts the refill clock
    // Enough for one refill at 900, which leaves 100, but not for a second.
    DiamondModel::Instance()->SetDiamondNumber(1000);
    // The models' notices reach the player as the game serves them.
    Framework::WindowPort::Serve(UIWindowPortServer());
  }
  static AdSubSystem* Ads() { return AdSubSystem::Instance(); }
  // The control row's energy video is `energyType`.
  static void UseTable(int32_t energyType) {
    // The control row's energy type names a video row, whose bonus names a reward and its amount.
    // Type 7 leads to bonus 3, reward 301 times 2, so the free button shows "+2". Type 8 leads to
    // bonus 4, reward 101 times 20, which is diamonds and adds no lives, hence "+0". Type 0 names
    // no row at all.
    ad_testing::UseAdTable({
        {"rvad", {{{"id", 7}, {"placeId", "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY"}, {"bonus", 3}},
                  {{"id", 8}, {"placeId", "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY"}, {"bonus", 4}},
                  {{"id", 9}, {"placeId", "MONETIZATION_AD_EVENT_PLACEMENT_R_ENERGY_FILL"}, {"bonus", 5}}}},
        {"bonus", {{{"id", 3}, {"rewardid", 301}, {"num", 2}}, {{"id", 4}, {"rewardid", 101}, {"num", 20}},
                   {{"id", 5}, {"rewardid", 302}, {"num", 3600}}}},
        {"control", ad_testing::Control({{"energy_type", energyType}})}});
  }
  UIMoreLivesController* OpenLives() {
    auto* w = UIMoreLivesController::Show([this] { ++closed; });
    // Gives the window time to finish appearing before a test taps it.
    RunSeconds(0.6f);
    return w;
  }
  // A missing object or text yields a marker holding the path, so the failed comparison itself
  // tells which child was not found.
  static std::string TextOf(UIWindow* w, const std::string& path) {
    auto* go = w->FindObj(path);
    auto t = go ? go->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return t ? t->text() : "<missing " + path + ">";
  }
  bool Open(const std::string& path) { return M().GetOpenedWindowByPath(path) != nullptr; }
  // The index is kept in storage and moves on during a test, so callers compare it before and
  // after rather than with a fixed number.
  int32_t FillIndex() { return StorageManager::Instance()->GetStorage<StorageMain>()->StrategyData().CurEnergyFillStraIndex(); }
  int closed = 0;
  int32_t start = 0;
};

TEST_F(MoreLivesWindowTest, TheFreeVideoShowsOnlyWhenAnEnergyVideoIsConfiguredAndCanPlay) {
  struct Case {
    int32_t energyType;
    bool ready;
    int32_t layout;
    std::string free;
  };
  // Layout 1, the one with the free button, needs both a configured video and a ready one; the
  // first two rows each lack one of these and fall back to layout 2.
  for (const auto& c : std::vector<Case>{{0, true, 2, ""}, {7, false, 2, ""}, {7, true, 1, "+2"}, {8, true, 1, "+0"}}) {
    UseTable(c.energyType);
    Ads()->rvReady = c.ready;
    auto* w = OpenLives();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Layout(), c.layout) << c.energyType << c.ready;
    const std::string root = c.layout == 1 ? "Root1" : "Root2";
    EXPECT_TRUE(w->FindObj(root)->activeSelf());
    EXPECT_FALSE(w->FindObj(c.layout == 1 ? "Root2" : "Root1")->activeSelf());
    // The refill costs 900 whichever layout shows, and the count below it is the 2 lives held.
    EXPECT_EQ(TextOf(w, root + "/MiddleGroup/ButtonRefill/TextCount"), "900");
    EXPECT_EQ(TextOf(w, root + "/MiddleGroup/MiddleGroup/TextCount"), "2");
    if (c.layout == 1) {
      EXPECT_EQ(TextOf(w, "Root1/MiddleGroup/ButtonFree/TextCount"), c.free);
    }
    // An energy video configured: the watch button carries the placement's monitor.
    auto* monitor = w->FindObj("Root1/MiddleGroup/ButtonFree")->GetComponent<AdRewardedVideoPlacementMonitor>().get();
    // The monitor depends on the configuration alone. In the {7, false} case the free button sits
    // in the hidden Root1, yet its monitor is bound, while type 0 leaves it without one.
    EXPECT_EQ(monitor ? monitor->placementId : "", c.energyType >= 1 ? "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY" : "")
        << c.energyType;
    // Each turn closes its window so that the next one is opened with the new table; the four
    // closings are counted after the loop.
    w->OnCloseClicked();
    RunSeconds(1.0f);
  }
  EXPECT_EQ(closed, 4);
}

TEST_F(MoreLivesWindowTest, BuyingRefillsForDiamondsIsRefusedAtFullLivesAndOpensTheShopWithoutDiamonds) {
  auto* w = OpenLives();
  ASSERT_NE(w, nullptr);
  const std::string countdown = TextOf(w, "Root2/MiddleGroup/MiddleGroup/TimeGroup/Text");
  // A little over a second, so the shown countdown must have moved on by at least one step.
  RunSeconds(1.1f);
  EXPECT_NE(TextOf(w, "Root2/MiddleGroup/MiddleGroup/TimeGroup/Text"), countdown) << "the countdown refreshes";

  // One diamond short of the price of 900, the nearest amount that must still be refused.
  DiamondModel::Instance()->SetDiamondNumber(899);
  TapAt(w, "Root2/MiddleGroup/ButtonRefill");
  RunSeconds(0.6f);
  auto* shop = M().GetOpenedWindow<UIShopController>();
  ASSERT_NE(shop, nullptr) << "too few diamonds: the shop opens";
  EXPECT_EQ(EnergyModel::Instance()->EnergyNumber(), 2);
  // The shop opens over the lives window and does not replace it, so the player can come back and
  // buy.
  EXPECT_TRUE(Open(UIMoreLivesController::Path));
  shop->OnCloseClicked();
  RunSeconds(1.0f);

  DiamondModel::Instance()->SetDiamondNumber(1000);
  // Earlier steps may have recorded changes of their own, so only the entries from this position
  // on are compared.
  const size_t records = QLBI::SentItemChanges().size();
  TapAt(w, "Root2/MiddleGroup/ButtonRefill");
  RunSeconds(1.0f);
  EXPECT_EQ(EnergyModel::Instance()->EnergyNumber(), 5);
  // 1000 less the price of 900.
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 100);
  // The diamonds are recorded as an energy spend, the lives as bought.
  std::vector<std::pair<int32_t, int32_t>> changes;  // resource, reason
  for (size_t i = records; i < QLBI::SentItemChanges().size(); ++i)
    changes.emplace_back(QLBI::SentItemChanges()[i].id, QLBI::SentItemChanges()[i].reason);
  // Comparing the whole list fixes the order and the number as well: first the diamonds spent
  // (101), then the lives gained (301), and nothing else.
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{101, static_cast<int32_t>(ItemChangeReason::Energy)},
                                                                {301, static_cast<int32_t>(ItemChangeReason::CoinBuy)}}));
  EXPECT_FALSE(Open(UIMoreLivesController::Path));
  EXPECT_EQ(closed, 1);

  // At full lives nothing is sold, and the line under the count says so instead of counting down.
  w = OpenLives();
  EXPECT_EQ(TextOf(w, "Root2/MiddleGroup/MiddleGroup/TimeGroup/Text"),
            LocalizationManager::Instance()->GetLocalizedString("UI_store_energy_full_text"));
  EXPECT_FALSE(w->FindObj("Root2/MiddleGroup/MiddleGroup/TimeGroup/TextNext")->activeSelf());
  // The 100 diamonds left would not pay for a refill either. That the hint shows, and that
  // BuyRefill answers AlreadyFull, means full lives are looked at before the price.
  TapAt(w, "Root2/MiddleGroup/ButtonRefill");
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 100);
  EXPECT_TRUE(UITextHintController::IsShown());
  EXPECT_TRUE(Open(UIMoreLivesController::Path));
  EXPECT_EQ(EnergyRefillOffer::BuyRefill(), EnergyRefillOffer::BuyResult::AlreadyFull);
}

TEST_F(MoreLivesWindowTest, TheFreeVideoClosesTheWindowOnlyWhenWatchedAndTheBackKeyCloses) {
  UseTable(7);
  Ads()->rvReady = true;
  // rvReady says whether a video can be offered, rvResult whether the one played counts as
  // watched. The two are set apart so that an offered video can still fail.
  Ads()->rvResult = false;
  auto* w = OpenLives();
  // The free button is in layout 1 only, so the taps below depend on this.
  ASSERT_EQ(w->Layout(), 1);
  // The video offered on opening is no longer ready when tapped: a word instead of silence.
  Ads()->rvReady = false;
  TapAt(w, "Root1/MiddleGroup/ButtonFree");
  EXPECT_TRUE(UITextHintController::IsShown()) << "the watch button says no video is ready";
  EXPECT_TRUE(Open(UIMoreLivesController::Path));
  Ads()->rvReady = true;
  TapAt(w, "Root1/MiddleGroup/ButtonFree");
  EXPECT_TRUE(Open(UIMoreLivesController::Path)) << "a video that did not play keeps the window";
  Ads()->rvResult = true;
  TapAt(w, "Root1/MiddleGroup/ButtonFree");
  // 2 lives held plus the 2 of bonus 3.
  EXPECT_EQ(EnergyModel::Instance()->EnergyNumber(), 4) << "granted when the video ends";
  EXPECT_TRUE(Open(UIMoreLivesController::Path)) << "until the reward window closes";
  FinishRewardWindow();
  EXPECT_FALSE(Open(UIMoreLivesController::Path));

  OpenLives();
  PressBack();
  RunSeconds(1.0f);
  EXPECT_FALSE(Open(UIMoreLivesController::Path));
  // One closing after the watched video and one by the back key; the refused and the failed tries
  // added none.
  EXPECT_EQ(closed, 2);

  // Opened by the energy strategy, by its path: its action runs once the window has closed.
  int asked = 0;
  // This window is not opened through OpenLives, so its closing is counted in `asked` and leaves
  // `closed` alone.
  StrategySubSystem::Instance()->Ask4MoreEnergy([&] { ++asked; });
  RunSeconds(0.6f);
  ASSERT_TRUE(Open(UIMoreLivesController::Path));
  EXPECT_EQ(asked, 0);
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(asked, 1);
}

TEST_F(MoreLivesWindowTest, TheFillStepRunsOneActionAfterTheWindowIsGone) {
  Ads()->rvReady = true;
  struct Case {
    const char* how;
    bool watched;
    int suc, fail, index;
  };
  int suc = 0, fail = 0;
  // Closing, going back and a video not watched to its end all run the failure action once and
  // leave the index alone. Only the watched video runs the success action and moves the index on
  // by one.
  for (const auto& c : std::vector<Case>{{"close", false, 0, 1, 0}, {"back", false, 0, 1, 0},
                                         {"watch", false, 0, 1, 0}, {"watch", true, 1, 0, 1}}) {
    // The callbacks hold these counters by reference, so they are reset for each case.
    suc = fail = 0;
    const int32_t before = FillIndex();
    Ads()->rvResult = c.watched;
    // The last number of the step picks its video row: 9 is the energy-fill row of the fixture's
    // table, while the 99 used at the end names none.
    auto* w = UIMoreLivesInfiniteController::Show({1, 0, 9}, [&] { ++suc; }, [&] { ++fail; });
    ASSERT_NE(w, nullptr);
    // The watch button carries the monitor of the step's own video row.
    auto* monitor = w->FindObj("Root/MiddleGroup/ButtonWatch")->GetComponent<AdRewardedVideoPlacementMonitor>().get();
    EXPECT_EQ(monitor ? monitor->placementId : "", "MONETIZATION_AD_EVENT_PLACEMENT_R_ENERGY_FILL") << c.how;
    RunSeconds(0.6f);
    const std::string how = c.how;
    if (how == "close") TapAt(w, "Root/BgPopupCommonMedium/ButtonClose");
    if (how == "back") PressBack();
    if (how == "watch") TapAt(w, "Root/MiddleGroup/ButtonWatch");
    EXPECT_EQ(suc + fail, 0) << c.how << ": not before the window has closed";
    // A watched video first shows its reward window, and the step's window closes only after that
    // one is finished.
    if (c.watched) FinishRewardWindow();
    RunSeconds(1.0f);
    EXPECT_FALSE(Open(UIMoreLivesInfiniteController::Path)) << c.how;
    EXPECT_EQ(suc, c.suc) << c.how;
    EXPECT_EQ(fail, c.fail) << c.how;
    // The difference is compared because the stored index carries over from one case to the next.
    EXPECT_EQ(FillIndex() - before, c.index) << c.how;
  }
  // Row 9 leads to bonus 5, whose reward 302 grants unlimited lives for a time, not a number of
  // them.
  EXPECT_TRUE(EnergyModel::Instance()->IsEnergyUnlimited()) << "the watched step's bonus";
  auto* none = UIMoreLivesInfiniteController::Show({1, 0, 99}, nullptr, nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(none->FindObj("Root/MiddleGroup/ButtonWatch")->GetComponent<AdRewardedVideoPlacementMonitor>())
      << "a step without its video row binds no monitor";
}

TEST_F(MoreLivesWindowTest, EveryShownTextIsLocalisedAndFitsTheShapeItSitsOn) {
  // With a ready video the lives window opens in the layout that has both buttons, so the free
  // button's texts are measured as well.
  UseTable(7);
  Ads()->rvReady = true;
  std::vector<UIWindow*> windows = {OpenLives(), UIMoreLivesInfiniteController::Show({1, 0, 9}, nullptr, nullptr)};
  RunSeconds(0.6f);
  for (UIWindow* w : windows) {
    ASSERT_NE(w, nullptr);
    int checked = 0;
    for (const auto& text : w->gameObject()->GetComponentsInChildren<engine::Text>()) {
      EXPECT_EQ(text->text().find("&key."), std::string::npos) << w->WindowName() << ": " << text->text();
      engine::Transform* parent = text->transform()->parent();
      // Only a text whose direct parent draws an image has a shape to stay within; the others are
      // checked for localisation alone.
      if (!parent || !parent->gameObject()->GetComponent<engine::Image>()) continue;
      EXPECT_LE(text->preferredWidth(), static_cast<engine::RectTransform*>(parent)->rect().width + 1.0f)
          << w->WindowName() << ": \"" << text->text() << "\" on " << parent->gameObject()->name;
      ++checked;
    }
    // Without this, a window whose texts had all been skipped would pass the width check
    // unmeasured.
    EXPECT_GT(checked, 0);
    // The buttons sit in the lower half of the screen, where a thumb reaches.
    for (const char* path : {"Root1/MiddleGroup/ButtonRefill", "Root1/MiddleGroup/ButtonFree", "Root/MiddleGroup/ButtonWatch"}) {
      auto* t = dynamic_cast<engine::RectTransform*>(w->transform()->Find(path));
      // The list mixes the paths of two windows, so a path that belongs to the other window is not
      // found and is passed over.
      if (!t) continue;
      engine::Vector3 c[4];
      t->GetWorldCorners(c);
      // Corners 0 and 2 lie opposite each other and y grows upwards, so half their sum is the
      // button's middle and their difference its height. Corners at y 300 and 440, for example,
      // give a middle of 370 and a height of 140.
      EXPECT_LT((c[0].y + c[2].y) / 2, engine::Screen::height() / 2.0f) << path;
      EXPECT_GE(c[2].y - c[0].y, 120.0f) << path;
    }
  }
}

}  // namespace
