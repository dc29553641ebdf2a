// The software mixer: voices summed, a loud sum held under the ceiling with no sample at full scale, a quiet
// one passed through untouched, ends, loops, pauses and WAV files read at the mixer's rate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/AudioMixer.h"

using engine::AudioMixer;
using engine::StereoSamples;

namespace {

// Feeds generated tones to an AudioMixer and inspects the samples it writes, with no sound device
// involved. Buffers are interleaved stereo: frame f sits at 2f and 2f + 1, so a buffer holds twice
// as many values as frames, and this tone puts the same value in both. Mixing is also what moves
// time on, so a voice ends, loops or stays paused according to how many frames have been rendered.
// The last test writes small WAV files and reads them back through the mixer's loader.
std::shared_ptr<const StereoSamples> Tone(size_t frames, int16_t amplitude, double hz = 440.0) {
  auto s = std::make_shared<StereoSamples>(frames * 2);
  for (size_t f = 0; f < frames; ++f) {
    const auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * f / AudioMixer::kRate)));
    (*s)[2 * f] = (*s)[2 * f + 1] = v;
  }
  return s;
}

// Each call moves the playing voices on by the given number of frames, so even a call whose result
// is ignored changes the mixer.
std::vector<int16_t> Render(AudioMixer& m, size_t frames) {
  std::vector<int16_t> out(frames * 2);
  m.Mix(out.data(), frames);
  return out;
}

// Measured as int because -32768 has no positive counterpart in int16_t.
int Loudest(const std::vector<int16_t>& s) {
  int most = 0;
  for (int16_t v : s) most = std::max(most, std::abs(static_cast<int>(v)));
  return most;
}

TEST(AudioMixerTest, ManyLoudVoicesAreHeldUnderTheCeilingAndAQuietOneIsUntouched) {
  AudioMixer loud;
  // Six tones at 30000 could add up to 180000, far beyond the 16-bit limit of 32767. Their
  // different pitches keep the peaks from lining up all the time.
  for (int i = 0; i < 6; ++i) ASSERT_GE(loud.Play(Tone(44100, 30000, 440.0 + 110 * i), 1.0f, false), 0);
  auto mixed = Render(loud, 44100);
  EXPECT_LE(Loudest(mixed), static_cast<int>(AudioMixer::kCeiling * 32767) + 1) << "no sample at full scale";
  EXPECT_GT(Loudest(mixed), 25000) << "the limiter lowers the peaks, not the whole sound to silence";

  AudioMixer quiet;
  auto tone = Tone(4410, 8000);
  quiet.Play(tone, 0.5f, false);
  auto out = Render(quiet, 4410);
  // At volume 0.5 each sample is halved, give or take 1 for rounding. The odd step of 97 makes the
  // check alternate between the two channels.
  for (size_t i = 0; i < out.size(); i += 97) EXPECT_NEAR(out[i], (*tone)[i] / 2, 1) << "sample " << i;
}

TEST(AudioMixerTest, VoicesEndLoopPauseSeekStopAndAreCappedInNumber) {
  // Room for two voices, which the next two plays fill.
  AudioMixer m(2);
  const int once = m.Play(Tone(100, 1000), 1.0f, false);
  const int looped = m.Play(Tone(100, 1000), 1.0f, true);
  EXPECT_EQ(m.Play(Tone(100, 1000), 1.0f, false), -1) << "every voice taken";
  EXPECT_EQ(m.Play(nullptr, 1.0f, false), -1);
  // 150 frames run past the 100 of each tone: the first voice ends and the looped one starts over.
  Render(m, 150);
  EXPECT_FALSE(m.IsPlaying(once)) << "a voice ends with its samples";
  EXPECT_TRUE(m.IsPlaying(looped));
  const int next = m.Play(Tone(100, 1000), 1.0f, false);
  // Because ids are not reused here, an old id cannot reach the voice that took its place.
  EXPECT_NE(next, once) << "a freed voice comes back under a new id";
  // The position is in frames: from 90, rendering 20 passes the end at 100.
  m.Seek(next, 90);
  Render(m, 20);
  EXPECT_FALSE(m.IsPlaying(next)) << "a voice moved near its end ends there";
  m.Stop(next);
  m.SetPaused(looped, true);
  // The other voices have ended, so the paused one is the only possible source of sound.
  EXPECT_EQ(Loudest(Render(m, 500)), 0) << "a paused voice is silent";
  EXPECT_TRUE(m.IsPaused(looped));
  m.SetPaused(looped, false);
  EXPECT_GT(Loudest(Render(m, 500)), 500) << "and goes on";
  m.StopAll();
  EXPECT_FALSE(m.IsPlaying(looped));
}

TEST(AudioMixerTest, AMonoWavIsReadAsStereoAtTheMixersRateAndABadOneIsRefused) {
  // The process id keeps test runs at the same time out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("mixer-wav-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, uint16_t format, uint16_t bits, size_t samples) {
    std::string body;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](uint16_t v) { body.push_back(static_cast<char>(v)); body.push_back(static_cast<char>(v >> 8)); };
    body += "RIFF";
    // The size counts what follows it: 4 for "WAVE", 24 for the format chunk and 8 for the data
    // chunk's header make 36, plus two bytes per sample.
    u32(36 + samples * 2);
    body += "WAVEfmt ";
    u32(16); u16(format); u16(1); u32(22050); u32(44100); u16(2); u16(bits);
    body += "data";
    u32(samples * 2);
    // Alternating 3000 and 1000 gives a midpoint of 2000, which shows whether the loader
    // interpolates when it doubles the rate.
    for (size_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(i % 2 ? 1000 : 3000));
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(dir / name, std::ios::binary) << body;
    return (dir / name).string();
  };
  auto samples = AudioMixer::LoadWav(write("mono.wav", 1, 16, 100));
  ASSERT_EQ(samples->size(), 200u * 2) << "22050 Hz doubled to 44100, one channel to two";
  EXPECT_EQ((*samples)[0], 3000);
  EXPECT_EQ((*samples)[1], 3000);
  EXPECT_EQ((*samples)[2], 2000) << "between two samples";
  // Format 3 marks floating-point samples, which the loader refuses.
  EXPECT_THROW(AudioMixer::LoadWav(write("float.wav", 3, 32, 10)), std::runtime_error);
  EXPECT_THROW(AudioMixer::LoadWav((dir / "missing.wav").string()), std::runtime_error);
  std::filesystem::remove_all(dir);
}

}  // namespace
