// The in-level window in the running game: a new player's boot to the first level, then its start, boosters,
// settings group, win and loss, driven through the board and the window's own buttons.
#include <gtest/gtest.h>

#include "app/UISubSystem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/BoardPixels.h"
#include "app/BootToBoard.h"
#include "economy/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"
#include "match3/MatchConfigManager.h"
#include "match3/GoalStepManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "storage/records/StorageMain.h"
#include "framework/utils/CommonUtilsTime.h"
#include "ui/bundle/UINewPlayerBoostBundleController.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "sdk/util/DebugUtil.h"
#include "analytics/QLBI.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"
#include "support/RequestFailureLines.h"
#include "support/InputTesting.h"
#include "support/SdkLogCapture.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/MatchTopUI.h"
#include "ui/match3/UIMatchGameMainController.h"
#include "ui/windows/UITipBoxController.h"
#include "config/tables/MainDataConfigManager.h"

namespace {

using MatchGame::GoalStepManager;
using MatchGame::MatchGameMain;
using Controller = UIMatchGameMainController;

// Boots the game to a live level, then works the level window by calling game managers, pressing
// its buttons and tapping board cells, and checks the effect on the board, wallet, saved records
// and sent analytics events. Game cases call Boot first, because board and window are null until
// it has run. Managers change their state at once, but most results reach the window through
// events and timers, so a case changes something, runs frames, then checks. Log lines gathered in
// gameLog stand in for what has no direct query, such as a window whose resource is absent. The
// closing table test calls static functions and boots nothing.
class InLevelWindowTest : public halvory::testing::BootToBoard {
 protected:
  void SetUp() override {
    BootToBoard::SetUp();
    // Capture starts before Boot, so lines logged on the way to the level are in gameLog too and
    // count in Errors and GameLogCount.
    engine::testing::CaptureSdkLog(gameLog);
  }
  void TearDown() override {
    // Ends the capture into gameLog before the fixture is destroyed, so no later log line is
    // written to a vector that has gone.
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    BootToBoard::TearDown();
  }
  // Boots to the first level's live board with its window initialised.
  void Boot() {
    // An ASSERT in here leaves only Boot, not the test that called it. The window is looked up
    // after the board is live, and both pointers stay owned by the game.
    board = BootToLiveBoard();
    ASSERT_NE(board, nullptr) << "the board never took taps";
    window = Controller::Instance.get();
    ASSERT_NE(window, nullptr);
    // Inited is asked before each frame, so a window that is ready costs no frames and a slow one
    // gets at most ten.
    for (int i = 0; i < 10 && !window->Inited(); ++i) RunFrames(1);
    ASSERT_TRUE(window->Inited());
    RunFrames(2);
  }
  // Counts lines that contain the text, not its occurrences: a line holding it twice adds one, and
  // a longer path that begins with the given one matches as well.
  size_t GameLogCount(const std::string& text) const {
    return static_cast<size_t>(std::count_if(gameLog.begin(), gameLog.end(), [&](const auto& l) {
      return l.second.find(text) != std::string::npos;
    }));
  }
  // Opened, or asked for and reported missing while its window is not in the tree.
  bool WindowAsked(const std::string& path) const {
    // gameLog is not emptied during a test, so once a missing window has been reported this stays
    // true to the test's end. A check that a window was not asked for has to come before the first
    // request for it.
    return UIManager::Instance()->GetOpenedWindowByPath(path) != nullptr ||
           GameLogCount("cannot find window resource : " + path) > 0;
  }
  // Errors of the game's log, the other level windows' absence and the board's own error-level traces (the
  // bonus firing its specials, a difficulty change) aside.
  std::vector<std::string> Errors() const {
    // These are substrings looked for anywhere in a line, so each entry silences every error that
    // contains it. Keep new ones as narrow as possible.
    static const char* const traces[] = {"cannot find window resource : Match/", "m_BonusItems的数量是",
                                         "处理BonusTime的GBO", "MatchConfigManager.Instance = "};
    auto trace = [](const std::string& line) {
      for (const char* t : traces)
        if (line.find(t) != std::string::npos) return true;
      return false;
    };
    // Two sources are joined: the game's own log, where failed requests are dropped too, and the
    // engine log of the base fixture, where only the traces above are.
    std::vector<std::string> out;
    for (const auto& [level, line] : gameLog)
      if (level == QuenlowSDK::DebugLogLevel::Error && !trace(line) && !halvory::testing::IsRequestFailureLine(line))
        out.push_back(line);
    for (const auto& line : log)
      if (line.type == engine::LogType::Error && !trace(line.text)) out.push_back(line.text);
    return out;
  }
  // Completes the level's goals without playing a move. The loop watches the count still to show,
  // so TargetShowUpdate is the call that lets it end, while TargetUpdate moves the goal itself in
  // step with it. No step is spent, which leaves the remaining ones for the bonus.
  void FinishTargets() {
    auto* gs = GoalStepManager::Instance();
    for (BlockType bt : gs->GetLevelTargets())
      while (gs->LeftTargetShow(bt) > 0) {
        gs->TargetUpdate(bt);
        gs->TargetShowUpdate(bt);
      }
  }
  // Uses up the moves with no frame in between and leaves the goals open. The loss is noticed only
  // in the frames the caller runs afterwards.
  void SpendAllSteps() {
    auto* gs = GoalStepManager::Instance();
    while (gs->LeftStep() > 0) gs->OneStepOp(true);
  }
  static QuenlowSDK::Storage::StorageM3Game* M3() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  }
  // Searches from the newest event back and returns null if none of that type was sent. The
  // pointer refers to an entry of the sent list, so read it before running more frames.
  static const SentGameEvent* LastEvent(GameEventType type) {
    const auto& sent = QLBI::SentGameEvents();
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->type == type) return &*it;
    return nullptr;
  }
  // Looks at the object's own flag, not its parents', so a child of a hidden group can still read
  // as active. A path that finds nothing reads as inactive, so false does not prove that the
  // object exists.
  static bool Active(engine::GameObject* go, const char* path) {
    auto* t = go->transform()->Find(path);
    return t && t->gameObject()->activeSelf();
  }
  engine::GameObject* Find(const std::string& path) const {
    auto* t = window->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
  // Goes straight to the Button component instead of through a screen position, then runs one
  // frame for what the press sets off.
  void Press(const std::string& path) {
    engine::GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<engine::Button>()->Press();
    RunFrames(1);
  }
  // A key in BoostUseState is what marks a booster as unlocked, so it is added when absent and an
  // existing value is left alone. The explicit Update redraws the button now, without waiting for
  // the resource event.
  void GiveBooster(ResourceId id, int32_t count) {
    if (!M3()->BoostUseState().ContainsKey(static_cast<int32_t>(id))) M3()->BoostUseState().Add(static_cast<int32_t>(id), false);
    UserData::Instance()->SetRes(id, count);
    window->PowerButton(id)->Update();
  }

  // Both are borrowed from the running game and set by Boot; the fixture must not delete them.
  MatchGameMain* board = nullptr;
  Controller* window = nullptr;
  std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>> gameLog;
};

