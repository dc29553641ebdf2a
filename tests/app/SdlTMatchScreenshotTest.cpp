// A triple-match level as the desktop back end draws it off-screen, reached from home by taps and won by the
// player bot: the preparation window, the level with its target cards and no space warning, and the win window; the pictures are kept in
// the screenshot folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "app/DecorationHome.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageTMatch.h"
#include "support/TMatchPlayerBot.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "ui/triplematch/UIGuideController.h"
#include "ui/triplematch/UITMatchMainController.h"
#include "ui/triplematch/UITMatchSuccessController.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::SdlOffscreen;
using halvory::testing::BotEnd;
using halvory::testing::TMatchPlayDriver;
using halvory::testing::TMatchRun;

class SdlTMatchScreenshotTest : public halvory::testing::DecorationHome {
 protected:
  void SetUp() override {
    DecorationHome::SetUp();
    engine::DrawList::Enable(true);
    fs::create_directories(HALVORY_SCREENSHOT_DIR);
  }
  void TearDown() override {
    engine::DrawList::Enable(false);
    DecorationHome::TearDown();
  }
  // A returning player with the mode open, at this main level, in the lobby.
  bool ToTheLobbyAt(int32_t level) {
    if (!engine::SceneManager::LoadScene("Boot")) return false;
    if (!RunUntil([] { return Scene() == SceneType::MatchGame; }, 60 * 30)) return false;
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    storage->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(30);
    if (!storage->SaveToLocal() || !storage->WaitForSaves()) return false;
    NewProcessOnTheSameData();
    engine::DrawList::Enable(true);  // the new process's back end wants its frames drawn
    if (!LandHome()) return false;
    storage->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(level);
    int sinceTap = 60;
    return RunUntil([&] {
      if (Scene() == SceneType::TMLobby) return true;
      if (++sinceTap >= 60)
        if (auto at = TMatchPlayDriver::ButtonPoint(UINameConst::UIMainGroup, "Root/BottomButtonGroup/ButtonTM")) {
          engine::testing::Tap(*at);
          sinceTap = 0;
        }
      return false;
    }, 60 * 10);
  }
  void Shoot(const std::string& name) {
    engine::DrawList::Main().Build();
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kWidth, kHeight);
    const std::string path = std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png";
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, path)) << path;
    std::printf("screenshot: %s\n", path.c_str());
  }
  SdlOffscreen screen{kWidth, kHeight};
};

TEST_F(SdlTMatchScreenshotTest, ALevelWithItsTargetCardsAndItsWinWindow) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(6)) << "the lobby was not reached";
  bool levelShot = false, winShot = false, burstShot = false;
  int winFrames = 0, prepFrames = 0, burstFrames = 0;
  const TMatchRun run = TMatchPlayDriver(6, 1, [&] {
    RunFrames(1);
    // A triple's burst shows over the interface, under the root canvas.
    if (burstFrames > 0 && ++burstFrames == 6) {
      Shoot("tmatch-level-triple");
      burstShot = true;
    }
    if (!burstFrames)
      for (const auto& ps : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (ps->gameObject()->name.find("VFX_Mix") == 0 && ps->gameObject()->GetComponentInParent<engine::Canvas>()) {
          burstFrames = 1;
          break;
        }
    if (TMatchPlayDriver::IsOpen(UINameConst::UITMLevelPreparation) && ++prepFrames == 25) Shoot("tmatch-preparation");
    if (TMatchPlayDriver::IsOpen(UITMatchSuccessController::Path) && ++winFrames == 25 && !winShot) {
      Shoot("tmatch-level-won");
      winShot = true;
    }
  }, {}, nullptr, [&](int64_t f) {
    if (f == 300) Shoot("tmatch-level-later");
    if (f != 90) return false;
    Shoot("tmatch-level");
    levelShot = true;
    // The space warning lies hidden under the collector's top edge while the collector is empty.
    auto* hud = UIManager::Instance()->GetOpenedWindowByPath(UITMatchMainController::Path);
    auto [x, y] = halvory::testing::RectCentrePixel(hud->transform()->Find("Root/TagGroup/BG"), kHeight);
    auto c = screen.At(x, y);
    EXPECT_FALSE(c.r > 200 && c.g < 90 && c.b < 90) << "the space warning shows in an empty level";
    return false;
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Win);
  EXPECT_TRUE(levelShot);
  EXPECT_TRUE(winShot);
  EXPECT_TRUE(burstShot) << "no triple's burst over the interface";
}

// The first level is the tutorial's nine items, its first item guide on screen over them.
TEST_F(SdlTMatchScreenshotTest, TheFirstLevelShowsItsGuideOverItsNineItems) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(1)) << "the lobby was not reached";
  int guideFrames = 0;
  const TMatchRun run = TMatchPlayDriver(1, 1, [&] {
    RunFrames(1);
    auto* guide = UIGuideController::Get();
    const bool inLevel = TMatchSystem::LevelController && TMatchItemSystem::HasInstance() &&
                         !TMatchItemSystem::Instance()->Items().empty();
    if (inLevel && guide && guide->IsWindowOpened() && ++guideFrames == 20) {
      Shoot("tmatch-level1-guide");
      EXPECT_EQ(TMatchItemSystem::Instance()->Items().size(), 9u);
    }
  }).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_EQ(run.end, BotEnd::Win);
  EXPECT_GE(guideFrames, 20) << "no guide showed";
}

// Past both boosts' unlock levels the preparation window shows each boost's count, and a tap ticks it.
TEST_F(SdlTMatchScreenshotTest, ThePreparationWindowsBoostsWithTheirCountsAndATick) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  ASSERT_TRUE(ToTheLobbyAt(11)) << "the lobby was not reached";
  int prepFrames = 0;
  const std::string props = "Root/Root1/Layout/InsideGroup/PropsGruop/";
  TMatchPlayDriver driver(11, 1, [&] {
    RunFrames(1);
    if (TMatchPlayDriver::IsOpen(UINameConst::UITMLevelPreparation) &&
        TMatchPlayDriver::ButtonPoint(UINameConst::UITMLevelPreparation, props + "PropItem1/CheckTag") && ++prepFrames == 2)
      Shoot("tmatch-preparation-boosts");
  });
  const TMatchRun run = driver.ChooseBoosts({props + "PropItem1"}).Play();
  ASSERT_TRUE(run.Passed()) << run.Describe();
  EXPECT_GE(prepFrames, 2);
}

}  // namespace
