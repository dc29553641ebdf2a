// The level start window: the pre-level item buttons, the decoration by level type, the win streak or the
// goals, and Play, which spends a life, hands the choice to the board and enters the level once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/EnergyModel.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/CommonUtilsTime.h"
#include "match3/MatchGameMain.h"
#include "monetisation/StrategySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/LocalizationManager.h"
#include "app/BoardPixels.h"
#include "tests/ui/PressTesting.h"
#include "tests/ui/match3/LevelWindowsTesting.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/UIGameBeginController.h"
#include "ui/match3/UIMatchBuyPropsController.h"
#include "ui/windows/UITipBoxController.h"
#include "config/tables/MainDataConfigManager.h"

namespace ui_testing {
namespace {

using MatchGame::MatchGameData;
using State = PreItemWrapper::ItemState;

constexpr const char* kButtons = "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/";
// One minute in milliseconds, the unit of the stored end times and of the test clock.
constexpr int64_t kMinute = 60000;

// Fixture for a window opened at level 10, the level whose type LoadLevels sets, with five lives
// in the wallet. Tests change the save or the tables first and open the window afterwards, since
// the buttons take their first state from what is stored at opening.
class LevelStartTest : public LevelWindowTest {
 protected:
  void SetUp() override {
    LevelWindowTest::SetUp();
    M3()->SetPlayedLevelCount(9);  // level 10
    Wallet()->SetRes(ResourceId::Energy, 5);
  }
  UIGameBeginController* OpenBegin() { return Open<UIGameBeginController>(UINameConst::GameBegin); }
  static std::string Button(const char* name) { return std::string(kButtons) + name; }
  // Reads what Play handed to the board. The read also takes the list away, so call it once per
  // start; some callers use it just to drop what an earlier start left.
  std::vector<BlockType> HandedPreItems() { return MatchGameData::Instance()->FetchPreItems(); }
};

// Runs the rocket button, wrapper 0 with save key 5, through a table of stored states. Each row
// closes the window and opens it anew, because the state under test is the one worked out at
// opening.
TEST_F(LevelStartTest, PreItemButtonsShowTheirStateTable) {
  struct Case {
    const char* name;
    int32_t played;
    bool unlocked;
    bool saved;
    int32_t count;
    int64_t infEndFromNow;  // 0: none stored
    State state;
    const char* shown;
    bool interactable;
    const char* text;  // of the shown group, when it has one to check
  };
  // Nine played levels put the player at level 10, past the unlock level of 5, while two put them
  // at level 3. A saved choice with none held must fall back to NotUsing, or Play would have
  // nothing to take.
  const Case cases[] = {
      {"locked before its level", 2, false, false, 0, 0, State::UnLocked, "LockGroup", true, nullptr},
      {"none held", 9, true, false, 0, 0, State::NotUsing, "AddGroup", true, nullptr},
      {"held, not chosen", 9, true, false, 2, 0, State::NotUsing, "CountGroup", true, "CountGroup/Text"},
      {"chosen and held", 9, true, true, 2, 0, State::InUsing, "UseGroup", true, nullptr},
      {"chosen but none held", 9, true, true, 0, 0, State::NotUsing, "AddGroup", true, nullptr},
      {"infinite for 90 minutes", 9, true, false, 0, 90 * kMinute + 30000, State::InfTime, "InfiniteGroup", true,
       "InfiniteGroup/TimeGroup/Text"},
      {"infinite time run out", 9, true, false, 1, -kMinute, State::NotUsing, "CountGroup", true, nullptr},
  };
  const char* groups[] = {"AddGroup", "CountGroup", "UseGroup", "LockGroup", "InfiniteGroup"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    M3()->SetPlayedLevelCount(c.played);
    // Both entries are dropped so that a row does not inherit the one before. The locked row needs
    // the use state missing altogether, since Unlock marks an item as opened by writing that
    // entry, even with false.
    M3()->BoostUseState().Remove(5);
    M3()->PreItemINFEndTime().Remove(5);
    if (c.unlocked) Unlock(ResourceId::RESOURCE_ITEM_ROCKET, c.saved, c.count);
    if (c.infEndFromNow) M3()->PreItemINFEndTime().Set(5, CommonUtils::GetCurTime() + c.infEndFromNow);
    auto* w = OpenBegin();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ItemWrappers()[0]->State(), c.state);
    auto* button = w->transform()->Find(Button("ButtonRocker"));
    // One of the five groups shows and the other four are hidden, so a group left on from another
    // state fails here too.
    for (const char* g : groups)
      EXPECT_EQ(ActiveAt(button, g), std::string(g) == c.shown) << g;
    // The button stays interactable even when locked, because the tap on it has to bring up the
    // tip.
    EXPECT_EQ(button->gameObject()->GetComponent<engine::Button>()->interactable(), c.interactable);
    // The stored end is 90.5 minutes ahead. The spare 30 seconds keep the label at 01h30m even if
    // the clock moves on during the opening frames; with exactly 90 minutes it could drop to
    // 01h29m.
    if (c.text && c.state == State::InfTime) { EXPECT_EQ(TextAt(button, c.text)->text(), "01h30m"); }
    if (c.text && c.state == State::NotUsing) { EXPECT_EQ(TextAt(button, c.text)->text(), std::to_string(c.count)); }
    // An end time already in the past is removed from the save when the window opens, not merely
    // ignored.
    if (c.infEndFromNow < 0) { EXPECT_FALSE(M3()->PreItemINFEndTime().ContainsKey(5)); }
    if (c.state == State::UnLocked) {
      // Under its padlock a locked item names its level, and a tap takes nothing and says so.
      const std::string level = std::to_string(Quenlow::MainDataConfigManager::Instance()->GetBoost(5)->unlockLevel);
      EXPECT_EQ(TextAt(button, "LockGroup/Text")->text(), "Lv." + level);
      TapAt(w, Button("ButtonRocker"));
      auto* tip = dynamic_cast<UITipBoxController*>(M().GetOpenedWindowByPath(UINameConst::UITipBox));
      ASSERT_NE(tip, nullptr);
      const std::string said = tip->MsgText->text();
      EXPECT_NE(said.find(std::to_string(Quenlow::MainDataConfigManager::Instance()->GetBoost(5)->unlockLevel)),
                std::string::npos)
          << said;
      EXPECT_EQ(w->ItemWrappers()[0]->State(), State::UnLocked);
      EXPECT_FALSE(M3()->BoostUseState().ContainsKey(5));
      // The tip is closed before the level start window so that it is not left over for the next
      // row.
      M().CloseWindow(UINameConst::UITipBox, true);
    }
    M().CloseWindow(UINameConst::GameBegin, true);
    RunFrames(2);
  }
}

// Follows a choice that lives in the open window alone: taps change the wrapper's state, while the
// save and the wallet stay as they were until Play.
TEST_F(LevelStartTest, TapsToggleTheChoiceWithoutSavingItAndAnEmptyItemOpensItsBuyWindow) {
  Unlock(ResourceId::RESOURCE_ITEM_ROCKET, false, 2);
  Unlock(ResourceId::RESOURCE_ITEM_BOMB, false, 0);
  Unlock(ResourceId::RESOURCE_ITEM_LIGHTBALL, false, 1);
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  TapAt(w, Button("ButtonRocker"));
  EXPECT_EQ(w->ItemWrappers()[0]->State(), State::InUsing);
  EXPECT_TRUE(ActiveAt(w->transform(), Button("ButtonRocker/UseGroup")));
  EXPECT_FALSE(ActiveAt(w->transform(), Button("ButtonRocker/CountGroup")));
  TapAt(w, Button("ButtonRocker"));
  EXPECT_EQ(w->ItemWrappers()[0]->State(), State::NotUsing);
  // The third tap leaves the rocket chosen (on, off, on), so the button and the save now differ
  // and the check below can tell whether the tap was written.
  TapAt(w, Button("ButtonRocker"));
  // Starts as true so that the check cannot pass on the variable's own initial value.
  bool saved = true;
  M3()->BoostUseState().TryGetValue(5, saved);
  EXPECT_FALSE(saved);

  // With none held there is nothing to choose, so the tap leaves the state alone and opens the buy
  // window instead.
  TapAt(w, Button("ButtonBomb"));
  EXPECT_EQ(w->ItemWrappers()[1]->State(), State::NotUsing);
  EXPECT_NE(M().GetOpenedWindowByPath<UIMatchBuyPropsController>(UIMatchBuyPropsController::Path), nullptr);
  M().CloseWindow(UIMatchBuyPropsController::Path, true);
  RunFrames(2);

  // Closed without playing: the choice is not kept and nothing is spent.
  TapAt(w, "Root/BgPopupCommonDifficulty/ButtonClose");
  // Gives the window time to close before it is looked up.
  RunSeconds(0.5f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::GameBegin), nullptr);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_ROCKET), 2);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Energy), 5);
  EXPECT_TRUE(HandedPreItems().empty());
  // The new opening goes back to the saved false, although the rocket was chosen when the window
  // closed.
  w = OpenBegin();
  EXPECT_EQ(w->ItemWrappers()[0]->State(), State::NotUsing);
}

