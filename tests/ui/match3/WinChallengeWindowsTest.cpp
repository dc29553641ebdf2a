// The win streak help window and the defeat window's run-down widget.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Prefab.h"
#include "sdk/asset/ResourcesManager.h"
#include "tests/ui/AtlasPictureTesting.h"
#include "tests/ui/match3/LevelWindowsTesting.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/UIGameBeginController.h"
#include "ui/match3/UIWinChallengeController.h"
#include "ui/match3/UIWinChallengePartInDefeat.h"

namespace ui_testing {
namespace {

// Drives the win streak help window, the level start and the defeat widget through their node
// paths, stepping frames by hand and reading back open windows, active flags and label texts. The
// streak stored through M3() is the shared input, so it is set before a window is opened or the
// widget is built. One fixture opens the help on its own, the other instantiates the widget
// outside any window and keeps it in a member that its readers share. The last test needs no
// fixture, as it only hands a list of prefab nodes to the picture check.
class WinChallengeTest : public LevelWindowTest {
 protected:
  // Gives null when the opened window is of another class, so callers check the result before
  // using it. The two frames let the window settle before its nodes are read.
  UIWinChallengeController* OpenHelp() {
    auto* w = dynamic_cast<UIWinChallengeController*>(
        M().OpenTarvelWindow(UINameConst::UIWinChallengeHelp, UIWindowLayer::Guide, UIWindowType::PopupTip, {}));
    RunFrames(2);
    return w;
  }
};

TEST_F(WinChallengeTest, TheHelpMarksTheStepsReachedAndBothButtonsLeadBackToTheLevelStart) {
  for (int32_t streak = 0; streak <= 3; ++streak) {
    SCOPED_TRACE(streak);
    M3()->SetWinChallengeCount(streak);
    auto* w = OpenHelp();
    ASSERT_NE(w, nullptr);
    // Item i is marked once the streak has reached i: a streak of 2 marks items 1 and 2 and leaves
    // 3 unmarked.
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(ActiveAt(w->transform(), "Root/MiddleGroup/HatGroup/Item" + std::to_string(i) + "/FinishGroup"),
                streak >= i);
    // Parity picks the way out, so both buttons get tried on two streaks each: 0 and 2 use
    // ButtonClose, 1 and 3 use ButtonPlay.
    TapAt(w, streak % 2 ? "Root/MiddleGroup/ButtonPlay" : "Root/BgPopupCommonBig/ButtonClose");
    RunSeconds(0.5f);
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIWinChallengeHelp), nullptr);
    // The help was opened with no level start under it, so the one found here must come from the
    // button.
    EXPECT_NE(M().GetOpenedWindowByPath<UIGameBeginController>(UINameConst::GameBegin), nullptr);
    // A level start left open would let the next round's check pass without its button doing
    // anything.
    M().CloseWindow(UINameConst::GameBegin, true);
    RunFrames(2);
  }
}

// The help opens over the level start in the guide layer; the start keeps the player's choice through it, so an
// item taken off stays off whichever way the player comes back, and Play spends none of it.
TEST_F(WinChallengeTest, TheLevelStartHelpOpensOverItAndTheChoiceSurvivesTheWayBack) {
  LoadLevels(0, 5);
  M3()->SetPlayedLevelCount(9);
  Wallet()->SetRes(ResourceId::Energy, 5);
  const std::string rocket = "Root/MiddleGroup/SelectBoostersGroup/BoostersButtonGroup/ButtonRocker";
  // The null entry stands for the back key, which is why the trace and the tap below test the
  // pointer before using it.
  const char* ways[] = {"Root/MiddleGroup/ButtonPlay", "Root/BgPopupCommonBig/ButtonClose", nullptr};
  for (const char* way : ways) {
    SCOPED_TRACE(way ? way : "back key");
    Unlock(ResourceId::RESOURCE_ITEM_ROCKET, true, 2);  // chosen at the last start
    auto* begin = Open<UIGameBeginController>(UINameConst::GameBegin);
    ASSERT_NE(begin, nullptr);
    // The item starts out chosen, so this one tap takes it off. The state is asserted at once,
    // because the later checks prove nothing if the tap did not work.
    TapAt(begin, rocket);
    ASSERT_EQ(begin->ItemWrappers()[0]->State(), PreItemWrapper::ItemState::NotUsing);
    TapAt(begin, "Root/MiddleGroup/WinChallengeGroup/ButtonHelp");
    RunSeconds(0.5f);
    auto* help = M().GetOpenedWindowByPath(UINameConst::UIWinChallengeHelp);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->uiWindowLayer, UIWindowLayer::Guide);
    // Comparing with the first pointer shows that the same window stayed open. A level start that
    // was closed and reopened could have chosen the item again.
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::GameBegin), begin) << "under the help";
    if (way)
      TapAt(help, way);
    else
      PressBack();
    RunSeconds(0.5f);
    EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIWinChallengeHelp), nullptr);
    ASSERT_EQ(M().GetOpenedWindowByPath(UINameConst::GameBegin), begin);
    EXPECT_EQ(begin->ItemWrappers()[0]->State(), PreItemWrapper::ItemState::NotUsing);
    begin->OnPlayClicked();
    // The round began with 2 rockets, so a count still at 2 means that Play left the item taken
    // off unspent.
    EXPECT_EQ(Wallet()->GetRes(ResourceId::RESOURCE_ITEM_ROCKET), 2);
    RunSeconds(1.0f);
    // Play may have brought up the transition window; it is closed so that the next round does not
    // begin under it.
    M().CloseWindow(UINameConst::UITransition, true);
    RunFrames(1);
  }
}

