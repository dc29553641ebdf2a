// The home screen's mission-chain panel: the bar animation after a won level and the multi-mission sequence.
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/home/UIMainGroupMissionChainPart.h"
#include "ui/missionchain/MissionChainTesting.h"
#include "ui/windows/UIGetRewardController.h"
#include "ui/windows/UITouchMaskController.h"

namespace ui_testing {
namespace {

// Plays the panel's bar animation in stepped time and checks what has been applied, paid or opened
// at chosen moments. A test first sets up the chain with its current mission and progress, then
// stores the newly won pieces as the uncleared count, and only then builds the panel and calls
// UpGrade. The bars run first; after them the pieces reach InGameLevelSubSystem, or a reward
// window opens to do the claiming. Each plain mission takes 10 pieces and pays 2 coins, which the
// expected sums rest on.
class MissionChainPanelTest : public MissionChainTest {
 protected:
  // Builds the panel on its own, without the home screen. The component must already sit on the
  // prefab's root, and a prefab that cannot be instantiated gives null, which the tests assert on.
  UIMainGroupMissionChainPart* Panel() {
    auto go = engine::Instantiate(engine::Resources::Load<engine::Prefab>(UIMainGroupMissionChainPart::PrefabPath));
    return go ? go->GetComponent<UIMainGroupMissionChainPart>().get() : nullptr;
  }
  static std::string Label(UIMainGroupMissionChainPart* p) { return TextAt(p->transform(), "Slider/Text")->text(); }
  // The slider's "Change" clip is the switch from one mission to the next, so its play count tells
  // how many switches there were.
  static engine::Animator* SliderAnimator(UIMainGroupMissionChainPart* p) {
    return AnimatorOf(p->transform()->Find("Slider"));
  }
  // Chest bubble entries shown: the first one and the active clones beside the hidden template.
  static int ShownChestEntries(UIMainGroupMissionChainPart* p) {
    auto* content = p->transform()->Find("Slider/RewardChest/BubbleBoxGroup/Content");
    int shown = 0;
    // Adds 1 for each child that is itself active, so the hidden template and clones switched off
    // do not count. A missing content node gives 0.
    for (int i = 0; content && i < content->childCount(); ++i) shown += content->GetChild(i)->gameObject()->activeSelf();
    return shown;
  }
};

TEST_F(MissionChainPanelTest, WithNoMissionDoneTheBarGrowsOverAThirdOfASecondAndTakesTheAmountAtItsEnd) {
  // Three missions, the first one current with 2 of its 10 pieces. The 3 waiting pieces bring it
  // to 5, so no mission is completed.
  PlainChain(3, 1, 2);
  ChainSave()->SetCurMissionChainUnClearedCount(3);
  auto* p = Panel();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Label(p), "2/10");
  p->UpGrade();
  EXPECT_FLOAT_EQ(p->AnimLength(), 0.35f);
  RunSeconds(0.2f);
  EXPECT_TRUE(p->Animating());
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetUnClearedMissionProgress(), 3) << "moved only at the end";
  RunSeconds(0.3f);
  EXPECT_FALSE(p->Animating());
  EXPECT_EQ(Label(p), "5/10");
  // The pieces move from waiting to progress in one go: 2 + 3 = 5, with 0 left waiting.
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionProgress(), 5);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetUnClearedMissionProgress(), 0);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 0u) << "no switch without a destination";
}

TEST_F(MissionChainPanelTest, TwoMissionsAtOnceFillTwiceWithASwitchEachAndPayBothInOrder) {
  PlainChain(3, 1, 4);
  ChainSave()->SetCurMissionChainUnClearedCount(24);  // 28: missions 1 and 2, 8 left for mission 3
  auto* p = Panel();
  ASSERT_NE(p, nullptr);
  const int coins = UserData::Instance()->GetRes(ResourceId::Coin);
  p->UpGrade();
  EXPECT_FLOAT_EQ(p->AnimLength(), 0.7f);
  // The probes at 0.08 s and 0.18 s lie on either side of the switch's start, so a switch that
  // begins with the bar or waits for its end fails.
  RunSeconds(0.08f);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 0u);
  RunSeconds(0.1f);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 1u) << "the switch starts 0.1 s in";
  // About 0.78 s in, past the 0.7 s reported when the sequence began: that length covers one full
  // bar, and the second is still running.
  RunSeconds(0.6f);
  EXPECT_TRUE(p->Animating()) << "the second full bar";
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins) << "paid once the bars are through";
  RunSeconds(0.8f);
  EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 2u);
  // Two missions at 2 coins each. The coins are compared with the amount read before UpGrade, so
  // the starting balance does not matter.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins + 4);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionOrder(), 3);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionProgress(), 8);
  RunSeconds(0.5f);  // the refill from 0 over 0.35 s
  EXPECT_EQ(Label(p), "8/10");
}

