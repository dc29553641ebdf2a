// A won level's reward arriving home: the star window, the coin window, the counters ending on the wallet,
// the home checks going on; the once-only check flag and the thrown star.
#include <gtest/gtest.h>

#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "economy/UserData.h"
#include "engine/ui/Text.h"
#include "framework/core/ConstDefine.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "ui/RewardTesting.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/homefly/AFlyStar.h"
#include "ui/homefly/UIRewardFlyController.h"

namespace {

using ui_testing::RewardTest;

// Each flight test sets the wallet to its final amounts, makes the bar show less, and opens the
// star window, which leads by itself to the coin window or straight to the home checks. Progress
// is read from the bar's shown numbers and from a counter hooked into the home checks. The names
// are crossed here: the Coin resource is the star counter, and the Diamond resource holds the
// coins. The last test drives thrown stars by hand, without those windows.
class RewardFlyWindowsTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    for (const char* key : {"UI_store_energy_full_text", "UI_like_us"})
      LocalizationManager::Instance()->SetText(key, std::string("en ") + key);
    UICurrencyGroupWindow::RegisterOpener();
    // Stands in for the home checks: each time the chain reaches them, the count goes up by one.
    UIMainGroupController::ExternalCheck = [this] { ++checks; };
  }
  void TearDown() override {
    ConstantUtil::EarnGoldCoinNumber = 0;
    // The hook captures this fixture, so it must be cleared before the fixture is destroyed; the
    // static gain above is zeroed so that it does not reach the next test.
    UIMainGroupController::ExternalCheck = nullptr;
    CurrencyUtils::OpenBar = nullptr;
    RewardTest::TearDown();
  }
  // As the home checks do after a win: the bar one star and `gain` coins short, then the star window.
  UICurrencyGroupController* Arrive(int32_t gain) {
    // Set before the star window opens, since this gain decides whether a coin window follows.
    ConstantUtil::EarnGoldCoinNumber = gain;
    UserData::Instance()->SetRes(ResourceId::Coin, 12);
    DiamondModel::Instance()->SetDiamondNumber(70);
    // Showing the counters is what opens the bar, so the faked numbers below can only be set
    // afterwards.
    CurrencyUtils::Show(static_cast<TopCurrencyType>(7));
    RunSeconds(0.6f);
    auto* bar = CurrencyUtils::InsUi.get();
    bar->FakeCoin(11);
    // With a gain of 25 the counter starts at 70 - 25 = 45 while the wallet already holds 70; with
    // no gain it is left alone.
    if (gain > 0) bar->FakeDiamond(70 - gain);
    UIManager::Instance()->OpenWindow(UINameConst::UIHomeFlyStar);
    return bar;
  }
  int checks = 0;
};

TEST_F(RewardFlyWindowsTest, TheStarThenTheCoinsLandOnTheirCountersAndTheChecksGoOnOnce) {
  auto* bar = Arrive(25);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIHomeFlyStar), nullptr);
  PressBack();
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIHomeFlyStar), nullptr)
      << "the back key passes the flight by";
  EXPECT_EQ(bar->shownCoin(), 11);
  RunSeconds(1.0f);
  EXPECT_EQ(bar->shownCoin(), 12) << "the star has landed";
  // About 1.3 seconds after the start the coin window has taken over from the star window, and the
  // checks have not yet run.
  RunSeconds(0.3f);
  auto* coin = UIManager::Instance()->GetOpenedWindowByPath("Common/UIRewardFlyCoin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIHomeFlyStar), nullptr);
  EXPECT_EQ(coin->transform()->Find("Root/Text")->gameObject()->GetComponent<engine::Text>()->text(), "+25");
  EXPECT_EQ(checks, 0);
  RunSeconds(1.0f);
  // Strict bounds on both sides: the count has left 45 and not yet reached 70, so a counter that
  // jumped to its end would fail.
  EXPECT_GT(bar->shownDiamond(), 45);
  EXPECT_LT(bar->shownDiamond(), 70) << "counting up over a second";
  for (const char* glow : {"Root/CoinButton/Root/ep_UICommon_hit03", "Root/DiamondButton/Root/ep_UICommon_hit01"}) {
    engine::Transform* t = bar->transform()->Find(glow);
    ASSERT_NE(t, nullptr) << glow;
    EXPECT_FALSE(t->gameObject()->activeSelf()) << glow << ": the counters only count";
  }
  RunSeconds(1.5f);
  EXPECT_EQ(bar->shownDiamond(), 70);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath("Common/UIRewardFlyCoin"), nullptr);
  EXPECT_EQ(checks, 1) << "the chain ends in the home checks";
  // Two more idle seconds would expose a second call from a late callback.
  RunSeconds(2.0f);
  EXPECT_EQ(checks, 1);
  ExpectNoErrors();
}