TEST_F(LevelStartTest, AnInfiniteItemIgnoresTapsAndTurnsToItsCountWhenItsTimeRunsOutWithTheWindowOpen) {
  Unlock(ResourceId::RESOURCE_ITEM_BOMB, false, 2);
  // Key 6 is the bomb, whose wrapper is at index 1: the wrappers follow the item ids 5 to 7 in
  // order.
  M3()->PreItemINFEndTime().Set(6, CommonUtils::GetCurTime() + 10 * kMinute);
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  TapAt(w, Button("ButtonBomb"));
  EXPECT_EQ(w->ItemWrappers()[1]->State(), State::InfTime);
  // One second past the ten minutes. A single frame must then be enough, which shows that the open
  // window checks the time itself and does not wait for a tap or a new opening.
  clock->SetUtcMs(kNow + 10 * kMinute + 1000);
  RunFrames(1);
  EXPECT_EQ(w->ItemWrappers()[1]->State(), State::NotUsing);
  // Two bombs are held, so the button falls back to its count and not to the add sign.
  EXPECT_TRUE(ActiveAt(w->transform(), Button("ButtonBomb/CountGroup")));
  EXPECT_FALSE(ActiveAt(w->transform(), Button("ButtonBomb/InfiniteGroup")));
  EXPECT_FALSE(M3()->PreItemINFEndTime().ContainsKey(6));
}

