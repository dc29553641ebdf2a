// The memory inspector on the tool panel as the desktop back end draws it off-screen, kept as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/BoardPixels.h"
#include "debug/DebugConsoleOptions.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "sdk/SDKManagerPack.h"
#include "support/EngineTest.h"

namespace {

// Draws the inspector window on the tool panel off-screen, checks by pixel counts that it is a
// light page with dark writing, and writes the picture to a PNG. One pair of dimensions serves the
// off-screen start, the screen and the picture, so the same indices fit them all. The engine is
// set up before the off-screen back end and taken down after it.
constexpr int kWidth = 720, kHeight = 1280;

class SdlInspectorScreenshotTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::SdlOffscreen::Start(kWidth, kHeight);
    engine::ImGuiLayer::Install();
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    EngineTest::TearDown();
  }
};

TEST_F(SdlInspectorScreenshotTest, TheInspectorWindowShowsItsRootsOnALightPage) {
  engine::testing::SdlOffscreen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << screen.error();
  engine::ImGuiLayer::ShowPanel();
  Framework::InGameMemInspector::SetOn(true);
  ASSERT_TRUE(Framework::InGameMemInspector::On());
  // The switch is set before these frames, so the window is in the draw list that is drawn next.
  RunFrames(3);
  screen.Draw(engine::DrawList::Main());
  int light = 0, dark = 0;
  engine::Texture2D shot(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color32 c = screen.At(x, y);
      // Greys between the two limits count as neither. The light pixels must exceed half of 720 x
      // 1280, that is 460800.
      if (c.r > 200 && c.g > 200 && c.b > 200) ++light;
      if (c.r < 60 && c.g < 60 && c.b < 60) ++dark;
      // Rows are turned over, screen row 0 going to picture row 1279, and channels are scaled from
      // 0..255 to 0..1.
      shot.SetPixel(x, kHeight - 1 - y, engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
    }
  EXPECT_GT(light, kWidth * kHeight / 2) << "the window is a light page";
  EXPECT_GT(dark, 500) << "its rows are written in black";
  std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/inspector.png";
  ASSERT_TRUE(halvory::testing::WritePng(shot, path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
