// The SDK's audio player: one entry with an id per played clip, real-time linear fades, the global volumes,
// the music and sound switches, and pause, resume and stop over whole groups.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"

namespace QuenlowSDK::Audio {

// One played clip: its source, its fade and its state. Only the manager runs its per-frame step.
class Audio {
 public:
  enum class AudioType : int32_t { Music = 0, Sound = 1 };
  // The next id to give; shared by music and sounds, from 0 each run.
  static inline int32_t audioCounter = 0;

  float volume = 0.0f;
  float targetVolume = 0.0f;
  float initTargetVolume = 0.0f;
  float tempFadeSeconds = -1.0f;
  float fadeInterpolater = 0.0f;
  float onFadeStartVolume = 0.0f;
  AudioType audioType = AudioType::Sound;
  std::shared_ptr<engine::AudioClip> initClip;
  engine::Ref<engine::Transform> sourceTransform;
  int32_t audioID = 0;
  engine::Ref<engine::AudioSource> audioSource;
  bool loop = false;
  bool persist = false;
  float fadeInSeconds = 0.0f;
  float fadeOutSeconds = 0.0f;
  bool playing = false;
  bool paused = false;
  bool stopping = false;
  bool activated = false;

  // A null source transform plays on the manager's own object.
  Audio(AudioType audioType, std::shared_ptr<engine::AudioClip> clip, bool loop, bool persist, float volume,
        float fadeInValue, float fadeOutValue, engine::Transform* sourceTransform);
  // The source's clip, or the clip given while there is no source.
  std::shared_ptr<engine::AudioClip> clip() const;

  void Play() { Play(initTargetVolume); }
  void Play(float volume);
  void Stop();
  void Pause();
  void UnPause();
  void Resume() { UnPause(); }
  // Rising volumes take fadeOutSeconds and falling ones fadeInSeconds, as the player always did.
  void SetVolume(float volume);
  void SetVolume(float volume, float fadeSeconds);
  void SetVolume(float volume, float fadeSeconds, float startVolume);
  void SetPitch(float _pitch);
  void Set3DMinDistance(float min);
  void Set3DMaxDistance(float max);
  void Set3DDistances(float min, float max);
  void Update();

 private:
  void CreateAudiosource(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
};

class AudioManager : public engine::Behaviour {
 public:
  using AudioMap = tsl::ordered_map<int32_t, std::shared_ptr<Audio>>;

  // The one manager, made on first use on a kept scene object "AudioManager".
  static AudioManager* instance();
  static engine::GameObject* gameobject();
  static bool HasInstance();

  static bool MusicClose();
  static void SetMusicClose(bool value);
  static bool SoundClose();
  static void SetSoundClose(bool value);
  static float globalVolume();
  static void SetGlobalVolume(float value);
  static float globalMusicVolume();
  static void SetGlobalMusicVolume(float value);
  static float globalSoundsVolume();
  static void SetGlobalSoundsVolume(float value);
  static bool ignoreDuplicateMusic();
  static void SetIgnoreDuplicateMusic(bool value);
  static bool ignoreDuplicateSounds();
  static void SetIgnoreDuplicateSounds(bool value);

  static int32_t PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop, bool persist,
                           float fadeInSeconds, float fadeOutSeconds, float currentMusicfadeOutSeconds,
                           engine::Transform* sourceTransform);
  static int32_t PlayMusic(std::shared_ptr<engine::AudioClip> clip) { return PlayMusic(std::move(clip), 1.0f); }
  static int32_t PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume) {
    return PlayMusic(std::move(clip), volume, false, false);
  }
  static int32_t PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop, bool persist) {
    return PlayMusic(std::move(clip), volume, loop, persist, 1.0f, 1.0f);
  }
  static int32_t PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop, bool persist,
                           float fadeInSeconds, float fadeOutSeconds) {
    return PlayMusic(std::move(clip), volume, loop, persist, fadeInSeconds, fadeOutSeconds, -1.0f, nullptr);
  }

  static int32_t PlaySound(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop,
                           engine::Transform* sourceTransform, float pitch);
  static int32_t PlaySound(std::shared_ptr<engine::AudioClip> clip) { return PlaySound(std::move(clip), 1.0f); }
  static int32_t PlaySound(std::shared_ptr<engine::AudioClip> clip, float volume) {
    return PlaySound(std::move(clip), volume, false, nullptr, 1.0f);
  }
  static int32_t PlaySound(std::shared_ptr<engine::AudioClip> clip, bool loop) {
    return PlaySound(std::move(clip), 1.0f, loop, nullptr, 1.0f);
  }
  static int32_t PlaySound(std::shared_ptr<engine::AudioClip> clip, bool loop, float pitch) {
    return PlaySound(std::move(clip), 1.0f, loop, nullptr, pitch);
  }
  // The clip of that name from the built-in resources.
  static int32_t PlaySound(const std::string& soundName);

  static void StopAllMusic() { StopAllMusic(-1.0f); }
  static void StopAllMusic(float fadeOutSeconds);
  static void StopAllSounds();
  static void StopSoundById(int32_t soundId);
  static void StopAll() { StopAll(-1.0f); }
  static void StopAll(float fadeOutSeconds);
  static void PauseAllMusic();
  static void PauseAllSounds();
  static void PauseAll();
  static void ResumeAllMusic();
  static void ResumeAllSounds();
  static void ResumeAll();

  static Audio* GetAudio(int32_t audioID);
  static Audio* GetMusicAudio(int32_t audioID);
  static Audio* GetSoundAudio(int32_t audioID);
  static Audio* GetAudio(const std::shared_ptr<engine::AudioClip>& audioClip);
  static Audio* GetMusicAudio(const std::shared_ptr<engine::AudioClip>& audioClip);
  static Audio* GetSoundAudio(const std::shared_ptr<engine::AudioClip>& audioClip);
  static bool AnyMusicPlaying();
  static int32_t GetNativeAudioId();

  static const AudioMap& musicAudio();
  static const AudioMap& soundsAudio();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Init();
  static void OnSceneLoaded();
  static void UpdateMap(AudioMap& map);
  engine::EventToken sceneLoadedToken_{};
};

}  // namespace QuenlowSDK::Audio