// Puts the three kinds of item side by side: the chosen rocket is paid for, the bomb is left
// alone, and the light ball is placed without being paid for.
TEST_F(LevelStartTest, PlayTakesOnlyChosenCountedItemsAndHandsEveryUsedPieceToTheBoardOnce) {
  Unlock(ResourceId::RESOURCE_ITEM_ROCKET, true, 2);   // chosen
  Unlock(ResourceId::RESOURCE_ITEM_BOMB, false, 3);    // held, not chosen
  Unlock(ResourceId::RESOURCE_ITEM_LIGHTBALL, false, 0);
  M3()->PreItemINFEndTime().Set(7, CommonUtils::GetCurTime() + 30 * kMinute);  // infinite
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ItemWrappers()[2]->State(), State::InfTime);
  // Two taps before the window has gone: one level, one life, one rocket.
  TapAt(w, "Root/MiddleGroup/ButtonPlay");
  // Calls the handler directly, with no frame in between, so it meets the window while the first
  // play is still under way.
  w->OnPlayClicked();
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Energy), 4);
  EXPECT_TRUE(MatchGameData::Instance()->UseEnergy);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_ROCKET), 1);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 3);
  // The use count covers items taken from the wallet: one for the rocket, none for the light ball
  // placed in its infinite time.
  EXPECT_EQ(StrategySubSystem::Instance()->PreGameItemUseCount(ResourceId::RESOURCE_ITEM_ROCKET), 1);
  EXPECT_EQ(StrategySubSystem::Instance()->PreGameItemUseCount(ResourceId::RESOURCE_ITEM_LIGHTBALL), 0);
  bool saved = false;
  // Play is the point where choices are saved. TryGetValue must succeed in these three lines, so a
  // missing entry fails instead of passing as false.
  EXPECT_TRUE(M3()->BoostUseState().TryGetValue(5, saved) && saved);
  EXPECT_TRUE(M3()->BoostUseState().TryGetValue(6, saved) && !saved);
  EXPECT_TRUE(M3()->BoostUseState().TryGetValue(7, saved) && !saved) << "the infinite item keeps the choice before";
  // The order is that of the buttons, rocket before light ball, and the bomb is missing because it
  // was not chosen.
  EXPECT_EQ(HandedPreItems(), (std::vector<BlockType>{BlockType::Rocket, BlockType::LightBall}));
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::GameBegin), nullptr);
  EXPECT_EQ(MatchGameData::Instance()->CurLevelID, 10);
  // The second press must not reach the hand-over either, which would show as a repeat message in
  // the log.
  EXPECT_FALSE(GameLogContains("Repeat set pre item"));

  // The choice carries to the next opening while the item lasts.
  w = OpenBegin();
  EXPECT_EQ(w->ItemWrappers()[0]->State(), State::InUsing);
  EXPECT_EQ(w->ItemWrappers()[1]->State(), State::NotUsing);
}

