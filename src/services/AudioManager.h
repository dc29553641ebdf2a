// The game's sound front: finds a sound effect's clip by name in the asset store and plays it once.
#pragma once
#include <memory>
#include <string>

#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "framework/core/Manager.h"

namespace Quenlow {

enum class AudioType : int32_t { MUSIC = 0, SOUND = 1 };

class AudioManager : public Framework::Manager<AudioManager> {
 public:
  // "Audios/BGM/<name>" or "Audios/Sound/<name>"; null when missing.
  static std::shared_ptr<engine::AudioClip> LoadAudio(AudioType type, const std::string& audioName);
  // A missing sound plays nothing; a failure is logged and never reaches the caller.
  static void PlaySound(const std::string& soundName, float volume = 1.0f);
  // Plays a loaded effect clip, once or looping on the effect source; 0 when it plays, -1 when effects are
  // switched off or there is no clip.
  static int32_t PlayClip(std::shared_ptr<engine::AudioClip> clip, bool loop);

  // Plays a loaded clip as the music; the music source is on the kept manager object, so it plays on across scenes.
  static void PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop);

  // Stop every playing music track / every playing sound effect (a scene transition silences both).
  static void StopAllMusic();
  static void StopAllSound();
  // Pause and resume the music where it stands (the app going to the background and coming back); music
  // that was not playing stays silent on resume.
  static void PauseAllMusic();
  static void ResumeAllMusic();

  // The player's switches (true = off): switching off stops what plays, and nothing of that kind starts
  // while off.
  static bool MusicClose();
  static void SetMusicClose(bool v);
  static bool SoundClose();
  static void SetSoundClose(bool v);

  void InitImmediately() override;
  // The source the effects play on.
  engine::AudioSource* soundSource() const { return source_.get(); }
  // The source music plays on.
  engine::AudioSource* musicSource() const { return music_.get(); }

 private:
  static engine::AudioSource* SourceIfMade(bool music);
  engine::Ref<engine::AudioSource> source_;
  engine::Ref<engine::AudioSource> music_;
};

}  // namespace Quenlow