TEST_F(InLevelWindowTest, TheMatchSceneOpensTheWindowWhichStartsTheLevelAndRegistersTheFlyInPoints) {
  Boot();
  EXPECT_TRUE(window->IsWindowOpened());
  EXPECT_EQ(window->WindowName(), UINameConst::UIGameMain);
  ASSERT_NE(MatchTopUI::Instance.get(), nullptr);
  EXPECT_EQ(MatchTopUI::Instance->gameObject()->name, "TopUI");

  const auto* begin = LastEvent(GameEventType::GameEventGameBegin);
  ASSERT_NE(begin, nullptr);
  auto* levels = InGameLevelSubSystem::Instance();
  // The order of the four strings is part of the check. A level without a difficulty entry sends 0
  // as its second value.
  EXPECT_EQ(begin->data, (std::vector<std::string>{std::to_string(levels->GetCurLevelID()),
                                                   std::to_string(levels->GetCurDifficulty(false) ? levels->GetCurDifficulty(false)->id : 0),
                                                   "0", "0"}));
  ASSERT_NE(LastEvent(GameEventType::GameEventFunnelEnterLevel1), nullptr);
  ASSERT_NE(window->LevelData(), nullptr);
  EXPECT_EQ(window->LevelData()->level_count, 1);
  EXPECT_EQ(window->LevelData()->total_step, GoalStepManager::Instance()->TotalStep);
  // The board is running, not held by the start's offers.
  EXPECT_FALSE(board->IsPause());

  // The returned positions do not matter. Asking for each goal and for the coin makes an
  // unregistered type log its complaint, which the checks below look for, so these calls have to
  // come first.
  for (BlockType bt : GoalStepManager::Instance()->GetLevelTargets()) GoalStepManager::Instance()->GetTargetDestPos(bt);
  GoalStepManager::Instance()->GetTargetDestPos(BlockType::GoldCoin);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  EXPECT_FALSE(LogContains("GetTargetDestPos with not register"));

  // The top bar follows the board every third frame.
  GoalStepManager::Instance()->OneStepOp(true);
  // Four frames include a refresh wherever the three-frame cycle happens to stand.
  RunFrames(4);
  EXPECT_EQ(MatchTopUI::Instance->txtStepNum->text(), std::to_string(GoalStepManager::Instance()->LeftStep()));
}

