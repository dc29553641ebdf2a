// The level sound effects: cooldowns through the event bus, counted loops, obstacle ducking, the switch, Clear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/EventDispatcher.h"
#include "sdk/audio/AudioManager.h"
#include "services/AudioManager.h"
#include "services/SoundSubSystem.h"
#include "support/AudioProbe.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using Player = QuenlowSDK::Audio::AudioManager;

// Works on five half-second clips and four rows of its own, so cooldowns and loop limits are known
// numbers. Sounds are requested directly or through the event bus, Frame moves time on, and the
// results are read from the player and from the sub-system's fields.
class SoundSubSystemTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    for (const char* name : {"Pop", "Fizz", "Boom", "Ice", "Free"}) {
      auto path = std::filesystem::path(dataDir) / "Audios/Sound" / (std::string(name) + ".clip.json");
      std::filesystem::create_directories(path.parent_path());
      // The temporary stream closes at the end of the statement, so each file is complete before
      // the resource root is moved to this folder.
      std::ofstream(path) << R"({"length": 0.5})";
    }
    engine::Resources::SetRoot(dataDir);
    Framework::CoroutineManager::Instance()->Init();
    sound = SoundSubSystem::Instance();
    sound->Init();
    // Rows are filed under lower-case names, so Pop and POP both find pop. Free gets a clip but no
    // row, which makes it the unconfigured sound of the later cases.
    for (const SoundDataJson& row : {Row(1, "pop", 2, 0.5f, 1), Row(2, "Fizz", 1, 0.2f, 2), Row(3, "boom", 1, 0.1f, 1),
                                     Row(4, "ice", 3, 0.1f, 1)})
      sound->m_SoundConfig[row.sound_name == "Fizz" ? "fizz" : row.sound_name] = row;
  }
  static SoundDataJson Row(int32_t id, const char* name, int32_t type, float interval, int32_t maxLoop) {
    SoundDataJson row;
    row.id = id;
    row.sound_name = name;
    row.type = type;
    row.interval = interval;
    row.max_loop = maxLoop;
    return row;
  }
  void Send(const char* event, const std::string& name) {
    auto data = std::make_shared<Framework::EventData>();
    data->StringData = name;
    Framework::EventDispatcher::Instance()->DispatchEvent(event, data);
  }
  // One frame: the bus drains, the engine runs, the sub-system steps.
  void Frame(float dt = 0.1f) {
    Framework::EventDispatcher::Instance()->Update();
    // The engine and the sub-system get the same step, so clip playback and cooldowns advance
    // together.
    RunFrames(1, dt);
    sound->Update(dt);
  }
  size_t Playing(const std::string& clip) const {
    size_t n = 0;
    // Adds 1 for each match. The player lists clips in lower case, so a sound requested as Pop is
    // counted as pop.
    for (const auto& name : audio_testing::SoundNames()) n += name == clip;
    return n;
  }
  SoundSubSystem* sound = nullptr;
};

TEST_F(SoundSubSystemTest, AnEffectInsideItsCooldownThroughTheBusPlaysOnce) {
  Send(SoundSubSystem::EventPlaySound, "Pop");
  Frame();
  EXPECT_EQ(Playing("pop"), 1u);
  Frame(0.1f);
  Frame(0.1f);
  Send(SoundSubSystem::EventPlaySound, "Pop");  // 0.3 s after the first
  Frame();
  EXPECT_EQ(Playing("pop"), 1u);
  EXPECT_TRUE(LogContains("sound Pop can't play for in cd"));
  // Another spelling shares the row but has a cooldown of its own.
  Send(SoundSubSystem::EventPlaySound, "POP");
  Frame();
  // Cooldowns are keyed by the spelling requested, unlike the rows.
  EXPECT_EQ(sound->m_SoundCD.count("POP"), 1u);
  Frame(0.1f);
  Frame(0.1f);  // 0.6 s
  Send(SoundSubSystem::EventPlaySound, "Pop");
  Frame();
  // The cooldown entry is checked and not the number of clips, because a clip started as POP would
  // be counted as pop too.
  EXPECT_EQ(sound->m_SoundCD.count("Pop"), 1u) << "played again, in cooldown again";
  // An event that carries no text is ignored.
  Framework::EventDispatcher::Instance()->DispatchEvent(
      std::make_shared<Framework::BaseEvent>(SoundSubSystem::EventPlaySound));
  Frame();
}

TEST_F(SoundSubSystemTest, ALoopWithMaxLoopTwoAskedThreeTimesPlaysTwice) {
  for (int i = 0; i < 3; ++i) sound->PlayLoop("Fizz");
  auto& state = sound->m_LoopSounds.at("Fizz");
  // Requests are counted beyond max_loop: three are noted though at most two may sound.
  EXPECT_EQ(state.cur_count, 3);
  EXPECT_EQ(state.playing_sound.size(), 1u) << "the second starts after the interval";
  Frame(0.1f);
  EXPECT_EQ(state.playing_sound.size(), 1u);
  // 0.1 s and 0.15 s add up to 0.25 s, past the row's interval of 0.2 s, so the second start is
  // due.
  Frame(0.15f);
  ASSERT_EQ(state.playing_sound.size(), 2u);
  // Twice the clip's length, so a clip that did not loop would have ended by now.
  RunSeconds(1.0f);
  EXPECT_EQ(Playing("fizz"), 2u) << "both loop; the third request is only counted";
  // The ids are copied now because ending loops changes the list they come from.
  const int32_t oldest = state.playing_sound.front(), other = state.playing_sound.back();
  // The count drops from 3 to 2, still enough for both sounding loops. The next end brings it to 1
  // and stops the oldest, and the third brings it to 0 and stops the other.
  sound->EndLoop("Fizz");
  EXPECT_EQ(state.playing_sound.size(), 2u) << "the first end stops nothing";
  sound->EndLoop("Fizz");
  EXPECT_TRUE(Player::GetSoundAudio(oldest)->stopping);
  EXPECT_FALSE(Player::GetSoundAudio(other)->stopping);
  sound->EndLoop("Fizz");
  EXPECT_TRUE(Player::GetSoundAudio(other)->stopping);
  Frame();
  EXPECT_EQ(Playing("fizz"), 0u);
  sound->EndLoop("Fizz");
  EXPECT_TRUE(LogContains("Can't end empty loop Fizz"));
  sound->EndLoop("Nothing");
  EXPECT_TRUE(LogContains("Can't find loop sound Nothing to end"));
  // A loop needs a row, whereas PlaySound accepts the same name without one.
  sound->PlayLoop("Free");
  EXPECT_TRUE(LogContains("Can't play unconfiged loop sound Free"));
}

