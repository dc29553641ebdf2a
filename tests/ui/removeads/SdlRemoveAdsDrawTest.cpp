// The remove-ads window of both offers and the lobby's left column with its two entrances, and the recharge
// chain's window and entrance, as the desktop back end draws them off-screen, kept as PNG files in the build
// folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "config/hub/AdConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/entrances/ControlCenterModel.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "ui/RewardTesting.h"
#include "ui/removeads/UITMNoADSController.h"
#include "config/hub/TMatchLevelConfigManager.h"
#include "progress/activity/Model.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "storage/records/StorageActivity.h"
#include "ui/giftpack/UIRechargeGiftPackController.h"
#include "ui/triplematch/UITMatchRootController.h"

namespace {

// Draws the remove-ads offers and the recharge chain in a lobby prepared by the fixture, and
// checks a few things that a picture alone would not fail on. The fixture loads the configs and
// sets the main level before the models start, and starts the off-screen target last. Both tests
// open the real windows, let time run until they have settled, then shoot them with a chosen
// object. The colour that comes back from a shot is used to tell that the buy button was really
// drawn.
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
    screen.Start();
  }
  void TearDown() override {
    // Stopped ahead of the base fixture, the reverse of the order in SetUp.
    halvory::testing::ShotScreen::Stop();
    RewardTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlRemoveAdsDrawTest, TheLobbyColumnAndBothOffersDrawTheirButtons) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto* lobby = UITMatchRootController::Open();
  ASSERT_NE(lobby, nullptr);
  RunSeconds(0.6f);
  auto* column = lobby->transform()->Find("Root/Left/LeftArea/Viewport/Content");
  ASSERT_NE(column, nullptr);
  // Asserted rather than expected, because the next shot takes child 0 and needs it to exist.
  ASSERT_EQ(column->childCount(), 2);
  screen.Shoot("removeads-lobby", column->GetChild(0));
  // With a store, the button reads the store's own price text.
  auto store = monetisation_testing::ScriptedStore::Install({"halvory.tm.noads", "halvory.tm.noadsplus"}, "2.99");
  // Both offers share one window class; the type in the data picks the offer, and both products
  // were installed at 2.99, so the same label is expected twice.
  for (int32_t type : {0, 1}) {
    auto data = std::make_shared<UITmRemoveAdsData>();
    data->type = type;
    auto* w = UITMNoADSController::Open(data);
    ASSERT_NE(w, nullptr);
    RunSeconds(0.6f);
    auto* label = w->transform()->Find("Root/BuyButton/BuyText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->GetComponent<engine::Text>()->text(), "$2.99") << "offer " << type;
    const engine::Color32 buy = 
        screen.Shoot("removeads-offer" + std::to_string(type), w->transform()->Find("Root/BuyButton"));
    // Green has to lead red by more than 30: with red at 90, green must be at least 121. The sum
    // is an int, so a high red value cannot wrap round and pass.
    EXPECT_GT(buy.g, buy.r + 30) << "the green buy button of offer " << type;
    // Closed and given time to go, so that the second offer is not shot over the first.
    w->CloseWindowWithinUIMgr(true);
    RunSeconds(0.6f);
  }
}

TEST_F(SdlRemoveAdsDrawTest, TheRechargeChainDrawsItsPacksAndItsEntranceJoinsTheColumn) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  using Activity::TMRechargeGiftPack::Model;
  TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
  // Replaces the level 10 of the fixture, and has to do so before the lobby opens and decides on
  // its entrances.
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(15);
  const int64_t now = clock->NowUtcMs();
  // Set up directly instead of through a server's list: it starts now, ends in one day, and the
  // last of the three times is a day after that.
  Model::Instance()->SetupFromServerData("gift-1", Model::kType, now, now + 86400000, now + 2 * 86400000, false, "", "",
                                         0, "");
  // The download record carries the same id, "gift-1", as the activity above, and is added before
  // Init so that the model finds both when it starts.
  auto record = std::make_shared<Activity::ActivityDownloadInfo>();
  record->ActivityId = "gift-1";
  Activity::Model::Instance()->AddDownloadRes("gift-1", record);
  Model::Instance()->Init();
  // Index 1 counts from 0 and so puts the second pack on sale; that is why the window's button is
  // looked up under GiftPack_2 below.
  Model::Instance()->Storage()->SetBuyIndex(1);
  auto* lobby = UITMatchRootController::Open();
  ASSERT_NE(lobby, nullptr);
  RunSeconds(0.6f);
  auto* column = lobby->transform()->Find("Root/Right/RightArea/Viewport/Content");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->childCount(), 1) << "the chain's entrance";
  screen.Shoot("recharge-lobby", column->GetChild(0));
  auto* w = UIRechargeGiftPackController::Open();
  ASSERT_NE(w, nullptr);
  RunSeconds(0.6f);
  // The path goes through NotBuy, the part of the pack that holds its buy button while it is
  // unsold.
  const engine::Color32 buy = 
      screen.Shoot("recharge-window", w->transform()->Find("Root/GiftGroup/GiftPack_2/NotBuy/BuyButton"));
  EXPECT_GT(buy.g, buy.r + 30) << "the green buy button of the pack on sale";
}

}  // namespace