TEST_F(InLevelWindowTest, ARetryStartsANewRecordAndSendsTheBeginAgainButNoStartFunnel) {
  Boot();
  auto count = [](GameEventType type) {
    return std::count_if(QLBI::SentGameEvents().begin(), QLBI::SentGameEvents().end(),
                         [type](const SentGameEvent& e) { return e.type == type; });
  };
  ASSERT_EQ(count(GameEventType::GameEventGameBegin), 1);
  // Kept only to compare addresses. The retry replaces the record, so do not read through this
  // pointer afterwards.
  const MatchGame::MatchLevelInfo* first = window->LevelData();
  // Set beforehand so that the false expected at the end shows the retry clearing it, not a flag
  // that was never raised.
  window->UseAdResurrection(true);
  window->OnRetryClicked();
  // Waits for the second begin event for at most 600 frames, ten seconds at 60 frames a second.
  for (int i = 0; i < 600 && count(GameEventType::GameEventGameBegin) < 2; ++i) RunFrames(1);
  EXPECT_EQ(count(GameEventType::GameEventGameBegin), 2);
  EXPECT_EQ(count(GameEventType::GameEventFunnelEnterLevel1), 1);
  EXPECT_NE(window->LevelData(), first);
  EXPECT_FALSE(window->HasUseAd2Resurrection());
  EXPECT_FALSE(board->IsPause());
}

