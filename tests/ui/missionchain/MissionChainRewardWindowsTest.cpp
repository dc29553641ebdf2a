// The reward windows of the mission chain at home: the progress window's counts, the single-reward and chest
// payouts, the next mission, and the lifts that fit the widget copy to the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "economy/CurrencyUtils.h"
#include "engine/math/Rect.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "ui/missionchain/MissionChainTesting.h"
#include "ui/missionchain/UIMissionChainChangeRewardController.h"
#include "ui/missionchain/UIMissionChainFrontRewardController.h"
#include "ui/missionchain/UIMissionChainPostPositionChestRewardController.h"
#include "ui/missionchain/UIMissionChainpostpositionRewardController.h"

namespace {

using namespace ui_testing;

// Opens the chain's reward windows one at a time and steps through their clips, checking lifts,
// labels, taps and payouts at set moments. Clip events such as "Variant" drive the windows, so the
// waits are matched to the clips and change with them. The chain and its waiting pieces must be in
// place before a window opens. The reward windows only show and send off what was won; the payout
// goes through the chain, which then introduces the next mission or ends.
const std::string kBG = "Root/PropsReward/Root/BG";

// The lifts move this height, so the tests read it before and after and compare the difference.
float RootY(MissionChainRewardWindow* w) { return w->RootRT()->anchoredPosition().y; }

TEST_F(MissionChainTest, TheTallScreenLiftFitsTheWidgetCopyToTheScreenShape) {
  struct Case {
    int w, h;
    float lift;
  };
  // On the screens 1080 wide the lift is half of what the height has beyond 1920: (2340 - 1920) /
  // 2 = 210 and (1890 - 1920) / 2 = -15. The wider screens do not follow that sum, as 1200 x 1920
  // would give 0 but expects 192, so they need cases of their own.
  for (const Case& c : {Case{1080, 2340, 210.0f}, Case{1080, 1920, 0.0f}, Case{1536, 2048, 0.0f},
                        Case{1200, 1920, 192.0f}, Case{1080, 1890, -15.0f}}) {
    engine::Screen::SetResolution(c.w, c.h);
    EXPECT_NEAR(MissionChainRewardWindow::TallScreenLift(), c.lift, 0.05f) << c.w << "x" << c.h;
  }
}

TEST_F(MissionChainTest, TheLiftNeverOvershootsAndANegativeOneMovesTheWholeWayInOneStep) {
  PlainChain(3, 2);
  struct Case {
    int w, h;
    float lift;
    int frames_to_finish_at_most;
  };
  // The upward lift is spread over many frames, with 40 as the limit here. The negative one has to
  // be finished in the first frame counted.
  for (const Case& c : {Case{1080, 2340, 210.0f, 40}, Case{1080, 1890, -15.0f, 1}}) {
    engine::Screen::SetResolution(c.w, c.h);
    auto* w = Open<UIMissionChainChangeRewardController>(UINameConst::UIMissionChainNextMission);
    ASSERT_NE(w, nullptr);
    // Read before the opening clip raises its event, since the lift is measured from the resting
    // height.
    const float start = RootY(w);
    RunSeconds(0.1f);  // the opening clip raises "Variant" at 0.1 s
    RunFrames(2);      // the routine waits one frame, then steps
    int frames = 0;
    // The limit of 60 frames ends the loop even if the lift never arrives; the frame check below
    // then fails instead of the test hanging.
    while (std::fabs(RootY(w) - start - c.lift) > 0.01f && frames < 60) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_LE(frames, c.frames_to_finish_at_most) << c.h;
    // Keeps running after the target has been reached, so a lift whose last step is not cut to the
    // remaining distance would show up as a wrong final height.
    RunSeconds(0.3f);
    EXPECT_NEAR(RootY(w) - start, c.lift, 0.01f) << c.h << ": no overshoot";
    EXPECT_TRUE(GameLogContains("final up size is"));
    M().CloseWindow(UINameConst::UIMissionChainNextMission, true);
    RunFrames(1);
  }
}

TEST_F(MissionChainTest, TheNotchLiftTakesBackTheNotchAlignmentOnlyForANotchAboveOneUnit) {
  Chain({Mission(1, 10, {kHammer2})}, 1);
  struct Case {
    float safe_height;
    float lowered;
  };
  // Screen pixels become canvas units by 1920 / 2340. A strip of 90 pixels lowers the root by
  // about 73.8 units and one of 1 pixel by about 0.82, so the two cases lie on either side of the
  // one-unit limit.
  for (const Case& c : {Case{2250.0f, 90.0f / 2340.0f * 1920.0f}, Case{2339.0f, 1.0f / 2340.0f * 1920.0f}}) {
    engine::Screen::SetResolution(1080, 2340);
    // Set after the resolution and before the window opens, because the window has aligned its
    // root to this area by the time the height is first read.
    engine::Screen::SetSafeArea(engine::Rect(0, 0, 1080, c.safe_height));
    auto* w = Open<UIMissionChainpostpositionRewardController>(UINameConst::UIMissionChainSingleReward);
    ASSERT_NE(w, nullptr);
    const float aligned = RootY(w);
    EXPECT_NEAR(aligned, -c.lowered, 0.05f);
    RunSeconds(0.5f);  // "Variant" at 0.1 s, then 0.2 s of lift
    // The large notch is lifted back to 0, while the small one stays at about -0.82. The tolerance
    // of 0.05 is tight enough to tell those two results apart.
    EXPECT_NEAR(RootY(w), c.lowered > 1.0f ? 0.0f : aligned, 0.05f) << c.safe_height;
    M().CloseWindow(UINameConst::UIMissionChainSingleReward, true);
    RunFrames(1);
  }
}

TEST_F(MissionChainTest, TheProgressWindowShowsTheMultiplierOnlyAboveOne) {
  struct Case {
    int raw, multi, waiting;
    bool appear01;
  };
  // 7 pieces times 2 give the 14 waiting. Multipliers of 1 and 0 both count as none, and the last
  // case shows "x12" with a raw value of 0, so the plain count comes from the waiting amount.
  for (const Case& c : {Case{7, 2, 14, true}, Case{9, 1, 9, false}, Case{0, 0, 12, false}}) {
    PlainChain(3, 1, 4);
    // The raw values as the debug option sets them, then the whole waiting amount.
    InGameLevelSubSystem::Instance()->AddMissionChainProgress(c.raw, c.multi);
    // Set after the raw values so that it has the last word on the waiting amount, whatever
    // AddMissionChainProgress made of it.
    ChainSave()->SetCurMissionChainUnClearedCount(c.waiting);
    auto* w = Open<UIMissionChainFrontRewardController>(UINameConst::UIMissionChainMakeProgress);
    ASSERT_NE(w, nullptr);
    auto* t = w->transform();
    EXPECT_EQ(Plays(w->animator(), "Appear01"), c.appear01 ? 1u : 0u) << c.multi;
    if (c.appear01) {
      EXPECT_EQ(TextAt(t, kBG + "/PropsCount")->text(), "x7");
      EXPECT_EQ(TextAt(t, kBG + "/LabelGroup/Text")->text(), "x2");
      EXPECT_EQ(TextAt(t, kBG + "/PropsCountGreen")->text(), "x14");
    } else {
      EXPECT_EQ(TextAt(t, kBG + "/PropsCount")->text(), "x" + std::to_string(c.waiting)) << c.multi;
    }
    // The widget copy shows the progress before the new pieces.
    EXPECT_EQ(TextAt(t, MissionChainRewardWindow::kWidgetSlider + "/Text")->text(), "4/10");
    // "Multi" swaps in the multiplied count; "FlyTarget" ends the window 0.5 s later.
    RunSeconds(2.0f);
    // By now the plain count has given way to the green, multiplied one. Without a multiplier
    // there is no swap to check.
    if (c.appear01) {
      EXPECT_FALSE(ActiveAt(t, kBG + "/PropsCount"));
      EXPECT_TRUE(ActiveAt(t, kBG + "/PropsCountGreen"));
    }
    RunSeconds(1.0f);
    EXPECT_FALSE(IsOpen(UINameConst::UIMissionChainMakeProgress)) << c.multi;
    // The pieces are still waiting after the window has closed, so the panel behind it can animate
    // and apply them.
    EXPECT_EQ(InGameLevelSubSystem::Instance()->GetUnClearedMissionProgress(), c.waiting) << "applied by the widget";
  }
}

TEST_F(MissionChainTest, TheSingleRewardWindowIgnoresTapsUntilItsClipEndsAndPaysOnceThroughTheChain) {
  Chain({Mission(1, 10, {kDiamond50}), Mission(2, 10, {kHammer2})}, 1, 6);
  // 6 + 4 = 10 completes the first mission, which the claim at the end depends on.
  ChainSave()->SetCurMissionChainUnClearedCount(4);
  const int diamonds = UserData::Instance()->GetRes(ResourceId::Diamond);
  auto* w = Open<UIMissionChainpostpositionRewardController>(UINameConst::UIMissionChainSingleReward);
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(ActiveAt(w->transform(), MissionChainRewardWindow::kWidgetSlider + "/RewardCoin"));
  EXPECT_EQ(TextAt(w->transform(), MissionChainRewardWindow::kWidgetSlider + "/RewardCoin/Text")->text(), "x50");
  // Only the copy's reward is set: its bar and clock keep the asset's look.
  EXPECT_EQ(TextAt(w->transform(), MissionChainRewardWindow::kWidgetSlider + "/Text")->text(), "0/0");
  EXPECT_EQ(TextAt(w->transform(), MissionChainRewardWindow::kWidget + "/TimeGroup/Text")->text(), "--:--");
  // The pair counts click sounds and ticks, so a locked button must stay silent as well as do
  // nothing.
  EXPECT_EQ(TapFeedback(w->transform(), "Root/TapButton"), std::make_pair(0, 0)) << "an ignored tap gives nothing";
  EXPECT_TRUE(w->Clicked()) << "still locked";
  EXPECT_EQ(Plays(w->animator(), "CloseReward"), 0u);
  RunSeconds(0.5f);
  ASSERT_FALSE(w->Clicked());
  EXPECT_EQ(TapFeedback(w->transform(), "Root/TapButton"), std::make_pair(1, 1)) << "one click and one tick";
  // The first tap locks the window again, so a double tap can neither restart the closing clip nor
  // pay twice.
  EXPECT_EQ(TapFeedback(w->transform(), "Root/TapButton"), std::make_pair(0, 0));
  EXPECT_EQ(Plays(w->animator(), "CloseReward"), 1u) << "one tap counts";
  EXPECT_FALSE(ActiveAt(w->transform(), MissionChainRewardWindow::kWidgetSlider + "/RewardCoin"));
  RunSeconds(0.5f);
  EXPECT_EQ(Plays(w->animator(), "Fly_Gold"), 1u);
  // The reward is already flying but not yet credited; the diamonds arrive only once the window is
  // done.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds) << "the window itself pays nothing";
  RunSeconds(1.5f);
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChainSingleReward));
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds + 50);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetCurMissionOrder(), 2);
  // The chain goes on: the next mission is introduced, then that window closes itself.
  auto* next = M().GetOpenedWindowByPath(UINameConst::UIMissionChainNextMission);
  // This window is opened by the chain when the first claim goes through, not by the test.
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(ActiveAt(next->transform(), MissionChainRewardWindow::kWidgetSlider + "/RewardIcon"));
  EXPECT_EQ(TextAt(next->transform(), MissionChainRewardWindow::kWidgetSlider + "/RewardIcon/Text")->text(), "x2");
  EXPECT_EQ(TextAt(next->transform(), MissionChainRewardWindow::kWidgetSlider + "/Text")->text(), "0/0");
  RunSeconds(1.5f);
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChainNextMission));
  ExpectNoErrors();
}

