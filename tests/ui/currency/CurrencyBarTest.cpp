// The currency bar window: opening on demand, the counters and their fly targets, the stack with its slides and
// completions, the energy display and the buttons.
#include <gtest/gtest.h>

#include "app/BoardPixels.h"
#include "economy/CoinModel.h"
#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "economy/EnergyModel.h"
#include "economy/UserData.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/UINameConst.h"
#include "engine/core/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "services/LocalizationManager.h"
#include "ui/RewardTesting.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "ui/windows/NoticeController.h"

namespace {

using ui_testing::RewardTest;
using TCT = TopCurrencyType;

class CurrencyBarTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    for (const char* key : {"UI_store_energy_full_text", "UI_like_us", "UI_earn_stars_title", "UI_earn_stars_content",
                            "UI_earn_stars_play"})
      LocalizationManager::Instance()->SetText(key, std::string("en ") + key);
    UICurrencyGroupWindow::RegisterOpener();
    UserData::Instance()->SetRes(ResourceId::Coin, 60);
    DiamondModel::Instance()->SetDiamondNumber(40);
    EnergyModel::Instance()->SetEnergyFull();
  }
  void TearDown() override {
    CurrencyUtils::OpenBar = nullptr;
    CurrencyUtils::InsUi = nullptr;
    RewardTest::TearDown();
  }
  // The bar open with energy, stars and coins in view.
  UICurrencyGroupController* OpenBar() {
    CurrencyUtils::Show(static_cast<TCT>(7));
    RunSeconds(0.7f);
    return CurrencyUtils::InsUi.get();
  }
  engine::Transform* Child(const char* path) const {
    auto* bar = CurrencyUtils::InsUi.get();
    return bar ? bar->transform()->Find(path) : nullptr;
  }
  bool Active(const char* path) const {
    auto* t = Child(path);
    return t && t->gameObject()->activeSelf();
  }
  float RootY(const char* button) const {
    return Child((std::string(button) + "/Root").c_str())->localPosition().y;
  }
  std::string Text(const char* path) const {
    auto* t = Child(path);
    return t ? t->gameObject()->GetComponent<engine::Text>()->text() : "";
  }
};

TEST_F(CurrencyBarTest, OpensOnDemandWithTheWalletOnItsCountersAndItsIconsAsFlyTargets) {
  EXPECT_EQ(CurrencyUtils::InsUi.get(), nullptr);
  auto* bar = OpenBar();
  ASSERT_NE(bar, nullptr) << "a show opens the bar";
  for (const auto& w : UIManager::Instance()->StackWindows())
    EXPECT_NE(w ? w->WindowName() : std::string(), UICurrencyGroupWindow::kPath) << "a home window, off the window stack";
  EXPECT_EQ(CurrencyUtils::GetTransform(TCT::Coin), Child("Root/CoinButton/Root/Image"));
  EXPECT_EQ(CurrencyUtils::GetTransform(TCT::Diamond), Child("Root/DiamondButton/Root/Image"));
  EXPECT_EQ(CurrencyUtils::GetTransform(TCT::Energy), Child("Root/EnergyButton/Root/Image"));
  EXPECT_EQ(CurrencyUtils::GetTransform(TCT::Item), nullptr);
  EXPECT_EQ(Text("Root/CoinButton/Root/CountText"), "60");
  EXPECT_EQ(Text("Root/DiamondButton/Root/CountText"), "40");
  for (const char* b : {"Root/EnergyButton", "Root/CoinButton", "Root/DiamondButton"}) {
    EXPECT_TRUE(Active(b)) << b;
    EXPECT_FLOAT_EQ(RootY(b), 0.0f) << b << " slid into view";
  }
  EXPECT_FALSE(Active("Root/CoinThanksGivingButton"));
  EXPECT_FALSE(Active("Root/ButtonLikeUs"));
  // The wallet's change events set the counters at once.
  CoinModel::Instance()->AddCoin(5, ItemChangeReason::Debug);
  RunFrames(2);
  EXPECT_EQ(bar->shownCoin(), 65);
  EXPECT_EQ(UICurrencyGroupController::cachedCoin, 65);
  // Closed, it lets go of the bridge; a lookup opens it again with the cached values.
  UIManager::Instance()->CloseWindow(UICurrencyGroupWindow::kPath, true);
  RunFrames(2);
  EXPECT_EQ(CurrencyUtils::InsUi.get(), nullptr);
  ASSERT_NE(CurrencyUtils::GetTransform(TCT::Coin), nullptr);
  EXPECT_EQ(CurrencyUtils::InsUi->shownCoin(), 65);
  ExpectNoErrors();
}

