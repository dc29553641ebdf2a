// The win streak's windows and lobby entrance headless: the wait window's start and its cool-down face, the
// matchmaking crowd and counter, the main window's result sequence (heads never more than the robots still in),
// the success window that only shows the prize the model granted, the help text and the entrance's faces and
// taps; and the windows drawn off-screen for a look.
#include <gtest/gtest.h>

#include "services/LocalizationManager.h"

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ui/Graphic.h"
#include "services/LocalizationManager.h"
#include "app/BoardPixels.h"
#include "economy/ItemModel.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "progress/activity/Model.h"
#include "progress/activity/TMWinStreak.h"
#include "tests/progress/activity/WinStreakTesting.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/RewardTesting.h"
#include "ui/winstreak/UIEntrance.h"
#include "ui/winstreak/UIWinStreakHelpController.h"
#include "ui/winstreak/UIWinStreakMainController.h"
#include "ui/winstreak/UIWinStreakMatchController.h"
#include "ui/winstreak/UIWinStreakSuccessController.h"
#include "ui/winstreak/UIWinStreakWaitController.h"

namespace {

using WinStreak = Activity::TMWinStreak::Model;

using winstreak_testing::kDay;
using winstreak_testing::kStart;
constexpr int64_t kMinute = 60000LL;

// Sets up a listed, valid streak with a clock the tests can move. Many tests write the model's
// saved data directly to stand at a certain stage, then open a window and compare what it shows
// with what the model holds.
class UIWinStreakWindowsTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // One hour into the day-long turn, which is why the windows below start from 23 hours left.
    clock->SetUtcMs(kStart + 3600000);
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    // A fixed seed makes whatever is drawn at random come out the same in each run.
    engine::Random::InitState(7);
    winstreak_testing::ListStreak("streak-ui");
    // A failure here also skips the test body, which would make no sense without a running
    // activity.
    ASSERT_TRUE(W()->IsValid());
  }
  static WinStreak* W() { return WinStreak::Instance(); }
  // The live record and not a copy: what a test sets here is what the model and its windows read
  // next.
  static WinStreak::Storage* D() { return W()->Data(); }
  // A new challenge with 40 robots, the player on platform 3 (or its time over), and the main window opened.
  static void OpenTheCrowdOnPlatform3(bool timeOver) {
    // Entered and reached level are equal, which means no result is waiting, so the main window
    // opens idle. The robots are set after the start because starting a challenge fills in its own
    // count.
    W()->Clear();
    W()->StartChallenge();
    D()->SetLevel(3);
    D()->SetEnterLevel(3);
    D()->SetRobotCount(40);
    // The turn's start lies an hour before the test clock, so a challenge ending there is already
    // over.
    if (timeOver) D()->SetEndChallengeTime(static_cast<uint64_t>(kStart));
    UIWinStreakMainController::Open(0);
  }
  template <typename T>
  T* Opened(const std::string& path) {
    // Null when no such window is open, which the tests use to check that one has gone.
    return M().GetOpenedWindowByPath<T>(path);
  }
  static std::string TextAt(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    auto text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
    return text ? text->text() : "<none>";
  }
  // A node under a hidden parent counts as hidden even if it is active itself, and so does a node
  // that does not exist.
  static bool ShownAt(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    return t && t->gameObject()->activeInHierarchy();
  }
  // A challenge standing on `level` with the entered level's result pending.
  void Pending(int32_t level, bool won, int32_t robots) {
    W()->StartChallenge();
    D()->SetLevel(level);
    D()->SetEnterLevel(level + 1);
    D()->SetEnterLevelResult(won);
    D()->SetRobotCount(robots);
  }
};

