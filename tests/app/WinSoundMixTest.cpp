// The sound of a won level as the player hears it: the first level played to its win and its bonus sequence,
// every audio source mixed by the engine's mixer at 44.1 kHz from the built clips, with no sample clipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/PlayerSession.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSourceMixer.h"

namespace {

class WinSoundMixTest : public halvory::testing::PlayerSession {};

TEST_F(WinSoundMixTest, TheBonusSequenceAfterAWinIsMixedWithoutClipping) {
  engine::AudioMixer mixer;
  engine::AudioSourceMixer sources(mixer);
  std::vector<int16_t> heard;
  double owed = 0.0;
  bool recording = false;
  auto hook = engine::Application::AddLoopHook(engine::LoopPhase::EndOfFrame, [&] {
    sources.Update();
    owed += engine::Time::unscaledDeltaTime() * engine::AudioMixer::kRate;
    const auto frames = static_cast<size_t>(owed);
    owed -= frames;
    std::vector<int16_t> block(frames * 2);
    mixer.Mix(block.data(), frames);
    if (recording) heard.insert(heard.end(), block.begin(), block.end());
  });
  MatchGameMain* board = BootToLiveBoard();
  ASSERT_NE(board, nullptr);
  ListenForResults();
  recording = true;
  PlayToEnd(board, false);
  ASSERT_EQ(wins, 1);
  const size_t won = heard.size();
  ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess); }, 60 * 30))
      << "no victory window";
  RunFrames(60);
  engine::Application::RemoveLoopHook(engine::LoopPhase::EndOfFrame, hook);

  ASSERT_GT(heard.size() - won, 2u * 44100 * 3) << "the bonus sequence lasts seconds";
  size_t clipped = 0, loudAfterWin = 0;
  for (size_t i = 0; i < heard.size(); ++i) {
    const int v = std::abs(static_cast<int>(heard[i]));
    clipped += v >= 32767 ? 1 : 0;
    if (i >= won) loudAfterWin += v > 8000 ? 1 : 0;
  }
  EXPECT_EQ(clipped, 0u) << "of " << heard.size() << " samples";
  EXPECT_GT(loudAfterWin, heard.size() / 200) << "the bonus sequence is heard";
}

}  // namespace