// A count steps evenly, once a frame, and the counter's text shows each step.
TEST_F(CurrencyBarTest, ACountStepsEvenlyAndItsTextFollows) {
  auto* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  bar->FakeCoin(10);
  bar->UpdateText(TCT::Coin, 1.0f);
  RunSeconds(0.5f);
  EXPECT_TRUE(bar->IsCounting(TCT::Coin));
  EXPECT_NEAR(bar->shownCoin(), 35, 1) << "halfway in time, halfway in value";
  EXPECT_EQ(Text("Root/CoinButton/Root/CountText"), std::to_string(bar->shownCoin()));
  RunSeconds(0.6f);
  EXPECT_FALSE(bar->IsCounting(TCT::Coin));
  EXPECT_EQ(bar->shownCoin(), 60);
  EXPECT_EQ(Text("Root/CoinButton/Root/CountText"), "60");
}

// Hiding the counters after the wallet moved: they count for 0.5 s, then leave 0.5 s later, or, for the home
// screen's own hide (ShowInstant), start leaving at once while they count.
TEST_F(CurrencyBarTest, AHideCountsFirstAndWaitsUnlessShownInstantly) {
  for (bool instant : {false, true}) {
    SCOPED_TRACE(instant);
    auto* bar = OpenBar();
    ASSERT_NE(bar, nullptr);
    bar->FakeCoin(10);
    CurrencyUtils::Show(TCT::None, true, instant);
    RunSeconds(0.25f);
    EXPECT_GT(bar->shownCoin(), 10);
    EXPECT_LT(bar->shownCoin(), 60) << "counting";
    if (instant) {
      EXPECT_GT(RootY("Root/CoinButton"), 0.0f) << "already leaving";
    } else {
      EXPECT_FLOAT_EQ(RootY("Root/CoinButton"), 0.0f) << "still in view";
    }
    RunSeconds(0.6f);
    EXPECT_EQ(bar->shownCoin(), 60);
    if (!instant) {
      EXPECT_FLOAT_EQ(RootY("Root/CoinButton"), 0.0f) << "the pause after counting";
    }
    RunSeconds(0.8f);
    for (const char* b : {"Root/EnergyButton", "Root/CoinButton", "Root/DiamondButton"}) EXPECT_FALSE(Active(b)) << b;
    UIManager::Instance()->CloseWindow(UICurrencyGroupWindow::kPath, true);
    RunFrames(2);
  }
}

TEST_F(CurrencyBarTest, APushCancelsAPendingHideAndPopKeepsTheBottomSet) {
  auto* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  bar->FakeCoin(10);
  CurrencyUtils::Show(TCT::None, true);
  RunSeconds(0.3f);
  bar->Push(TCT::Coin, true);
  RunSeconds(2.0f);
  EXPECT_TRUE(Active("Root/CoinButton")) << "the slide-out was cancelled";
  EXPECT_FLOAT_EQ(RootY("Root/CoinButton"), 0.0f);
  EXPECT_EQ(bar->StackDepth(), 2u);
  bar->Pop();
  EXPECT_EQ(bar->Shown(), TCT::None);
  EXPECT_EQ(bar->StackDepth(), 1u);
  bar->Pop();
  EXPECT_EQ(bar->Shown(), TCT::None) << "a single set stays";
  EXPECT_EQ(bar->StackDepth(), 1u);
}

