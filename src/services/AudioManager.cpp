// Music and sound effects by name, handed to the SDK's audio manager.
#include "services/AudioManager.h"

#include <exception>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/audio/AudioManager.h"

namespace {
using Player = QuenlowSDK::Audio::AudioManager;

// The set is a function-local static, built on first use and shared by the loading methods and
// NamesWithoutClip.
std::set<std::string>& missing() {
  static std::set<std::string> names;
  // A static initialiser runs once, so the comma expression registers the reset hook a single time
  // however often this is called. The hook empties the set, so misses noted before a reset don't
  // show up after it.
  static bool hooked = (engine::Application::AddResetHook([] { names.clear(); }), true);
  (void)hooked;
  return names;
}

void LogPlayError(const std::string& soundName) {
  engine::Debug::LogError(TextFormat::Format("{0}.PlaySound:{1} error", "Quenlow.AudioManager", soundName));
}
}  // namespace

namespace Quenlow {

std::shared_ptr<engine::AudioClip> AudioManager::LoadAudio(AudioType type, const std::string& audioName) {
  // Any type other than MUSIC goes to the effects folder: SOUND with "click" asks for
  // "Audios/Sound/click".
  return LoadClip(std::string("Audios/") + (type == AudioType::MUSIC ? "BGM" : "Sound") + "/" + audioName);
}

std::shared_ptr<engine::AudioClip> AudioManager::LoadClip(const std::string& path) {
  auto clip = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::AudioClip>(path, false, true);
  // A set keeps a path once, however often it is asked for. The null clip is still returned, so
  // callers must test it.
  if (!clip) missing().insert(path);
  return clip;
}

int32_t AudioManager::LoadSoundBank() {
  int32_t loaded = 0;
  // Loading goes through LoadClip, so a listed path that yields no clip isn't counted but is noted
  // among the missing.
  for (const std::string& path : engine::Resources::PathsUnder("Audios/Sound", ".clip.json"))
    loaded += LoadClip(path) ? 1 : 0;
  return loaded;
}

const std::set<std::string>& AudioManager::NamesWithoutClip() { return missing(); }

void AudioManager::PlayMusic(const std::string& musicName, bool loop) {
  // Logged before the load, so the line also appears for music whose clip turns out to be missing.
  CommonUtils::Log(TextFormat::Format("Play music {0} {1}", musicName, loop ? "True" : "False"), ColorOfLog::lightblue);
  if (auto clip = LoadAudio(AudioType::MUSIC, musicName)) Player::PlayMusic(std::move(clip), 1.0f, loop, true);
}

void AudioManager::PlaySound(const std::string& soundName, float volume) {
  if (soundName.empty()) return;  // nothing to play, and not a resource path
  try {
    // A missing clip is no exception: it skips the player without an error line and leaves only
    // the path noted by LoadClip.
    if (auto clip = LoadAudio(AudioType::SOUND, soundName)) Player::PlaySound(std::move(clip), volume);
  } catch (const std::exception&) {
    LogPlayError(soundName);
  }
}

void AudioManager::PlaySound(std::shared_ptr<engine::AudioClip> ac, float volume) {
  try {
    Player::PlaySound(std::move(ac), volume);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(e.what());
  }
}

// The second argument's type picks the overload: true or false comes here and yields an id, while
// 0.5f goes to the volume form, which returns nothing.
int32_t AudioManager::PlaySound(const std::string& soundName, bool loop) {
  if (soundName.empty()) return -1;
  try {
    auto clip = LoadAudio(AudioType::SOUND, soundName);
    // The id is what StopSoundById takes. An empty name, a missing clip and an exception all end
    // in -1.
    return clip ? Player::PlaySound(std::move(clip), loop) : -1;
  } catch (const std::exception&) {
    LogPlayError(soundName);
    return -1;
  }
}

void AudioManager::StopSoundById(int32_t soundId) { Player::StopSoundById(soundId); }
void AudioManager::StopAllMusic() { Player::StopAllMusic(); }
void AudioManager::PauseAllMusic() { Player::PauseAllMusic(); }
void AudioManager::StopAllSound() { Player::StopAllSounds(); }
void AudioManager::ResumeAllMusic() {
  // Without this test a general resume would restart music that the player's switch had paused.
  if (!MusicClose()) Player::ResumeAllMusic();
}
// This works on the global volume, apart from the switch behind SetMusicClose. Enabling sets full
// volume and doesn't restore an earlier level.
void AudioManager::SetMusicEnable(bool isEnable) { Player::SetGlobalMusicVolume(isEnable ? 1.0f : 0.0f); }
void AudioManager::SetSoundEnable(bool isEnable) { Player::SetGlobalSoundsVolume(isEnable ? 1.0f : 0.0f); }

bool AudioManager::MusicClose() { return Player::MusicClose(); }
void AudioManager::SetMusicClose(bool v) { Player::SetMusicClose(v); }
bool AudioManager::SoundClose() { return Player::SoundClose(); }
void AudioManager::SetSoundClose(bool v) { Player::SetSoundClose(v); }

}  // namespace Quenlow
