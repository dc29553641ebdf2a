// The guide's speech panel as the desktop back end draws it off-screen, kept as a PNG file in the build folder
// to look at: its speaker is a drawn portrait on the panel, not a filled box, and the line reads beside it.
#include <gtest/gtest.h>

#include <string>

#include "app/BoardPixels.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Graphic.h"
#include "framework/core/CoroutineManager.h"
#include "framework/scene/PathManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/LocaleTesting.h"
#include "ui/guide/GuideNpcSay.h"
#include "../WindowTesting.h"

namespace {

constexpr int kW = 540, kH = 960;

class SdlGuideNpcDrawTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Framework::CoroutineManager::Instance()->Init();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    halvory::testing::LoadShippedLocaleTables();
    UIRoot::Instance();
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    WindowTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlGuideNpcDrawTest, TheSpeakerIsADrawnPortraitBesideTheLine) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto prefab = engine::Resources::Load<engine::Prefab>(PathManager::StoryUIPrefab("GuideNpc"));
  ASSERT_TRUE(prefab);
  auto go = engine::Instantiate(prefab, UIRoot::Instance()->guideRoot->transform(), false);
  ASSERT_TRUE(go);
  auto npc = go->GetComponent<GuideNpcSay>();
  ASSERT_TRUE(npc);
  npc->NpcSay("&key.UI_guide_207004", engine::Vector2(0, 0), false, 0);
  RunFrames(2);
  engine::Transform* portrait = go->transform()->Find("Root/Portrait");
  engine::Transform* panel = go->transform()->Find("Root/Panel");
  ASSERT_TRUE(portrait && panel);
  EXPECT_NE(portrait->gameObject()->GetComponent<engine::Image>()->sprite(), nullptr) << "the speaker is a plain box";
  // Beside the portrait's head, near its top corner, the panel shows through: a figure, not a filled box.
  const engine::Color32 onPanel = screen.ShootAt("guide-speech-panel", panel, 0.98f, 0.5f);
  const auto p = halvory::testing::ScreenRect(portrait);
  const engine::Color32 corner = screen.At(static_cast<int>(p[0]) + 2, kH - 1 - static_cast<int>(p[3]) + 2);
  EXPECT_TRUE(screen.Near(corner, onPanel, 16)) << "the portrait's corner " << corner << " is not the panel " << onPanel;
  halvory::testing::ExpectNoOverlap(portrait, go->transform()->Find("Root/Text"));
}

}  // namespace