// Level starts in an item's infinite-use time place it without a choice; once the time has run out the item
// shows the choice the player made before it, and only a chosen one is spent.
TEST_F(LevelStartTest, AnInfiniteItemsLevelStartsKeepThePlayersChoiceForWhenItsTimeRunsOut) {
  struct Case {
    const char* name;
    bool chosen;  // the player's choice before the infinite time
    State after;
    int32_t left;  // of the two held, after a start past the time
  };
  // Both rows hold two light balls before the last start. Taken off, that start spends none and 2
  // remain; chosen, it spends one and 1 remains.
  const Case cases[] = {{"taken off", false, State::NotUsing, 2}, {"chosen", true, State::InUsing, 1}};
  M3()->SetPlayedLevelCount(21);  // level 22, past the items' guides
  // Play from the window, and the transition it opens taken away again (no level scene follows here).
  auto play = [this](UIGameBeginController* w) {
    // The second lets the start window go. The transition is then closed by hand, or it would
    // still be open when the next start is played.
    w->OnPlayClicked();
    RunSeconds(1.0f);
    M().CloseWindow(UINameConst::UITransition, true);
    RunFrames(1);
  };
  // With none held and nothing chosen, the rocket and the bomb cannot add pieces to the lists
  // checked below.
  Unlock(ResourceId::RESOURCE_ITEM_ROCKET, false, 0);
  Unlock(ResourceId::RESOURCE_ITEM_BOMB, false, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stores the opposite of the wanted choice, because the tap that follows toggles it: for the
    // chosen row, false is stored and the tap makes it true.
    Unlock(ResourceId::RESOURCE_ITEM_LIGHTBALL, !c.chosen, 2);
    RunFrames(1);  // the count's change is told before the window opens
    auto* w = OpenBegin();
    ASSERT_NE(w, nullptr);
    TapAt(w, Button("ButtonCube"));  // the player's own choice, saved by the start
    ASSERT_EQ(w->ItemWrappers()[2]->State(), c.chosen ? State::InUsing : State::NotUsing);
    play(w);
    // The start just played spends a light ball in the chosen row, so the count is put back to two
    // for both rows.
    Wallet()->SetRes(ResourceId::RESOURCE_ITEM_LIGHTBALL, 2);
    RunFrames(1);
    // Drops the pieces handed over by that first start, so that the next reads show the free
    // starts alone.
    HandedPreItems();
    M3()->PreItemINFEndTime().Set(7, CommonUtils::GetCurTime() + 30 * kMinute);
    // Two starts are needed: the second shows that the first one in the infinite time did not
    // disturb the item.
    for (int start = 0; start < 2; ++start) {
      w = OpenBegin();
      ASSERT_EQ(w->ItemWrappers()[2]->State(), State::InfTime);
      play(w);
      EXPECT_EQ(HandedPreItems(), std::vector<BlockType>{BlockType::LightBall}) << "placed for free";
    }
    // The infinite time was set to 30 minutes, so 31 minutes on it is over whatever the frames in
    // between have added.
    clock->SetUtcMs(clock->NowUtcMs() + 31 * kMinute);
    w = OpenBegin();
    EXPECT_EQ(w->ItemWrappers()[2]->State(), c.after);
    play(w);
    EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_LIGHTBALL), c.left);
    EXPECT_EQ(HandedPreItems().size(), c.chosen ? 1u : 0u);
    // A row plays four starts (one before, two during and one after the infinite time) and so uses
    // four of the five lives. Without the refill the second row would run out at its second start.
    Wallet()->SetRes(ResourceId::Energy, 5);
  }
}

// A count change in an item's infinite-use time leaves it there: it is not chosen (its choice before stays saved)
// and Play places it for free.
TEST_F(LevelStartTest, ACountChangeInAnItemsInfiniteTimeLeavesItFree) {
  Unlock(ResourceId::RESOURCE_ITEM_ROCKET, false, 0);
  Unlock(ResourceId::RESOURCE_ITEM_BOMB, false, 1);
  Unlock(ResourceId::RESOURCE_ITEM_LIGHTBALL, false, 0);
  M3()->PreItemINFEndTime().Set(6, CommonUtils::GetCurTime() + 30 * kMinute);
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->ItemWrappers()[1]->State(), State::InfTime);
  // The count goes from 1 to 2 while the button is infinite. A change in count makes the window
  // refresh its buttons, and that refresh must not turn the bomb into a chosen, paid item.
  Wallet()->AddRes(ResourceId::RESOURCE_ITEM_BOMB, 1);  // a grant or a buy while the window is open
  RunFrames(2);
  EXPECT_EQ(w->ItemWrappers()[1]->State(), State::InfTime);
  EXPECT_TRUE(ActiveAt(w->transform(), Button("ButtonBomb/InfiniteGroup")));
  EXPECT_FALSE(ActiveAt(w->transform(), Button("ButtonBomb/UseGroup")));
  w->OnPlayClicked();
  // Both bombs are still there after Play, though one is handed to the board below.
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 2);
  bool saved = true;
  // The variable starts as true, so this passes only if the save really holds false for the bomb.
  EXPECT_TRUE(M3()->BoostUseState().TryGetValue(6, saved) && !saved);
  EXPECT_EQ(HandedPreItems(), std::vector<BlockType>{BlockType::Bomb});
}