// Builds the run-down widget and reads its label, bar and level marks. The readers go through
// item, so they need a Make call first and the instance not yet destroyed.
class StreakWidgetTest : public LevelWindowTest {
 protected:
  // The streak before the defeat goes in through Init, while the streak to run down to is the one
  // stored in M3(). The returned pointer lasts only as long as the instance in item, and a second
  // call replaces that reference, so callers destroy the old instance first.
  UIWinChallengePartInDefeat* Make(int32_t had) {
    auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(
        UIWinChallengePartInDefeat::PrefabPath);
    EXPECT_TRUE(prefab);
    item = engine::Instantiate(prefab, WidgetRoot(), false);
    auto widget = item->AddComponent<UIWinChallengePartInDefeat>();
    widget->Init(had);
    return widget.get();
  }
  std::string Shown() const { return TextAt(item->transform(), "Slider/Text")->text(); }
  float Bar() const { return item->transform()->Find("Slider")->gameObject()->GetComponent<engine::Slider>()->value(); }
  bool Mark(int level) const { return ActiveAt(item->transform(), "Level" + std::to_string(level) + "Group"); }
  engine::Ref<engine::GameObject> item;
};

TEST_F(StreakWidgetTest, ALostStreakRunsDownToNoughtInATimeByItsLevel) {
  struct Case {
    int32_t had;
    float seconds;
  };
  // The time is 0.4 s for a full streak of 3 and shrinks in proportion: a streak of 1 takes 0.4 /
  // 3, about 0.133 s.
  for (const Case& c : {Case{3, 0.4f}, Case{1, 0.4f / 3}}) {
    SCOPED_TRACE(c.had);
    // The stored streak is already 0 when the widget is built, so the first label, such as "3/3",
    // can only come from the value given to Init.
    M3()->SetWinChallengeCount(0);
    auto* widget = Make(c.had);
    EXPECT_EQ(Shown(), std::to_string(c.had) + "/3");
    EXPECT_TRUE(Mark(c.had));
    widget->Update2Current();
    EXPECT_TRUE(widget->IsAnimating());
    // Probes 0.05 s before the expected end and then 0.05 s after it: for a streak of 1 that is
    // about 0.083 s and 0.183 s. Steps of 0.01 s keep the frame error well inside that margin.
    RunSeconds(c.seconds - 0.05f, 1.0f / 100);
    EXPECT_TRUE(widget->IsAnimating());
    RunSeconds(0.1f, 1.0f / 100);
    EXPECT_FALSE(widget->IsAnimating());
    EXPECT_EQ(Shown(), "0/3");
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
    EXPECT_TRUE(Mark(0));
    EXPECT_FALSE(Mark(c.had));
    engine::DestroyImmediate(item.get());
  }
}

TEST_F(StreakWidgetTest, MidWayTheBarFollowsTheRunDownAndAnUnchangedStreakStaysStill) {
  M3()->SetWinChallengeCount(0);
  auto* widget = Make(3);
  widget->Update2Current();
  RunFrames(1, 0.1f);  // v = 3 * (1 - 0.1 / 0.4) = 2.25
  EXPECT_EQ(Shown(), "2/3");
  EXPECT_NEAR(Bar(), 0.75f, 1e-4);
  // At 0.3 s the label shows 1 for 0.75, and earlier it showed 2 for 2.25, so it rounds to the
  // nearest whole number. The bar keeps the fraction: 2.25 / 3 = 0.75.
  RunFrames(2, 0.1f);  // v = 0.75
  EXPECT_EQ(Shown(), "1/3");
  engine::DestroyImmediate(item.get());

  // With the shown and the stored streak equal there is nothing to run down, so the widget must
  // not start animating, neither at 0 nor part way at 2.
  for (int32_t had : {0, 2}) {
    M3()->SetWinChallengeCount(had);
    widget = Make(had);
    widget->Update2Current();
    EXPECT_FALSE(widget->IsAnimating());
    RunSeconds(0.5f);
    EXPECT_EQ(Shown(), std::to_string(had) + "/3");
    engine::DestroyImmediate(item.get());
  }
}

// The streak's hats are drawn hats wherever the streak shows: its help window, the level start and the defeat
// window's run-down.
TEST(WinChallengeHatsTest, EveryHatIsADrawnHat) {
  const char* const help = "Prefabs/UI/Home/UIWinChallenge";
  const char* const begin = "Prefabs/UI/Home/UIGameBegin";
  const char* const rundown = "Prefabs/UI/Home/WinChallengeItem";
  // The help has one hat for each of its three steps, while the level start and the run-down also
  // have a group for a streak of 0, hence four entries each.
  ExpectDrawnPictures({
      {help, "Root/MiddleGroup/HatGroup/Item1/Icon"},
      {help, "Root/MiddleGroup/HatGroup/Item2/Icon"},
      {help, "Root/MiddleGroup/HatGroup/Item3/Icon"},
      {begin, "Root/MiddleGroup/WinChallengeGroup/Level0Group"},
      {begin, "Root/MiddleGroup/WinChallengeGroup/Level1Group"},
      {begin, "Root/MiddleGroup/WinChallengeGroup/Level2Group"},
      {begin, "Root/MiddleGroup/WinChallengeGroup/Level3Group"},
      {rundown, "Level0Group"},
      {rundown, "Level1Group"},
      {rundown, "Level2Group"},
      {rundown, "Level3Group"},
  });
}

}  // namespace
}  // namespace ui_testing
