// Sound on SDL's dummy audio driver: file clips play on the engine mixer's voices, code-made ones stay silent,
// and mute, volume, pause, stop and a destroyed source reach the voices.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/backends/sdl2/SdlAudio.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Half a second of 16-bit mono silence at 8 kHz.
void WriteWav(const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const uint32_t samples = 4000, bytes = samples * 2;
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
  out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  out.write("data", 4), u32(bytes);
  out.write(std::string(bytes, '\0').data(), bytes);
}

class SdlAudioTest : public testing::EngineTest {};

TEST_F(SdlAudioTest, SourcesDriveTheMixerChannels) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  WriteWav(std::filesystem::path(dataDir) / "Sounds" / "beep.wav");
  Resources::SetRoot(dataDir);
  auto clip = Resources::Load<AudioClip>("Sounds/beep");
  ASSERT_TRUE(clip);
  SdlAudio audio;
  if (!audio.Open()) GTEST_SKIP() << "SDL_mixer cannot open the dummy audio driver here";
  SDL_Delay(2);  // the mixer marks a pause with SDL's tick count, which reads 0 in its first millisecond
  auto go = GameObject::Create("Speaker");
  auto source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = clip;
  source->Play();
  audio.Update();
  const AudioMixer& mixer = audio.mixer();
  int channel = audio.ChannelOf(source->GetInstanceID());
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(mixer.IsPlaying(channel));
  EXPECT_FLOAT_EQ(mixer.VolumeOf(channel), 1.0f);

  struct Case {
    const char* what;
    bool mute;
    float volume, listener;
    float expected;
  } volumes[] = {{"muted", true, 1.0f, 1.0f, 0.0f}, {"half of half", false, 0.5f, 0.5f, 0.25f}, {"full", false, 1.0f, 1.0f, 1.0f}};
  for (const Case& c : volumes) {
    source->mute = c.mute;
    source->volume = c.volume;
    AudioListener::SetVolume(c.listener);
    audio.Update();
    EXPECT_FLOAT_EQ(mixer.VolumeOf(channel), c.expected) << c.what;
  }
  source->Pause();
  audio.Update();
  EXPECT_TRUE(mixer.IsPaused(channel));
  source->UnPause();
  audio.Update();
  EXPECT_FALSE(mixer.IsPaused(channel));
  source->Stop();
  audio.Update();
  EXPECT_EQ(audio.ChannelOf(source->GetInstanceID()), -1);
  EXPECT_EQ(mixer.PlayingCount(), 0);

  // A clip made in code has no file: nothing plays. A one-shot of the file clip does.
  source->clip = AudioClip::Create("tone", 4000, 1, 8000);
  source->Play();
  audio.Update();
  EXPECT_EQ(mixer.PlayingCount(), 0);
  source->PlayOneShot(clip);
  audio.Update();
  EXPECT_EQ(mixer.PlayingCount(), 1);
  audio.Update();  // asked once, played once
  EXPECT_EQ(mixer.PlayingCount(), 1);
  // A played clip whose source goes away stops.
  source->clip = clip;
  source->Play();
  audio.Update();
  EXPECT_EQ(mixer.PlayingCount(), 2);
  DestroyImmediate(go.get());
  audio.Update();
  EXPECT_LE(mixer.PlayingCount(), 1);  // the one-shot may play on; the clip's channel is stopped
  audio.Close();
}

}  // namespace
}  // namespace engine
