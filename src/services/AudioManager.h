// The game's sound front: plays music and sound effects by name from "Audios/BGM" and "Audios/Sound" through
// the SDK's audio manager, and passes on its switches and group operations.
#pragma once
#include <memory>
#include <set>
#include <string>

#include "engine/media/AudioClip.h"
#include "framework/core/Manager.h"

namespace Quenlow {

enum class AudioType : int32_t { MUSIC = 0, SOUND = 1 };

class AudioManager : public Framework::Manager<AudioManager> {
 public:
  // "Audios/BGM/<name>" or "Audios/Sound/<name>"; null when missing.
  static std::shared_ptr<engine::AudioClip> LoadAudio(AudioType type, const std::string& audioName);
  // A clip by its resource path (the triple-match mode's own folder too); a miss is noted.
  static std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path);
  // Volume 1, kept across scenes, fading in over 1 s while the music before it fades out; a missing clip
  // changes nothing.
  static void PlayMusic(const std::string& musicName, bool loop);
  // A missing sound plays nothing; a failure is logged and never reaches the caller.
  static void PlaySound(const std::string& soundName, float volume = 1.0f);
  static void PlaySound(std::shared_ptr<engine::AudioClip> ac, float volume);
  // The entry's id; -1 when the clip is missing or sound is switched off.
  static int32_t PlaySound(const std::string& soundName, bool loop);

  static void StopSoundById(int32_t soundId);
  static void StopAllMusic();
  static void PauseAllMusic();
  static void StopAllSound();
  // Nothing while music is switched off.
  static void ResumeAllMusic();
  static void SetMusicEnable(bool isEnable);
  static void SetSoundEnable(bool isEnable);

  // The SDK audio manager's switches (true = off): music off pauses the music, sound off stops the effects.
  static bool MusicClose();
  static void SetMusicClose(bool v);
  static bool SoundClose();
  static void SetSoundClose(bool v);

  // The desktop's sound bank: every effect under "Audios/Sound" loaded into the asset cache at start-up, so that
  // no effect reads its file when it first plays; the number loaded.
  static int32_t LoadSoundBank();

  // The resource paths asked for this run that have no clip (a check for the shipped sounds).
  static const std::set<std::string>& NamesWithoutClip();
};

}  // namespace Quenlow
