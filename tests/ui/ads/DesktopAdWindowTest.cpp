// The desktop ad placeholder as the player meets it: it opens over everything when a rewarded video starts,
// counts down, and its close button or the back key before the end is a skip with no reward; watched to the
// end it closes by itself and the reward is given.
#include <gtest/gtest.h>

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

}  // namespace
