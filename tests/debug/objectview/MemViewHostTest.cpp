// The memory inspector hosts: their roots, the typed type, the switch that adds the window, and its skin.
#include <gtest/gtest.h>

#include "debug/DebugConsoleOptions.h"
#include "debug/objectview/ObjectViewFixture.h"
#include "debug/objectview/MBCodeMemView.h"
#include "engine/core/GameObject.h"
#include "sdk/SDKManagerPack.h"

namespace {

using namespace DataInspector;
using HostTest = inspector_testing::InspectorFixture;

TEST_F(HostTest, TheSwitchAddsAndRemovesTheInspectorObject) {
  EXPECT_FALSE(Framework::InGameMemInspector::On());
  Framework::InGameMemInspector::SetOn(true);
  RunFrames(1);
  auto found = engine::FindObjectsOfType<MBCodeMemInspector>();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->gameObject()->name, "Framework.InGameMemInspector");
  Framework::InGameMemInspector::SetOn(false);
  RunFrames(1);
  EXPECT_TRUE(engine::FindObjectsOfType<MBCodeMemInspector>().empty());
  // The debug console has no switch of its own for it.
  for (auto& o : DebugConsoleOptions::Options()) EXPECT_NE(o.member, "Inspector");
}

TEST_F(HostTest, TheWindowDrawsItsRootsAndTheTypedType) {
  auto go = engine::GameObject::Create("host");
  auto host = go->AddComponent<MBCodeMemInspector>();
  gui.Pass([&] { host->OnGUI(); });
  EXPECT_EQ(gui.skinFontSize, 32);
  EXPECT_EQ(gui.skinTextColor.r, 0);
  for (const char* root : {"Inspector Options", "Input Type", "Framework.Main", "RoomManager", "QualitySettings", "UIManager"})
    EXPECT_NE(gui.Find(root), nullptr) << root;
  EXPECT_TRUE(gui.Find("Input Type")->Has("Framework.Main"));
  // The framework's entry class shows its static members.
  gui.Click("Framework.Main", "+ ");
  gui.Pass([&] { host->OnGUI(); });
  EXPECT_NE(gui.Find("_game"), nullptr);
  // A name that names no type is a null under that label; the other roots still draw.
  gui.Type("Input Type", "No.Such.Type");
  gui.Pass([&] { host->OnGUI(); });
  gui.Pass([&] { host->OnGUI(); });
  EXPECT_TRUE(HasRow("No.Such.Type|null"));
  EXPECT_NE(gui.Find("UIManager"), nullptr);
  // The options are edited in place.
  gui.Click("Inspector Options", "+ ");
  gui.Pass([&] { host->OnGUI(); });
  gui.Type("labelWidth", "300");
  gui.Pass([&] { host->OnGUI(); });
  EXPECT_EQ(host->view.v.options.labelWidth, 300);
}

TEST_F(HostTest, TheProfileRoutineShowsTheLightMapSettingsInsteadOfTheWindowManager) {
  auto go = engine::GameObject::Create("profile");
  auto window = go->AddComponent<ProfileWindow>();
  RunFrames(1);
  ASSERT_TRUE(window->_style.has_value());
  EXPECT_EQ(window->_style->fontSize, 50);
  gui.Pass([&] { window->_CodeMemInspecting(nullptr); });
  EXPECT_NE(gui.Find("LightmapSettings"), nullptr);
  EXPECT_EQ(gui.Find("UIManager"), nullptr);
  EXPECT_EQ(gui.skinFontSize, 0) << "the routine keeps the current skin";
}

}  // namespace