TEST_F(SoundSubSystemTest, ALoopEndedBeforeItsDelayedStartNeverSounds) {
  // Two requests: the first sounds at once, the second waits its interval; both end inside that wait.
  sound->PlayLoop("Fizz");
  sound->PlayLoop("Fizz");
  sound->EndLoop("Fizz");
  sound->EndLoop("Fizz");
  RunSeconds(1.0f);
  Frame();
  EXPECT_EQ(Playing("fizz"), 0u) << "a start delayed past its end would loop with nothing left to stop it";
  // Both ends had a request to match, even though one of those had not started sounding yet.
  EXPECT_FALSE(LogContains("Can't end empty loop Fizz"));
  // A level left while a start waits: it never begins in the next one.
  RunSeconds(1.0f);
  sound->PlayLoop("Fizz");
  sound->PlayLoop("Fizz");
  sound->Clear();
  RunSeconds(1.0f);
  Frame();
  EXPECT_EQ(Playing("fizz"), 0u);
}

TEST_F(SoundSubSystemTest, ObstacleEffectsAreLoweredWhileAnItemEffectSoundsAndRestoredAfter) {
  sound->PlaySound("Ice");
  // The newest obstacle sound is at the back; its id is kept to see that a sound already running
  // is lowered as well.
  int32_t before = sound->m_ObstacleSound.back();
  sound->PlaySound("Boom");  // an item effect of 0.5 s
  EXPECT_FLOAT_EQ(sound->m_ObstacleVol, 0.8f);
  EXPECT_FLOAT_EQ(Player::GetSoundAudio(before)->audioSource->volume, 0.8f);
  Frame(0.2f);
  sound->PlaySound("Ice");
  int32_t during = sound->m_ObstacleSound.back();
  // A sound started during the item effect gets the lowered volume as its target from the
  // beginning.
  EXPECT_FLOAT_EQ(Player::GetSoundAudio(during)->initTargetVolume, 0.8f);
  // With the 0.2 s above this makes 0.6 s, past the 0.5 s of the item effect.
  for (int i = 0; i < 4; ++i) Frame(0.1f);
  EXPECT_TRUE(sound->m_ItemSound.empty()) << "the item effect ended";
  EXPECT_FLOAT_EQ(sound->m_ObstacleVol, 1.0f);
  sound->PlaySound("Ice");
  EXPECT_FLOAT_EQ(Player::GetSoundAudio(sound->m_ObstacleSound.back())->initTargetVolume, 1.0f);
}

TEST_F(SoundSubSystemTest, UnconfiguredOffAndClear) {
  // No row: once at volume 1, no cooldown.
  sound->PlaySound("Free");
  sound->PlaySound("Free");
  // Two at once, since without a row no interval holds the second back.
  EXPECT_EQ(Playing("free"), 2u);
  EXPECT_TRUE(sound->m_SoundCD.empty());
  // Sound off: nothing starts, nothing is cached; the loops that run are stopped by the manager.
  sound->PlayLoop("Fizz");
  Quenlow::AudioManager::SetSoundClose(true);
  // The running loop is gone once a frame has passed after the switch.
  Frame();
  EXPECT_TRUE(Player::soundsAudio().empty());
  sound->PlaySound("Pop");
  sound->CacheSound("Pop");
  EXPECT_TRUE(sound->m_CacheSounds.empty());
  Quenlow::AudioManager::SetSoundClose(false);
  // A cached clip plays as a copy; a missing one warns.
  sound->CacheSound("Pop");
  // No clip file exists under this name, so it leaves a warning and no cache entry.
  sound->CacheSound("Gone");
  EXPECT_TRUE(LogContains("Load sound Gone null"));
  ASSERT_EQ(sound->m_CacheSounds.size(), 1u);
  EXPECT_NE(sound->GetSound("Pop"), sound->m_CacheSounds.at("Pop"));
  sound->PlaySound("Pop");
  ASSERT_EQ(sound->m_SoundCD.count("Pop"), 1u);
  sound->Clear();
  EXPECT_TRUE(sound->m_CacheSounds.empty() && sound->m_LoopSounds.empty());
  // No frame has passed since the last Pop, so its 0.5 s cooldown would still block this one had
  // Clear not dropped it.
  sound->PlaySound("Pop");
  EXPECT_EQ(sound->m_SoundCD.count("Pop"), 1u) << "after Clear it plays at once";
  // Clear empties the cache and the loops but lets a single effect play on, so the earlier Pop
  // still counts beside the new one.
  EXPECT_EQ(Playing("pop"), 2u);
}

}  // namespace
