// The remove-ads window of both offers and the lobby's right column with its two entrances, as the desktop
// back end draws them off-screen, kept as PNG files in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "config/hub/AdConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/entrances/ControlCenterModel.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "ui/RewardTesting.h"
#include "ui/removeads/UITMNoADSController.h"
#include "ui/triplematch/UITMatchRootController.h"

namespace {

constexpr int kW = 360, kH = 640;

class SdlRemoveAdsDrawTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    Quenlow::ConfigHub::Ad::AdConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
    IapDataConfigManager::Instance()->InitConfigs();
    QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(10);
    ControlCenterModel::Instance()->Init();
    RemoveAds::Model::Instance()->Init();
    engine::Camera::SetScreenSize(kW, kH);
    engine::Screen::SetResolution(kW, kH);
    engine::DrawList::Enable(true);
    std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    RewardTest::TearDown();
  }
  engine::Color32 Shoot(const std::string& name, engine::Transform* at) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kW, kH);
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png"));
    auto [x, y] = halvory::testing::RectCentrePixel(at, kH);
    return screen.At(x, y);
  }
  engine::testing::SdlOffscreen screen{kW, kH};
};

TEST_F(SdlRemoveAdsDrawTest, TheLobbyColumnAndBothOffersDrawTheirButtons) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto* lobby = UITMatchRootController::Open();
  ASSERT_NE(lobby, nullptr);
  RunSeconds(0.6f);
  auto* column = lobby->transform()->Find("Root/Right/RightArea/Viewport/Content");
  ASSERT_NE(column, nullptr);
  ASSERT_EQ(column->childCount(), 2);
  Shoot("removeads-lobby", column->GetChild(0));
  for (int32_t type : {0, 1}) {
    auto data = std::make_shared<UITmRemoveAdsData>();
    data->type = type;
    auto* w = UITMNoADSController::Open(data);
    ASSERT_NE(w, nullptr);
    RunSeconds(0.6f);
    const engine::Color32 buy = Shoot("removeads-offer" + std::to_string(type), w->transform()->Find("Root/BuyButton"));
    EXPECT_GT(buy.g, buy.r + 30) << "the green buy button of offer " << type;
    w->CloseWindowWithinUIMgr(true);
    RunSeconds(0.6f);
  }
}

}  // namespace