// Opened again while open, the buttons keep the player's choice; one whose item has meanwhile entered its
// infinite-use time answers no tap, least of all one of the gone button's.
TEST_F(LevelStartTest, OpenedAgainWhileOpenTheButtonsKeepTheChoiceAndAnInfiniteOneNoTap) {
  Unlock(ResourceId::RESOURCE_ITEM_ROCKET, false, 2);
  Unlock(ResourceId::RESOURCE_ITEM_BOMB, true, 2);
  Unlock(ResourceId::RESOURCE_ITEM_LIGHTBALL, false, 0);
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  TapAt(w, Button("ButtonBomb"));  // taken off, not saved
  ASSERT_EQ(w->ItemWrappers()[1]->State(), State::NotUsing);
  // The rocket's time starts while its button is still showing a count, so the change is picked up
  // by the second opening.
  M3()->PreItemINFEndTime().Set(5, CommonUtils::GetCurTime() + 30 * kMinute);
  // Opening again gives back the same controller, not a second window, so w stays valid for the
  // checks that follow.
  ASSERT_EQ(OpenBegin(), w);
  ASSERT_EQ(w->ItemWrappers()[0]->State(), State::InfTime);
  // The save still says true for the bomb. NotUsing here means that the choice came from the open
  // window and not from a fresh read of the save.
  EXPECT_EQ(w->ItemWrappers()[1]->State(), State::NotUsing);
  auto rocket = w->transform()->Find(Button("ButtonRocker"))->gameObject()->GetComponent<engine::Button>();
  // A listener left from the first opening would still toggle the rocket, so the count is checked
  // before the tap is tried.
  ASSERT_EQ(rocket->onClick.GetListenerCount(), 0u);
  TapAt(w, Button("ButtonRocker"));
  EXPECT_EQ(w->ItemWrappers()[0]->State(), State::InfTime);
  w->OnPlayClicked();
  // The rocket is placed for free and the bomb was taken off, so neither count falls although both
  // were held.
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_ROCKET), 2);
  EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_BOMB), 2);
  EXPECT_EQ(HandedPreItems(), std::vector<BlockType>{BlockType::Rocket});
}

TEST_F(LevelStartTest, LivesDecideWhetherPlayStartsAndWhetherTheWinReturnsOne) {
  struct Case {
    const char* name;
    int32_t lives;
    int32_t unlimitedSeconds;
    bool plays;
    int32_t livesAfter;
    bool useEnergy;
  };
  // Unlimited time is checked with no lives at all, which shows that it lets Play through on its
  // own and does not just spare the life.
  const Case cases[] = {
      {"a life spent", 5, 0, true, 4, true},
      {"unlimited lives spend none", 0, 3600, true, 0, false},
      {"no life left", 0, 0, false, 0, true},  // UseEnergy keeps what it held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set to true before each row, so that the unlimited row has to clear it and the refused row
    // has to leave it alone.
    MatchGameData::Instance()->UseEnergy = true;
    Wallet()->SetRes(ResourceId::Energy, c.lives);
    // The time is given in milliseconds, so 3600 seconds become 3,600,000; zero leaves lives
    // limited.
    EnergyModel::Instance()->SetEnergyUnlimitedTimeDirectly(int64_t{c.unlimitedSeconds} * 1000);
    EXPECT_EQ(EnergyModel::Instance()->IsEnergyUnlimited(), c.unlimitedSeconds > 0);
    auto* w = OpenBegin();
    ASSERT_NE(w, nullptr);
    gameLog.clear();
    w->OnPlayClicked();
    EXPECT_EQ(Wallet()->GetRes(ResourceId::Energy), c.livesAfter);
    EXPECT_EQ(MatchGameData::Instance()->UseEnergy, c.useEnergy);
    RunSeconds(1.0f);
    // The window goes away when the play starts and stays open when it is refused.
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::GameBegin) == nullptr, c.plays);
    if (!c.plays) {
      // A refused play must not leave the play flag set, since the window ignores Play and Close
      // while it is.
      EXPECT_FALSE(w->IsClickPlay());
      EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIBuyEnergy), nullptr) << "the out-of-lives window";
      M().CloseWindow(UINameConst::UIBuyEnergy, true);
      M().CloseWindow(UINameConst::GameBegin, true);
      RunFrames(2);
    }
  }
}

