// The lobby and booster offer windows as the desktop back end draws them off-screen: their texts inside their
// boxes, kept as PNG files in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/BoardPixels.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsTime.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "ui/RewardTesting.h"

namespace {

// Each offer is put in lobby slot 0, popped up through the strategy subsystem, checked for texts
// leaving their images, drawn on an off-screen SDL surface and saved as a PNG. The fixture
// brackets the off-screen back end around the shared reward test set-up. The two windows take
// turns, the first closed before the second opens, so each picture is of one offer. These two
// numbers size the back end, the surface and the saved texture alike.
constexpr int kWidth = 540, kHeight = 960;

class SdlBundleWindowsScreenshotTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    engine::testing::SdlOffscreen::Start(kWidth, kHeight);
  }
  // Undoes SetUp in reverse, so the back end stops while the base fixture is still up.
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    RewardTest::TearDown();
  }
};

TEST_F(SdlBundleWindowsScreenshotTest, BothOfferWindowsKeepTheirTextsInsideTheirBoxes) {
  engine::testing::SdlOffscreen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << screen.error();
  IapDataConfigManager::Instance()->InitConfigsFromText(
      R"({"all": [{"id": 3, "product_id": "halvory.pack3", "price": 4.99}], "shopmain": [], "privilege": []})");
  // Both rows name catalogue entry 3 as their cost, so both are priced from the 4.99 pack.
  Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({"bundle_discount": [
    {"id": 1, "type": 1, "cost": 3, "rewards": [1, 8, 18, 14], "discount": 60, "pos": 0, "last_time": 24,
     "ui_path": "Home/UINewPlayerBundle"},
    {"id": 2, "type": 1, "cost": 3, "rewards": [18, 14, 34, 8, 1], "discount": 40, "pos": 0, "last_time": 24,
     "ui_path": "Home/UINewPlayerBoostBundle"}]})");
  auto& strategy = QuenlowSDK::Storage::StorageManager::Instance()
                       ->GetStorage<QuenlowSDK::Storage::StorageMain>()
                       ->StrategyData();
  for (const auto& [id, path, file] : {std::tuple{1, "Home/UINewPlayerBundle", "offer-lobby.png"},
                                       std::tuple{2, "Home/UINewPlayerBoostBundle", "offer-booster.png"}}) {
    strategy.ActiveBundles().Set(0, id);
    // Starting the offer now gives its 24-hour countdown nearly its full length on every run.
    strategy.BundleStartTime().Set(0, CommonUtils::GetCurTime());
    StrategySubSystem::Instance()->PopupBundle(BundleShowPos::Lobby, nullptr, false);
    RunSeconds(1.0f);
    auto* window = M().GetOpenedWindowByPath(path);
    // Fatal, because the lines below dereference the window; a lobby offer that fails to open also
    // ends the test before the booster's turn.
    ASSERT_NE(window, nullptr) << path;
    halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
    const std::string out = std::string(HALVORY_SCREENSHOT_DIR) + "/" + file;
    // A failed save is reported without ending the test, so the window is still closed and the
    // next offer still gets its turn.
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, out)) << out;
    std::printf("screenshot: %s\n", out.c_str());
    M().CloseWindow(path, true);
    RunSeconds(1.0f);
  }
}

}  // namespace