// Follows the whole way in: the wait window starts the challenge, the matchmaking counts the crowd
// up, and its close button leads to the main window.
TEST_F(UIWinStreakWindowsTest, TheWaitWindowStartsAChallengeIntoTheMatchmakingAndItsCrowdOpensTheMainWindow) {
  UIWinStreakWaitController::Open();
  auto* wait = Opened<UIWinStreakWaitController>(UINameConst::UIWinStreakWait);
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(ShownAt(wait, "Root/BeginGroup"));
  EXPECT_FALSE(ShownAt(wait, "Root/FailedGroup"));
  EXPECT_EQ(TextAt(wait, "Root/BeginGroup/PrizeGroup/NumberText"), "1,000");
  EXPECT_EQ(TextAt(wait, "Root/BeginGroup/TimeGroup/TimeText"), "23h");
  TapAt(wait, "Root/BeginGroup/ContinueButton");
  RunSeconds(0.7f);
  EXPECT_TRUE(W()->IsInChallenge());
  // With the player this makes the 100 that the matchmaking and the main window show.
  EXPECT_EQ(W()->RobotCount(), 99);
  EXPECT_EQ(Opened<UIWinStreakWaitController>(UINameConst::UIWinStreakWait), nullptr) << "the wait window closes destroyed";

  auto* match = Opened<UIWinStreakMatchController>(UINameConst::UIWinStreakStart);
  ASSERT_NE(match, nullptr);
  // Kept to compare with the title after the counter has run.
  const std::string titleAtOpen = TextAt(match, "Root/TopGroup/Title");
  EXPECT_NE(titleAtOpen, LocalizationManager::Instance()->GetLocalizedString("&key.UI_lava_matched"));
  EXPECT_FALSE(ShownAt(match, "Root/ButtonClose"));
  // The back key is refused while the close button is hidden, so the player cannot skip the
  // counter.
  PressBack();
  EXPECT_TRUE(match->IsWindowOpened()) << "no way out before the counter is done";
  // The button is still hidden after about 2.7 s and must be there after 4.7, so the counter ends
  // between these two checks.
  RunSeconds(2.0f);
  EXPECT_FALSE(ShownAt(match, "Root/ButtonClose"));
  RunSeconds(2.0f);
  EXPECT_EQ(TextAt(match, "Root/MiddleGroup/NumberText"), "100/100");
  EXPECT_EQ(TextAt(match, "Root/TopGroup/Title"), titleAtOpen) << "the counter leaves the title as it was";
  EXPECT_FLOAT_EQ(match->gameObject()->GetComponent<engine::Image>()->color().a, 1.0f) << "the lobby shows through";
  EXPECT_EQ(match->ShownHeads(), 37) << "the template, its 35 copies and the player";
  ASSERT_TRUE(ShownAt(match, "Root/ButtonClose"));
  TapAt(match, "Root/ButtonClose");
  RunSeconds(0.7f);
  auto* main = Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(TextAt(main, "Root/TopGroup/Levels/NumberText"), "0/7");
  EXPECT_EQ(TextAt(main, "Root/TopGroup/Players/NumberText"), "100/100");
  // Thirteen heads stand for the whole crowd on the start platform; each platform reached takes
  // one away.
  EXPECT_EQ(main->VisibleRobotHeads(), 13);
  EXPECT_FLOAT_EQ(main->gameObject()->GetComponent<engine::Image>()->color().a, 1.0f) << "the lobby shows through";
  EXPECT_EQ(TextAt(main, "Root/TopGroup/TipText"), "Win 7 more levels in a row to share the prize!");
  // The idle status, a formatted text, follows a language change too and keeps its count.
  ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale("de"));
  RunFrames(1);
  const std::string german =
      LocalizationManager::Instance()->GetLocalizedStringWithFormat("&key.UI_lava_normal_desc2", 7);
  // Guards the next comparison: if the German text had lost its number, both sides could still be
  // equal.
  EXPECT_NE(german.find('7'), std::string::npos) << german;
  EXPECT_EQ(TextAt(main, "Root/TopGroup/TipText"), german);
  // Back to English, which the remaining checks compare with.
  ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale("en"));
  RunFrames(1);
  EXPECT_EQ(TextAt(main, "Root/TopGroup/TipText"), "Win 7 more levels in a row to share the prize!");
  // The idle main window does close on the back key, unlike the matchmaking before its counter was
  // done.
  PressBack();
  RunSeconds(0.7f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIWinStreakMain), nullptr);
}

