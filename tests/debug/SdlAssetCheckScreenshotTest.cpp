// The asset check's screen as the desktop back end draws it off-screen after a run: the log in its scroll view
// with the green verdict, kept as a PNG file in the build folder to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/BoardPixels.h"
#include "debug/AssetCheck.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionManager.h"
#include "tests/support/NetTest.h"
#include "tests/support/ResServer.h"

namespace {

// Runs the whole asset check against a local resource server, draws the finished screen into
// memory and judges it by counting coloured pixels. The fixture starts the server and the
// off-screen back end; the test then starts the check, waits for it to finish, draws, counts and
// saves the picture. Both sizes are shared by the back end, the screen and the saved texture, so
// they must agree.
constexpr int kWidth = 360, kHeight = 640;

class SdlAssetCheckScreenshotTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    HALVORY_REQUIRE_GAME_SERVER(res.game);
    res.game.ResFolder(HALVORY_RES_DIR);
    res.Install();
    QuenlowSDK::Asset::VersionManager::OfflineMode = false;
    engine::testing::SdlOffscreen::Start(kWidth, kHeight);
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    // The server address is static state and would otherwise outlast this fixture's server.
    QuenlowSDK::Asset::FilePathTools::SetResServerUrl("");
    NetTest::TearDown();
  }
  engine::testing::ResServer res;
};

TEST_F(SdlAssetCheckScreenshotTest, TheLogAndItsGreenVerdictShowInTheScrollView) {
  engine::testing::SdlOffscreen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << screen.error();
  QuenlowSDK::Asset::AssetCheck::CheckStart();
  QuenlowSDK::Asset::AssetCheck* check = nullptr;
  // The component is looked up again on each poll, and the null test covers frames in which it
  // does not exist yet.
  ASSERT_TRUE(FramesUntil([&] {
    check = engine::FindObjectOfType<QuenlowSDK::Asset::AssetCheck>().get();
    return check && check->Finished();
  }));
  RunFrames(2);
  screen.Draw(engine::DrawList::Main());
  int green = 0, light = 0;
  engine::Texture2D shot(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color32 c = screen.At(x, y);
      // The two counts cannot overlap: green needs red below 80, light needs it above 150. Pure
      // white counts only as light.
      if (c.g > 180 && c.r < 80 && c.b < 80) ++green;
      if (c.r > 150 && c.g > 150 && c.b > 150) ++light;
      // Screen rows run from the top and texture rows from the bottom, so row 0 goes to row 639.
      shot.SetPixel(x, kHeight - 1 - y, engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
    }
  // These checks do not stop the test, so the picture is still written when a count is too low.
  EXPECT_GT(green, 20) << "the verdict is drawn in green";
  EXPECT_GT(light, 200) << "the log lines are drawn";
  std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/asset-check.png";
  ASSERT_TRUE(halvory::testing::WritePng(shot, path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