// A press the window ignores (Play or Close while a play is under way, the label while its bubble shows) gives no
// tick; a taken one gives one.
TEST_F(LevelStartTest, IgnoredPressesStayStill) {
  RecordHaptics();
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  // Throws away the ticks recorded so far, since TakeTicks counts from the previous call.
  TakeTicks();
  const char* label = "Root/MiddleGroup/LabelGroup";
  // SimulateButtonClick reaches the label by its path, so it works here even though a normal level
  // hides the label.
  w->SimulateButtonClick(label);
  EXPECT_EQ(TakeTicks(), 1u);
  w->SimulateButtonClick(label);
  EXPECT_EQ(TakeTicks(), 0u) << "the bubble shows";
  w->SimulateButtonClick("Root/MiddleGroup/ButtonPlay");
  EXPECT_EQ(TakeTicks(), 1u);
  // This flag is what makes the window ignore the next two presses, so the checks below mean
  // nothing unless it is set.
  ASSERT_TRUE(w->IsClickPlay());
  w->SimulateButtonClick("Root/MiddleGroup/ButtonPlay");
  w->SimulateButtonClick("Root/BgPopupCommonDifficulty/ButtonClose");
  EXPECT_EQ(TakeTicks(), 0u) << "a play is under way";
  EXPECT_EQ(Wallet()->GetRes(ResourceId::Energy), 4) << "one play";
}

TEST_F(LevelStartTest, TheLevelTypePicksTheDecorationGoldAndMultiplier) {
  struct Case {
    int32_t type;
    const char* group;
    const char* labelBg;
    const char* gold;
    const char* multi;
  };
  // Type 5 shares the look and the rewards of type 2. A normal level has no label, so its row has
  // nothing to compare.
  const Case cases[] = {{0, "NormalGroup", nullptr, nullptr, nullptr},
                        {1, "HardGroup", "UIBgHard", "40", "x2"},
                        {2, "SuperHardGroup", "UIBgSuperHard", "60", "x3"},
                        {5, "SuperHardGroup", "UIBgSuperHard", "60", "x3"}};
  // Gives the title a known pattern, so that the expected text, "Level 10", does not depend on the
  // language table.
  LocalizationManager::Instance()->SetText("UI_choose_progress_level", "Level {0}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The type belongs to the level's row, so it must be loaded before the window opens. The
    // streak start of 15 lies beyond the nine played levels and keeps the streak closed.
    LoadLevels(c.type, 15);
    auto* w = OpenBegin();
    ASSERT_NE(w, nullptr);
    auto* root = w->transform();
    for (const char* g : {"NormalGroup", "HardGroup", "SuperHardGroup"})
      EXPECT_EQ(ActiveAt(root, std::string("Root/BgPopupCommonDifficulty/UIBg/") + g), std::string(g) == c.group);
    EXPECT_EQ(TextAt(root, std::string("Root/BgPopupCommonDifficulty/UIBg/") + c.group + "/Text")->text(), "Level 10");
    EXPECT_EQ(ActiveAt(root, "Root/MiddleGroup/LabelGroup"), c.labelBg != nullptr);
    if (c.labelBg) {
      EXPECT_TRUE(ActiveAt(root, std::string("Root/MiddleGroup/LabelGroup/") + c.labelBg));
      EXPECT_EQ(TextAt(root, "Root/MiddleGroup/LabelGroup/CoinGroup/Text")->text(), c.gold);
      EXPECT_EQ(TextAt(root, "Root/MiddleGroup/LabelGroup/Bubble/BubbleBoxGroup/Content/Reward1/Text")->text(), c.multi);
      // The bubble shows for three seconds and ignores taps meanwhile.
      TapAt(w, "Root/MiddleGroup/LabelGroup");
      EXPECT_TRUE(ActiveAt(root, "Root/MiddleGroup/LabelGroup/Bubble"));
      // Slightly longer than the three seconds, so that the bubble has gone whichever frame ends
      // it.
      RunSeconds(3.2f);
      EXPECT_FALSE(ActiveAt(root, "Root/MiddleGroup/LabelGroup/Bubble"));
    }
    M().CloseWindow(UINameConst::GameBegin, true);
    RunFrames(2);
  }
}

