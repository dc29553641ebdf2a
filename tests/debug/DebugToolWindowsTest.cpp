// The console's window options: a window opened and hidden by its path, the test window, and the reward windows
// tried without a grant, through the operations the start-up registers.
#include <gtest/gtest.h>

#include "debug/DebugConsoleOptions.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "framework/core/UINameConst.h"
#include "ui/WindowTesting.h"
#include "ui/debug/TestController.h"
#include "ui/debug/UICameraDebugController.h"
#include "ui/home/roomdecor/UIRoomChestRewardController.h"
#include "ui/windows/UIGetRewardController.h"

namespace ui_testing {
namespace {

class DebugToolWindowsTest : public WindowTest {
 protected:
  static DebugConsoleOptions& O() { return DebugConsoleOptions::Current(); }
};

TEST_F(DebugToolWindowsTest, AWindowOpensAndHidesByItsPathAndThePanelHides) {
  engine::ImGuiLayer::Install();
  engine::ImGuiLayer::ShowPanel();
  O().dlgName = UINameConst::UIInDeveloping;
  O().OpenUI();
  RunFrames(2);
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIInDeveloping), nullptr);
  EXPECT_FALSE(engine::ImGuiLayer::panelShown());
  O().BuyShopId();
  RunFrames(30);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIInDeveloping), nullptr);
  O().dlgName = "No/Such/Window";
  O().BuyShopId();  // closes nothing
  O().OpenTestUI();
  RunFrames(2);
  EXPECT_NE(M().GetOpenedWindowByPath<TestController>("Test/Test"), nullptr);
  O().OpenCameraDebug();
  RunFrames(2);
  EXPECT_NE(M().GetOpenedWindowByPath<UICameraDebugController>(UINameConst::UICameraDebug), nullptr);
}

TEST_F(DebugToolWindowsTest, TheRewardWindowsAreTriedWithTheSampleRewards) {
  O().RewardTest();
  RunFrames(2);
  EXPECT_TRUE(engine::FindObjectOfType<UIGetRewardController>());
  O().RoomChestTest();
  RunFrames(2);
  EXPECT_TRUE(engine::FindObjectOfType<UIRoomChestRewardController>());
}

}  // namespace
}  // namespace ui_testing
