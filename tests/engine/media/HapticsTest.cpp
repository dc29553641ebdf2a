// Haptics: requests are recorded while enabled and supported, bad patterns are refused, and reset clears them.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/media/Haptics.h"
#include "engine/media/MediaCommon.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class HapticsTest : public engine::testing::EngineTest {};

TEST_F(HapticsTest, VibrationsAreRecordedOnlyWhenTheyCanHappen) {
  MediaRequestLog::SetRecording(true);
  Haptics::Vibrate(35);
  ASSERT_EQ(Haptics::requests().size(), 1u);
  EXPECT_EQ(Haptics::requests()[0].pattern, std::vector<int64_t>{35});
  EXPECT_TRUE(Haptics::isVibrating());
  RunFrames(3);  // 50 ms
  EXPECT_FALSE(Haptics::isVibrating());

  Haptics::SetEnabled(false);
  Haptics::Vibrate(35);
  Haptics::SetEnabled(true);
  Haptics::SetSupported(false);
  Haptics::Vibrate(35);
  Haptics::SetSupported(true);
  Haptics::Vibrate(0);
  EXPECT_EQ(Haptics::requests().size(), 1u);

  Haptics::Vibrate({0, 100, 50, 100}, {}, 0);
  EXPECT_EQ(Haptics::requests().size(), 2u);
  RunSeconds(1.0f);
  EXPECT_TRUE(Haptics::isVibrating());  // a repeating pattern runs until cancelled
  Haptics::Cancel();
  EXPECT_FALSE(Haptics::isVibrating());
  EXPECT_EQ(Haptics::cancelCount(), 1);

  Haptics::Vibrate({0, 100}, {255}, -1);  // amplitudes must match the pattern
  Haptics::Vibrate({0, -5});
  Haptics::Vibrate(35, 300);
  EXPECT_EQ(Haptics::requests().size(), 2u);
  EXPECT_EQ(CountLog(LogType::Warning), 3u);

  Application::ResetForTests();
  EXPECT_TRUE(Haptics::requests().empty());
  EXPECT_EQ(Haptics::cancelCount(), 0);
}

// The game keeps no record: without a test turning it on (and after a reset) nothing is kept.
TEST_F(HapticsTest, NothingIsRecordedUnlessATestTurnsTheRecordOn) {
  Haptics::Vibrate(35);
  EXPECT_TRUE(Haptics::isVibrating());
  EXPECT_TRUE(Haptics::requests().empty());
  MediaRequestLog::SetRecording(true);
  Application::ResetForTests();
  EXPECT_FALSE(MediaRequestLog::recording());
}

}  // namespace