TEST_F(MissionChainPanelTest, OneMissionDoneFillsTheBarWithoutASwitchAndOpensItsRewardWindow) {
  struct Case {
    std::vector<int> rewards;
    std::string window;
  };
  // The number of rewards picks the window: one reward opens the single-reward window, two open
  // the chest window.
  for (const Case& c : {Case{{kCoin2}, UINameConst::UIMissionChainSingleReward},
                        Case{{kCoin2, kHammer1}, UINameConst::UIMissionChainChestReward}}) {
    SCOPED_TRACE(c.window);
    Chain({Mission(1, 10, c.rewards), Mission(2, 10, {kCoin2})}, 1, 4);
    // 4 + 6 = 10 fills the first mission exactly, with nothing left over for the second.
    ChainSave()->SetCurMissionChainUnClearedCount(6);
    auto* p = Panel();
    ASSERT_NE(p, nullptr);
    const int coins = UserData::Instance()->GetRes(ResourceId::Coin);
    p->UpGrade();
    EXPECT_FLOAT_EQ(p->AnimLength(), 0.7f);
    RunSeconds(0.6f);
    EXPECT_TRUE(p->Animating());
    EXPECT_FALSE(IsOpen(c.window));
    RunSeconds(0.2f);
    EXPECT_FALSE(p->Animating());
    EXPECT_EQ(Label(p), "10/10");
    EXPECT_EQ(Plays(SliderAnimator(p), "Change"), 0u);
    EXPECT_TRUE(IsOpen(c.window));
    // The panel hides its reward in all three forms, icon, chest and coin, once the reward window
    // has taken over.
    for (const char* reward : {"Slider/RewardIcon", "Slider/RewardChest", "Slider/RewardCoin"})
      EXPECT_FALSE(ActiveAt(p->transform(), reward)) << reward;
    EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins) << "the window claims, not the panel";
    // The mission stays current until the window claims it. The window is closed below without a
    // tap, so nothing is paid in this test.
    EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionOrder(), 1);
    M().CloseWindow(c.window, true);
    // The panel is destroyed along with the closed window, so the next case does not run beside an
    // old panel that still listens or animates.
    engine::Destroy(p->gameObject());
    RunFrames(2);
  }
}

TEST_F(MissionChainPanelTest, TheChainsLastMissionsPayInOneWindowAndThePanelGoesWhenItCloses) {
  PlainChain(3, 2, 5);
  ChainSave()->SetCurMissionChainUnClearedCount(15);  // 20: missions 2 and 3, the last two
  auto* p = Panel();
  ASSERT_NE(p, nullptr);
  int finished = 0, checks = 0;
  // The two callbacks stand for the two ways a sequence can end. Finishing the chain must take the
  // first and leave the second uncalled.
  p->onFinishChain = [&] { ++finished; };
  p->onExternalCheck = [&] { ++checks; };
  const int coins = UserData::Instance()->GetRes(ResourceId::Coin);
  p->UpGrade();
  RunSeconds(1.5f);  // two full bars
  EXPECT_FALSE(p->Animating());
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins + 4) << "both missions paid at once";
  EXPECT_TRUE(InGameLevelSubSystem::Instance()->IsCurMissionChainFinished());
  auto* w = UIManager::Instance()->GetOpenedWindowByPath<UIGetRewardController>(UINameConst::UIGetReward);
  ASSERT_NE(w, nullptr) << "one window shows them";
  // The chain already counts as finished in the data, but the panel reports it only after the
  // reward window has closed.
  EXPECT_EQ(finished, 0);
  // The window does not take taps at first. The wait lasts until canClick holds, as an earlier tap
  // would leave it open and onFinishChain uncalled.
  RunSeconds(1.6f);
  ASSERT_TRUE(w->canClick());
  TapAt(w, "Root/TapButton");
  RunSeconds(1.0f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(checks, 0);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), coins + 4) << "the window only shows them";
  // A request still outstanding would keep the touch mask up after the sequence has ended.
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u) << "the sequence gives the screen back";
}

