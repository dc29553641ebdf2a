// The SDK audio manager: entry ids, real-time fades and cross-fades, switches, global volumes, groups, scenes.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "sdk/audio/AudioManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using QuenlowSDK::Audio::Audio;
using QuenlowSDK::Audio::AudioManager;

// Drives the static AudioManager by hand: a test plays clips, advances frames with Step or
// RunSeconds, then looks entries up again by id. A play call registers an entry at once, but
// fades, removals and source volumes only settle in a later update, so the checks depend on the
// frames run between calls. Looking an id up gives null once its entry is gone, which is how the
// tests observe removal. Raw Audio pointers are therefore read only while their entry is known to
// be listed.
class AudioManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  static std::shared_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
    // The sample count is the length times 1000 at a rate of 1000, so 0.1 s gives 100 samples and
    // the clip ends after 0.1 s of playing at normal pitch.
    auto clip = engine::AudioClip::Create(name, static_cast<int32_t>(seconds * 1000), 1, 1000);
    return clip;
  }
  // One step of the given length.
  void Step(float dt) { RunFrames(1, dt); }
};

TEST_F(AudioManagerTest, CrossFadeOfHomeToLevelMusicRunsLinearlyInRealTime) {
  auto home = Clip("home", 30), level = Clip("level", 30);
  int32_t a = AudioManager::PlayMusic(home, 1.0f, true, true);
  // Four steps of 0.25 s complete the one-second fade-in, so the first track stands at full volume
  // before the cross-fade begins.
  RunSeconds(1.0f, 0.25f);
  Audio* first = AudioManager::GetMusicAudio(a);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->volume, 1.0f);
  // The game's time scale does not slow the fade: it runs on the unscaled frame time.
  engine::Time::SetTimeScale(0.0f);
  // Starting the second track also begins the first one's fade-out; no separate stop call is made.
  int32_t b = AudioManager::PlayMusic(level, 1.0f, true, true);
  EXPECT_EQ(b, a + 1);
  Audio* second = AudioManager::GetMusicAudio(b);
  struct StepCase { float out, in; };
  // Each 0.25 s step moves both tracks by 0.25 in opposite directions, so the two volumes add up
  // to 1 throughout. A curved fade would miss the middle values.
  for (StepCase c : {StepCase{0.75f, 0.25f}, StepCase{0.5f, 0.5f}, StepCase{0.25f, 0.75f}}) {
    Step(0.25f);
    // Checked before first is read, because the pointer must not be used once its entry has been
    // removed.
    ASSERT_NE(AudioManager::GetMusicAudio(a), nullptr);
    EXPECT_NEAR(first->volume, c.out, 1e-4f);
    EXPECT_NEAR(second->volume, c.in, 1e-4f);
    // With the global volumes untouched, the engine source has to carry the same value as the
    // entry.
    EXPECT_NEAR(first->audioSource->volume, c.out, 1e-4f);
  }
  Step(0.25f);
  EXPECT_EQ(AudioManager::GetMusicAudio(a), nullptr) << "faded out: stopped and removed in the same update";
  EXPECT_FLOAT_EQ(second->volume, 1.0f);
  EXPECT_EQ(AudioManager::GetAudio(level), second);
}

TEST_F(AudioManagerTest, MusicSwitchedOffPausesAtOnceAndResumesAtFullVolume) {
  // Music is switched off before anything plays, so the new entry has to be created already paused
  // rather than refused, as a sound would be.
  AudioManager::SetMusicClose(true);
  int32_t id = AudioManager::PlayMusic(Clip("m", 30), 1.0f, true, false);
  Audio* music = AudioManager::GetMusicAudio(id);
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->paused);
  // Longer than the one-second fade-in, so the fade has time to finish while the entry is paused.
  RunSeconds(2.0f);
  // The source is not playing, yet the entry must not be taken for an ended clip and removed.
  ASSERT_EQ(AudioManager::GetMusicAudio(id), music) << "a paused entry stays";
  EXPECT_FALSE(music->audioSource->isPlaying());
  AudioManager::ResumeAllMusic();
  EXPECT_TRUE(music->paused) << "resume does nothing while music is off";
  AudioManager::SetMusicClose(false);
  // Only 0.01 s passes after music is switched on. Had the fade waited during the pause, the
  // volume would now be near 0.01 instead of 1.
  Step(0.01f);
  EXPECT_TRUE(music->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(music->audioSource->volume, 1.0f) << "the fade ran on while paused";
}

