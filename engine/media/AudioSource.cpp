// Audio source playback state: play, delays, one-shots, pause, loop and the end of the clip.
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/AudioListener.h"

namespace engine {

// Tracks what a source should be sounding without producing any sound itself. The play calls set
// the state, LateUpdate moves it on by real time, and a back end reads the result through the
// accessors. The clip has a single position and delay, while one-shots are kept as a separate list
// of countdowns. The play and seek counters only go up, so a reader that remembers the last value
// can notice a new request even when the position looks the same.
ENGINE_REGISTER_COMPONENT(AudioSource);
ENGINE_EXECUTION_ORDER(AudioSource, kMediaUpdateOrder);

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled()) return true;
  Debug::LogWarning(std::string("Can not ") + what + " a disabled audio source");
  return false;
}

void AudioSource::Play() {
  // Logged before the checks, so a play that is refused still appears in the request log.
  Record("Play", clip ? clip->name : std::string());
  if (!CanPlay("play") || !clip) return;
  playing_ = true;
  paused_ = false;
  delay_ = 0.0f;
  time_ = 0.0f;
  ++playCount_;
}

void AudioSource::PlayDelayed(float delaySeconds) {
  Record("PlayDelayed", clip ? clip->name : std::string(), delaySeconds);
  if (!CanPlay("play") || !clip) return;
  playing_ = true;
  paused_ = false;
  // The source counts as playing from now on, during the wait as well; a negative delay starts at
  // once.
  delay_ = std::max(0.0f, delaySeconds);
  time_ = 0.0f;
  ++playCount_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  if (!shot) {
    Debug::LogWarning("PlayOneShot was called with a null AudioClip.");
    return;
  }
  Record("PlayOneShot", shot->name, volumeScale);
  if (!CanPlay("play")) return;
  oneShots_.push_back({shot, volumeScale, Time::time()});
  float rate = std::fabs(pitch);
  if (rate > 0.0f) voices_.push_back(shot->length / rate);
}

void AudioSource::Stop() {
  Record("Stop");
  playing_ = false;
  paused_ = false;
  delay_ = 0.0f;
  time_ = 0.0f;
  voices_.clear();
}

void AudioSource::Pause() {
  Record("Pause");
  // A source with nothing playing is not marked paused, so a later Play or one-shot is not
  // affected by an idle Pause.
  if (playing_ || !voices_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
  Record("UnPause");
  paused_ = false;
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !voices_.empty()); }

void AudioSource::SetTime(float seconds) {
  float length = clip ? clip->length : 0.0f;
  // Without a clip the upper bound is 0, so the time goes to the start. The counter below rises
  // even if the position did not change.
  time_ = std::clamp(seconds, 0.0f, length);
  ++seekCount_;
}

int32_t AudioSource::timeSamples() const {
  return clip ? static_cast<int32_t>(std::lround(static_cast<double>(time_) * clip->frequency)) : 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  playing_ = false;
  paused_ = false;
  time_ = 0.0f;
  voices_.clear();
}

void AudioSource::LateUpdate() {
  if (paused_ || (AudioListener::pause() && !ignoreListenerPause)) return;
  float delta = Time::unscaledDeltaTime() * std::fabs(pitch);
  for (auto& left : voices_) left -= delta;
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](float left) { return left <= 1e-6f; }),
                voices_.end());
  // One-shots were counted down above, so they run on after the clip has stopped or while it waits
  // for its delay.
  if (!playing_) return;
  if (delay_ > 0.0f) {
    delay_ -= Time::unscaledDeltaTime();
    if (delay_ > 0.0f) return;
    // With 0.010 s of delay left and a 0.016 s frame, the clip starts 0.006 s in at pitch 1, so
    // the start does not slip to a frame boundary.
    delta = -delay_ * std::fabs(pitch);  // the rest of the frame after the delay
    delay_ = 0.0f;
  }
  float length = clip ? clip->length : 0.0f;
  time_ += delta;
  // The small tolerance ends the clip on time when summed float steps fall just short of its
  // length.
  if (time_ + 1e-6f < length) return;
  if (loop && length > 0.0f) {
    // Keeps the overshoot so that loops do not drift: 2.25 s into a 2 s clip becomes 0.25 s.
    time_ = std::fmod(time_, length);
  } else if (!loop) {
    playing_ = false;
    time_ = 0.0f;
  } else {
    time_ = 0.0f;  // a looping empty clip plays on silently
  }
}

}  // namespace engine