// The next-mission window's reset of the home screen's panel: the bar grows from 0, then the home checks go on.
TEST_F(MissionChainPanelTest, TheHomeScreensResetGrowsTheBarFromZeroAndThenRunsTheHomeChecks) {
  // ExternalCheck is static and its lambda refers to a local counter. Clearing it in a destructor
  // also covers the early return of a failed ASSERT, so no later test calls into a dead frame.
  struct Restore {
    ~Restore() { UIMainGroupController::ExternalCheck = nullptr; }
  } restore;
  int checks = 0;
  UIMainGroupController::ExternalCheck = [&] { ++checks; };
  // The chain has to run before the home screen is shown, or the top group gets no panel to reset.
  PlainChain(3, 2, 4);
  auto* home = UIMainGroupController::Show();
  ASSERT_NE(home, nullptr);
  RunFrames(1);
  auto* p = home->MissionChainPart();
  ASSERT_NE(p, nullptr) << "a running chain puts its panel in the top group";
  home->ResetMissionChainItem();
  EXPECT_TRUE(p->Animating());
  EXPECT_FLOAT_EQ(p->AnimLength(), UIMainGroupMissionChainPart::ResetTime);
  // The check at 0.2 s falls inside the growth and the one at 0.5 s after it. A count of exactly 1
  // also rules out a check that runs on every frame.
  RunSeconds(0.2f);
  EXPECT_EQ(checks, 0) << "not while the bar grows";
  RunSeconds(0.3f);
  EXPECT_FALSE(p->Animating());
  EXPECT_EQ(Label(p), "4/10");
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
}

TEST_F(MissionChainPanelTest, TheTimeIsRewrittenOnceASecondAndShowsDashesOnceTheChainIsOver) {
  PlainChain(3, 1);
  auto* p = Panel();
  ASSERT_NE(p, nullptr);
  engine::Text* time = TextAt(p->transform(), "TimeGroup/Text");
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->text(), InGameLevelSubSystem::Instance()->GetCurMissionChainLeftTimeString());
  // The probe text shows when the panel writes: it must survive 0.9 s and be overwritten by 1.1 s.
  // Comparing the time alone could not tell a rewrite from an unchanged label.
  time->SetText("probe");
  RunSeconds(0.9f);
  EXPECT_EQ(time->text(), "probe");
  RunSeconds(0.2f);
  EXPECT_EQ(time->text(), InGameLevelSubSystem::Instance()->GetCurMissionChainLeftTimeString());
  // Moves the clock on by three days, 3 x 86,400,000 ms, which is past the chain's end. The label
  // notices only at its next rewrite, hence the wait of more than a second.
  clock->AdvanceMs(3 * 86400000LL);
  RunSeconds(1.1f);
  EXPECT_EQ(time->text(), "--:--");
}

TEST_F(MissionChainPanelTest, ChestEntriesAreClonedOnceAndReusedForAShorterChest) {
  Chain({Mission(1, 10, {kCoin1, kCoin2, kHammer1}, "MissionChainAtlas#chest_box"),
         Mission(2, 10, {kCoin2, kHammer2}, "MissionChainAtlas#chest_box")},
        1);
  auto* p = Panel();
  ASSERT_NE(p, nullptr);
  // Three rewards need the built-in first entry and two clones.
  EXPECT_EQ(p->ChestRewardClones(), 2u);
  EXPECT_EQ(ShownChestEntries(p), 3);
  // The next mission has two rewards, so the first entry and one clone are enough. The second
  // clone is kept but hidden: the clone count stays 2 while the entries shown drop from 3 to 2.
  p->SetData(InGameLevelSubSystem::Instance()->GetMissionNextToCurrent(1));
  EXPECT_EQ(p->ChestRewardClones(), 2u) << "the first clone is reused";
  EXPECT_EQ(ShownChestEntries(p), 2);
}

}  // namespace
}  // namespace ui_testing
