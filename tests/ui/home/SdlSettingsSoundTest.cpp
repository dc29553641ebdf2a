// Real sound: through SDL_mixer under SDL's disk audio driver, the samples written are not silent while the
// home music plays, and are silent from the frame the settings window switches music off.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/backends/sdl2/SdlAudio.h"
#include "framework/core/UINameConst.h"
#include "services/AudioManager.h"
#include "ui/RewardTesting.h"
#include "ui/home/UISetController.h"

namespace {

class SdlSettingsSoundTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    raw = dataDir + "/disk-audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  }
  void TearDown() override {
    audio.Close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    RewardTest::TearDown();
  }
  // Frames at the frame rate in real time: the disk driver takes the mixer's output as a device would.
  void Play(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
      RunFrames(1);
      audio.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  // The 16-bit stereo frames written so far.
  std::vector<int16_t> Samples() const {
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  static int Loudest(const std::vector<int16_t>& s, size_t from, size_t to) {
    int most = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) most = std::max(most, std::abs(static_cast<int>(s[i])));
    return most;
  }
  std::string raw;
  engine::SdlAudio audio;
};

TEST_F(SdlSettingsSoundTest, HomeMusicIsHeardAndSwitchingItOffSilencesItWithinAFrame) {
  if (!audio.Open()) GTEST_SKIP() << "SDL has no disk audio driver here";
  // Effects off, so that what is heard is the music alone.
  Quenlow::AudioManager::SetSoundClose(true);
  Quenlow::AudioManager::PlayMusic("BGM_Room_1", true);
  Play(1.5f);
  auto heard = Samples();
  ASSERT_GT(heard.size(), 44100u) << "the driver writes in real time";
  EXPECT_GT(Loudest(heard, heard.size() - 44100 / 2, heard.size()), 1000) << "the music sounds once faded in";

  auto* w = M().OpenWindow<UISetController>(UINameConst::Settings);
  ASSERT_NE(w, nullptr);
  Play(0.2f);
  w->transform()->Find("Root/ButtonGroupBottom/MusicButton")->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  RunFrames(1);
  audio.Update();
  const size_t switched = Samples().size();
  Play(0.5f);
  auto after = Samples();
  ASSERT_GT(after.size(), switched + 44100 / 2);
  // What the mixer had already handed the device (one buffer of 1024 frames) plus one frame may still sound.
  const size_t slack = 2 * (1024 + 44100 / 60);
  EXPECT_EQ(Loudest(after, switched + slack, after.size()), 0) << "silent within one frame of the switch";
}

}  // namespace
