// A new player's first session in the real game, driven only by taps at screen positions: the first level won
// by the largest group each turn, the victory window, home, a level lost and retried, and a restart that finds
// the player where they left off. The board and windows are read to choose taps, never called.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerSession.h"
#include "app/SceneFsm.h"
#include "economy/UserData.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "ui/home/UIMainGroupController.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/PrivacyModel.h"
#include "support/InputTesting.h"
#include "support/PlayerBot.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/UIMatchContinueController.h"
#include "ui/match3/UIMatchDefeatController.h"
#include "ui/match3/UIMatchGameMainController.h"
#include "ui/match3/UIMatchQuitController.h"
#include "ui/match3/UIWinChallengePartInDefeat.h"
#include "match3/MatchLevelInfo.h"
#include "analytics/QLBI.h"

namespace {

using MatchGame::GoalStepManager;
using MatchGame::MatchGameMain;

using halvory::testing::Progress;

class FirstSessionTest : public halvory::testing::PlayerSession {
 protected:
  // Where the close button of the continue window is drawn for this level's type.
  std::string ContinueClose() const {
    for (const char* bg : {"Root/UIBgNormal/ButtonClose", "Root/UIBgHard/ButtonClose", "Root/UIBgSuperHard/ButtonClose"})
      if (Child(UINameConst::UIAddFiveStep, bg)) return bg;
    return {};
  }
};

// The defeat window's item buttons answer a finger: an unlocked item held is chosen and unchosen, and the
// choice is kept for the retry.
TEST_F(FirstSessionTest, TheDefeatWindowsItemButtonsTakeATapAndTheChoiceGoesToTheRetry) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();
  PlayToEnd(board, false);
  ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(1));
  // The rocket unlocked and two held, as a player past its unlock level would have.
  auto* m3 = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  m3->BoostUseState().Add(static_cast<int32_t>(ResourceId::RESOURCE_ITEM_ROCKET), false);
  UserData::Instance()->SetRes(ResourceId::RESOURCE_ITEM_ROCKET, 2);
  ASSERT_NO_FATAL_FAILURE(PlayBadlyUntilALoss());
  ASSERT_EQ(losses, 1) << "no level was lost";
  ASSERT_TRUE(RunUntil([this] {
    if (UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIRetry)) return true;
    const std::string close = ContinueClose();
    if (!close.empty()) TapButton(UINameConst::UIAddFiveStep, close);
    return false;
  }, 60 * 20)) << "declining the continue opened no defeat window";
  RunSeconds(0.5f);  // the window's opening
  const std::string rocket = "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/ButtonRocker";
  ASSERT_NE(Child(UINameConst::UIRetry, rocket + "/CountGroup"), nullptr);
  ASSERT_TRUE(TapButton(UINameConst::UIRetry, rocket));
  EXPECT_NE(Child(UINameConst::UIRetry, rocket + "/UseGroup"), nullptr) << "a tap chooses the item";
  EXPECT_EQ(Child(UINameConst::UIRetry, rocket + "/CountGroup"), nullptr);
  ASSERT_TRUE(TapButton(UINameConst::UIRetry, rocket));
  EXPECT_EQ(Child(UINameConst::UIRetry, rocket + "/UseGroup"), nullptr) << "a second tap unchooses it";
  ASSERT_TRUE(TapButton(UINameConst::UIRetry, rocket));
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIRetry, "Root/MiddleGroup/ButtonTryAgain") &&
                                       !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIRetry); },
                       60 * 5));
  ASSERT_TRUE(RunUntil([] { return LiveBoard() != nullptr; }, 60 * 30)) << "the retry never started";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_ITEM_ROCKET), 1) << "the chosen rocket went to the retry";
}