TEST_F(CurrencyBarTest, UpdateTextFinishesAtOnceOnlyWhenNothingChangedOrShownInstantly) {
  auto* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    TCT type;
    bool instant;
    bool atOnce;
  } cases[] = {{TCT::Coin, false, true}, {TCT::Diamond, false, true}, {TCT::Energy, false, false},
               {TCT::Energy, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    bar->ShowInstant = c.instant;
    int done = 0;
    bar->UpdateText(c.type, 0.2f, [&] { ++done; });
    EXPECT_EQ(done, c.atOnce ? 1 : 0);
    RunSeconds(0.6f);
    EXPECT_EQ(done, c.atOnce ? 1 : 0) << "the energy bit waits duration + 0.5 s";
    RunSeconds(0.2f);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(CurrencyBarTest, TheEnergyCounterShowsFullTimeOrInfiniteAndItsPlusSignGatesTheButton) {
  auto* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  auto* window = UIManager::Instance()->GetOpenedWindow<UICurrencyGroupWindow>();
  ASSERT_NE(window, nullptr);
  // Full: the full text, no plus sign; a tap sells nothing and says the lives are full.
  EXPECT_EQ(Text("Root/EnergyButton/Root/TimeText"),
            LocalizationManager::Instance()->GetLocalizedString("UI_store_energy_full_text"));
  EXPECT_FALSE(bar->EnergyPlusShown());
  TapAt(window, "Root/EnergyButton");
  EXPECT_FALSE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIBuyEnergy));
  auto* notice = UIManager::Instance()->GetOpenedWindow<NoticeController>();
  ASSERT_NE(notice, nullptr) << "a tap on full lives says why nothing is sold";
  EXPECT_EQ(notice->DescText->text(), LocalizationManager::Instance()->GetLocalizedString("UI_energy_full_and_no_need_buy_text"));
  notice->OnClickOKButton();
  RunSeconds(1.0f);

  // Below the maximum: the time to the next life and the plus sign; the more-lives window is not there, so one
  // line says so and the bar goes on.
  EnergyModel::Instance()->SetEnergy(EnergyModel::Instance()->MaxEnergy() - 1);
  RunSeconds(1.1f);
  EXPECT_TRUE(bar->EnergyPlusShown());
  EXPECT_EQ(bar->energyShowType(), UICurrencyGroupController::EnergyShowType::NextAddCountDown);
  EXPECT_EQ(Text("Root/EnergyButton/Root/TimeText").size(), 5u) << Text("Root/EnergyButton/Root/TimeText");
  EXPECT_EQ(Text("Root/EnergyButton/Root/TimeText")[2], ':');
  TapAt(window, "Root/EnergyButton");
  EXPECT_TRUE(LogContains("UICurrencyGroupController.AddEnergy: cannot open Home/UIMoreLives") ||
              UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIBuyEnergy));

  // Unlimited energy: the infinite mark with its time, no count, no plus sign.
  EnergyModel::Instance()->AddEnergyUnlimitedTime(30 * 60 * 1000, ItemChangeReason::Debug);
  RunSeconds(1.1f);
  EXPECT_EQ(bar->energyShowType(), UICurrencyGroupController::EnergyShowType::Infinite);
  EXPECT_TRUE(Active("Root/EnergyButton/Root/Infinite"));
  EXPECT_FALSE(Active("Root/EnergyButton/Root/CountText"));
  EXPECT_FALSE(bar->EnergyPlusShown());
  EXPECT_EQ(UICurrencyGroupController::TimeText(29 * 60 + 59), "29:59");
  EXPECT_EQ(UICurrencyGroupController::TimeText(75 * 60), "75:00") << "minutes do not wrap";
}