TEST_F(UIWinStreakWindowsTest, DuringACoolDownTheWaitWindowCountsDownAndThenOffersTheStart) {
  W()->StartChallenge();
  // Level 1 is entered and no win is recorded, so applying the result counts as a loss and starts
  // the cool-down.
  D()->SetEnterLevel(1);
  W()->UpdateLevelInfo();  // a lost first level
  UIWinStreakWaitController::Open();
  auto* wait = Opened<UIWinStreakWaitController>(UINameConst::UIWinStreakWait);
  ASSERT_NE(wait, nullptr);
  EXPECT_TRUE(ShownAt(wait, "Root/FailedGroup"));
  EXPECT_EQ(TextAt(wait, "Root/FailedGroup/TimeGroup/TimeText"), "10m");
  // The cool-down is measured on the clock, but the open window notices its end only when it
  // refreshes, hence the two seconds of frames after the jump.
  clock->AdvanceMs(10 * kMinute);
  RunSeconds(2.2f);
  EXPECT_TRUE(ShownAt(wait, "Root/BeginGroup")) << "the cool-down passed";
  EXPECT_FALSE(ShownAt(wait, "Root/FailedGroup"));

  // Lost close to the turn's end: no start before the next turn.
  M().CloseWindow(UINameConst::UIWinStreakWait, true);
  // Five minutes before the turn ends, the ten-minute cool-down would run past it. No start is
  // left in this turn, so the window says so instead of counting down.
  clock->SetUtcMs(kStart + kDay - 5 * kMinute);
  W()->StartChallenge();
  D()->SetEnterLevel(1);
  W()->UpdateLevelInfo();
  UIWinStreakWaitController::Open();
  wait = Opened<UIWinStreakWaitController>(UINameConst::UIWinStreakWait);
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(TextAt(wait, "Root/FailedGroup/TimeGroup/TimeText"), "Finished");
}

// The window plays the result first and lets the model apply it at the end, so the level and the
// robot count are read both during and after the animation.
TEST_F(UIWinStreakWindowsTest, AWonResultJumpsTheHeadsOnAndAppliesItOnceTheyLanded) {
  Pending(2, true, 60);
  UIWinStreakMainController::Open(0);
  auto* main = Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain);
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->IsPlaying());
  // 13 heads less the 2 platforms already reached.
  EXPECT_EQ(main->VisibleRobotHeads(), 11);
  EXPECT_FALSE(ShownAt(main, "Root/TopGroup/CloseBtn"));
  EXPECT_EQ(TextAt(main, "Root/TopGroup/TipText"), "Well done! On to the next platform.");
  // The status follows a language change while the window is open.
  std::string german;
  ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale("de"));
  // Must find a real entry, so the comparison below is not made against a fallback text.
  ASSERT_TRUE(LocalizationManager::Instance()->TryGetLocalizedString("UI_lava_advance_desc", german));
  RunFrames(1);
  EXPECT_EQ(TextAt(main, "Root/TopGroup/TipText"), german);
  ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale("en"));
  RunFrames(1);
  EXPECT_EQ(TextAt(main, "Root/TopGroup/TipText"), "Well done! On to the next platform.");
  // Neither the back key nor a close button ends the window now; the result is applied only when
  // the animation has finished.
  PressBack();
  EXPECT_TRUE(main->IsWindowOpened()) << "the result plays to its end";
  EXPECT_EQ(W()->CurrentLevel(), 2) << "applied only after the animation";
  RunSeconds(3.0f);
  EXPECT_FALSE(main->IsPlaying());
  EXPECT_EQ(main->VisibleRobotHeads(), 11) << "the fallen heads stay where they fell";
  EXPECT_EQ(W()->CurrentLevel(), 3);
  // 12 per cent of 60 is 7.2, of which 7 robots drop out. The player count shown below is one
  // higher because it includes the player.
  EXPECT_EQ(W()->RobotCount(), 53);  // 12 per cent of 60
  EXPECT_EQ(TextAt(main, "Root/TopGroup/Levels/NumberText"), "3/7");
  EXPECT_EQ(TextAt(main, "Root/TopGroup/Players/NumberText"), "54/100");
  // The counts' sparkles flashed as they rose and are gone again.
  EXPECT_FALSE(ShownAt(main, "Root/TopGroup/Levels/VFX_Hint_Stars_001"));
  EXPECT_FALSE(ShownAt(main, "Root/TopGroup/Players/VFX_Hint_Stars_001"));
  EXPECT_TRUE(ShownAt(main, "Root/Text"));
  // This button takes over from the one in the top group, which stayed hidden while the result
  // played.
  ASSERT_TRUE(ShownAt(main, "Root/ButtonClose"));
  TapAt(main, "Root/ButtonClose");
  RunSeconds(0.7f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIWinStreakMain), nullptr);

  // Opened again it stands idle on platform 3: lower platforms gone, a tap shows the players there.
  UIWinStreakMainController::Open(0);
  main = Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->IsPlaying());
  EXPECT_FALSE(ShownAt(main, "Root/PlatformGroup/Plat1"));
  EXPECT_TRUE(ShownAt(main, "Root/PlatformGroup/Plat3"));
  TapAt(main, "Root/PlatformGroup/Plat3/Button");
  EXPECT_EQ(TextAt(main, "Root/Bubble/Text"), "54 players are on this platform.");
  // With the bubble open, a tap on any platform only closes it. That is why platform 5 is tapped
  // twice before its own text appears.
  TapAt(main, "Root/PlatformGroup/Plat5/Button");
  EXPECT_FALSE(ShownAt(main, "Root/Bubble")) << "a second tap closes the bubble";
  TapAt(main, "Root/PlatformGroup/Plat5/Button");
  EXPECT_EQ(TextAt(main, "Root/Bubble/Text"), "Win a level to jump to this platform.");
}