TEST_F(MissionChainTest, TheSingleRewardsFlightLightsTheCounterItLandsOn) {
  // Gold and lives light their counter on the currency bar; other rewards leave the bar alone.
  struct Case {
    const char* name;
    int bonus;
    const char* lit;  // the bar's gain effect that lights up, or none
  };
  const char* const kGold = "Root/DiamondButton/Root/ep_UICommon_hit01";
  const char* const kLives = "Root/EnergyButton/Root/ep_UICommon_hit02";
  // The opener is registered before Show, as the bar must exist for its gain effects to be looked
  // up.
  UICurrencyGroupWindow::RegisterOpener();
  CurrencyUtils::Show(static_cast<TopCurrencyType>(7));
  RunSeconds(0.7f);
  auto* bar = CurrencyUtils::InsUi.get();
  ASSERT_NE(bar, nullptr);
  for (const Case c : {Case{"gold", kDiamond50, kGold}, Case{"lives", kEnergy1, kLives}, Case{"booster", kHammer2, nullptr}}) {
    RunSeconds(3.5f);  // the last case's glow is out
    Chain({Mission(1, 10, {c.bonus}), Mission(2, 10, {kCoin2})}, 1, 6);
    ChainSave()->SetCurMissionChainUnClearedCount(4);
    auto* w = Open<UIMissionChainpostpositionRewardController>(UINameConst::UIMissionChainSingleReward);
    ASSERT_NE(w, nullptr) << c.name;
    RunSeconds(0.5f);
    // Both effects must be dark before the tap, or a glow left from the case before would count as
    // this reward's.
    for (const char* eff : {kGold, kLives}) EXPECT_FALSE(ActiveAt(bar->transform(), eff)) << c.name << " " << eff;
    TapAt(w, "Root/TapButton");
    RunSeconds(1.0f);  // the fly-off's "Effect"
    // The comparison below is between pointers, not texts. It works because the cases and this
    // list use the same two constants; a path written out again in a case might not match. The
    // booster's null equals neither, so both effects must stay dark.
    for (const char* eff : {kGold, kLives})
      EXPECT_EQ(ActiveAt(bar->transform(), eff), c.lit == eff) << c.name << " " << eff;
    // Leaves time for the next mission's window to close itself before the next case sets up a new
    // chain.
    RunSeconds(2.0f);  // the next mission's window comes and goes
  }
  // The opener is static, so it is taken out again to keep later tests from opening a currency
  // bar.
  CurrencyUtils::OpenBar = nullptr;
}

