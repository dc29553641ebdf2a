// The tool panel's layer: F1 and Escape, input fed in and taken from the game, draw data as the list's triangles.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <stdexcept>

#include "engine/backends/DrawList.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/platform/BackButton.h"
#include "tests/support/EngineTest.h"
#include "tests/support/InputTesting.h"

namespace engine {
namespace {

// Runs the tool panel through simulated frames, with keys and taps queued between them, and checks
// what the panel took and what Input still shows the game. SetUp fixes the screen at 720 x 1280
// before it installs the layer, then adds a drawer whose window fills that screen. The drawer's
// button counts its presses in `pressed`, so a test can tell whether a tap got through to the
// panel.
class ImGuiLayerTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Camera::SetScreenSize(720, 1280);
    ImGuiLayer::Install();
    // The drawer holds the fixture by a bare pointer, so it must not run once the fixture is gone.
    ImGuiLayer::AddDrawer([this] {
      // Position and size apply to the next Begin. Without them ImGui would place the window
      // itself and the tests' fixed tap point could miss the button.
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(720, 1280));
      ImGui::Begin("Tools", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
      // Button returns true only in the frame that completes the click, by default on release, so
      // one tap adds one.
      if (ImGui::Button("Press me", ImVec2(300, 80))) ++pressed;
      ImGui::End();
    });
  }
  int pressed = 0;
};

TEST_F(ImGuiLayerTest, F1ShowsThePanelAndEscapeHidesItWithoutReachingTheGame) {
  RunFrames(1);
  EXPECT_FALSE(ImGuiLayer::panelShown());
  testing::PressKey(KeyCode::F1);
  RunFrames(1);
  EXPECT_TRUE(ImGuiLayer::panelShown());
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1)) << "the key that opened the panel is the panel's";
  testing::PressKey(KeyCode::Escape);
  RunFrames(1);
  EXPECT_FALSE(ImGuiLayer::panelShown());
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the back key closed the panel and did nothing else";
  RunFrames(1);  // the key comes up
  testing::PressKey(KeyCode::Escape);
  RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "hidden, the game has its back key again";
}

// The back key's callbacks hook the frame before the panel is installed (the game sets them up at start-up,
// the console on its first frame); the panel still takes the key that closes it first.
TEST_F(ImGuiLayerTest, EscapeThatClosesThePanelRunsNoBackKeyCallback) {
  int backs = 0;
  BackButton::AddCallback([&] { ++backs; });
  // SetUp installed the layer before the callback was added. Installing it again puts the callback
  // first, the order this test needs.
  ImGuiLayer::Uninstall();
  ImGuiLayer::Install();
  ImGuiLayer::ShowPanel();
  RunFrames(2);
  testing::PressKey(KeyCode::Escape);
  RunFrames(1);
  EXPECT_FALSE(ImGuiLayer::panelShown());
  EXPECT_EQ(backs, 0) << "the key that closed the panel reached the game";
  // Lets the first Escape come up, so that the next one counts as a new press.
  RunFrames(1);
  testing::PressKey(KeyCode::Escape);
  RunFrames(1);
  EXPECT_EQ(backs, 1) << "with the panel hidden the game has its back key";
}

TEST_F(ImGuiLayerTest, ATapOnAButtonPressesItAndTheGameSeesNoTouch) {
  ImGuiLayer::ShowPanel();
  // ImGui finds the window under the pointer from earlier frames' layout, so the panel has to be
  // drawn before the tap.
  RunFrames(3);
  // The button sits below the title bar at the window's padding; engine points grow upwards.
  testing::Tap(Vector2(100, 1280 - 70));
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0) << "the panel takes the finger";
  RunFrames(2);
  EXPECT_EQ(pressed, 1);
  ImGuiLayer::HidePanel();
  // The same tap with the panel hidden shows that the earlier zero touches were the panel's doing.
  testing::Tap(Vector2(100, 1280 - 70));
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(pressed, 1) << "a hidden panel runs no drawer";
}