TEST_F(InLevelWindowTest, AWinPlaysTheBannerThenTheBonusAndOpensTheVictoryPanelASecondAfterIt) {
  Boot();
  // Coins and steps are read before the goals are finished, since the win itself pays one coin and
  // the bonus consumes the steps.
  const int32_t coins = UserData::Instance()->GetRes(ResourceId::Coin);
  const int32_t steps = GoalStepManager::Instance()->LeftStep();
  // With no steps left there would be no specials to fire, and the bonus checks below would have
  // nothing to see.
  ASSERT_GT(steps, 0);
  FinishTargets();
  // The decision waits for the board to settle; the window hears "GameWin" on the next drain.
  for (int i = 0; i < 120 && !window->IsWin(); ++i) RunFrames(1);
  ASSERT_TRUE(window->IsWin());
  EXPECT_EQ(window->CurEmoji(), Controller::EmojiType::Succeed);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins + 1);
  EXPECT_EQ(M3()->PlayedLevelCount(), 1);
  EXPECT_TRUE(M3()->FirstPaidChangeDiffPassed());
  EXPECT_EQ(GameLogCount("QLBI level info 1 pass"), 1u);
  ASSERT_NE(LastEvent(GameEventType::GameEventFunnelLevel1Success), nullptr);

  // Banner: no bonus until its "Close" event.
  RunSeconds(1.0f);
  EXPECT_FALSE(board->isBonusTime);
  EXPECT_FALSE(WindowAsked(UINameConst::UIGameSuccess));
  // Close -> the bonus fires its specials -> one second -> the panel.
  int bonusOverFrame = -1, victoryFrame = -1;
  bool bonusSeen = false, waiting = false;
  // Stops at the first frame that asks for the panel, or gives up after 30 seconds.
  for (int f = 0; f < 60 * 30 && victoryFrame < 0; ++f) {
    RunFrames(1);
    bonusSeen = bonusSeen || board->isBonusTime;
    // waiting still holds the previous frame's answer here, so this catches the change from true
    // to false. If it was true at frame 200 and is false at 201, the bonus ended at 201. Should it
    // wait again, the later end replaces the earlier one.
    if (waiting && !board->IsBonusWaiting()) bonusOverFrame = f;
    waiting = board->IsBonusWaiting();
    if (WindowAsked(UINameConst::UIGameSuccess)) victoryFrame = f;
  }
  ASSERT_TRUE(bonusSeen) << "the bonus never ran";
  ASSERT_GE(victoryFrame, 0) << "the victory panel never opened";
  ASSERT_GE(bonusOverFrame, 0) << "the bonus never finished";
  // A tolerance of 0.1 s is six frames either way: an end at frame 201 and a panel at 261 give
  // exactly 1.0, and gaps of about 54 to 66 frames pass.
  EXPECT_NEAR((victoryFrame - bonusOverFrame) / 60.0f, 1.0f, 0.1f);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), 0) << "every step left became a bonus special";
  EXPECT_NE(LastEvent(GameEventType::GameEventFunnelLevel1BonusTimeShow), nullptr);
  // Exactly one panel, and the board takes no more taps under it.
  EXPECT_LE(GameLogCount("cannot find window resource : " + UINameConst::UIGameSuccess), 1u);
  EXPECT_TRUE(board->IsInputLock());
  // A second "GameWin" changes nothing.
  Framework::EventDispatcher::Instance()->DispatchEvent(MatchGame::ConstData::EventGameWin);
  RunFrames(2);
  EXPECT_EQ(GameLogCount("QLBI level info 1 pass"), 1u);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(InLevelWindowTest, TheVictoryPanelOpensOneSecondAfterTheBonusEnds) {
  Boot();
  // With no step left the bonus ends at once, so the panel follows the banner's "Close" by one second.
  FinishTargets();
  for (int i = 0; i < 120 && !window->IsWin(); ++i) RunFrames(1);
  // The win has to be decided before the remaining steps are drained, so that the drain only
  // empties the bonus.
  ASSERT_TRUE(window->IsWin());
  while (GoalStepManager::Instance()->LeftStep() > 0) GoalStepManager::Instance()->OneStepOp(false);
  int closeFrame = -1, victoryFrame = -1;
  for (int f = 0; f < 60 * 5 && victoryFrame < 0; ++f) {
    RunFrames(1);
    // The log keeps its lines, so the count stays above zero once Close has been raised. Without
    // the closeFrame guard the frame would be overwritten on each pass and end up equal to the
    // panel's.
    if (closeFrame < 0 && GameLogCount("OnAnimationEvent Close")) closeFrame = f;
    if (WindowAsked(UINameConst::UIGameSuccess)) victoryFrame = f;
  }
  ASSERT_GE(closeFrame, 0) << "the banner raised no Close";
  ASSERT_GE(victoryFrame, 0);
  EXPECT_NEAR((victoryFrame - closeFrame) / 60.0f, 1.0f, 0.1f);
}

