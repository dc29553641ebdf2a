// Audio: clip lengths from WAV headers and side files, the source's play, loop, pitch, one-shots and pauses, and
// the mixer following a source moved in time.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioMixer.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSourceMixer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Covers audio from file header to mixer. WAV bytes are built in memory, least significant byte
// first, written to the test's data directory and read back as clips, either directly or through
// Resources. The source tests then create clips from bare sample counts and let frames pass, since
// a source keeps its own position without any sound being mixed. One test joins a source to a real
// mixer, where each change of position reaches the mixer through Update.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

// The tests fill this by position, as in {1, 8000, 16, 4000}, so the order of the fields matters.
struct Wav {
  uint16_t channels = 1;
  uint32_t rate = 8000;
  uint16_t bits = 16;
  uint32_t dataBytes = 0;     // bytes really written
  int64_t claimedBytes = -1;  // what the data chunk says; -1: the real size
  bool listChunk = false;     // an odd-sized chunk before the data
  const char* riff = "RIFF";
};

// Builds the file from the inside out: the body is finished first, because the outer header has to
// state its size.
std::string MakeWav(const Wav& w) {
  std::string body = "WAVE";
  body += "fmt ";
  Put32(body, 16);
  Put16(body, 1);
  Put16(body, w.channels);
  Put32(body, w.rate);
  // Bytes per second: 8000 Hz, one channel and 16 bits give 16000.
  Put32(body, w.rate * w.channels * w.bits / 8);
  Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
  Put16(body, w.bits);
  if (w.listChunk) {
    body += "LIST";
    // The chunk states its real size of 3 and leaves out the padding byte, so a reader has to skip
    // 4 bytes to reach the data chunk.
    Put32(body, 3);
    body += std::string("abc") + '\0';  // padded to an even size
  }
  body += "data";
  Put32(body, static_cast<uint32_t>(w.claimedBytes >= 0 ? w.claimedBytes : w.dataBytes));
  body += std::string(w.dataBytes, '\0');
  std::string file = w.riff;
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

class AudioTest : public engine::testing::EngineTest {
 protected:
  // The stream is a temporary, so the file is closed and complete when the path is returned.
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dataDir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The clip may be null, as in the one-shot test, where the sounds are passed to the call
  // instead.
  Ref<AudioSource> MakeSource(std::shared_ptr<AudioClip> clip) {
    auto go = GameObject::Create("Speaker");
    auto source = go->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    return source;
  }
};

TEST_F(AudioTest, WavHeaderGivesTheLength) {
  struct Case {
    const char* name;
    Wav wav;
    int32_t channels, frequency;
    int64_t samples;
    float length;
  };
  // Samples are counted per channel: 44100 bytes of 8-bit stereo are 22050 samples, or 1 s at
  // 22050 Hz. In the last case the header claims far more than the file holds, so the 1600 bytes
  // present decide: 800 samples, 0.1 s.
  const Case cases[] = {
      {"mono 16-bit", {1, 8000, 16, 4000}, 1, 8000, 2000, 0.25f},
      {"stereo 8-bit", {2, 22050, 8, 44100}, 2, 22050, 22050, 1.0f},
      {"chunk before data", {1, 16000, 16, 32000, -1, true}, 1, 16000, 16000, 1.0f},
      {"data cut short", {1, 8000, 16, 1600, 0x7FFFFFF0}, 1, 8000, 800, 0.1f},
  };
  Resources::SetRoot(dataDir);
  for (const auto& c : cases) {
    std::string file = std::string(c.name);
    // The case name serves as file name, with underscores for its spaces.
    for (char& ch : file)
      if (ch == ' ') ch = '_';
    Write(file + ".wav", MakeWav(c.wav));
    auto clip = Resources::Load<AudioClip>(file);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_EQ(clip->channels, c.channels) << c.name;
    EXPECT_EQ(clip->frequency, c.frequency) << c.name;
    EXPECT_EQ(clip->samples, c.samples) << c.name;
    EXPECT_FLOAT_EQ(clip->length, c.length) << c.name;
  }
}

TEST_F(AudioTest, DamagedWavFilesAreRefusedAndSideFilesWin) {
  Wav notRiff{};
  notRiff.riff = "RIFX";
  Wav noChannels{};
  noChannels.channels = 0;
  EXPECT_THROW(AudioClip::ReadWavHeader(Write("a.wav", MakeWav(notRiff))), std::runtime_error);
  EXPECT_THROW(AudioClip::ReadWavHeader(Write("b.wav", MakeWav(noChannels))), std::runtime_error);
  // The first 36 bytes end exactly after the format chunk, so there is no data chunk to find.
  EXPECT_THROW(AudioClip::ReadWavHeader(Write("c.wav", MakeWav({}).substr(0, 36))), std::runtime_error);

  Resources::SetRoot(dataDir);
  // Through Resources the same damaged file gives null and a log entry instead of an exception.
  EXPECT_EQ(Resources::Load<AudioClip>("a"), nullptr);
  EXPECT_TRUE(LogContains("not a WAV file"));

  Resources::SetRoot(HALVORY_ASSETS_DIR);
  auto click = Resources::Load<AudioClip>("Tests/Media/Click");
  ASSERT_TRUE(click);
  EXPECT_FLOAT_EQ(click->length, 0.5f);
  EXPECT_EQ(click->frequency, 22050);
  EXPECT_EQ(click->samples, 11025);
  // A clip of zero samples is refused.
  EXPECT_THROW(AudioClip::Create("x", 0, 1, 44100), std::invalid_argument);
}

TEST_F(AudioTest, TheMixerPlaysASourceFromTheTimeItIsMovedTo) {
  Resources::SetRoot(dataDir);
  // This silent file only gives the clip its 1 s length; what is heard comes from the ramp that
  // the loader below returns for any name.
  Write("Ramp.wav", MakeWav({1, 44100, 16, 88200}));
  auto ramp = std::make_shared<StereoSamples>(2 * 44100);  // each frame's sample is half its index
  // The highest value is 44099 / 2 = 22049, which fits in 16 bits.
  for (size_t f = 0; f < 44100; ++f) (*ramp)[2 * f] = (*ramp)[2 * f + 1] = static_cast<int16_t>(f / 2);
  AudioMixer mixer;
  AudioSourceMixer sources(mixer, [&](const std::string&) { return ramp; });
  auto source = MakeSource(Resources::Load<AudioClip>("Ramp"));
  source->Play();
  // Set before the first Update, so the mixer has to start the voice at frame 22050, where the
  // ramp reads 11025.
  source->SetTime(0.5f);
  sources.Update();
  int16_t out[2];
  mixer.Mix(out, 1);
  EXPECT_NEAR(out[0], 11025, 2) << "a play asked past the start begins there";
  source->SetTime(0.25f);
  // Frame 11025 reads 5512. Had the voice simply gone on, the value would have stayed near 11025.
  sources.Update();
  mixer.Mix(out, 1);
  EXPECT_NEAR(out[0], 5512, 2) << "a move while it sounds is followed";
}

TEST_F(AudioTest, SourcePlaysItsClipInRealTimeAndStopsAtTheEndUnlessLooping) {
  auto source = MakeSource(AudioClip::Create("beep", 22050, 1, 44100));  // 0.5 s
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Time::SetTimeScale(0.0f);  // game time stopped: sound still runs
  RunSeconds(0.25f);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  // 0.25 s at 44100 Hz.
  EXPECT_EQ(source->timeSamples(), 11025);
  RunSeconds(0.25f);
  EXPECT_FALSE(source->isPlaying());
  // Reaching the end takes the position back to the start.
  EXPECT_FLOAT_EQ(source->time(), 0.0f);

  source->loop = true;
  source->pitch = 2.0f;
  source->Play();
  // 21 frames are 0.35 s, or 0.7 s of clip at pitch 2; less one length of 0.5 s, that leaves 0.2
  // s.
  RunFrames(21);  // 0.7 s of clip at double speed: wrapped once
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsAreRecordedAndPlayForTheirLength) {
  engine::MediaRequestLog::SetRecording(true);
  auto source = MakeSource(nullptr);
  auto pop = AudioClip::Create("pop", 4410, 1, 44100);  // 0.1 s
  source->PlayOneShot(pop, 0.5f);
  source->PlayOneShot(pop);
  ASSERT_EQ(source->oneShots().size(), 2u);
  EXPECT_EQ(source->oneShots()[0].clip, pop);
  EXPECT_FLOAT_EQ(source->oneShots()[0].volumeScale, 0.5f);
  EXPECT_EQ(source->CountRequests("PlayOneShot", "pop"), 2u);
  EXPECT_TRUE(source->isPlaying());
  // Seven frames are about 0.117 s, just past the 0.1 s of the sounds.
  RunFrames(7);
  EXPECT_FALSE(source->isPlaying());

  source->PlayOneShot(nullptr);
  EXPECT_TRUE(LogContains("PlayOneShot was called with a null AudioClip."));
  // The null clip is not recorded, while the two finished sounds stay in the list.
  EXPECT_EQ(source->oneShots().size(), 2u);
}

TEST_F(AudioTest, PausesDelaysAndDisabledSources) {
  auto source = MakeSource(AudioClip::Create("hum", 44100, 1, 44100));  // 1 s
  source->PlayDelayed(0.5f);
  // A source waiting out its delay already counts as playing.
  EXPECT_TRUE(source->isPlaying());
  RunSeconds(0.5f);
  EXPECT_NEAR(source->time(), 0.0f, 1e-4f);
  RunSeconds(0.25f);
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  RunSeconds(1.0f);
  source->UnPause();
  // The second spent paused did not move the position.
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);

  AudioListener::SetPause(true);
  RunSeconds(1.0f);
  // A listener pause holds the position but leaves the source playing, unlike its own Pause. Had
  // time run on, the remaining 0.75 s would be over.
  EXPECT_TRUE(source->isPlaying());
  source->ignoreListenerPause = true;
  // Now exempt from the listener's pause, the source uses up its last 0.75 s within this second.
  RunSeconds(1.0f);
  EXPECT_FALSE(source->isPlaying());
  // The pause is set on the class and not on one source, so it is lifted before going on.
  AudioListener::SetPause(false);

  source->SetEnabled(false);
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(LogContains("Can not play a disabled audio source"));
}

}  // namespace