TEST_F(AudioManagerTest, SoundsAreRefusedWhileOffAndSwitchingOffStopsThem) {
  int32_t loop = AudioManager::PlaySound(Clip("loop", 1), true);
  EXPECT_GE(loop, 0);
  Step(0.016f);
  EXPECT_FLOAT_EQ(AudioManager::GetSoundAudio(loop)->audioSource->volume, 1.0f) << "full volume at the first update";
  // Three times the clip's length: a sound that did not loop would have ended and been removed.
  RunSeconds(3.0f);
  ASSERT_NE(AudioManager::GetSoundAudio(loop), nullptr) << "a looping sound lasts";
  // The switch refuses new sounds immediately, but a running one stays listed until the next
  // update. The count of 1 below is therefore the old loop, and the refused click added nothing.
  AudioManager::SetSoundClose(true);
  EXPECT_EQ(AudioManager::PlaySound(Clip("click", 0.1f)), -1);
  EXPECT_EQ(AudioManager::soundsAudio().size(), 1u);
  Step(0.016f);
  EXPECT_TRUE(AudioManager::soundsAudio().empty());
  // A caller may pass on the -1 of a refused play without checking it first.
  AudioManager::StopSoundById(-1);  // ignored
  AudioManager::SetSoundClose(false);
  EXPECT_GE(AudioManager::PlaySound(Clip("click", 0.1f)), 0);
}

TEST_F(AudioManagerTest, GlobalVolumesScaleTheSourcesWithoutAFade) {
  // Both fade times are zero, so the music is at its 0.5 after the first step and any later change
  // comes from the global volumes alone.
  int32_t m = AudioManager::PlayMusic(Clip("m", 30), 0.5f, true, false, 0.0f, 0.0f);
  int32_t s = AudioManager::PlaySound(Clip("s", 30), 0.8f, true, nullptr, 1.5f);
  Step(0.016f);
  AudioManager::SetGlobalMusicVolume(0.0f);
  AudioManager::SetGlobalVolume(0.5f);
  // The sound plays at 0.8 x 0.5 = 0.4. The music is multiplied by its own global volume as well,
  // which is 0 here, and that factor leaves sounds alone.
  Step(0.016f);
  EXPECT_FLOAT_EQ(AudioManager::GetMusicAudio(m)->audioSource->volume, 0.0f);
  EXPECT_FLOAT_EQ(AudioManager::GetSoundAudio(s)->audioSource->volume, 0.4f);
  EXPECT_FLOAT_EQ(AudioManager::GetSoundAudio(s)->audioSource->pitch, 1.5f);
  AudioManager::SetGlobalMusicVolume(1.0f);
  Step(0.016f);
  // 0.5 x 1.0 x 0.5 = 0.25, reached in one short step. The entry had stayed listed while silent
  // and kept its own volume.
  EXPECT_FLOAT_EQ(AudioManager::GetMusicAudio(m)->audioSource->volume, 0.25f);
  EXPECT_TRUE(AudioManager::AnyMusicPlaying());
}

TEST_F(AudioManagerTest, SetVolumeFadesAndKeepsTheFadeTimesAsTheyWere) {
  // The fade-in takes 2 s and the fade-out 4 s; different values show which of the two a later
  // volume change uses.
  int32_t id = AudioManager::PlayMusic(Clip("m", 30), 0.5f, true, false, 2.0f, 4.0f);
  Audio* music = AudioManager::GetMusicAudio(id);
  RunSeconds(2.0f, 0.25f);
  ASSERT_FLOAT_EQ(music->volume, 0.5f);
  // Raising takes fadeOutSeconds (4 s), as the player has always done.
  music->SetVolume(1.0f);
  EXPECT_FLOAT_EQ(music->tempFadeSeconds, 4.0f);
  // Going from 0.5 to 1.0 over 4 s adds 0.125 per second, hence 0.625 after one second. The 2 s
  // fade-in time would have given 0.75.
  RunSeconds(1.0f, 0.25f);
  EXPECT_NEAR(music->volume, 0.625f, 1e-4f);
  // A one-off fade with its own start, then the fade time is forgotten.
  music->SetVolume(2.0f, 0.0f, 0.2f);
  EXPECT_FLOAT_EQ(music->targetVolume, 1.0f) << "clamped";
  // With a fade time of zero the first update jumps from the start value 0.2 to the target. The
  // one-off time is dropped only in the update after that, when the target is already reached, so
  // two steps are needed.
  Step(0.01f);
  EXPECT_FLOAT_EQ(music->volume, 1.0f);
  Step(0.01f);
  EXPECT_FLOAT_EQ(music->tempFadeSeconds, -1.0f);
}

