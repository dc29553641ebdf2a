// The shipped sounds: every common effect, every row of the "sound" table and every scene's music has a clip,
// whose sound file is made at build time at the clip's length; the sound bank loads the effects at start-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Resources.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/CoroutineManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "match3/objects/GameItemLightBall.h"
#include "match3/objects/GameObstacleBird.h"
#include "services/AudioManager.h"
#include "services/SoundSubSystem.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

// Adds nothing to the engine fixture: these cases run on the shipped assets, not on made-up clips.
class SoundClipsTest : public engine::testing::EngineTest {};

TEST_F(SoundClipsTest, EveryNamedSoundHasAClipWithAMadeSoundFile) {
  using Quenlow::AudioManager;
  using Quenlow::AudioType;
  // Both tables must be loaded before their rows are collected below.
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  HomeDataConfigManager::Instance()->InitConfigs();
  // Names that the code uses through constants; the rows of the sound table are appended next. A
  // name found in both is simply checked twice.
  std::vector<std::string> effects = {
      SfxNameConst::panel_in, SfxNameConst::panel_out, SfxNameConst::purchase_success, SfxNameConst::button_m,
      SfxNameConst::coin_add, SfxNameConst::add_diamond, SfxNameConst::gain_diamond, SfxNameConst::UIBtnTap,
      SfxNameConst::UIChest1, SfxNameConst::UIFly, SfxNameConst::Yx_Reward_fly, SfxNameConst::Yx_Success1,
      SfxNameConst::Yx_Reward_coin, SfxNameConst::panel_guide, SfxNameConst::button_s,
      SfxNameConst::Yx_WinStreak_Move, SfxNameConst::sfx_common_click, SfxNameConst::sfx_coin_spend,
      SfxNameConst::sfx_tap_bubble, SfxNameConst::coin_fly, SfxNameConst::Room_item_select,
      SfxNameConst::Room_item_confirm, SfxNameConst::sfx_story_continue, SfxNameConst::sfx_room_exp_fly,
      SfxNameConst::sfx_coin_fly, SfxNameConst::sfx_unlock_decorate, SfxNameConst::sfx_multiple_item_fly,
      SfxNameConst::sfx_blueprint_open, SfxNameConst::sfx_blueprint_close};
  for (const auto& row : Quenlow::MainDataConfigManager::Instance()->GetAllSoundData()) effects.push_back(row.sound_name);
  // Three fixed tracks, followed by the music of each room that names one. An empty sound_Id means
  // the room has none, and looking it up would fail for no reason.
  std::vector<std::string> music = {"BGM_Room_1", "BGM_Level_1", "bgm_map1/home1_bg"};
  for (const auto& room : HomeDataConfigManager::Instance()->GetAllRoomData())
    if (!room.sound_Id.empty()) music.push_back(room.sound_Id);
  // A failed ASSERT leaves only this lambda, so one missing clip does not keep the remaining names
  // from being checked.
  auto check = [](const std::shared_ptr<engine::AudioClip>& clip, const std::string& what) {
    ASSERT_NE(clip, nullptr) << what;
    auto wav = engine::Resources::Resolve(clip->path, {".wav"});
    ASSERT_TRUE(wav) << what << ": no sound file made";
    // A position of 0 means the path begins with the build's audio folder, so a file of the same
    // name found elsewhere does not count.
    EXPECT_EQ(wav->rfind(HALVORY_AUDIO_DIR, 0), 0u) << *wav;
    auto info = engine::AudioClip::ReadWavHeader(*wav);
    // The cast avoids integer division: 22050 samples at 44100 Hz must give 0.5 s, not 0. The
    // tolerance is one millisecond.
    EXPECT_NEAR(static_cast<double>(info.samples) / info.frequency, clip->length, 1e-3) << what;
  };
  for (const auto& name : effects) check(AudioManager::LoadAudio(AudioType::SOUND, name), name);
  for (const auto& name : music) {
    auto clip = AudioManager::LoadAudio(AudioType::MUSIC, name);
    check(clip, name);
    // check may have failed on a null clip and returned, so the pointer is tested again before its
    // length is read.
    if (clip) { EXPECT_TRUE(clip->length >= 8.0f && clip->length <= 16.0f) << name << " loops over 8 to 16 s"; }
  }
  check(AudioManager::LoadClip("Prefabs/TMatch/Audio/BGM/Level_bgm_01"), "the triple-match music");
  EXPECT_TRUE(AudioManager::NamesWithoutClip().empty());
}

TEST_F(SoundClipsTest, TheSoundBankLoadsEveryEffectOnce) {
  const size_t shipped = engine::Resources::PathsUnder("Audios/Sound", ".clip.json").size();
  // Guards the comparison below, which would also hold as 0 == 0 if the listing came back empty.
  EXPECT_GT(shipped, 100u);
  EXPECT_EQ(Quenlow::AudioManager::LoadSoundBank(), static_cast<int32_t>(shipped));
  // A folder reached by stepping out of the resource root lists nothing.
  EXPECT_TRUE(engine::Resources::PathsUnder("../Audios", ".clip.json").empty());
}

// The board's looping effects (the cube, the aircraft and its cargo, the bird) each have a row, so each
// starts without the unconfigured-loop warning.
TEST_F(SoundClipsTest, EveryLoopTheBoardPlaysHasARowAndStarts) {
  // Capturing starts before anything is played, since the last check relies on the absence of a
  // warning.
  engine::testing::CaptureSdkLog(log);
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  Framework::CoroutineManager::Instance()->Init();
  auto* sound = SoundSubSystem::Instance();
  sound->Init();
  for (const std::string name : {MatchGame::GameItemLightBall::LoopSound, MatchGame::GameObstacleBird::FlySound,
                                 "Sfx_boost_aircraft_fly",
                                 "Sfx_boosts_aircraft_bomb"}) {
    sound->PlayLoop(name);
    // ASSERT, because at() on the next line would throw if the loop had not been registered.
    ASSERT_EQ(sound->m_LoopSounds.count(name), 1u) << name;
    EXPECT_EQ(sound->m_LoopSounds.at(name).playing_sound.size(), 1u) << name;
  }
  // Spelled as in the sub-system's own warning. With the word corrected here alone, the search
  // would never match and the check would hold whatever happened.
  EXPECT_FALSE(LogContains("unconfiged"));
}

}  // namespace