// The heads shown count the platforms, not the robots still in: 13 less the platform.
TEST_F(UIWinStreakWindowsTest, WithFewRobotsLeftTheHeadsShownFollowThePlatformAndTheResultStillLands) {
  struct Case {
    bool won;
    int32_t robots;
  };
  // Fewer robots than heads, down to none at all, for both outcomes. The head count stays at 13
  // less 4 and the sequence must still come to its end.
  for (const Case& c : {Case{true, 2}, Case{false, 1}, Case{true, 0}}) {
    // Drops what the previous case left, such as the cool-down after the lost one.
    W()->Clear();
    Pending(4, c.won, c.robots);
    UIWinStreakMainController::Open(0);
    auto* main = Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->VisibleRobotHeads(), 9) << c.robots << " robots";
    RunSeconds(3.0f);
    EXPECT_FALSE(main->IsPlaying()) << c.robots << " robots";
    // A win moves one platform on; a loss leaves the reached level as it was.
    EXPECT_EQ(W()->CurrentLevel(), c.won ? 5 : 4);
    M().CloseWindow(UINameConst::UIWinStreakMain, true);
    // Lets the closed window disappear before the next case looks for one on the same path.
    RunFrames(2);
  }
}

// The player's head stands in front of the crowd, no robot head over it, on a platform and, once the time is over,
// beside the prize chest with the whole crowd, not over it.
TEST_F(UIWinStreakWindowsTest, ThePlayersHeadShowsInFrontOfTheCrowdAndTheCrowdBesideThePrizeChest) {
  for (bool timeOver : {false, true}) {
    SCOPED_TRACE(timeOver ? "time over" : "on platform 3");
    OpenTheCrowdOnPlatform3(timeOver);
    auto* main = Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain);
    ASSERT_NE(main, nullptr);
    // Gives the heads time to take their places before their rectangles are compared.
    RunSeconds(1.0f);
    engine::Transform* group = main->transform()->Find("Root/PlatformGroup/NameGroup");
    engine::Transform* me = group->Find("NameItemOne");
    engine::Transform* robots = group->Find("RobotGroup");
    ASSERT_TRUE(me && robots);
    // Among siblings the later one is drawn on top, so the player must come after the group that
    // holds the robots.
    EXPECT_GT(me->GetSiblingIndex(), robots->GetSiblingIndex()) << "the crowd is drawn over the player";
    std::vector<engine::Transform*> heads{me};
    // The group also keeps heads that are switched off; only the visible ones count and can
    // overlap.
    for (int i = 0; i < robots->childCount(); ++i)
      if (robots->GetChild(i)->gameObject()->activeInHierarchy()) {
        heads.push_back(robots->GetChild(i));
        halvory::testing::ExpectNoOverlap(me, robots->GetChild(i));
      }
    // 13 less 3 makes 10 robots, and the player is the eleventh. The number is the same once the
    // time is over; only the places differ.
    EXPECT_EQ(heads.size(), 11u) << "13 robot heads less the platform, and the player's";
    // Each head is tested against both the chest's button and its prize group, the player's head
    // included.
    for (engine::Transform* head : heads)
      for (const char* prize : {"Root/PlatformGroup/FinalReward/Button", "Root/PlatformGroup/FinalReward/PrizeGroup"})
        halvory::testing::ExpectNoOverlap(head, main->transform()->Find(prize));
    M().CloseWindow(UINameConst::UIWinStreakMain, true);
    RunFrames(2);
  }
}