TEST_F(MissionChainTest, TheChestLayoutFollowsTheRewardCountAndAnUnknownCountUsesTheLargest) {
  struct Case {
    std::vector<int> rewards;
    int layout;
    bool error;
  };
  // Two, four and five rewards have layouts 1, 2 and 3. Three rewards have none, so they fall back
  // to layout 3 and log an error.
  const std::vector<Case> cases = {
      {{kCoin1, kCoin2}, 1, false},
      {{kCoin1, kCoin2, kHammer1, kHammer2}, 2, false},
      {{kCoin1, kCoin2, kHammer1, kHammer2, kEnergy1}, 3, false},
      {{kCoin1, kCoin2, kHammer2}, 3, true},
  };
  for (const Case& c : cases) {
    Chain({Mission(4, 10, c.rewards, "MissionChainAtlas#chest_box")}, 4);
    // The log carries over from one case to the next, so it is emptied before opening to tie the
    // message to this window.
    gameLog.clear();
    auto* w = Open<UIMissionChainPostPositionChestRewardController>(UINameConst::UIMissionChainChestReward);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DestType(), c.layout) << c.rewards.size();
    EXPECT_EQ(GameLogContains("Unknown chest length 3 for mission chain 1 order 4"), c.error);
    // Exactly one of the three boxes may show, the one with the layout's number.
    for (int box = 1; box <= 3; ++box)
      EXPECT_EQ(ActiveAt(w->transform(), MissionChainRewardWindow::kWidgetSlider + "/RewardChest/Box" +
                                             std::to_string(box)),
                box == c.layout);
    const std::string group = "Root/MiddleGroup/RewardGroup" + std::to_string(c.layout);
    for (size_t i = 0; i < c.rewards.size(); ++i) {
      auto* slot = w->transform()->Find(group + "/RewardItem" + std::to_string(i + 1));
      ASSERT_NE(slot, nullptr);
      // Each slot must hold a single cell, so neither a leftover nor a double goes unnoticed. It
      // is asserted first because the next line reads child 0.
      ASSERT_EQ(slot->childCount(), 1) << "cell " << i + 1;
      EXPECT_TRUE(ActiveAt(slot->GetChild(0), "Text")) << "always with the amount";
    }
    M().CloseWindow(UINameConst::UIMissionChainChestReward, true);
    RunFrames(1);
  }
}