// With the win streak open the goals still show, the streak below them, neither over the other nor over the
// boosters, the Play button or a hard level's label.
TEST_F(LevelStartTest, TheWinStreakShowsBelowTheGoalsAndItsLevelListIsHandedOver) {
  struct Case {
    int32_t streak;
    const char* slider;
    std::vector<BlockType> handed;
  };
  // The two ends of the streak: at 0 the bar is empty and nothing is handed over, at 3 it is full
  // and three pieces are.
  const Case cases[] = {{0, "0/3", {}}, {3, "3/3", {BlockType::Fly, BlockType::Rocket, BlockType::Bomb}}};
  // The streak opens after five passed levels, and nine have been played.
  LoadLevels(0, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.streak);
    M3()->SetWinChallengeCount(c.streak);
    auto* w = OpenBegin();
    ASSERT_NE(w, nullptr);
    auto* root = w->transform();
    EXPECT_TRUE(ActiveAt(root, "Root/MiddleGroup/GoalGroup"));
    EXPECT_TRUE(ActiveAt(root, "Root/MiddleGroup/WinChallengeGroup"));
    // The task group holds the hidden row Item1 even without goals, so real rows mean more than
    // one child.
    EXPECT_GT(root->Find("Root/MiddleGroup/GoalGroup/TaskGroup")->childCount(), 1) << "no goal rows";
    const std::vector<std::string> parts = {"GoalGroup", "WinChallengeGroup", "SelectBoostersGroup", "ButtonPlay", "LabelGroup"};
    // Compares each part with those after it in the list, ten pairs for the five parts.
    for (size_t i = 0; i < parts.size(); ++i)
      for (size_t j = i + 1; j < parts.size(); ++j)
        halvory::testing::ExpectNoOverlap(root->Find("Root/MiddleGroup/" + parts[i]), root->Find("Root/MiddleGroup/" + parts[j]));
    // Exactly one of the four level groups, the one numbered like the streak, may show.
    for (int i = 0; i <= 3; ++i)
      EXPECT_EQ(ActiveAt(root, "Root/MiddleGroup/WinChallengeGroup/Level" + std::to_string(i) + "Group"), i == c.streak);
    EXPECT_EQ(TextAt(root, "Root/MiddleGroup/WinChallengeGroup/Slider/Text")->text(), c.slider);
    EXPECT_FLOAT_EQ(root->Find("Root/MiddleGroup/WinChallengeGroup/Slider")->gameObject()->GetComponent<engine::Slider>()->value(),
                    c.streak / 3.0f);
    w->OnPlayClicked();
    EXPECT_EQ(MatchGameData::Instance()->FetchWinChallengeItems(), c.handed);
    // Lets the window leave before the next row opens it, or the new streak would meet a window
    // whose play is under way.
    RunSeconds(1.0f);
  }
  // Play or the opening has by now recorded in the save that the player has seen the streak.
  EXPECT_TRUE(M3()->WinChallengeFirstOpened());
}

TEST_F(LevelStartTest, AStreakListThatIsEmptyOrNamesANonItemIsReportedAndSkipped) {
  auto levels = ShippedTable("Configs/Home/leveldata.json");
  // The global block may be a list with one row or a plain object, so both shapes are accepted.
  // The reference makes the edits land in levels itself.
  auto& global = levels["global"].is_array() ? levels["global"][0] : levels["global"];
  global["WinChallengeStartLevel"] = 5;
  // Streak 1 gets an empty list, and streak 2 a list in which one of the two ids is not a
  // pre-level item.
  global["WinChallengeLevel1"] = nlohmann::json::array();
  global["WinChallengeLevel2"] = nlohmann::json::array({201, 228});
  MatchGame::MatchConfigManager::Instance()->InitConfigsFromText(levels.dump());
  M3()->SetWinChallengeCount(1);
  // An empty list is logged but does not stop the play.
  OpenBegin()->OnPlayClicked();
  EXPECT_TRUE(GameLogContains("null win challenge items with 1"));
  EXPECT_TRUE(MatchGameData::Instance()->FetchWinChallengeItems().empty());
  RunSeconds(1.0f);
  M3()->SetWinChallengeCount(2);
  OpenBegin()->OnPlayClicked();
  EXPECT_TRUE(GameLogContains("ColorTypeA in level 2 win challenge"));
  // The wrong entry is left out by itself; the bomb beside it still reaches the board.
  EXPECT_EQ(MatchGameData::Instance()->FetchWinChallengeItems(), std::vector<BlockType>{BlockType::Bomb});
}

TEST_F(LevelStartTest, GoalRowsFollowTheLayoutWithTheirCountsMultiplied) {
  // With the streak starting at 100, level 34 shows the goals without the streak.
  LoadLevels(0, 100);
  M3()->SetPlayedLevelCount(33);  // level 34: one each of grass, cupboard, safe box and bush
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  auto* tasks = w->transform()->Find("Root/MiddleGroup/GoalGroup/TaskGroup");
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/MiddleGroup/WinChallengeGroup"));
  // Collects the texts of the active rows in child order, which leaves out the hidden Item1.
  auto shown = [tasks] {
    std::vector<std::string> texts;
    for (int32_t i = 0; i < tasks->childCount(); ++i) {
      auto* row = tasks->GetChild(i);
      if (row->gameObject()->activeSelf()) texts.push_back(TextAt(row, "Text")->text());
    }
    return texts;
  };
  EXPECT_FALSE(ActiveAt(tasks, "Item1"));
  // The cupboard's goal reads 10 although the layout holds one, because its count is multiplied;
  // the other three stay at 1.
  EXPECT_EQ(shown(), (std::vector<std::string>{"1", "10", "1", "1"}));
  // Opened again while open: the same rows, not a second set.
  ASSERT_EQ(OpenBegin(), w);
  EXPECT_EQ(shown(), (std::vector<std::string>{"1", "10", "1", "1"}));
}

