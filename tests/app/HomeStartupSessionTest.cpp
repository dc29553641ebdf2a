// A returning player's home in the real game, headless, over restarts of the same data folder: the level
// button shows the difficulty of the level about to be played (after a cold boot and after a win), the
// boosters' guides on their level start windows show their words clear of the window's own, and the music and
// sound switched off stay off when the game starts again offline.
#include <gtest/gtest.h>

#include "app/HomeLoop.h"
#include "services/SetModel.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "storage/records/StorageM3Game.h"

namespace {

using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageManager;

class HomeStartupSessionTest : public halvory::testing::HomeLoop {
 protected:
  // The level button's look: true when it shows the hard background and the difficulty line.
  static bool LevelButtonShowsHard() {
    engine::GameObject* group = UIMainGroupController::Instance ? UIMainGroupController::Instance->gameObject() : nullptr;
    engine::Transform* hard = group ? group->transform()->Find("Root/BottomButtonGroup/ButtonLevel/UIBgHard") : nullptr;
    engine::Transform* text = group ? group->transform()->Find("Root/BottomButtonGroup/ButtonLevel/Root/TextDifficulty") : nullptr;
    const bool bg = hard && hard->gameObject()->activeSelf();
    EXPECT_EQ(bg, text && text->gameObject()->activeSelf()) << "background and difficulty line disagree";
    return bg;
  }
  // The saved count of passed levels set, and the game started again on the same data.
  void RestartWithPassed(int32_t passed) {
    StorageManager::Instance()->GetStorage<StorageM3Game>()->SetPlayedLevelCount(passed);
    ASSERT_TRUE(StorageManager::Instance()->SaveToLocal() && StorageManager::Instance()->WaitForSaves());
    NewProcessOnTheSameData();
    ASSERT_TRUE(LandHome()) << "the restart did not land home";
  }
};

TEST_F(HomeStartupSessionTest, TheLevelButtonShowsTheDifficultyOfTheNextLevelAfterAColdBootAndAfterAWin) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  // The shipped ladder: level 10 is hard, 9 and 11 are normal.
  struct Case {
    int32_t passed;
    bool hard;
  };
  for (const Case& c : {Case{8, false}, Case{9, true}, Case{10, false}}) {
    ASSERT_NO_FATAL_FAILURE(RestartWithPassed(c.passed));
    EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurLevelCount(), c.passed + 1);
    EXPECT_EQ(LevelButtonShowsHard(), c.hard) << "cold boot, next level " << c.passed + 1;
  }
  // A win of level 9 (normal) leads to level 10, shown hard; a win of level 11 to level 12, shown normal.
  for (const Case& c : {Case{9, true}, Case{11, false}}) {
    ASSERT_NO_FATAL_FAILURE(RestartWithPassed(c.passed - 1));
    ListenForResults();
    ASSERT_NO_FATAL_FAILURE(WinALevel());
    ASSERT_TRUE(UntilHomeTakesTaps()) << HomeState();
    EXPECT_EQ(InGameLevelSubSystem::Instance()->GetPassedLevelCount(), c.passed);
    EXPECT_EQ(LevelButtonShowsHard(), c.hard) << "after a win, next level " << c.passed + 1;
  }
}

// Levels 4, 6 and 10 open with a guide to a new booster on the level start window; followed by taps (which
// fails when its tip lies over the window's goals, counts or titles), the level starts and is won.
TEST_F(HomeStartupSessionTest, TheBoosterGuidesLeaveTheLevelStartWindowReadableAndTheLevelIsWon) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  for (int32_t passed : {3, 5, 9}) {
    SCOPED_TRACE(passed + 1);
    ASSERT_NO_FATAL_FAILURE(RestartWithPassed(passed));
    ListenForResults();
    bool guided = false, hardTipSeen = passed != 9;
    ASSERT_TRUE(RunUntil([&] {
      guided = guided || (Open(UINameConst::GameBegin) && GuideSubSystem::Instance()->IsStepShown());
      // Level 10's hard-level tip follows its booster guide; a step with no target of its own, it leaves the
      // window's words readable too.
      if (const auto& step = GuideSubSystem::Instance()->CurGuide(); step && step->id == 205010 && GuideSubSystem::Instance()->IsStepShown()) {
        EXPECT_EQ(WordsUnderTheGuideTip("UIGameBegin"), "");
        hardTipSeen = true;
      }
      if (guided && hardTipSeen) return true;
      if (!guided && Scene() == SceneType::Home && HomeTakesTaps())
        TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath);
      else if (!guided && Scene() == SceneType::Home && !GuideSubSystem::Instance()->IsStepShown())
        TapWindowOverHomeAway();
      return false;
    }, 60 * 40)) << "no booster guide on level " << passed + 1 << "'s start window" << (hardTipSeen ? "" : ", or no hard-level tip");
    ASSERT_NO_FATAL_FAILURE(WinALevel());
  }
}

