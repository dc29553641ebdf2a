// The start with a resource server whose room files cannot be had: the loading waits for the room download,
// and once the download pauses on its failure the game goes on instead of holding the loading screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ConfigurationController.h"
#include "app/SceneFsm.h"
#include "engine/core/Scene.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "network/APIManager.h"
#include "sdk/account/AccountManager.h"
#include "sdk/asset/VersionManager.h"
#include "services/PrivacyModel.h"
#include "support/ApiTesting.h"
#include "support/EngineTest.h"
#include "support/ResServer.h"
#include "support/SdkLogCapture.h"

namespace {



class RoomDownloadBootTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    QuenlowSDK::Asset::VersionManager::OfflineMode = false;
    engine::testing::CaptureSdkLog(log);
  }
  void TearDown() override {
    QuenlowSDK::Asset::VersionManager::OfflineMode = false;
    EngineTest::TearDown();
  }
  static SceneType Current() { return SceneFsm::mInstance ? SceneFsm::mInstance->GetCurrSceneType() : SceneType::Non; }

  engine::testing::ResServer res;
};

TEST_F(RoomDownloadBootTest, ARoomDownloadThatPausesDoesNotHoldTheLoadingScreen) {
  // The version file names the first room's bundles; the server has none of them.
  nlohmann::json files = nlohmann::json::object();
  for (const char* res : {"101", "111"}) files[std::string("roomres/prefabs/room/room") + res + ".ab"] = "0123";
  res.PutVersion({{"Scene", {{"whole", false}, {"files", files}}}});
  auto* config = ConfigurationController::Instance();
  config->Res_Server_URL_Release = config->Res_Server_URL_Beta = res.Base();

  // The game server answers (the app-version check among the first); a login kept from an earlier run.
  engine::testing::ConnectApiTo(res.game.Url(), res.game.secret());
  auto pair = res.game.AddPlayer("p1");
  QuenlowSDK::Account::AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"],
                                                                 pair["tokenExpire"].get<uint64_t>());
  PrivacyModel::SetPrivacyAgreed(true);
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  engine::testing::RunUntil([] { return Current() == SceneType::MatchGame && SceneFsm::mInstance->PendingChanges() == 0; },
                            [this] { RunFrames(1); });
  EXPECT_EQ(Current(), SceneType::MatchGame);
  EXPECT_FALSE(QuenlowSDK::Asset::VersionManager::OfflineMode);
  EXPECT_TRUE(LogContains("Wait for download room"));
  EXPECT_TRUE(LogContains("The room download paused; entering home without it"));
  EXPECT_EQ(ResourceUpdateSubSystem::Instance()->RoomDownloadState(), 2);
  EXPECT_TRUE(ResourceUpdateSubSystem::Instance()->HasRoomResToDownLoad()) << "the home's download button can resume it";
}

}  // namespace