// The bar's 0.1 s energy routine tells the others of a change only, and an unchanged counter keeps its text.
TEST_F(CurrencyBarTest, AnIdleEnergyCounterRaisesNothingAndFormatsNothingUntilTheEnergyChanges) {
  auto* bar = OpenBar();
  ASSERT_NE(bar, nullptr);
  std::vector<int32_t> raised;
  Framework::EventListener listen{[&](Framework::BaseEvent& e) {
    if (auto* energy = dynamic_cast<Framework::EnergyChangedEvent*>(&e)) raised.push_back(energy->CurrentNumber);
  }};
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::EnergyChangedEvent::Type, listen);
  auto* count = Child("Root/EnergyButton/Root/CountText")->gameObject()->GetComponent<engine::Text>().get();
  ASSERT_NE(count, nullptr);
  count->SetText("set elsewhere");  // an unchanged energy does not write the counter again
  RunSeconds(2.0f);
  EXPECT_TRUE(raised.empty()) << raised.size() << " raised while nothing changed";
  EXPECT_EQ(count->text(), "set elsewhere");

  const int32_t less = EnergyModel::Instance()->MaxEnergy() - 1;
  EnergyModel::Instance()->SetEnergy(less);
  RunSeconds(0.5f);
  ASSERT_FALSE(raised.empty());
  EXPECT_EQ(raised.back(), less);
  EXPECT_EQ(count->text(), std::to_string(less));
  const size_t after = raised.size();
  RunSeconds(2.0f);
  EXPECT_EQ(raised.size(), after) << "the count went on being raised";
  Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::EnergyChangedEvent::Type, listen);
}

TEST_F(CurrencyBarTest, TheStarCounterOpensEarnStarsAndADisabledBarIgnoresTheShop) {
  OpenBar();
  auto* window = UIManager::Instance()->GetOpenedWindow<UICurrencyGroupWindow>();
  ASSERT_NE(window, nullptr);
  CurrencyUtils::SetButtonEnabled(false);
  TapAt(window, "Root/DiamondButton");
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GameShopPanel), nullptr);
  TapAt(window, "Root/CoinButton");
  auto* earn = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GoToGame);
  ASSERT_NE(earn, nullptr) << "the star counter is not blocked";
  RunSeconds(0.5f);
  TapAt(earn, "Root/BgPopupCommonMedium/ButtonClose");
  RunSeconds(0.5f);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::GoToGame), nullptr);
  // The bar stays under the back key.
  PressBack();
  EXPECT_NE(CurrencyUtils::InsUi.get(), nullptr);
}

// On screens taller or wider than 9:16 (a 1:2 phone, a 3:4 tablet) every part of the bar stays on the screen:
// its outer counters keep to the screen's edges, and a plus sign lies whole inside the button it opens.
TEST_F(CurrencyBarTest, EveryPartOfTheBarStaysOnScreensOfOtherShapes) {
  for (const auto& [w, h] : {std::pair{720, 1440}, std::pair{768, 1024}, std::pair{1080, 1920}}) {
    engine::Screen::SetResolution(w, h);
    engine::Camera::SetScreenSize(w, h);
    ASSERT_NE(OpenBar(), nullptr);
    RunSeconds(0.3f);
    for (const char* button : {"Root/EnergyButton", "Root/CoinButton", "Root/DiamondButton"})
      for (const auto& part : Child(button)->gameObject()->GetComponentsInChildren<engine::Graphic>()) {
        const auto r = halvory::testing::ScreenRect(part->transform());
        EXPECT_TRUE(r[0] >= -1.0f && r[2] <= w + 1.0f)
            << w << "x" << h << " " << button << "/" << part->gameObject()->name << " spans " << r[0] << " to " << r[2];
      }
    for (const char* button : {"Root/EnergyButton", "Root/DiamondButton"}) {
      const auto tap = halvory::testing::ScreenRect(Child(button));
      const auto plus = halvory::testing::ScreenRect(Child((std::string(button) + "/Root/ButtonAdd").c_str()));
      EXPECT_TRUE(plus[0] >= tap[0] - 0.5f && plus[2] <= tap[2] + 0.5f && plus[1] >= tap[1] - 0.5f && plus[3] <= tap[3] + 0.5f)
          << w << "x" << h << " " << button << "'s plus sign spans " << plus[0] << " to " << plus[2] << ", its button "
          << tap[0] << " to " << tap[2];
    }
  }
}

}  // namespace
