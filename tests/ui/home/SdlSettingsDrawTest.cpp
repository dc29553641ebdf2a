// The settings window and page as the desktop back end draws them off-screen, kept as PNG files in the build
// folder to look at: the switches and buttons where a thumb finds them, their labels inside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "framework/core/UINameConst.h"
#include "services/SetModel.h"
#include "ui/RewardTesting.h"
#include "ui/UIRoot.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/home/UISetController.h"
#include "support/LocaleTesting.h"

namespace {

constexpr int kW = 360, kH = 640;

// Set-up runs the base first, then loads the locale tables before anything is opened, so that the
// checks of texts against their images measure the loaded wording. Tear-down goes the other way:
// the screen stops while the base fixture still stands.
class SdlSettingsDrawTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    halvory::testing::LoadShippedLocaleTables();
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    RewardTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlSettingsDrawTest, TheWindowAndThePageShowTheirControls) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // Only sound is switched off, and before the window opens, so one picture holds a switch in each
  // state. The setting stays for the page further down.
  SetModel::Instance()->SetSoundClose(true);
  auto* w = M().OpenWindow<UISetController>(UINameConst::Settings);
  ASSERT_NE(w, nullptr);
  RunSeconds(0.6f);
  const engine::Color32 music = 
      screen.Shoot("settings-window", w->transform()->Find("Root/ButtonGroupBottom/MusicButton"));
  // The colour is judged by the gap between channels, not by an exact value: green 150 over red
  // 140 fails here but passes as grey below.
  EXPECT_GT(music.g, music.r + 30) << "the green switch of music that is on";
  const engine::Color32 sound = 
      screen.Shoot("settings-window", w->transform()->Find("Root/ButtonGroupBottom/SoundButton"));
  EXPECT_LT(std::abs(sound.g - sound.r), 20) << "the grey switch of sound that is off";
  halvory::testing::ExpectTextsInsideTheirImages(w->gameObject());
  // The window is closed and given time to go before the page is put under the same UI root.
  M().CloseWindow(UINameConst::Settings, true);
  RunSeconds(0.6f);

  auto page = engine::Instantiate(engine::Resources::Load<engine::Prefab>(UISetPart::PrefabPath),
                                  UIRoot::Instance()->mRoot->transform(), false);
  ASSERT_TRUE(page);
  // The prefab's instance gets its part here, and two frames run before the first shot.
  page->AddComponent<UISetPart>();
  RunFrames(2);
  const std::string toggles = std::string(UISetPart::kContent) + "TopGroup/";
  const engine::Color32 on = screen.Shoot("settings-page", page->transform()->Find(toggles + "ToggleMusic/Background"));
  EXPECT_GT(on.g, on.r + 30) << "the green toggle of music that is on";
  // The track's ends are round, so its corner shows the row behind it.
  const engine::Color32 corner = screen.ShootAt("settings-page", page->transform()->Find(toggles + "ToggleMusic/Background"),
                                                0.03f, 0.06f);
  // This is the negation of the check on the track's middle: a corner as green as the middle
  // fails, and the message names that failure.
  EXPECT_FALSE(corner.g > corner.r + 30) << "the switch's track ends square";
  const engine::Color32 off = 
      screen.Shoot("settings-page", page->transform()->Find(toggles + "ToggleSound/Background"));
  EXPECT_LT(std::abs(off.g - off.r), 20) << "the grey toggle of sound that is off";
  halvory::testing::ExpectTextsInsideTheirImages(page.get());
}

}  // namespace
