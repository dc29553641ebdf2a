// The sound of a won level as the player hears it: the first level played to its win, its bonus sequence (the
// moves left turned into specials that all go off) and the victory window, every audio source mixed by the
// engine's mixer at 44.1 kHz from the built clips, with no sample clipped.
#include <gtest/gtest.h>

#include <algorithm>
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
  ASSERT_TRUE(RunUntil([] { return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UIGameSuccess); }, 60 * 30))
      << "no victory window";
  RunFrames(60);
  engine::Application::RemoveLoopHook(engine::LoopPhase::EndOfFrame, hook);

  size_t clipped = 0, loud = 0;
  int peak = 0;
  for (size_t i = 0; i < heard.size(); ++i) {
    const int v = std::abs(static_cast<int>(heard[i]));
    clipped += v >= 32767 ? 1 : 0;
    loud += v > 8000 ? 1 : 0;
    peak = std::max(peak, v);
  }
  EXPECT_EQ(clipped, 0u) << "of " << heard.size() << " samples, peak " << peak;
  EXPECT_GT(loud, heard.size() / 200) << "the bonus sequence is heard";
}

}  // namespace
