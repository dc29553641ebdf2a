// The back key on every screen of the running game, pressed as a player would: it closes what is on top,
// asks before leaving a level or the game, and never removes a screen the game needs. Play goes on after.
#include <gtest/gtest.h>

#include "app/LoadingController.h"
#include "app/PlayerSession.h"
#include "home/story/StorySubSystem.h"
#include "progress/guide/GuideSubSystem.h"
#include "framework/core/UINameConst.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/match3/UIMatchGameMainController.h"
#include "ui/story/UIYourNameController.h"

namespace {

using halvory::testing::PlayerSession;

class BackKeyTest : public PlayerSession {
 protected:
  void PressBack() {
    engine::testing::PressKey(engine::KeyCode::Escape);
    RunFrames(3);
  }
  static bool Open(const std::string& path) { return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr; }
  // A story or its name window on screen (the key is pressed on them now and then), or a guide step running; a
  // shown step's overlay takes the key and nothing opens under it.
  bool StoryOrGuide() {
    auto* guides = GuideSubSystem::Instance();
    if (guides->IsStepShown()) {
      engine::testing::PressKey(engine::KeyCode::Escape);
      EXPECT_FALSE(Open(UINameConst::UIMsgBox)) << "the key opened a box under the guide's mask";
    }
    // The story's lines tapped on, the name window closed.
    const bool story = StorySubSystem::Instance()->IsShowing() || Open(StorySubSystem::kNameWindow);
    if (story && engine::Time::frameCount() % 30 == 0) {
      if (Open(StorySubSystem::kNameWindow))
        TapButton(StorySubSystem::kNameWindow, UIYourNameController::kClosePath);
      else
        TapButton(UINameConst::UIStory, "Root/MaskButton");
    }
    return story || guides->IsRunning();
  }
};

TEST_F(BackKeyTest, InALevelTheKeyAsksToQuitAndTheLevelIsStillWonIntoItsVictoryWindow) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();

  PressBack();
  EXPECT_TRUE(Open(UINameConst::UIQuitGame)) << "the key opens the quit window in a level";
  EXPECT_NE(UIMatchGameMainController::Instance.get(), nullptr);
  PressBack();
  ASSERT_TRUE(RunUntil([] { return !Open(UINameConst::UIQuitGame); }, 120)) << "a second press closes it again";
  EXPECT_NE(UIMatchGameMainController::Instance.get(), nullptr) << "the in-level window stays";
  EXPECT_FALSE(Open(UINameConst::UIMsgBox)) << "no quit-the-game box inside a level";

  PlayToEnd(board, false);
  ASSERT_EQ(wins, 1);
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30)) << "no victory window";
  PressBack();
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && UIMainGroupController::Instance; }, 60 * 20))
      << "on the victory window the key goes home as its continue does";
}

TEST_F(BackKeyTest, AtHomeTheKeyAsksToQuitTheGameAndLeavesTheHomeScreenInPlace) {
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();
  PlayToEnd(board, false);
  ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30));
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                       !Open(UINameConst::UIGameSuccess); },
                       60 * 5));
  ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && UIMainGroupController::Instance; }, 60 * 20));
  // The first visit's opening story and its name window come first, then the tutorial runs (the key does nothing while a step is shown) and leads into
  // the next level; that one is played and won, and home is reached again with no tutorial left.
  int quiet = 0;
  ASSERT_TRUE(RunUntil([&] { return (quiet = StoryOrGuide() ? 0 : quiet + 1) >= 90; }, 60 * 60)) << [] {
    auto* g = GuideSubSystem::Instance();
    std::string stack;
    for (const auto& w : UIManager::Instance()->StackWindows())
      if (w) stack += " " + w->WindowName() + (w->gameObject()->activeInHierarchy() ? "+" : "-");
    return fmt::format("guide {} shown {} step {} trigger {}, story {}, stack{}", g->IsRunning(), g->IsStepShown(),
                       g->CurGuide() ? g->CurGuide()->id : 0, g->CurGuideTrigger() ? g->CurGuideTrigger()->id : 0,
                       StorySubSystem::Instance()->IsShowing(), stack);
  }();
  if (Open(UINameConst::GameBegin)) {
    ASSERT_TRUE(RunUntil([this] { TapButton(UINameConst::GameBegin, "Root/MiddleGroup/ButtonPlay");
                                  return !Open(UINameConst::GameBegin); }, 60 * 5));
  }
  if (Scene() != SceneType::Home) {
    ASSERT_TRUE(RunUntil([] { return LiveBoard() != nullptr; }, 60 * 30));
    const int before = wins;
    PlayToEnd(LiveBoard(), false);
    ASSERT_EQ(wins, before + 1);
    ASSERT_TRUE(RunUntil([] { return Open(UINameConst::UIGameSuccess); }, 60 * 30));
    ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIGameSuccess, "Root/MiddleGroup/ButtonContinue") &&
                                         !Open(UINameConst::UIGameSuccess); }, 60 * 5));
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneType::Home && UIMainGroupController::Instance; }, 60 * 20));
    quiet = 0;
    ASSERT_TRUE(RunUntil([&] { return (quiet = StoryOrGuide() ? 0 : quiet + 1) >= 90; }, 60 * 60));
  }
  ASSERT_EQ(Scene(), SceneType::Home);

  for (int press = 0; press < 3; ++press) {
    PressBack();
    ASSERT_TRUE(Open(UINameConst::UIMsgBox)) << "press " << press << " asks to quit the game";
    PressBack();
    EXPECT_TRUE(RunUntil([] { return !Open(UINameConst::UIMsgBox); }, 120)) << "the next press cancels the box";
    EXPECT_TRUE(Open(UINameConst::UIMainGroup)) << "the home screen stays after press " << press;
    EXPECT_TRUE(Open(UINameConst::UIDecorationMain)) << "the decoration screen stays after press " << press;
  }
  EXPECT_FALSE(engine::Application::IsQuitRequested());

  // A window opened from home closes on the key, and home plays on.
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath) &&
                                       Open(UINameConst::GameBegin); },
                       60 * 5));
  PressBack();
  ASSERT_TRUE(RunUntil([] { return !Open(UINameConst::GameBegin); }, 120)) << "the level start window closes";
  EXPECT_FALSE(Open(UINameConst::UIMsgBox));
  ASSERT_TRUE(RunUntil([this] { return TapButton(UINameConst::UIMainGroup, UIMainGroupController::PlayButtonPath) &&
                                       Open(UINameConst::GameBegin); },
                       60 * 5))
      << "the play button still opens the level start window";
}

TEST_F(BackKeyTest, OnTheLoadingScreenTheKeyAsksToQuitAndItsCancelLetsTheBootGoOn) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("Boot"));
  ASSERT_TRUE(RunUntil([] { return LoadingController::Current() != nullptr; }, 60 * 5));
  PressBack();
  ASSERT_TRUE(Open(UINameConst::UINotice)) << "the loading screen asks to quit";
  EXPECT_TRUE(LoadingController::Current()->ClickedBackButton());
  EXPECT_FALSE(Open(UINameConst::UIMsgBox)) << "one confirmation, not two";
  PressBack();
  EXPECT_TRUE(RunUntil([] { return !Open(UINameConst::UINotice); }, 120));
  EXPECT_FALSE(LoadingController::Current() && LoadingController::Current()->ClickedBackButton())
      << "the cancel clears the flag";
  ASSERT_TRUE(RunUntil([] { return LiveBoard() != nullptr; }, 60 * 30)) << "the boot went on to the first level";
}

}  // namespace
