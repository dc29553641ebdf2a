// The desktop ad placeholder as the player meets it: it opens over everything when a rewarded video starts,
// counts down, and its close button or the back key before the end is a skip with no reward; watched to the
// end it closes by itself and the reward is given.
#include <gtest/gtest.h>

#include <tuple>

#include "monetisation/AdLogicManager.h"
#include "tests/ui/ads/DesktopAdTesting.h"

namespace {

using DesktopAdWindowTest = ads_testing::DesktopAdTest;

TEST_F(DesktopAdWindowTest, TheCloseButtonAndTheBackKeySkipAndWatchingToTheEndRewards) {
  std::vector<bool> answers;
  UIWindow* w = StartVideo(answers);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Countdown(w), "Reward in 5 s");
  RunSeconds(1.5f);
  EXPECT_EQ(Countdown(w), "Reward in 4 s");
  TapAt(w, "Content/ButtonClose");
  RunFrames(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDesktopAd), nullptr);

  w = StartVideo(answers);
  ASSERT_NE(w, nullptr);
  PressBack();
  RunFrames(2);
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDesktopAd), nullptr);

  w = StartVideo(answers);
  ASSERT_NE(w, nullptr);
  RunSeconds(5.2f);
  EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIDesktopAd), nullptr);
  for (const auto& [level, line] : gameLog)
    EXPECT_NE(level, QuenlowSDK::DebugLogLevel::Error) << line;
}

// The end of a video played through the placement rules reports the placement it was played for.
TEST_F(DesktopAdWindowTest, TheEndOfAVideoCarriesItsPlacement) {
  using Bi = QuenlowSDK::Network::API::Protocol::BiEventCommon;
  std::vector<std::pair<CommonMonetizationAdEventType, std::string>> ends;
  AdLogicManager::Instance()->adEventSink = [&ends](CommonMonetizationAdEventType t, const std::string& p,
                                                    CommonMonetizationAdEventFailedReason) {
    if (t == Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_DISPLAY_SUCCESS ||
        t == Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_USER_CANCELED)
      ends.emplace_back(t, p);
  };
  std::vector<bool> answers;
  auto play = [&] {
    for (int i = 0; i < 600 && !Pluvex::AdsManager::Instance()->IsRewardReady(); ++i) RunFrames(1);
    ASSERT_TRUE(AdLogicManager::Instance()->PlayRV("Lives", [&](bool ok, const std::string&) { answers.push_back(ok); }));
    RunFrames(2);
  };
  play();
  PressBack();
  RunFrames(2);
  play();
  RunSeconds(5.2f);
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(ends, (std::vector<std::pair<CommonMonetizationAdEventType, std::string>>{
                      {Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_USER_CANCELED, "Lives"},
                      {Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_DISPLAY_SUCCESS, "Lives"}}));
}

}  // namespace