TEST_F(MissionChainTest, TheChestOpensOnOneTapAndSendsItsRewardsOnTheNextThenTheChainEnds) {
  // A chain of one mission, 8 + 2 = 10 pieces, so that claiming the chest also finishes the chain.
  Chain({Mission(1, 10, {kCoin2, kHammer2})}, 1, 8);
  ChainSave()->SetCurMissionChainUnClearedCount(2);
  auto* w = Open<UIMissionChainPostPositionChestRewardController>(UINameConst::UIMissionChainChestReward);
  ASSERT_NE(w, nullptr);
  // An ignored tap gives nothing; a taken one the click sound and one tick.
  const auto nothing = std::make_pair(0, 0), one = std::make_pair(1, 1);
  EXPECT_EQ(TapFeedback(w->transform(), "Root/TapButton"), nothing);
  EXPECT_EQ(Plays(w->animator(), "Open1"), 0u) << "before the opening clip has ended";
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/MiddleGroup/RewardGroup1")) << "the rewards show before the chest opens";
  RunSeconds(0.5f);
  EXPECT_EQ(TapFeedback(w->transform(), "Root/TapButton"), one);
  EXPECT_EQ(Plays(w->animator(), "Open1"), 1u);
  // The tap that opened the chest locks it until the opening clip has ended; otherwise a double
  // tap would send the rewards off before they were seen.
  EXPECT_EQ(TapFeedback(w->transform(), "Root/TapButton"), nothing) << "while it opens";
  EXPECT_EQ(Plays(w->animator(), "UIDisappearOpen1"), 0u);
  RunSeconds(1.0f);
  // State 1 is the open chest, in which the next tap sends the rewards off instead of opening it.
  EXPECT_EQ(w->CurState(), 1);
  EXPECT_TRUE(ActiveAt(w->transform(), "Root/MiddleGroup/RewardGroup1")) << "the open chest shows its rewards";
  EXPECT_EQ(TapFeedback(w->transform(), "Root/TapButton"), one);
  EXPECT_EQ(Plays(w->animator(), "UIDisappearOpen1"), 1u);
  RunSeconds(1.0f);
  // These are absolute amounts, so the test relies on the fixture starting with no coins and no
  // hammers.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Coin), 2);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::RESOURCE_POWER_HAMMER), 2);
  EXPECT_TRUE(InGameLevelSubSystem::Instance()->IsCurMissionChainFinished());
  // The payout comes before the window goes, hence this further wait before checking that it has
  // closed.
  RunSeconds(0.6f);
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChainChestReward));
  EXPECT_FALSE(IsOpen(UINameConst::UIMissionChainNextMission)) << "the last mission ends the chain";
}

}  // namespace