TEST_F(FirstSessionTest, ANewPlayerWinsTheFirstLevelLosesAndRetriesTheNextAndComesBackToTheSameProgress) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr) << "the first level never took taps";
  ListenForResults();
  const Progress start = Now();
  EXPECT_EQ(start.passed, 0);

  // The first level, won; the banner and the bonus lead to the victory window, and it leads home.
  PlayToEnd(board, false);
  ASSERT_EQ(wins, 1);
  ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(start.stars + 1));
  EXPECT_EQ(Now().passed, 1);
  board = LiveBoard();

  // The next levels played badly until one is lost (an easy level may still be won through its cascades).
  for (int level = 2; level <= 8; ++level) {
    EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurLevelCount(), level);
    const int before = wins;
    const int32_t stars = Now().stars;
    PlayToEnd(board, true);
    if (wins == before) break;
    ASSERT_NO_FATAL_FAILURE(AfterWinToNextBoard(stars + 1));
    board = LiveBoard();
  }
  // The loss; the continue declined until the defeat window shows.
  ASSERT_EQ(losses, 1) << "no level was lost";
  const int32_t passed = Now().passed;
  ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIAddFiveStep); }, 60 * 5))
      << "no continue window after the loss";
  ASSERT_TRUE(RunUntil([this] {
    if (UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIRetry)) return true;
    const std::string close = ContinueClose();
    if (!close.empty()) TapButton(UINameConst::UIAddFiveStep, close);
    return false;
  }, 60 * 20)) << "declining the continue opened no defeat window";
  EXPECT_EQ(Now().passed, passed);
  auto* defeat = dynamic_cast<UIMatchDefeatController*>(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIRetry));
  ASSERT_NE(defeat, nullptr);
  EXPECT_EQ(defeat->ItemWrappers().size(), 3u) << "the defeat window drives the pre-level item buttons";

  // A retry from the defeat window: the same level again, its board taking taps.
  const auto begins = [] {
    return std::count_if(QLBI::SentGameEvents().begin(), QLBI::SentGameEvents().end(),
                         [](const SentGameEvent& e) { return e.type == GameEventType::GameEventGameBegin; });
  };
  const auto beginsBefore = begins();
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIRetry, "Root/MiddleGroup/ButtonTryAgain") &&
                                       !UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIRetry); },
                       60 * 5))
      << "the defeat window's retry did not take the tap";
  ASSERT_TRUE(RunUntil([&] { return begins() > beginsBefore && LiveBoard(); }, 60 * 30))
      << "the retry never started: lives " << Now().lives << ", begins " << begins() - beginsBefore << ", defeat open "
      << (UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIRetry) != nullptr) << ", board "
      << (MatchGameMain::Instance() ? MatchGameMain::Instance()->isGameProgressing : false)
      << (MatchGameMain::Instance() ? MatchGameMain::Instance()->IsInputLock() : false)
      << (MatchGameMain::Instance() ? MatchGameMain::Instance()->IsPause() : false);
  const Progress left = Now();
  EXPECT_EQ(left.passed, passed);

  // The process ends without a goodbye; the next start on the same data folder finds the same player.
  NewProcessOnTheSameData();
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && UIMainGroupController::Instance; }, 60 * 30))
      << "a returning player did not start at home";
  EXPECT_EQ(Now(), left);
}

// The end-of-level windows read the in-level window of the moment, and a reset engine starts unwired.
TEST_F(FirstSessionTest, TheEndWindowsHooksReachTheInLevelWindowAndTheDefeatWidgets) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  auto* window = UIMatchGameMainController::Instance.get();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(RunUntil([window] { return window->LevelData() != nullptr; }, 60));

  ASSERT_TRUE(UIMatchContinueController::HasUseAd2Resurrection);
  EXPECT_FALSE(UIMatchContinueController::HasUseAd2Resurrection());
  UIMatchContinueController::UseAdResurrection();
  EXPECT_TRUE(window->HasUseAd2Resurrection());
  EXPECT_TRUE(UIMatchContinueController::HasUseAd2Resurrection());

  ASSERT_TRUE(UIMatchQuitController::LevelData && UIMatchQuitController::LevelClose);
  EXPECT_EQ(UIMatchQuitController::LevelData(), window->LevelData());
  GoalStepManager::Instance()->OneStepOp(true);
  EXPECT_EQ(UIMatchQuitController::LevelClose().left_step_count, GoalStepManager::Instance()->LeftStep());

  // The win-streak widget lands on the template the defeat window creates, and runs from the old streak.
  auto item = engine::GameObject::Create("WinChallengeItem");
  auto part = UIMatchDefeatController::CreateWinStreakPart(item.get());
  ASSERT_NE(part, nullptr);
  part->SetOldWinChallenge(2);
  EXPECT_TRUE(item->GetComponent<UIWinChallengePartInDefeat>());
  EXPECT_EQ(UIMatchDefeatController::CreateWinStreakPart(nullptr), nullptr);

  engine::Application::ResetForTests();
  EXPECT_FALSE(UIMatchContinueController::HasUseAd2Resurrection);
  EXPECT_FALSE(UIMatchDefeatController::CreateItemWrapper);
  EXPECT_FALSE(UIMatchQuitController::LevelData);
}

}  // namespace