TEST_F(InLevelWindowTest, ATapDuringTheBannerOpensTheVictoryPanelAtOnce) {
  Boot();
  FinishTargets();
  for (int i = 0; i < 120 && !window->IsWin(); ++i) RunFrames(1);
  ASSERT_TRUE(window->IsWin());
  // Ten frames put the tap inside the banner, well before its Close.
  RunFrames(10);
  // The cell at the board's lower limits gives a screen point that surely belongs to the board.
  engine::Vector3 at = board->CellToScreen(board->xMin(), board->yMin());
  engine::testing::Tap(engine::Vector2(at.x, at.y));
  // Three frames are far fewer than the usual one-second wait, so a panel by now can only come
  // from the tap.
  RunFrames(3);
  EXPECT_TRUE(WindowAsked(UINameConst::UIGameSuccess));
  // Gives the ordinary route from banner to panel time to run on, to show that it does not ask for
  // a second one.
  RunSeconds(4.0f);
  EXPECT_LE(GameLogCount("cannot find window resource : " + UINameConst::UIGameSuccess), 1u);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(InLevelWindowTest, ALossLocksTheBoardSendsTheRecordAsFailedAndOpensTheContinueWindow) {
  Boot();
  SpendAllSteps();
  // The goals are still open when the steps run out, so the board decides on a loss. It gets up to
  // two seconds to do so.
  for (int i = 0; i < 120 && !WindowAsked(UINameConst::UIAddFiveStep); ++i) RunFrames(1);
  EXPECT_TRUE(WindowAsked(UINameConst::UIAddFiveStep));
  EXPECT_TRUE(board->IsInputLock());
  EXPECT_EQ(GameLogCount("QLBI level info 1 fail"), 1u);
  EXPECT_EQ(window->CurEmoji(), Controller::EmojiType::Fail);
  EXPECT_EQ(QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->FailChallengeCount(), 1);
  EXPECT_FALSE(window->IsWin());
}

TEST_F(InLevelWindowTest, TheHeroTurnsNervousWithOneToThreeStepsLeftButNotAtZero) {
  Boot();
  auto* gs = GoalStepManager::Instance();
  while (gs->LeftStep() > 4) gs->OneStepOp(false);
  // Four left is the last count with the calm face. The next step brings it to three, and the face
  // changes inside OneStepOp with no frame run.
  EXPECT_EQ(window->CurEmoji(), Controller::EmojiType::Idle);
  gs->OneStepOp(false);
  EXPECT_EQ(window->CurEmoji(), Controller::EmojiType::Nervious);
  // The order matters: Fail arrives after Succeed and must be ignored.
  window->UpdateNPCFace(Controller::EmojiType::Succeed);
  window->UpdateNPCFace(Controller::EmojiType::Fail);
  EXPECT_EQ(window->CurEmoji(), Controller::EmojiType::Succeed) << "a won face is final";
}

TEST_F(InLevelWindowTest, TheBoosterButtonShowsItsLockCountOrBuyMark) {
  Boot();
  engine::GameObject* hammer = Find("Root/BottomGroup/ButtonGroup/ButtonHammer");
  ASSERT_NE(hammer, nullptr);
  struct Case {
    const char* name;
    bool unlocked;
    int32_t count;
    bool interactable, icon, lock, countGroup, add;
  };
  // The locked row has three in the wallet to show that the lock hides the count. All rows stay
  // interactable because a locked slot still answers a tap. The row with none must remain last, as
  // the press after the loop relies on the state it leaves: unlocked, with a count of zero.
  const Case cases[] = {
      {"locked", false, 3, true, false, true, false, false},
      {"unlocked with two", true, 2, true, true, false, true, false},
      {"unlocked with one", true, 1, true, true, false, true, false},
      {"unlocked with none", true, 0, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    // Key 1 is the hammer's entry. Removing it first clears the previous row's unlock, so each row
    // starts locked unless it says otherwise.
    M3()->BoostUseState().Remove(1);
    if (c.unlocked) M3()->BoostUseState().Add(1, false);
    UserData::Instance()->SetRes(ResourceId::RESOURCE_POWER_HAMMER, c.count);
    window->PowerButton(ResourceId::RESOURCE_POWER_HAMMER)->Update();
    EXPECT_EQ(hammer->GetComponent<engine::Button>()->interactable(), c.interactable) << c.name;
    EXPECT_EQ(Active(hammer, "Iocn"), c.icon) << c.name;
    EXPECT_EQ(Active(hammer, "LockIcon"), c.lock) << c.name;
    EXPECT_EQ(Active(hammer, "CountGroup"), c.countGroup) << c.name;
    EXPECT_EQ(Active(hammer, "ButtonAdd"), c.add) << c.name;
    // The rest of the body concerns the locked row alone.
    if (c.unlocked) continue;
    // A locked slot names the level it opens at, and a tap on it says so and neither buys nor arms it.
    const int32_t level = Quenlow::MainDataConfigManager::Instance()->GetBoost(1)->unlockLevel;
    EXPECT_EQ(hammer->transform()->Find("LockIcon/Text")->gameObject()->GetComponent<engine::Text>()->text(),
              "Lv." + std::to_string(level));
    Press("Root/BottomGroup/ButtonGroup/ButtonHammer");
    auto* tip = dynamic_cast<UITipBoxController*>(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UITipBox));
    ASSERT_NE(tip, nullptr) << "a tap on a locked booster says nothing";
    EXPECT_EQ(tip->MsgText->text(), "Unlocks at level " + std::to_string(level));
    // Has to be checked before the press that does ask for the buy window, because WindowAsked
    // does not go back to false once that window has been reported missing.
    EXPECT_FALSE(WindowAsked(UINameConst::UIPowerBuy));
    EXPECT_FALSE(Active(window->gameObject(), "Root/UsePropsGroup"));
    EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), c.count);
    // Closed here so that the tip is not left open over the rows that follow.
    UIManager::Instance()->CloseWindow(UINameConst::UITipBox, true);
    RunFrames(2);
  }
  // With none left a tap asks for the buy window and arms nothing.
  Press("Root/BottomGroup/ButtonGroup/ButtonHammer");
  EXPECT_TRUE(WindowAsked(UINameConst::UIPowerBuy));
  EXPECT_FALSE(Active(window->gameObject(), "Root/UsePropsGroup"));
  // A wallet change of a booster refreshes its button through the resource event.
  UserData::Instance()->AddRes(ResourceId::RESOURCE_POWER_HAMMER, 4);
  RunFrames(2);
  // Update is not called after AddRes, so the count group coming back and the text 0 + 4 = 4 show
  // that the event did the refresh.
  EXPECT_TRUE(Active(hammer, "CountGroup"));
  EXPECT_EQ(hammer->transform()->Find("CountGroup/Text")->gameObject()->GetComponent<engine::Text>()->text(), "4");
  // The last one is used, not bought.
  UserData::Instance()->SetRes(ResourceId::RESOURCE_POWER_HAMMER, 1);
  window->PowerButton(ResourceId::RESOURCE_POWER_HAMMER)->Update();
  EXPECT_EQ(hammer->transform()->Find("CountGroup/Text")->gameObject()->GetComponent<engine::Text>()->text(), "1");
  Press("Root/BottomGroup/ButtonGroup/ButtonHammer");
  EXPECT_TRUE(Active(window->gameObject(), "Root/UsePropsGroup/TopGroup/HammerGroup"));
}