TEST_F(UIWinStreakWindowsTest, TheLastPlatformOpensTheSuccessWindowWhichShowsThePrizeTheModelGranted) {
  // Six levels done and the seventh won, so this result finishes the streak.
  Pending(6, true, 9);  // 12 per cent of 9 drops 1: 8 robots share with the player
  const int32_t before = ItemModel::Instance()->GetNum(WinStreak::RewardItemId);
  UIWinStreakMainController::Open(0);
  RunSeconds(3.0f);
  auto* success = Opened<UIWinStreakSuccessController>(UINameConst::UIWinStreakChallengeSuccess);
  ASSERT_NE(success, nullptr);
  auto* main = Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(ShownAt(main, "Root/Text")) << "no hint after the win";
  // 1,000 coins among 9 winners are 111.1 each, rounded up to 112. The balance has risen before
  // anything is collected: the model pays, the window only tells of it.
  EXPECT_EQ(ItemModel::Instance()->GetNum(WinStreak::RewardItemId), before + 112);
  EXPECT_EQ(TextAt(success, "Root/MiddleGroup/CoinGroup/CoinText"), "112");
  EXPECT_EQ(TextAt(success, "Root/MiddleGroup/PlayersGroup/Text"), "8 other players won too!");
  // Five heads stand for the eight robots; the text above gives the full number.
  EXPECT_EQ(success->ShownRobotHeads(), 5);
  // The window cannot be collected at once; it becomes so within the 1.6 s that follow.
  EXPECT_FALSE(success->Collectable());
  RunSeconds(1.6f);
  ASSERT_TRUE(success->Collectable());

  // Shown again (as a restored window would be), it grants nothing more.
  M().CloseWindow(UINameConst::UIWinStreakChallengeSuccess, false);
  UIWinStreakSuccessController::Open();
  RunSeconds(1.6f);
  EXPECT_EQ(ItemModel::Instance()->GetNum(WinStreak::RewardItemId), before + 112);
  success = Opened<UIWinStreakSuccessController>(UINameConst::UIWinStreakChallengeSuccess);
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->ShownRobotHeads(), 5);
  TapAt(success, "Root/ButtonClose");
  RunSeconds(4.0f);  // the coins fly to their counter first
  EXPECT_FALSE(success->IsWindowOpened());
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIWinStreakMain), nullptr) << "collecting closes the main window too";
  // Collecting plays the coins but adds none: the balance still shows the one grant made when the
  // result was applied.
  EXPECT_EQ(ItemModel::Instance()->GetNum(WinStreak::RewardItemId), before + 112);
}

TEST_F(UIWinStreakWindowsTest, TheHelpWindowCarriesThePrizePoolAndClosesOnItsButtonOrTheBackKey) {
  UIWinStreakHelpController::Open();
  auto* help = Opened<UIWinStreakHelpController>(UINameConst::UIWinStreakHelp);
  ASSERT_NE(help, nullptr);
  // The pool is written into the sentence with its thousands separator, as in the wait window.
  EXPECT_EQ(TextAt(help, "Root/MiddleGroup/RGroup/Text"), "Reach the end and share 1,000 coins with the other winners.");
  PressBack();
  RunSeconds(0.7f);
  EXPECT_FALSE(M().GetOpenedWindowByPath(UINameConst::UIWinStreakHelp));
}

