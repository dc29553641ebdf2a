// What the SDK audio manager holds, for checks: the music the player hears and the effects that sound.
#pragma once
#include <string>
#include <vector>

#include "sdk/audio/AudioManager.h"

namespace audio_testing {

using QuenlowSDK::Audio::Audio;
using QuenlowSDK::Audio::AudioManager;

// The newest music entry that is not fading out; null when none.
inline Audio* CurrentMusic() {
  Audio* found = nullptr;
  for (const auto& [id, audio] : AudioManager::musicAudio())
    if (!audio->stopping) found = audio.get();
  return found;
}

// Its clip's name (lower case, as the asset loader names clips); empty when none.
inline std::string CurrentMusicName() {
  Audio* music = CurrentMusic();
  return music && music->clip() ? music->clip()->name : std::string();
}

// The clip names of the sound entries, oldest first.
inline std::vector<std::string> SoundNames() {
  std::vector<std::string> names;
  for (const auto& [id, audio] : AudioManager::soundsAudio()) names.push_back(audio->clip() ? audio->clip()->name : "");
  return names;
}

}  // namespace audio_testing
