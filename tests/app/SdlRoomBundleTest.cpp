// A room the package does not hold, against the game test server's resource folder that the build packs: the
// boot downloads its bundles, home shows it with every item drawn from the bundle's prefabs and pictures (kept
// as a picture to look at), and a seasonal bundle's texts load once downloaded.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "app/BoardPixels.h"
#include "app/BootToBoard.h"
#include "app/ConfigurationController.h"
#include "app/SceneFsm.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "home/RoomItem.h"
#include "home/resources/ResourceUpdateSubSystem.h"
#include "home/story/StorySubSystem.h"
#include "network/APIManager.h"
#include "services/LocalizationManager.h"
#include "services/PrivacyModel.h"
#include "sdk/account/AccountManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "support/ApiTesting.h"
#include "support/ResServer.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"
#include "ui/home/UIMainGroupController.h"

namespace {

namespace fs = std::filesystem;
using QuenlowSDK::Asset::FilePathTools;
using QuenlowSDK::Asset::VersionManager;
using QuenlowSDK::Storage::StorageManager;

class SdlRoomBundleTest : public halvory::testing::BootToBoard {
 protected:
  void SetUp() override {
    BootToBoard::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    fs::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    VersionManager::OfflineMode = false;
    BootToBoard::TearDown();
  }
  static SceneType Scene() { return SceneFsm::mInstance ? SceneFsm::mInstance->GetCurrSceneType() : SceneType::Loading; }
  // A copy of a folder without the files whose relative path holds one of `left`.
  static void CopyWithout(const fs::path& from, const fs::path& to, const std::vector<std::string>& left) {
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
      const std::string rel = it->path().lexically_relative(from).generic_string();
      bool skip = false;
      for (const auto& part : left) skip = skip || rel.find(part) != std::string::npos;
      if (skip || !it->is_regular_file()) continue;
      fs::create_directories((to / rel).parent_path());
      fs::copy_file(it->path(), to / rel);
    }
  }
  // The package and the drawn art without room 101 (or whole); the resource server with `resFolder`.
  void UseThePackageWithoutTheRoom(bool withoutTheRoom, const std::string& resFolder) {
    if (withoutTheRoom) {
      const std::vector<std::string> room = {"Room/Room101", "RoomArt101", "Icon101"};
      CopyWithout(HALVORY_ASSETS_DIR, dataDir + "/package", room);
      CopyWithout(HALVORY_ART_DIR, dataDir + "/art", room);
      engine::Application::SetDataPath(dataDir + "/package");
      engine::Resources::SetOverlay(dataDir + "/art");
      engine::Resources::AddOverlay(HALVORY_AUDIO_DIR);
    }
    res.game.ResFolder(resFolder);
    auto* config = ConfigurationController::Instance();
    config->Res_Server_URL_Release = config->Res_Server_URL_Beta = res.Base();
    // The game server answers (the app-version check among the first); a login kept from an earlier run.
    engine::testing::ConnectApiTo(res.game.Url(), res.game.secret());
    auto pair = res.game.AddPlayer("p1");
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"],
                                                                   pair["tokenExpire"].get<uint64_t>());
    VersionManager::OfflineMode = false;
  }
  // A player who has won a level comes back to a package without room 101 (or with it): the boot goes home.
  bool BootHome(bool withoutTheRoom = true, const std::string& resFolder = HALVORY_RES_DIR,
                const std::function<void()>& eachFrame = nullptr) {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    for (int i = 0; i < 60 * 30 && Scene() != SceneType::MatchGame; ++i) RunFrames(1);
    if (Scene() != SceneType::MatchGame) return false;
    StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(6);
    if (!StorageManager::Instance()->SaveToLocal()) return false;
    NewProcessOnTheSameData();
    UseThePackageWithoutTheRoom(withoutTheRoom, resFolder);
    engine::DrawList::Enable(true);
    PrivacyModel::SetPrivacyAgreed(true);
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    int quiet = 0;
    for (int i = 0; i < 60 * 60 && quiet < 90; ++i) {
      RunFrames(1);
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));  // the loopback server answers meanwhile
      FollowGuide();
      const bool story = StorySubSystem::Instance()->IsShowing() ||
                         UIManager::Instance()->GetOpenedWindowByPath(StorySubSystem::kNameWindow);
      if (story && i % 30 == 0) engine::testing::PressKey(engine::KeyCode::Escape);
      const bool home = Scene() == SceneType::Home && UIMainGroupController::Instance && !story;
      quiet = home ? quiet + 1 : 0;
    }
    return quiet >= 90;
  }

  // Every piece of room 101's art shows a drawn picture; how many there are.
  static int DrawnPiecesOfTheRoom() {
    int drawn = 0;
    for (const auto& piece : engine::FindObjectsOfType<RoomArtPiece>()) {
      if (piece->sprite.find("RoomArt101/") == std::string::npos) continue;
      auto renderer = piece->gameObject()->GetComponent<engine::SpriteRenderer>();
      EXPECT_TRUE(renderer && renderer->sprite && renderer->sprite->texture)
          << piece->sprite << " is drawn without its picture";
      ++drawn;
    }
    return drawn;
  }

  engine::testing::ResServer res;
  engine::testing::SdlOffscreen screen{kWidth, kHeight};
};