// The lobby queue waits on what its win-streak task opened and goes on once the last of those windows closed,
// declined or after a start through the matchmaking and the main window.
TEST_F(UIWinStreakWindowsTest, TheLobbyQueueGoesOnWhenThePoppedWindowsClose) {
  auto* tasks = TMatchLobbyTaskSystem::Instance();
  // Set by hand in place of a running queue. The windows must clear it when the last of them
  // closes, and the test watches for that.
  tasks->inAnyTask = true;
  ASSERT_TRUE(W()->TryPop());
  auto* wait = Opened<UIWinStreakWaitController>(UINameConst::UIWinStreakWait);
  ASSERT_NE(wait, nullptr);
  TapAt(wait, "Root/CloseButton");
  RunSeconds(0.7f);
  EXPECT_FALSE(tasks->inAnyTask) << "declined";

  tasks->inAnyTask = true;
  // A day later the next turn has begun, and the pop-up is tried again, this time to accept it.
  clock->AdvanceMs(kDay);
  ASSERT_TRUE(W()->TryPop());
  wait = Opened<UIWinStreakWaitController>(UINameConst::UIWinStreakWait);
  ASSERT_NE(wait, nullptr);
  TapAt(wait, "Root/BeginGroup/ContinueButton");
  // Long enough for the wait window to close and the matchmaking to count to its end, so that its
  // close button can be tapped.
  RunSeconds(4.0f);
  EXPECT_TRUE(tasks->inAnyTask) << "still held through the matchmaking";
  auto* match = Opened<UIWinStreakMatchController>(UINameConst::UIWinStreakStart);
  ASSERT_NE(match, nullptr);
  TapAt(match, "Root/ButtonClose");
  RunSeconds(0.7f);
  // The matchmaking has closed but the main window has followed it, so the queue must still wait.
  EXPECT_TRUE(tasks->inAnyTask);
  auto* main = Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain);
  ASSERT_NE(main, nullptr);
  TapAt(main, "Root/TopGroup/CloseBtn");
  RunSeconds(0.7f);
  EXPECT_FALSE(tasks->inAnyTask);
}

class UIWinStreakEntranceTest : public UIWinStreakWindowsTest {
 protected:
  // Builds the entrance under the UI root without a lobby around it and runs two frames so it can
  // show its first state.
  void SetUp() override {
    UIWinStreakWindowsTest::SetUp();
    auto* t = Activity::TMWinStreak::UIEntrance::Create(UIRoot::Instance()->mRoot->transform());
    ASSERT_NE(t, nullptr);
    entrance = t->gameObject()->GetComponent<Activity::TMWinStreak::UIEntrance>();
    RunFrames(2);
  }
  engine::Ref<Activity::TMWinStreak::UIEntrance> entrance;
};