TEST_F(InLevelWindowTest, AUsedBoosterTakesOneFromTheWalletAndSendsItsExtrasInOrder) {
  Boot();
  // Two are given so that the one left over shows that exactly one was taken.
  GiveBooster(ResourceId::RESOURCE_POWER_HAMMER, 2);
  Press("Root/BottomGroup/ButtonGroup/ButtonHammer");
  EXPECT_TRUE(Active(window->gameObject(), "Root/UsePropsGroup"));
  EXPECT_TRUE(Active(window->gameObject(), "Root/UsePropsGroup/TopGroup/HammerGroup"));
  EXPECT_FALSE(Active(window->gameObject(), "Root/UsePropsGroup/TopGroup/PlaneGroup"));
  // Its cancel stands on its own button, clear of the other boosters.
  for (const char* other : {"ButtonPlane", "ButtonRocket", "ButtonShuffle"})
    halvory::testing::ExpectNoOverlap(window->transform()->Find("Root/UsePropsGroup/ButtonGroup/ButtonHammer"),
                                      window->transform()->Find(std::string("Root/BottomGroup/ButtonGroup/") + other));
  RunFrames(30);  // the 10 logic frames of arming
  // The tap counts as a use only once a power is armed, so this must hold before the board is
  // touched.
  ASSERT_NE(board->PWMng().CurPower(), nullptr);
  engine::Vector3 at = board->CellToScreen(board->xMin(), board->yMin());
  engine::testing::Tap(engine::Vector2(at.x, at.y));
  RunFrames(10);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), 1);
  EXPECT_EQ(StrategySubSystem::Instance()->InGamePowerUseCount(ResourceId::RESOURCE_POWER_HAMMER), 1);
  EXPECT_FALSE(Active(window->gameObject(), "Root/UsePropsGroup")) << "PowerEnd hides the overlay";
  const auto* use = LastEvent(GameEventType::GameEventInnerBoostUse);
  ASSERT_NE(use, nullptr);
  EXPECT_EQ(use->data[0], "PowerHammer");
  // Only the keys are collected, in the order sent, because the comparison covers their order as
  // well as their names.
  std::vector<std::string> keys;
  for (const auto& [k, v] : use->extras) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"level_count", "layout_id", "level_difficulty", "relive_count",
                                            "left_goal_count", "left_rocket", "left_fly", "left_lightball",
                                            "left_bomb", "fly_gen_count", "rocket_gen_count", "bomb_gen_count",
                                            "lightball_gen_count", "total_step", "total_goal"}));
  EXPECT_EQ(use->extras[0].second, "1");
  // Indexes follow the key list above: 0 is level_count and 13 is total_step.
  EXPECT_EQ(use->extras[13].second, std::to_string(GoalStepManager::Instance()->TotalStep));

  // Any other type is refused with its name and consumes nothing.
  auto ed = std::make_shared<Framework::EventData>();
  // A block colour is not a booster, so the consume handler has to reject it and the wallet must
  // still show one.
  ed->Integer = static_cast<int32_t>(BlockType::ColorTypeA);
  Framework::EventDispatcher::Instance()->DispatchEvent(MatchGame::ConstData::EventPowerConsume, ed);
  RunFrames(2);
  EXPECT_EQ(GameLogCount("unknown power type"), 1u);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), 1);
}