// The in-level booster guides of levels 8 and 16: the guided tap on the booster's button arms it, so the
// tip's "then tap the board" is what comes next.
TEST_F(HomeStartupSessionTest, TheInLevelBoosterGuidesTapArmsTheBoosterItPointsAt) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  for (const auto& level : {std::pair{7, 308010}, std::pair{15, 316010}}) {
    const int32_t passed = level.first, step = level.second;  // plain copies: the lambda below captures them
    SCOPED_TRACE(passed + 1);
    ASSERT_NO_FATAL_FAILURE(RestartWithPassed(passed));
    bool guided = false;
    ASSERT_TRUE(RunUntil([&] {
      const auto& shown = GuideSubSystem::Instance()->CurGuide();
      guided = guided || (shown && shown->id == step && GuideSubSystem::Instance()->IsStepShown());
      auto* board = MatchGame::MatchGameMain::Instance();
      if (guided && board && board->PWMng().CurPower() != nullptr) return true;
      if (Open(UINameConst::GameBegin)) TapButton(UINameConst::GameBegin, "Root/MiddleGroup/ButtonPlay");
      else if (Scene() == SceneType::Home && HomeTakesTaps())
        TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath);
      else if (Scene() == SceneType::Home && !GuideSubSystem::Instance()->IsStepShown())
        TapWindowOverHomeAway();
      return false;
    }, 60 * 60)) << (guided ? "the guided tap did not arm the booster" : "the booster's guide never showed");
  }
}

TEST_F(HomeStartupSessionTest, MusicAndSoundSwitchedOffStayOffWhenTheGameStartsAgainOffline) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  EXPECT_FALSE(Quenlow::AudioManager::SoundClose());
  SetModel::Instance()->SetMusicClose(true);
  SetModel::Instance()->SetSoundClose(true);
  ASSERT_TRUE(StorageManager::Instance()->SaveToLocal() && StorageManager::Instance()->WaitForSaves());

  NewProcessOnTheSameData();
  EXPECT_FALSE(Quenlow::AudioManager::SoundClose()) << "a new process starts with nothing switched off";
  ASSERT_TRUE(LandHome()) << "the restart did not land home";
  EXPECT_TRUE(Quenlow::AudioManager::MusicClose()) << "the music came back on";
  EXPECT_TRUE(Quenlow::AudioManager::SoundClose()) << "the sound came back on";

  // Switched on again, it stays on across the next start.
  SetModel::Instance()->SetSoundClose(false);
  ASSERT_TRUE(StorageManager::Instance()->SaveToLocal() && StorageManager::Instance()->WaitForSaves());
  NewProcessOnTheSameData();
  ASSERT_TRUE(LandHome());
  EXPECT_FALSE(Quenlow::AudioManager::SoundClose());
  EXPECT_TRUE(Quenlow::AudioManager::MusicClose());
}

}  // namespace

namespace {

// Level 10's start window opened while the win's coins still fly to the bar: what home's checks would open then
// (the video shop, after level 9) waits until the window closes, so it never covers the window the player asked
// for; closed, the window lets the checks go on, and the player is home with the video shop.
TEST_F(HomeStartupSessionTest, HomesChecksWaitForALevelStartWindowOpenedWhileTheRewardsLand) {
  ASSERT_TRUE(BootHomeWithStars()) << "home was never reached";
  ASSERT_NO_FATAL_FAILURE(RestartWithPassed(8));
  ListenForResults();
  ASSERT_NO_FATAL_FAILURE(WinALevel());
  ASSERT_TRUE(Open("Common/UIRewardFlyCoin")) << "the coins landed before the player could tap";
  ASSERT_TRUE(TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath));
  ASSERT_TRUE(Open(UINameConst::GameBegin));
  // The level's booster guides play on the window; the checks the flight's end runs open nothing over it.
  int over = 0;
  RunUntil([&] {
    if (UIWindow* w = WindowOverHome(); w && w->WindowName() != UINameConst::GameBegin && w->WindowName() != UINameConst::UITouchMask)
      ++over;
    return false;
  }, 60 * 6);
  EXPECT_EQ(over, 0) << "a window opened over the level start window";
  ASSERT_TRUE(Open(UINameConst::GameBegin));
  EXPECT_FALSE(GuideSubSystem::Instance()->IsRunning());

  ASSERT_TRUE(TapButton(UINameConst::GameBegin, "Root/BgPopupCommonDifficulty/ButtonClose"));
  ASSERT_TRUE(RunUntil([] { return Open("Shop/UIRVShop"); }, 60 * 3)) << "the put-off checks did not go on";
  EXPECT_FALSE(Open(UINameConst::GameBegin));
}

}  // namespace