TEST_F(UIWinStreakEntranceTest, TheRingCountDownAndRedPointFollowTheChallengeAndATapOpensItsWindow) {
  EXPECT_TRUE(entrance->RedPointShown()) << "a start is possible";
  // Just under 23 hours, since a little time has passed since the hour was set.
  EXPECT_EQ(entrance->CountText(), "22h 59m");
  // An empty ring stands at a tenth, not at zero.
  EXPECT_FLOAT_EQ(entrance->Fill(), 0.1f);
  TapAt(entrance->transform(), "Root/Icon");
  EXPECT_NE(Opened<UIWinStreakWaitController>(UINameConst::UIWinStreakWait), nullptr);
  M().CloseWindow(UINameConst::UIWinStreakWait, true);

  // Three won levels played: the ring stands at three sevenths, no red point, the challenge's time.
  W()->StartChallenge();
  D()->SetLevel(3);
  D()->SetEnterLevel(3);
  D()->SetEnterLevelResult(true);
  // The entrance learns of a change through this event, and the data was changed behind the
  // model's back, so the test sends it itself.
  Framework::EventDispatcher::Instance()->DispatchEvent(WinStreak::EventRefreshTMWinStreak);
  RunSeconds(1.2f);
  // The ring runs over eight tenths above its base: three of seven levels give 0.1 + 0.343, about
  // 0.443, and all seven would give 0.9.
  EXPECT_NEAR(entrance->Fill(), 0.1f + 0.8f * 3.0f / 7.0f, 1e-5);
  EXPECT_FALSE(entrance->RedPointShown());
  // While a challenge runs its own time is shown, here just under two hours, instead of the
  // turn's.
  EXPECT_EQ(entrance->CountText(), "1h 59m");
  TapAt(entrance->transform(), "Root/Icon");
  EXPECT_NE(Opened<UIWinStreakMainController>(UINameConst::UIWinStreakMain), nullptr);
  M().CloseWindow(UINameConst::UIWinStreakMain, true);

  // Lost: the ring drops, the cool-down hides the red point and the turn's time shows.
  D()->SetEnterLevel(4);
  D()->SetEnterLevelResult(false);
  W()->UpdateLevelInfo();
  RunSeconds(1.2f);
  EXPECT_FLOAT_EQ(entrance->Fill(), 0.1f);
  EXPECT_FALSE(entrance->RedPointShown());
  EXPECT_EQ(entrance->CountText(), "22h 59m");
  // One minute more than the ten-minute cool-down, after which a start is possible again and the
  // red point returns.
  clock->AdvanceMs(11 * kMinute);
  RunSeconds(1.2f);
  EXPECT_TRUE(entrance->RedPointShown());

  // Past the turn's end the count-down never reads below zero.
  clock->SetUtcMs(kStart + kDay - 500);
  RunSeconds(1.2f);
  EXPECT_EQ(entrance->CountText().find('-'), std::string::npos) << entrance->CountText();
}

// Adds an off-screen screen to the fixture. It starts after the base set-up and stops before the
// base tear-down, so it never outlives the windows it draws.
class SdlWinStreakDrawTest : public UIWinStreakWindowsTest {
 protected:
  static constexpr int kW = 360, kH = 640;
  void SetUp() override {
    UIWinStreakWindowsTest::SetUp();
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    UIWinStreakWindowsTest::TearDown();
  }
  // Draws what the UI has queued and then saves it through a texture of the screen's size.
  void Shoot(const std::string& name) {
    screen.Draw(engine::DrawList::Main());
    engine::Texture2D shot(kW, kH);
    EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/" + name + ".png"));
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlWinStreakDrawTest, TheWindowsShowTheirTextsInsideTheirPanels) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  UIWinStreakWaitController::Open();
  RunSeconds(0.6f);
  Shoot("winstreak-wait");
  halvory::testing::ExpectTextsInsideTheirImages(Opened<UIWindow>(UINameConst::UIWinStreakWait)->gameObject());
  M().CloseWindow(UINameConst::UIWinStreakWait, true);

  Pending(2, true, 60);
  UIWinStreakMainController::Open(0);
  // One second in, the result is still playing. The 2.5 s after the first picture take it past its
  // end, so the second one shows the window at rest.
  RunSeconds(1.0f);
  Shoot("winstreak-main-result");
  RunSeconds(2.5f);
  Shoot("winstreak-main");
  M().CloseWindow(UINameConst::UIWinStreakMain, true);
  RunFrames(2);

  // The challenge played above is dropped, so the last level can be set up afresh.
  W()->Clear();
  Pending(6, true, 9);
  UIWinStreakMainController::Open(0);
  // Covers the result's animation and the success window that opens after it.
  RunSeconds(4.0f);
  Shoot("winstreak-success");
  halvory::testing::ExpectTextsInsideTheirImages(
      Opened<UIWindow>(UINameConst::UIWinStreakChallengeSuccess)->gameObject());
}

// The crowd on a platform with the player's head in front, and beside the prize chest once the time is over.
TEST_F(SdlWinStreakDrawTest, TheCrowdShowsThePlayerAndStandsBesideTheChestOnceTheTimeIsOver) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // The same crowd twice, differing only in whether the challenge's time is over, so the two
  // pictures can be compared.
  for (bool timeOver : {false, true}) {
    OpenTheCrowdOnPlatform3(timeOver);
    RunSeconds(1.0f);
    Shoot(timeOver ? "winstreak-main-time-over" : "winstreak-main-crowd");
    M().CloseWindow(UINameConst::UIWinStreakMain, true);
    RunFrames(2);
  }
}

}  // namespace
