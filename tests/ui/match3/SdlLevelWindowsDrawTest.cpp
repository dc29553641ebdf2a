// The level windows in each shipped language, as the desktop back end draws them off-screen: every text
// sits inside its shape and none is a bare key, the settings group shows its signs and strikes, the defeat
// window's names read on its panel; the pictures stay in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "services/SetModel.h"
#include "ui/match3/LevelWindowsTesting.h"
#include "ui/match3/UIMatchGameMainController.h"

namespace ui_testing {
namespace {

constexpr int kW = 540, kH = 960;

class SdlLevelWindowsDrawTest : public LevelWindowTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    LevelWindowTest::SetUp();
    M3()->SetPlayedLevelCount(9);
    if (GetParam() != LocalizationManager::Instance()->current_locale) {
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(GetParam()));
    }
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    LevelWindowTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_P(SdlLevelWindowsDrawTest, EachWindowKeepsItsTextsInsideTheirShapes) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  for (const std::string& path : {UINameConst::GameBegin, UINameConst::UIWinChallengeHelp, UINameConst::UIQuitGame,
                                  UINameConst::UIAddFiveStep, UINameConst::UIRetry, UINameConst::UIGameSuccess,
                                  UINameConst::UIMissionChainHelp, std::string("Match/UIMatchGameMain"),
                                  UINameConst::UISaveProgress, std::string("PrivacyPolicy"), std::string("Common/Coupon"),
                                  UINameConst::UIMissionChain, UINameConst::UIMissionChainNextMission,
                                  UINameConst::UIMissionChainSingleReward, UINameConst::UIMissionChainChestReward,
                                  UINameConst::UIPowerADS, std::string("Home/Login"), std::string("Match/UIInGameOffer")}) {
    SCOPED_TRACE(path);
    UIWindow* window = M().OpenWindow(path);
    ASSERT_NE(window, nullptr);
    RunSeconds(1.0f);  // the opening pop-in
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kW, kH);
    std::string name = path.substr(path.rfind('/') + 1);
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + GetParam() + "-" + name + ".png"));
    halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
    // The parts shown only in some states (other difficulties, an armed booster, a locked button) fit as well.
    for (const auto& text : window->gameObject()->GetComponentsInChildren<engine::Text>(true))
      for (engine::Transform* t = text->transform(); t && t != window->transform(); t = t->parent())
        t->gameObject()->SetActive(true);
    halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
    M().CloseWindow(path, true);
    RunSeconds(1.0f);
  }
}

// Before their levels the level start's items are dimmed under a padlock with the level named below it, the
// words clear of the padlock.
TEST_P(SdlLevelWindowsDrawTest, TheLevelStartsLockedItemsShowAPadlockOverTheLevelTheyOpenAt) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  M3()->SetPlayedLevelCount(1);
  for (int32_t item = 5; item <= 7; ++item) M3()->BoostUseState().Remove(item);
  UIWindow* window = M().OpenWindow(UINameConst::GameBegin);
  ASSERT_NE(window, nullptr);
  RunSeconds(1.0f);
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kW, kH);
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + GetParam() + "-UIGameBegin-locked.png"));
  halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
  for (const char* item : {"ButtonRocker", "ButtonBomb", "ButtonCube"}) {
    SCOPED_TRACE(item);
    const std::string lock = std::string("Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/") + item + "/LockGroup";
    engine::Transform* group = window->transform()->Find(lock);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->gameObject()->activeInHierarchy());
    halvory::testing::ExpectNoOverlap(group->Find("Lock"), group->Find("Text"));
  }
}

// A hard level's start with the win streak open shows the goals, the streak below them and the gold label, and
// each text inside its shape.
TEST_P(SdlLevelWindowsDrawTest, TheLevelStartShowsTheGoalsAndTheStreakOnAHardLevel) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  LoadLevels(1, 5);
  M3()->SetWinChallengeCount(2);
  UIWindow* window = M().OpenWindow(UINameConst::GameBegin);
  ASSERT_NE(window, nullptr);
  RunSeconds(1.0f);
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kW, kH);
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + GetParam() + "-UIGameBegin-streak.png"));
  halvory::testing::ExpectTextsInsideTheirImages(window->gameObject());
  for (const char* part : {"GoalGroup", "WinChallengeGroup", "LabelGroup"})
    EXPECT_TRUE(window->transform()->Find(std::string("Root/MiddleGroup/") + part)->gameObject()->activeInHierarchy()) << part;
}