TEST_F(AudioManagerTest, AMissingClipWarnsAndStillFadesTheCurrentMusicOut) {
  int32_t id = AudioManager::PlayMusic(Clip("m", 30), 1.0f, true, true);
  RunSeconds(1.0f, 0.25f);
  // An id is handed out even without a clip, so a valid-looking id does not prove that music is
  // playing.
  int32_t none = AudioManager::PlayMusic(nullptr, 1.0f, true, true);
  EXPECT_TRUE(LogContains("Sound Manager: Audio clip is null, cannot play music"));
  EXPECT_TRUE(AudioManager::GetMusicAudio(id)->stopping);
  Step(0.016f);
  EXPECT_EQ(AudioManager::GetMusicAudio(none), nullptr) << "the empty entry never sounds and goes";
  // Outlasts the one-second fade-out, after which the old music is gone too and the list is empty.
  RunSeconds(1.1f);
  EXPECT_TRUE(AudioManager::musicAudio().empty());
}

TEST_F(AudioManagerTest, DuplicatesGroupsAndNativeIds) {
  auto clip = Clip("m", 30);
  int32_t a = AudioManager::PlayMusic(clip, 1.0f, true, false);
  int32_t b = AudioManager::PlayMusic(clip, 1.0f, true, false);
  EXPECT_NE(a, b) << "a second entry of the same clip by default";
  AudioManager::SetIgnoreDuplicateMusic(true);
  // No frame has run since the two plays, so both entries are still listed and the earlier one is
  // found.
  EXPECT_EQ(AudioManager::PlayMusic(clip, 1.0f, true, false), a) << "the first entry of that clip";
  AudioManager::SetIgnoreDuplicateSounds(true);
  auto sfx = Clip("s", 30);
  int32_t s = AudioManager::PlaySound(sfx, true);
  EXPECT_EQ(AudioManager::PlaySound(sfx, true), s);
  AudioManager::PauseAll();
  EXPECT_TRUE(AudioManager::GetSoundAudio(s)->paused);
  AudioManager::ResumeAll();
  EXPECT_FALSE(AudioManager::GetSoundAudio(s)->paused);
  // The given time replaces the fade-out time of the music entries, so 0.6 s is enough to empty
  // both lists.
  AudioManager::StopAll(0.5f);
  EXPECT_FLOAT_EQ(AudioManager::GetMusicAudio(b)->fadeOutSeconds, 0.5f);
  RunSeconds(0.6f);
  EXPECT_TRUE(AudioManager::musicAudio().empty());
  EXPECT_TRUE(AudioManager::soundsAudio().empty());
  // These ids count downwards from -100, which keeps them apart from -1 and from the ids of played
  // sounds, which are zero or more.
  EXPECT_EQ(AudioManager::GetNativeAudioId(), -100);
  EXPECT_EQ(AudioManager::GetNativeAudioId(), -101);
}

TEST_F(AudioManagerTest, ASceneLoadKeepsPersistentMusicOnly) {
  // Raises the scene-loaded event directly; the active scene itself stays as it is.
  auto load = [] {
    engine::SceneManager::sceneLoaded().Invoke(engine::SceneManager::GetActiveScene(), engine::LoadSceneMode::Single);
  };
  int32_t kept = AudioManager::PlayMusic(Clip("kept", 30), 1.0f, true, true);
  int32_t sound = AudioManager::PlaySound(Clip("s", 30), true);
  // An entry has to be updated once before a load can remove it, so without this step the sound
  // would survive.
  Step(0.016f);
  load();
  EXPECT_NE(AudioManager::GetMusicAudio(kept), nullptr);
  EXPECT_EQ(AudioManager::GetSoundAudio(sound), nullptr) << "every sound goes, looping or not";
  // Also starts the fade-out of the kept music. The 0.016 s step below is far too short to finish
  // it, so that entry is still there for the last check.
  int32_t scene = AudioManager::PlayMusic(Clip("scene", 30), 1.0f, true, false);
  load();
  EXPECT_NE(AudioManager::GetMusicAudio(scene), nullptr) << "not yet updated: kept";
  Step(0.016f);
  load();
  EXPECT_EQ(AudioManager::GetMusicAudio(scene), nullptr);
  EXPECT_NE(AudioManager::GetMusicAudio(kept), nullptr) << "fading out, but kept across the load";
  EXPECT_EQ(AudioManager::gameobject()->name, "AudioManager");
}

TEST_F(AudioManagerTest, AnEndedClipIsKeptUntilFocusReturns) {
  int32_t id = AudioManager::PlaySound(Clip("s", 0.1f));
  engine::Application::NotifyFocus(false);
  // The 0.1 s clip is long over, but entries are not cleared as ended while the application has no
  // focus.
  RunSeconds(0.5f);
  ASSERT_NE(AudioManager::GetSoundAudio(id), nullptr);
  engine::Application::NotifyFocus(true);
  // One update after focus returns is enough to drop the ended entry.
  Step(0.016f);
  EXPECT_EQ(AudioManager::GetSoundAudio(id), nullptr);
}

}  // namespace