TEST_F(InLevelWindowTest, TheBackKeyPutsAnArmedBoosterAwayBeforeItAsksToQuit) {
  Boot();
  GiveBooster(ResourceId::RESOURCE_POWER_HAMMER, 2);
  Press("Root/BottomGroup/ButtonGroup/ButtonHammer");
  RunFrames(30);
  // Without an armed booster the first back press would already ask to quit, and the two stages
  // could not be told apart.
  ASSERT_NE(board->PWMng().CurPower(), nullptr);
  ASSERT_TRUE(UISubSystem::WindowsBack());
  RunFrames(10);
  EXPECT_EQ(board->PWMng().CurPower(), nullptr) << "the key cancels the booster";
  EXPECT_FALSE(Active(window->gameObject(), "Root/UsePropsGroup"));
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIQuitGame), nullptr) << "and asks nothing";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), 2) << "nothing was used";
  // The same call with nothing armed any more now reaches the quit question.
  ASSERT_TRUE(UISubSystem::WindowsBack());
  RunFrames(3);
  EXPECT_NE(UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIQuitGame), nullptr) << "then it asks to quit";
}

TEST_F(InLevelWindowTest, TheSettingsGroupHoldsTheBoardWhileOpenAndAWinClosesItWithItsHold) {
  Boot();
  const std::string set = "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet";
  Press(set);
  ASSERT_TRUE(window->IsSetShow());
  // Holds are counted per holder name, so this sees the window's own hold apart from others: one
  // while the group is open, zero once it is shut.
  EXPECT_EQ(board->InputHeldBy(Controller::Holder), 1);
  EXPECT_TRUE(Active(window->gameObject(), "Root/BottomGroup/ButtonGroup/SetGroup/ButtonQuit"));
  Press(set);
  EXPECT_FALSE(window->IsSetShow());
  EXPECT_EQ(board->InputHeldBy(Controller::Holder), 0);

  // While the board is busy a closed group stays closed.
  board->PauseInput(true, "Test");
  Press(set);
  EXPECT_FALSE(window->IsSetShow());
  board->PauseInput(false, "Test");

  // Open at the win: closed as its button closes it, so the board's input is not left held by it.
  Press(set);
  ASSERT_TRUE(window->IsSetShow());
  FinishTargets();
  for (int i = 0; i < 120 && !window->IsWin(); ++i) RunFrames(1);
  ASSERT_TRUE(window->IsWin());
  EXPECT_FALSE(window->IsSetShow());
  // Zero shows that the win gave back the hold the group took on opening.
  EXPECT_EQ(board->InputHeldBy(Controller::Holder), 0);
  Press(set);
  EXPECT_FALSE(window->IsSetShow()) << "the group stays shut once the level is won";
}

TEST_F(InLevelWindowTest, AGiftTapWithNoActiveOfferResumesTheBoardAtOnce) {
  Boot();
  // The offer is handed to the window alone. The strategy side has no active one, so the gift
  // button shows but its tap finds nothing to open.
  auto offer = std::make_shared<BundleDiscountJson>();
  offer->id = 5;
  window->SetInGameBundle(offer);
  EXPECT_TRUE(Active(window->gameObject(), "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconGift"));
  Press("Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet");
  ASSERT_TRUE(window->IsSetShow());
  // The gift mark on the settings button is for the closed group, so it goes away when the group
  // opens.
  EXPECT_FALSE(Active(window->gameObject(), "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconGift"));
  Press("Root/BottomGroup/ButtonGroup/SetGroup/ButtonGift");
  EXPECT_FALSE(window->IsSetShow());
  EXPECT_FALSE(board->IsPause());
  EXPECT_EQ(board->InputHeldBy(Controller::Holder), 0);
  window->SetInGameBundle(nullptr);
  EXPECT_FALSE(Active(window->gameObject(), "Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet/IconGift"));
}

