// An audio source: plays its clip (and one-shots) in real time, loops or stops at the clip's end.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/AudioClip.h"
#include "engine/media/MediaCommon.h"
#include "engine/ui/UISystem.h"

namespace engine {

// A one-shot asked of a source, kept so tests can assert what was played.
struct OneShotRequest {
  std::shared_ptr<AudioClip> clip;
  float volumeScale = 1.0f;
  float at = 0.0f;  // Time::time() when asked
};

// Timing: sound runs in real time, as the engine's audio does: the source advances in
// LateUpdate ahead of game behaviours by the unscaled frame delta × pitch, and stands still
// while the listener is paused (unless ignoreListenerPause). At the clip's end a looping
// source wraps, any other stops and rewinds. One-shots play beside the clip for their own
// length; isPlaying covers them too, and Stop ends them as well.
// Every live source is listed (ui_detail::Registered) so a sound back end finds them without a scene walk.
class AudioSource : public Behaviour, public MediaRequestLog, public ui_detail::Registered<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;
  bool ignoreListenerPause = false;
  float spatialBlend = 0.0f;
  float panStereo = 0.0f;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  int32_t priority = 128;

  void Play();
  void PlayDelayed(float delaySeconds);
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  bool isPlaying() const;
  float time() const { return time_; }
  void SetTime(float seconds);
  int32_t timeSamples() const;
  const std::vector<OneShotRequest>& oneShots() const { return oneShots_; }
  // For a sound back end: plays started (Play, PlayDelayed), moves of the time (SetTime), the delay still to
  // wait, and the pause.
  int32_t playCount() const { return playCount_; }
  int32_t seekCount() const { return seekCount_; }
  float delayLeft() const { return delay_; }
  bool isPaused() const { return paused_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool CanPlay(const char* what);
  bool playing_ = false;
  bool paused_ = false;
  float delay_ = 0.0f;  // seconds left before a delayed play starts
  float time_ = 0.0f;
  int32_t playCount_ = 0;
  int32_t seekCount_ = 0;
  std::vector<OneShotRequest> oneShots_;
  std::vector<float> voices_;  // seconds left of each playing one-shot
};

}  // namespace engine
