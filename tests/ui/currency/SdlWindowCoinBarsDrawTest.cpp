// The lives and booster-buy windows over home's top bar, drawn off-screen on a phone and a tablet in English and
// German: each window's own coin bar stands below the bar's lives, stars and coins; the pictures stay in the
// build folder.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "app/BoardPixels.h"
#include "economy/CurrencyUtils.h"
#include "economy/EnergyModel.h"
#include "services/LocalizationManager.h"
#include "tests/ui/match3/LevelWindowsTesting.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "ui/lives/UIMoreLivesController.h"
#include "ui/match3/UIMatchBuyPropsController.h"

namespace ui_testing {
namespace {

using Size = std::pair<int, int>;

class SdlWindowCoinBarsDrawTest : public LevelWindowTest, public ::testing::WithParamInterface<std::tuple<Size, std::string>> {
 protected:
  void SetUp() override {
    LevelWindowTest::SetUp();
    const std::string& language = std::get<1>(GetParam());
    if (language != LocalizationManager::Instance()->current_locale) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(language));
    }
    UICurrencyGroupWindow::RegisterOpener();
    EnergyModel::Instance()->SetEnergy(2);
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    CurrencyUtils::OpenBar = nullptr;
    CurrencyUtils::InsUi = nullptr;
    LevelWindowTest::TearDown();
  }
  // The window drawn over home's top bar, kept as a picture, its own coin bar clear of the top bar's counters.
  void ShootOverTheTopBar(UIWindow* window, const std::string& name) {
    ASSERT_NE(window, nullptr) << name;
    CurrencyUtils::Show(static_cast<TopCurrencyType>(7));
    RunSeconds(1.0f);
    const auto [w, h] = std::get<0>(GetParam());
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(w, h);
    const std::string file = std::string(HALVORY_SCREENSHOT_DIR) + "/" + std::get<1>(GetParam()) + "-" + name + "-" +
                             std::to_string(w) + "x" + std::to_string(h) + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, file)) << file;
    auto* top = CurrencyUtils::InsUi.get();
    ASSERT_NE(top, nullptr);
    for (const char* counter : {"Root/EnergyButton", "Root/CoinButton", "Root/DiamondButton"})
      halvory::testing::ExpectNoOverlap(window->transform()->Find("CurrencyBarDiamondGroup"), top->transform()->Find(counter));
  }
  halvory::testing::ShotScreen screen{std::get<0>(GetParam()).first, std::get<0>(GetParam()).second};
};

TEST_P(SdlWindowCoinBarsDrawTest, TheLivesAndBoosterBuyWindowsKeepTheirCoinBarBelowTheTopBar) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ShootOverTheTopBar(UIMoreLivesController::Show(nullptr), "lives-over-the-top-bar");
  M().CloseWindow(UIMoreLivesController::Path, true);
  RunSeconds(0.6f);
  ShootOverTheTopBar(UIMatchBuyPropsController::Show(6, nullptr), "booster-buy-over-the-top-bar");
}

INSTANTIATE_TEST_SUITE_P(Screens, SdlWindowCoinBarsDrawTest,
                         ::testing::Combine(::testing::Values(Size{720, 1280}, Size{1536, 2048}), ::testing::Values("en", "de")),
                         [](const auto& info) {
                           const Size size = std::get<0>(info.param);
                           return std::to_string(size.first) + "x" + std::to_string(size.second) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace ui_testing