// The server publishes room 101's prefab bundle cut short under its own md5: the room is drawn from the package,
// the bundle is set aside and fetched once more, and no notice interrupts the player.
TEST_F(SdlRoomBundleTest, ARoomWhoseBundleIsPublishedDamagedIsDrawnFromThePackageWithoutANotice) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  const std::string name = "roomres/prefabs/room/room101.ab";
  const fs::path folder = fs::path(dataDir) / "res";
  fs::copy(HALVORY_RES_DIR, folder, fs::copy_options::recursive);
  const fs::path bundle = folder / "android/v1_0_0" / name;
  std::string bytes;
  {
    std::ifstream in(bundle, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(bytes.size(), 9000u);
  bytes.resize(9000);
  std::ofstream(bundle, std::ios::binary | std::ios::trunc) << bytes;
  nlohmann::json version;
  std::ifstream(folder / "android/Version.1.txt") >> version;
  auto& record = version["ResGroups"]["Scene"]["AssetBundles"][name];
  ASSERT_TRUE(record.is_object());
  record["Md5"] = record["HashString"] = engine::testing::ResServer::Md5(bytes);
  std::ofstream(folder / "android/Version.1.txt", std::ios::trunc) << version.dump();
  // How many times the notice came up.
  int noticed = 0;
  bool shown = false;
  auto watch = [&] {
    bool now = false;
    if (auto* w = UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UINotice))
      for (const auto& text : w->gameObject()->GetComponentsInChildren<engine::Text>())
        now = now || text->text() == LocalizationManager::Instance()->GetLocalizedString("UI_room_update_failed");
    noticed += now && !shown;
    shown = now;
  };
  ASSERT_TRUE(BootHome(false, folder.string(), watch)) << "home was never reached";
  EXPECT_EQ(noticed, 0);
  EXPECT_FALSE(FilePathTools::IsFileExists(name)) << "no copy that does not open is kept";
  EXPECT_GE(DrawnPiecesOfTheRoom(), 4) << "the room's background and its three old pieces are not built";
  size_t gets = 0;
  for (auto& r : res.Seen("GET")) gets += r["path"] == "/res/android/v1_0_0/" + name;
  EXPECT_EQ(gets, 2u) << "the download and one more";
}

TEST_F(SdlRoomBundleTest, ARoomOnlyTheServerHoldsIsDownloadedAndDrawnFromItsBundles) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(BootHome()) << "home was never reached";
  ASSERT_FALSE(fs::exists(dataDir + "/package/RoomRes/Prefabs/Room/Room101"));
  for (const char* bundle : {"roomres/prefabs/room/room101.ab", "roomres/configs/room/room101.ab", "spriteatlas.ab"})
    EXPECT_TRUE(FilePathTools::IsFileExists(bundle)) << bundle << " was not downloaded";

  // Every piece of the room's art shows a drawn picture of room 101, which only its bundle holds.
  EXPECT_GE(DrawnPiecesOfTheRoom(), 4) << "the room's background and its three old pieces are not built";

  RunSeconds(1.0f);
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kWidth, kHeight);
  const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/home-room-from-bundle.png";
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
  const engine::Color middle = shot.GetPixel(kWidth / 4, kHeight / 2);
  EXPECT_GT(middle.r + middle.g + middle.b, 1.5f) << "the room is not drawn behind the home page";

  // A seasonal bundle: downloaded for an open event, its texts load through the resource manager.
  bool downloaded = false, answered = false;
  ResourceUpdateSubSystem::Instance()->UpdateActivityRes({"Activity/WinterFair"}, [&](bool ok) {
    answered = true;
    downloaded = ok;
  });
  engine::testing::RunUntil([&] { return answered; }, [this] { RunFrames(1); });
  ASSERT_TRUE(downloaded);
  auto texts = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(
      "Activity/WinterFair/WinterFairTexts");
  ASSERT_TRUE(texts);
  EXPECT_NE(texts->text.find("Winter Fair"), std::string::npos);
}

}  // namespace
