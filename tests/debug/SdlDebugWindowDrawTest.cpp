// The debug window as the desktop back end draws it off-screen, kept as a PNG file in the build folder to look
// at: the console's feature groups as its tabs, the chosen tab's entries as a column of buttons, a tap on an
// entry runs it with the two fields' texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugConsole.h"
#include "debug/DebugModel.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "support/InputTesting.h"
#include "ui/RewardTesting.h"
#include "ui/debug/DebugUiController.h"
#include "ui/story/UINameInputField.h"

namespace {

constexpr int kW = 360, kH = 640;

class SdlDebugWindowDrawTest : public ui_testing::RewardTest {
 protected:
  // The tabs are the test's own: the console of a debug client, which puts in the real tabs with its first
  // frame, stays out in every build type.
  void SetUp() override {
    RewardTest::SetUp();
    ClientBuild::isDebug = false;
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    ClientBuild::isDebug = ClientBuild::debugBuild;
    DebugModel::Compose = nullptr;
    RewardTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlDebugWindowDrawTest, TheTabsAndEntriesAreDrawnWhereTheyAreTapped) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  std::string given;
  DebugModel::Compose = [&given] {
    std::vector<DebugTabCfg> tabs = DebugConsole::Tabs();
    tabs.push_back({"Probe", std::make_shared<std::vector<DebugCfg>>(std::vector<DebugCfg>{
                                 {"first", nullptr}, {"probe", [&given](const std::string& a, const std::string& b) {
                                                        given = a + "|" + b;
                                                      }}}),
                    static_cast<int32_t>(tabs.size()), ""});
    return tabs;
  };
  DebugUiController* window = DebugUiController::Open();
  ASSERT_NE(window, nullptr);
  RunSeconds(0.8f);
  engine::Transform* entries = window->transform()->Find(DebugUiController::kContent);
  engine::Transform* tabs = window->transform()->Find(DebugUiController::kTabContent);
  ASSERT_GT(entries->childCount(), 3);
  halvory::testing::ExpectNoOverlap(entries->GetChild(0), entries->GetChild(1));
  halvory::testing::ExpectNoOverlap(tabs->GetChild(0), tabs->GetChild(1));
  halvory::testing::ExpectNoOverlap(window->transform()->Find(DebugUiController::kInput1),
                                    window->transform()->Find(DebugUiController::kInput2));
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kW, kH);
  ASSERT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/debug-window.png"));
  auto [x, y] = halvory::testing::RectCentrePixel(entries->GetChild(0), kH);
  const engine::Color32 cell = screen.At(x, y);
  EXPECT_GT(cell.g, cell.r + 30) << "the green entry button is drawn where it is tapped";

  window->Input(1)->SetText("7");
  window->Input(2)->SetText("b");
  // The last tab lies past the right edge until the row is dragged: its cell's own press.
  tabs->GetChild(tabs->childCount() - 1)->gameObject()->GetComponent<DebugCellUi1Controller>()->OnClick();
  RunFrames(3);
  ASSERT_EQ(entries->childCount(), 2);
  TapAt(entries, entries->GetChild(1)->gameObject()->name);
  RunFrames(3);
  EXPECT_EQ(given, "7|b");
}

}  // namespace
