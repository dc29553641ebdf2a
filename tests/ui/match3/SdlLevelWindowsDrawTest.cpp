// The level windows in each shipped language, as the desktop back end draws them off-screen: every text
// sits inside its shape and none is a bare key; the pictures stay in the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "ui/match3/LevelWindowsTesting.h"

namespace ui_testing {
namespace {

constexpr int kW = 540, kH = 960;

class SdlLevelWindowsDrawTest : public LevelWindowTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    LevelWindowTest::SetUp();
    M3()->SetPlayedLevelCount(9);
    if (GetParam() != LocalizationManager::Instance()->current_locale)
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(GetParam()));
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

INSTANTIATE_TEST_SUITE_P(Languages, SdlLevelWindowsDrawTest, ::testing::Values("en", "de", "fr", "pt", "es"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace ui_testing
