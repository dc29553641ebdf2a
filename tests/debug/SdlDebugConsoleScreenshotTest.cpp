// The debug console drawn off-screen by the desktop back end: a scripted tap opens the inventory group and a
// tap on an option's row runs it; the picture is kept in the build folder to look at.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/BoardPixels.h"
#include "debug/DebugConsole.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "storage/StorageTestSupport.h"
#include "support/InputTesting.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;

class SdlDebugConsoleScreenshotTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    engine::testing::SdlOffscreen::Start(kWidth, kHeight);
    DebugConsole::Init();
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    StorageTest::TearDown();
  }
  // The centre of the panel's row `k` (0: its close button, then the group headers), in engine points.
  static engine::Vector2 Row(int k) {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float frame = ImGui::GetFrameHeight();
    const float top = ImGui::GetFontSize() + style.FramePadding.y * 2 + style.WindowPadding.y;
    const float y = top + k * (frame + style.ItemSpacing.y) + frame / 2;
    return engine::Vector2(kWidth / 3.0f, kHeight - y);
  }
  void Tap(int row) {
    engine::testing::Tap(Row(row));
    RunFrames(3);
  }
};

TEST_F(SdlDebugConsoleScreenshotTest, ATapOnAnOptionsRowRunsItAndThePanelIsDrawn) {
  engine::testing::SdlOffscreen screen(kWidth, kHeight);
  ASSERT_TRUE(screen.ok()) << screen.error();
  UserData::Instance()->SetRes(ResourceId::Diamond, 5);
  engine::testing::PressKey(engine::KeyCode::F1);
  RunFrames(3);
  ASSERT_TRUE(engine::ImGuiLayer::panelShown());
  Tap(2);  // the inventory group's header: the windows group comes first
  Tap(4);  // its second option, "10万Diamond" (_10000_Diamond)
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), 100000);
  RunFrames(1);
  screen.Draw(engine::DrawList::Main());
  int light = 0, panel = 0;
  engine::Texture2D shot(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const engine::Color32 c = screen.At(x, y);
      if (c.r > 200 && c.g > 200 && c.b > 200) ++light;
      if (c.b > c.r + 20) ++panel;
      shot.SetPixel(x, kHeight - 1 - y, engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
    }
  EXPECT_GT(light, 2000) << "the option names are drawn";
  EXPECT_GT(panel, kWidth * 100) << "the buttons and headers are drawn";
  std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/debug-console.png";
  ASSERT_TRUE(halvory::testing::WritePng(shot, path)) << path;
  std::printf("screenshot: %s\n", path.c_str());
}

}  // namespace