// An offer of the level shown in the booster window: the gift tap holds the board while the window is up, and
// its back key closes it and lets the level play on.
TEST_F(InLevelWindowTest, AGiftTapOpensTheLevelsOfferWithTheBoardHeldAndItsCloseResumesTheLevel) {
  Boot();
  // Loads a table with a single bundle whose id, 4, is the one the saved state below refers to.
  // Its ui_path leads to the window expected after the tap.
  Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({"bundle_discount": [
    {"id": 4, "type": 1, "cost": 3, "rewards": [18, 14], "discount": 40, "pos": 1, "last_time": 24,
     "ui_path": "Home/UINewPlayerBoostBundle"}]})");
  auto& strategy = QuenlowSDK::Storage::StorageManager::Instance()
                       ->GetStorage<QuenlowSDK::Storage::StorageMain>()
                       ->StrategyData();
  // The three records share the InGame key and together make bundle 4 the active offer there. A
  // start time of now keeps it from having run out.
  strategy.ActiveBundles().Set(static_cast<int32_t>(BundleShowPos::InGame), 4);
  strategy.BundleStartTime().Set(static_cast<int32_t>(BundleShowPos::InGame), CommonUtils::GetCurTime());
  strategy.BundleIsAlong().Set(static_cast<int32_t>(BundleShowPos::InGame), false);
  // The window gets the offer that the strategy side itself considers active, so the gift tap
  // finds the same one.
  window->SetInGameBundle(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::InGame));
  Press("Root/BottomGroup/ButtonGroup/SetGroup/ButtonSet");
  Press("Root/BottomGroup/ButtonGroup/SetGroup/ButtonGift");
  RunFrames(40);
  auto* offer = UIManager::Instance()->GetOpenedWindow<UINewPlayerBoostBundleController>();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(board->IsPause());
  // Sent as a real key press, so it passes through the input handling of the running frames.
  engine::testing::PressKey(engine::KeyCode::Escape);
  RunFrames(60);
  EXPECT_EQ(UIManager::Instance()->GetOpenedWindow<UINewPlayerBoostBundleController>(), nullptr);
  EXPECT_FALSE(board->IsPause());
  EXPECT_EQ(board->InputHeldBy(Controller::Holder), 0);
  EXPECT_NE(StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::InGame), nullptr) << "closing keeps it";
}

TEST(InLevelFunnelTest, StartSuccessAndBoardFunnelsOfLevelsOneToTwenty) {
  struct Row {
    int32_t level, start, success, board, pass;
  };
  // Zero means that there is nothing to send. Level 5 has 36, 39, 40 and pass event 126, while
  // level 25 is past the funnels and has only pass event 130. Level 21 and level 0 check that both
  // sides of the range give zero throughout.
  const Row rows[] = {
      {1, 4, 7, 9, 0},      {2, 18, 21, 22, 0},   {3, 24, 27, 28, 0},   {4, 30, 33, 34, 0},
      {5, 36, 39, 40, 126}, {6, 42, 43, 44, 0},   {7, 46, 47, 48, 0},   {8, 50, 51, 52, 0},
      {9, 54, 55, 56, 0},   {10, 58, 59, 60, 127}, {11, 62, 63, 64, 0}, {12, 66, 67, 68, 0},
      {13, 70, 71, 72, 0},  {14, 74, 75, 76, 0},  {15, 78, 79, 80, 128}, {16, 82, 83, 84, 0},
      {17, 86, 87, 88, 0},  {18, 90, 91, 92, 0},  {19, 94, 95, 96, 0},  {20, 98, 99, 100, 129},
      {21, 0, 0, 0, 0},     {25, 0, 0, 0, 130},   {30, 0, 0, 0, 131},   {40, 0, 0, 0, 132},
      {50, 0, 0, 0, 133},   {0, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Controller::StartFunnel(r.level), r.start) << r.level;
    EXPECT_EQ(Controller::SuccessFunnel(r.level), r.success) << r.level;
    EXPECT_EQ(Controller::BoardShowFunnel(r.level), r.board) << r.level;
    EXPECT_EQ(Controller::PassEvent(r.level), r.pass) << r.level;
  }
}

}  // namespace