TEST_F(RewardFlyWindowsTest, WithoutCoinsOnlyTheStarFliesAndTheCheckFlagServesOnce) {
  auto* bar = Arrive(0);
  ASSERT_NE(bar, nullptr);
  RunSeconds(1.5f);
  EXPECT_EQ(bar->shownCoin(), 12);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath("Common/UIRewardFlyCoin"), nullptr);
  EXPECT_EQ(checks, 1);

  // The finished flight has left the flag unset. Reading a set flag also clears it, so of the two
  // reads after SetCheck only the first is true.
  EXPECT_FALSE(UIRewardFlyController::CanCheck());
  UIRewardFlyController::SetCheck();
  EXPECT_TRUE(UIRewardFlyController::CanCheck());
  EXPECT_FALSE(UIRewardFlyController::CanCheck());
}

TEST_F(RewardFlyWindowsTest, AThrownStarKeepsSixtyStepsASecondAndArrivesOnce) {
  auto* root = dynamic_cast<engine::RectTransform*>(WidgetRoot());
  ASSERT_NE(root, nullptr);
  int arrived = 0;
  AFlyStar fast, slow;
  // Both stars get the same path and share one arrival counter, so only the frame length differs
  // between them.
  fast.Init(root, engine::Vector2(0, -400), engine::Vector2(0, 400), [&] { ++arrived; });
  slow.Init(root, engine::Vector2(0, -400), engine::Vector2(0, 400), [&] { ++arrived; });
  ASSERT_NE(fast.StarRect(), nullptr);
  EXPECT_EQ(fast.StarRect()->anchoredPosition(), engine::Vector2(0, -400));
  // The same second of play in 60 frames and in 6.
  int fastFrames = 0, slowFrames = 0;
  // The caps of 600 and 60 frames end the loops if a star never finishes; the Finished checks
  // below then fail instead of the test hanging.
  for (; !fast.Finished() && fastFrames < 600; ++fastFrames) {
    RunSeconds(1.0f / 60, 1.0f / 60);
    fast.Update();
  }
  for (; !slow.Finished() && slowFrames < 60; ++slowFrames) {
    RunSeconds(0.1f, 0.1f);
    slow.Update();
  }
  EXPECT_TRUE(fast.Finished());
  EXPECT_TRUE(slow.Finished());
  // The slow star can only be seen finished on a 0.1 s frame. A flight of 0.75 s, say, would read
  // as 45 / 60 = 0.75 against 8 / 10 = 0.8, and the tolerance allows for one such frame.
  EXPECT_NEAR(fastFrames / 60.0f, slowFrames / 10.0f, 0.11f) << "the same flight time at either rate";
  EXPECT_EQ(arrived, 2);
  // Updating a star that has already landed must not call its arrival callback again.
  fast.Update();
  EXPECT_EQ(arrived, 2);
  EXPECT_FALSE(fast.StarRect()->gameObject()->activeSelf());
}

}  // namespace