// A locked slot of the level's bar names the level it opens at inside the slot, clear of the booster's name
// under it and of the padlock.
TEST_P(SdlLevelWindowsDrawTest, TheBarsLockedSlotsKeepTheirLevelClearOfTheBoostersName) {
  UIWindow* window = M().OpenWindow("Match/UIMatchGameMain");
  ASSERT_NE(window, nullptr);
  RunSeconds(1.0f);
  for (const char* b : {"ButtonHammer", "ButtonPlane", "ButtonRocket", "ButtonShuffle"}) {
    SCOPED_TRACE(b);
    engine::Transform* slot = window->transform()->Find(std::string("Root/BottomGroup/ButtonGroup/") + b);
    ASSERT_NE(slot, nullptr);
    halvory::testing::ExpectNoOverlap(slot->Find("LockIcon/Text"), slot->Find("Label"));
    halvory::testing::ExpectNoOverlap(slot->Find("LockIcon/Text"), slot->Find("LockIcon/Lock"));
  }
}

// A colour's lightness as the eye weighs its channels, 0 to 1.
float Lightness(float r, float g, float b) { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

// The level's settings group open with the music switched off: each switch and the quit show their sign, and
// the music's is struck through by the drawn strike over its sign.
TEST_P(SdlLevelWindowsDrawTest, TheSettingsGroupShowsItsSignsAndStrikesThroughTheMusicSwitchedOff) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto* window = dynamic_cast<UIMatchGameMainController*>(M().OpenWindow("Match/UIMatchGameMain"));
  ASSERT_NE(window, nullptr);
  RunSeconds(1.0f);
  const std::string group = "Root/BottomGroup/ButtonGroup/SetGroup/";
  for (const char* b : {"ButtonQuit", "ButtonMusic", "ButtonSound", "ButtonVibrate"}) window->FindObj(group + b)->SetActive(true);
  SetModel::Instance()->SetMusicClose(false);
  window->OnMusicClicked();
  RunFrames(2);
  ASSERT_TRUE(SetModel::Instance()->MusicClose());
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kW, kH);
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + GetParam() + "-UIMatchGameMain-settings.png"));
  halvory::testing::ExpectTextsInsideTheirImages(window->FindObj("Root/BottomGroup/ButtonGroup/SetGroup"));
  for (const char* b : {"ButtonQuit", "ButtonMusic", "ButtonSound", "ButtonVibrate"}) {
    SCOPED_TRACE(b);
    engine::GameObject* icon = window->FindObj(group + b + "/Icon");
    ASSERT_NE(icon, nullptr);
    // The sign's light pictograph shows on its disc.
    const auto r = halvory::testing::ScreenRect(icon->transform());
    int light = 0, all = 0;
    for (int x = static_cast<int>(r[0]); x < static_cast<int>(r[2]); ++x)
      for (int y = static_cast<int>(r[1]); y < static_cast<int>(r[3]); ++y, ++all) {
        const engine::Color32 c = screen.At(x, kH - 1 - y);
        light += Lightness(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f) > 0.9f;
      }
    EXPECT_GT(light, all / 20) << "no sign drawn";
    EXPECT_EQ(window->FindObj(group + b + "/UIClose")->activeSelf(), std::string(b) == "ButtonMusic");
  }
  engine::Transform* strike = window->FindObj(group + "ButtonMusic/UIClose")->transform();
  halvory::testing::ExpectNoOverlap(strike, window->FindObj(group + "ButtonMusic/Label")->transform());
  const engine::Color32 at = screen.At(halvory::testing::RectCentrePixel(strike, kH).first, halvory::testing::RectCentrePixel(strike, kH).second);
  EXPECT_TRUE(engine::testing::SdlOffscreen::Near(at, engine::Color32{0xD3, 0x2F, 0x2F, 0xFF}, 40)) << at << ": the strike does not cross the sign";
}

// The defeat window's booster names stand under their slots on the window's panel: light on its blue, not dark.
TEST_P(SdlLevelWindowsDrawTest, TheDefeatWindowsBoosterNamesStandOutFromItsPanel) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  UIWindow* window = M().OpenWindow(UINameConst::UIRetry);
  ASSERT_NE(window, nullptr);
  RunSeconds(1.0f);
  screen.Draw(engine::DrawList::Main());
  for (const char* item : {"ButtonRocker", "ButtonBomb", "ButtonCube"}) {
    SCOPED_TRACE(item);
    engine::GameObject* name = window->FindObj(std::string("Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/") + item + "/Name");
    ASSERT_NE(name, nullptr);
    const engine::Color ink = name->GetComponent<engine::Text>()->color();
    // The panel under the line's glyphs, at the bottom of its box.
    const auto r = halvory::testing::ScreenRect(name->transform());
    const engine::Color32 bg = screen.At(static_cast<int>((r[0] + r[2]) / 2), kH - 1 - static_cast<int>(r[1]) - 2);
    EXPECT_GT(std::fabs(Lightness(ink.r, ink.g, ink.b) - Lightness(bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f)), 0.4f)
        << "the name's colour " << ink << " on " << bg;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SdlLevelWindowsDrawTest, ::testing::Values("en", "de", "fr", "pt", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ui_testing
