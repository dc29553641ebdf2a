// The app identity: neutral defaults, what setting one changes (platform, data folders, screen), refusals and reset.
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "support/EngineTest.h"
#include "support/ScopedEnv.h"

using namespace engine;

namespace {

using engine::testing::ScopedEnv;

// Checks that a single SetIdentity call reaches the platform, the derived data folders, Screen and
// Camera together, and that a refused identity reaches none of them. GameLike differs from the
// defaults in each field it sets (600x1000 against 1280x720, 300 dpi against 96), so a value that
// failed to move shows up. The tests take dataDir and the captured log from the EngineTest
// fixture.
AppIdentity GameLike() {
  AppIdentity id;
  id.identifier = "org.test.puzzle";
  id.dataFolderName = "puzzle";
  id.platform = RuntimePlatform::Android;
  id.screenWidth = 600;
  id.screenHeight = 1000;
  id.screenDpi = 300.0f;
  return id;
}

class ApplicationIdentityTest : public engine::testing::EngineTest {};

TEST_F(ApplicationIdentityTest, DefaultsNameNoGameAndDescribeTheDesktop) {
  EXPECT_EQ(Application::identifier(), "local.app");
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_FLOAT_EQ(Screen::dpi(), 96.0f);
  EXPECT_EQ(Camera::screenWidth(), 1280);
  EXPECT_EQ(Camera::screenHeight(), 720);
}

TEST_F(ApplicationIdentityTest, SettingAnIdentityMovesPlatformScreenAndDerivedDataFolders) {
  ScopedEnv data("XDG_DATA_HOME", dataDir + "/data");
  ScopedEnv cache("XDG_CACHE_HOME", dataDir + "/cache-home");
  Application::SetPersistentDataPath("");  // derived from the identity from now on
  Application::SetTemporaryCachePath("");
  EXPECT_EQ(Application::persistentDataPath(), dataDir + "/data/app");
  // Matches neither the defaults nor GameLike, so the size read later can only come from the
  // identity. It runs before the listener is added, which keeps this change out of the count.
  Screen::SetResolution(10, 10);
  int changes = 0;
  auto token = Screen::changed().Add([&] { ++changes; });

  Application::SetIdentity(GameLike());
  // The listener holds a reference to the local counter, so it must go before the test ends.
  Screen::changed().Remove(token);
  EXPECT_EQ(Application::identifier(), "org.test.puzzle");
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_TRUE(Application::isMobilePlatform());
  EXPECT_EQ(Application::persistentDataPath(), dataDir + "/data/puzzle");
  EXPECT_EQ(Application::temporaryCachePath(), dataDir + "/cache-home/puzzle");
  EXPECT_TRUE(std::filesystem::is_directory(dataDir + "/data/puzzle"));
  EXPECT_EQ(Screen::width(), 600);
  EXPECT_EQ(Screen::height(), 1000);
  EXPECT_FLOAT_EQ(Screen::dpi(), 300.0f);
  EXPECT_FLOAT_EQ(Screen::safeArea().height, 1000.0f);
  EXPECT_EQ(Camera::screenHeight(), 1000);
  // Width, height and dpi all moved, yet listeners hear of it once.
  EXPECT_EQ(changes, 1);

  // A test reset returns to the defaults, the screen with them.
  Screen::SetResolution(10, 10);
  Application::ResetForTests();
  EXPECT_EQ(Application::identifier(), "local.app");
  EXPECT_EQ(Application::persistentDataPath(), dataDir + "/data/app");
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Camera::screenWidth(), 1280);
}

TEST_F(ApplicationIdentityTest, AFolderSetByHandStaysWhenTheIdentityChanges) {
  std::string chosen = Application::persistentDataPath();
  Application::SetIdentity(GameLike());
  EXPECT_EQ(Application::persistentDataPath(), chosen);
}

TEST_F(ApplicationIdentityTest, AFolderSetAgainIsMadeAgainAfterItsOwnerRemovedIt) {
  std::string folder = dataDir + "/again";
  Application::SetPersistentDataPath(folder);
  ASSERT_EQ(Application::persistentDataPath(), folder);
  std::filesystem::remove_all(folder);
  Application::SetPersistentDataPath(folder);
  // Called for its effect, with the result dropped: setting the same path again must not be
  // skipped as unchanged, or the removed folder would stay missing.
  Application::persistentDataPath();
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(ApplicationIdentityTest, ADataFolderNameThatIsNotOnePlainFolderIsRefused) {
  for (const char* folder : {"", ".", "..", "a/b", "/abs"}) {
    SCOPED_TRACE(folder);
    AppIdentity id = GameLike();
    id.dataFolderName = folder;
    // Each pass must count its own error alone.
    log.clear();
    Application::SetIdentity(id);
    EXPECT_EQ(CountLog(LogType::Error), 1u);
    EXPECT_TRUE(LogContains("bad data-folder name"));
    // The refusal is total: the identifier and screen size were valid, but neither is applied.
    EXPECT_EQ(Application::identifier(), "local.app");
    EXPECT_EQ(Screen::width(), 1280);
  }
}

}  // namespace
