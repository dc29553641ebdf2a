// The diamond shop and the endless shop as the desktop back end draws them off-screen, kept as PNG files in the
// build folder to look at: the buy buttons where a thumb finds them, their labels inside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "storage/StorageManager.h"
using QuenlowSDK::Storage::StorageManager;
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"
#include "support/LocaleTesting.h"
#include "ui/RewardTesting.h"
#include "ui/shop/UIEndlessPurchaseShopController.h"
#include "ui/shop/UIShopController.h"

namespace {

// Opens the two shops one after the other in a single test, each drawn off-screen and saved as a
// picture. The fixture loads locale tables and both config managers before any window opens,
// because rows and labels are built from them. For each shop the test lets the opening run, finds
// a buy button, takes its colour from the picture and then checks the texts against their shapes.
// The diamond shop is closed first so that it does not cover the endless shop in the second
// picture.
constexpr int kW = 360, kH = 640;

class SdlShopWindowsDrawTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    halvory::testing::LoadShippedLocaleTables();
    screen.Start();
    IapDataConfigManager::Instance()->InitConfigs();
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigs();
  }
  // The screen is stopped before the base fixture takes down what was drawn on it.
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    RewardTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlShopWindowsDrawTest, TheShopsShowTheirRowsAndButtons) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // The cast gives null both when no window opened and when another controller sits at that path,
  // so the assertion that follows covers both.
  auto* shop = dynamic_cast<UIShopController*>(M().OpenWindow(UIShopController::Path));
  ASSERT_NE(shop, nullptr);
  RunSeconds(0.6f);
  auto* content = shop->transform()->Find(UIShopController::kContent);
  ASSERT_FALSE(content->children().empty());
  // Shoot saves the picture under the given name and returns the colour it read for the button.
  // The child list was checked just before, since index 0 of an empty list would be invalid.
  const engine::Color32 buy = screen.Shoot("shop-window", content->children()[0]->Find("ButtonBuy"));
  EXPECT_GT(buy.g, buy.b + 30) << "the first pack's green buy button";
  // The title and the diamond counter must have their centres on the same pixel row; second is the
  // y part of the pixel.
  EXPECT_EQ(halvory::testing::RectCentrePixel(shop->transform()->Find("Root/Top/Title"), kH).second,
            halvory::testing::RectCentrePixel(shop->transform()->Find("Root/CurrencyBarDiamondGroup"), kH).second);
  halvory::testing::ExpectTextsInsideTheirImages(shop->gameObject());
  shop->OnCloseClicked();
  RunSeconds(1.0f);

  // Makes step 1 the current one before the window is built. Steps count from 0 but the row
  // objects from 1, so the current step is the row named Item2 below.
  StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->PurchaseShopData().SetCurShopDiscountID(1);
  auto* endless = dynamic_cast<UIEndlessPurchaseShopController*>(M().OpenWindow(UIEndlessPurchaseShopController::Path));
  ASSERT_NE(endless, nullptr);
  RunSeconds(1.0f);
  const std::string coinButton =
      std::string(UIEndlessPurchaseShopController::kContent) + "/Item2/ButtonBagBuy_Coin/Root";
  const engine::Color32 coin = screen.Shoot("endless-shop-window", endless->transform()->Find(coinButton));
  // The three channels are added up: white gives 765 and a light grey of 220 gives 660, both too
  // bright, while a saturated button colour stays under 600.
  EXPECT_LT(coin.r + coin.g + coin.b, 600) << "the current item's diamond button, not the light row behind it";
  halvory::testing::ExpectTextsInsideTheirImages(endless->gameObject());
}

}  // namespace