TEST_F(ImGuiLayerTest, TheShownPanelIsDrawnAsClippedTrianglesOfItsFontTextureAfterTheScene) {
  DrawList list;
  list.Build();
  // The scene adds no commands of its own, so those built after ShowPanel are the panel's.
  EXPECT_TRUE(list.commands().empty()) << "hidden, nothing is drawn";
  ImGuiLayer::ShowPanel();
  RunFrames(2);
  list.Build();
  ASSERT_FALSE(list.commands().empty());
  size_t textured = 0;
  for (const DrawCommand& c : list.commands()) {
    EXPECT_EQ(c.kind, DrawCommand::Kind::Triangles);
    EXPECT_TRUE(c.clip.enabled);
    EXPECT_LE(c.clip.x + c.clip.width, 720);
    EXPECT_EQ(c.vertexCount % 3, 0u);
    if (c.texture) ++textured;
  }
  EXPECT_EQ(textured, list.commands().size()) << "shapes use the font texture's white pixel";
  // A quad is two triangles, six vertices, so 30 is only five quads; a title, a button and their
  // letters need more.
  EXPECT_GT(list.vertices().size(), 30u);
}

TEST_F(ImGuiLayerTest, ADrawerThatThrowsInsideAWindowIsLoggedAndThePanelGoesOn) {
  bool fail = true;
  ImGuiLayer::AddDrawer([&] {
    // Covers x 400 to 600 and y 1000 to 1100 from the top, clear of the tap at x 100, 70 from the
    // top.
    ImGui::SetNextWindowPos(ImVec2(400, 1000));
    ImGui::SetNextWindowSize(ImVec2(200, 100));
    ImGui::Begin("Faulty");
    // The throw skips End and leaves the window open on ImGui's stack; the press counted below
    // needs that stack put right.
    if (fail) throw std::runtime_error("drawer fault");
    ImGui::End();
  });
  ImGuiLayer::ShowPanel();
  RunFrames(2);
  EXPECT_TRUE(LogContains("drawer fault"));
  // The drawer captured the flag by reference, so from here on it reaches its End.
  fail = false;
  testing::Tap(Vector2(100, 1280 - 70));
  RunFrames(3);
  EXPECT_EQ(pressed, 1) << "the panel still works";
}

TEST_F(ImGuiLayerTest, CjkCharactersAskedForAreDrawnFromTheNextFrameOnAndOnlyThose) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"))
    GTEST_SKIP() << "fonts-droid-fallback is not installed";
  EXPECT_TRUE(ImGuiLayer::CanDraw("Latin é"));
  EXPECT_FALSE(ImGuiLayer::CanDraw("背包"));
  ImGuiLayer::AddGlyphs("背包 and 存档");
  ImGuiLayer::ShowPanel();
  RunFrames(1);
  EXPECT_TRUE(ImGuiLayer::CanDraw("背包"));
  EXPECT_TRUE(ImGuiLayer::CanDraw("存档"));
  // Neither character is in the string given to AddGlyphs.
  EXPECT_FALSE(ImGuiLayer::CanDraw("界面")) << "only the characters asked for";
  testing::Tap(Vector2(100, 1280 - 70));
  RunFrames(3);
  EXPECT_EQ(pressed, 1) << "the panel works on with its rebuilt font";
}

TEST_F(ImGuiLayerTest, AResetUninstallsAndForgetsTheDrawers) {
  ImGuiLayer::ShowPanel();
  // The panel is showing at the reset, so the check that it is hidden sees a real change.
  Application::ResetForTests();
  EXPECT_FALSE(ImGuiLayer::installed());
  EXPECT_FALSE(ImGuiLayer::panelShown());
  ImGuiLayer::Install();
  ImGuiLayer::ShowPanel();
  RunFrames(3);
  EXPECT_EQ(pressed, 0);
}

}  // namespace
}  // namespace engine