// Plays from the window, then builds a board by hand, to check that what Play stored is what the
// level takes up.
TEST_F(LevelStartTest, TheLevelBuiltAfterPlayHoldsWhatItsStartReportsLevelDifficultyStreakAndPieces) {
  LoadLevels(0, 5);
  M3()->SetWinChallengeCount(2);
  Unlock(ResourceId::RESOURCE_ITEM_ROCKET, true, 1);
  Unlock(ResourceId::RESOURCE_ITEM_BOMB, true, 1);
  Unlock(ResourceId::RESOURCE_ITEM_LIGHTBALL, false, 1);
  OpenBegin()->OnPlayClicked();
  RunSeconds(1.0f);
  MatchGame::MatchGameMain board;
  // Must be set before CreateLevel, so that the level is built as data without its views.
  board.Factory().MakeViews = false;
  board.CreateLevel(false);
  auto* levels = InGameLevelSubSystem::Instance();
  EXPECT_EQ(levels->GetCurLevelID(), 10);
  ASSERT_NE(levels->GetCurDifficulty(false), nullptr);
  EXPECT_GT(levels->GetCurDifficulty(false)->id, 0);
  EXPECT_EQ(levels->GetCurWinChallengeLevel(), 2);
  // Rocket and bomb were chosen, the light ball was held but not chosen, so two pieces arrive. The
  // streak's pieces are checked separately.
  EXPECT_EQ(board.PreItemMng().PreItemCount(), 2);
  EXPECT_TRUE(board.PreItemMng().HasWinChallengeItem());
}

// A booster guide taps the new item to have it on the board: the item the unlock chose stays chosen, and one not
// chosen is chosen.
TEST_F(LevelStartTest, ABoosterGuidesTapLeavesItsItemChosen) {
  // No item is unlocked beforehand. At level 10 the opening itself finds the three items past
  // their level and unlocks them as chosen.
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  ASSERT_EQ(w->ItemWrappers()[0]->State(), State::InUsing) << "unlocked at this opening";
  // A plain tap would toggle the rocket off here. The guide's click must leave a chosen item as it
  // is.
  w->GuideButtonClick(Button("ButtonRocker"));
  EXPECT_EQ(w->ItemWrappers()[0]->State(), State::InUsing);
  TapAt(w, Button("ButtonBomb"));  // the player's own tap still takes it off
  ASSERT_EQ(w->ItemWrappers()[1]->State(), State::NotUsing);
  // From the unchosen state the same click does choose the item, so it sets the choice instead of
  // toggling it.
  w->GuideButtonClick(Button("ButtonBomb"));
  EXPECT_EQ(w->ItemWrappers()[1]->State(), State::InUsing);
}

TEST_F(LevelStartTest, AnItemUnlockedAtThisOpeningIsGrantedAndShownChosenFromTheNextFrame) {
  auto* w = OpenBegin();
  ASSERT_NE(w, nullptr);
  // Item ids 5 to 7 sit at wrapper indices 0 to 2, hence id - 5. The fixture's table grants two of
  // each at the unlock.
  for (int32_t id = 5; id <= 7; ++id) {
    EXPECT_EQ(Wallet()->GetRes(static_cast<ResourceId>(id)), kItemInit);
    EXPECT_EQ(w->ItemWrappers()[id - 5]->State(), State::InUsing) << id;
  }
  M().CloseWindow(UINameConst::GameBegin, true);
  // Before its level an item stays locked even when some is granted while the window is open.
  M3()->SetPlayedLevelCount(2);
  // The first opening wrote this entry. Left in place, it would keep the rocket unlocked even with
  // the level count set back.
  M3()->BoostUseState().Remove(5);
  w = OpenBegin();
  // The grant makes the window refresh its buttons, and the refresh must not treat a held item as
  // an unlocked one.
  Wallet()->AddRes(ResourceId::RESOURCE_ITEM_ROCKET, 1);
  RunFrames(2);
  EXPECT_EQ(w->ItemWrappers()[0]->State(), State::UnLocked);
  EXPECT_FALSE(M3()->BoostUseState().ContainsKey(5));
}

}  // namespace
}  // namespace ui_testing
