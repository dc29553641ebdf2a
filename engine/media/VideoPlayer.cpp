// Video playback state: preparing, starting, frame steps, the end of the video, looping and errors.
#include "engine/media/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/AudioClip.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(VideoPlayer);
ENGINE_EXECUTION_ORDER(VideoPlayer, kMediaUpdateOrder);

// Returns null with `error` filled in on failure. A url is tried as a resource first, then as a
// file: "a/b.mp4" looks for "a/b.mp4.video.json", then "a/b.video.json". An exception on the way
// ends the search and becomes the error text.
std::shared_ptr<VideoClip> VideoPlayer::Resolve(std::string& error) const {
  if (source == VideoSource::VideoClip) {
    if (!clip) error = "VideoPlayer has no clip to play";
    return clip;
  }
  if (url.empty()) {
    error = "VideoPlayer has no url to play";
    return nullptr;
  }
  try {
    if (Resources::IsSafePath(url))
      if (auto found = Resources::Load<VideoClip>(url)) return found;
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& side : {fs::path(url + ".video.json"), fs::path(url).replace_extension(".video.json")})
      if (fs::is_regular_file(side, ec))
        if (auto found = VideoClip::FromFile(side.string())) return found;
  } catch (const std::exception& e) {
    error = "Cannot read file " + url + ": " + e.what();
    return nullptr;
  }
  error = "Cannot read file " + url;
  return nullptr;
}

// Like the four getters below, this prefers the prepared media, so assigning another `clip` shows
// here only once Stop has released the old one.
uint64_t VideoPlayer::frameCount() const {
  const auto& c = media_ ? media_ : clip;
  return c ? c->frameCount : 0;
}
float VideoPlayer::frameRate() const {
  const auto& c = media_ ? media_ : clip;
  return c ? static_cast<float>(c->frameRate) : 0.0f;
}
double VideoPlayer::length() const {
  const auto& c = media_ ? media_ : clip;
  return c ? c->length : 0.0;
}
uint32_t VideoPlayer::width() const {
  const auto& c = media_ ? media_ : clip;
  return c ? c->width : 0;
}
uint32_t VideoPlayer::height() const {
  const auto& c = media_ ? media_ : clip;
  return c ? c->height : 0;
}

int64_t VideoPlayer::FrameAt(double t) const {
  if (!media_ || media_->frameCount == 0) return 0;
  int64_t f = static_cast<int64_t>(std::floor(t * media_->frameRate + 1e-6));
  return std::clamp<int64_t>(f, 0, static_cast<int64_t>(media_->frameCount) - 1);
}

// Needs media_ to be set. The audio source is created for the first clip that has a sound and
// reused afterwards; a failed load only costs the sound, not the preparation.
void VideoPlayer::AttachTrack() {
  std::shared_ptr<AudioClip> sound;
  if (!media_->audio.empty()) {
    try {
      sound = Resources::Load<AudioClip>(media_->audio);
    } catch (const std::exception& e) {
      Debug::LogWarning(std::string("VideoPlayer: ") + e.what());
    }
    if (!sound)
      Debug::LogWarning("VideoPlayer: the audio track \"" + media_->audio + "\" cannot be read; the video plays silent");
  }
  // An existing source goes on even without a new sound, so that the previous clip's track is
  // dropped from it.
  if (!sound && !track_) return;
  if (!track_) {
    track_ = gameObject()->AddComponent<AudioSource>();
    track_->playOnAwake = false;
    track_->ignoreListenerPause = true;
  }
  track_->Stop();
  track_->clip = std::move(sound);
  track_->loop = false;
}

// Puts the track where the picture is; called when the picture starts, holds, moves or stops.
void VideoPlayer::SyncTrack() {
  if (!track_ || !track_->clip) return;
  // A track shorter than the video stops once the picture passes its end; seeking back before that
  // point starts it again below.
  if (!playing_ || time_ >= track_->clip->length) {
    if (track_->isPlaying() || track_->isPaused()) track_->Stop();
    return;
  }
  if (!track_->isPlaying() && !track_->isPaused()) track_->Play();
  track_->SetTime(static_cast<float>(time_));
  if (paused_)
    track_->Pause();
  else
    track_->UnPause();
}

// Only sets a flag; LateUpdate does the loading, so events are not raised from inside this call.
void VideoPlayer::Prepare() {
  Record("Prepare");
  if (prepared_ || preparing_) return;
  preparing_ = true;
}

void VideoPlayer::Play() {
  Record("Play");
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Cannot Play a disabled VideoPlayer");
    return;
  }
  // Resuming leaves playRequested_ as it is, so a start that was paused before it happened still
  // takes place in LateUpdate.
  if (paused_) {
    paused_ = false;
    SyncTrack();
    return;
  }
  if (playing_) return;
  playRequested_ = true;
  if (!prepared_) preparing_ = true;
}

void VideoPlayer::Pause() {
  Record("Pause");
  // An idle player ignores Pause; otherwise a later Play would be taken for a resume and start
  // nothing.
  if (playing_ || playRequested_) paused_ = true;
  SyncTrack();
}

void VideoPlayer::Stop() {
  Record("Stop");
  // Stopping lets the prepared media go, as the engine does.
  playing_ = playRequested_ = paused_ = preparing_ = prepared_ = false;
  media_.reset();
  time_ = 0.0;
  // With -1 the next start counts frame 0 as a change and ShowFrame reports it.
  frame_ = -1;
  SyncTrack();
}

// Writes frame_ directly, so a seek raises no frameReady itself. Before the first frame is shown,
// frame_ stays -1. With neither media nor clip the length is 0 and the time is clamped to 0.
void VideoPlayer::SetTime(double seconds) {
  time_ = std::clamp(seconds, 0.0, std::max(0.0, length()));
  if (frame_ >= 0) frame_ = FrameAt(time_);
  SyncTrack();
}

// Frame 45 at 30 per second seeks to 1.5 s; negative frames go to 0, and without a known rate the
// call does nothing.
void VideoPlayer::SetFrame(int64_t value) {
  double rate = frameRate();
  if (rate > 0.0) SetTime(static_cast<double>(std::max<int64_t>(0, value)) / rate);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake && (clip || !url.empty())) Play();
}

// Unlike Stop, this keeps media_ and prepared_, so a later Play starts without preparing again.
void VideoPlayer::OnDisable() {
  playing_ = playRequested_ = paused_ = preparing_ = false;
  time_ = 0.0;
  frame_ = -1;
  SyncTrack();
}

void VideoPlayer::ShowFrame(int64_t index) {
  if (index == frame_) return;
  frame_ = index;
  if (sendFrameReadyEvents) frameReady.Invoke(this, frame_);
}

void VideoPlayer::LateUpdate() {
  // Listeners may destroy the player, so self is tested after an event before members are used
  // again.
  Ref<VideoPlayer> self(this);
  if (preparing_) {
    // Cleared before loading, so a source that fails is reported once and not retried each frame.
    preparing_ = false;
    std::string error;
    media_ = Resolve(error);
    if (!media_) {
      playRequested_ = false;
      errorReceived.Invoke(this, error);
      return;
    }
    prepared_ = true;
    // Done before prepareCompleted, so its listeners already find the audio source in place.
    AttachTrack();
    prepareCompleted.Invoke(this);
    if (!self) return;
  }
  // Copied every frame ahead of the pause check, so changes to these fields also reach a paused
  // track.
  if (track_) {
    track_->pitch = playbackSpeed;
    track_->volume = audioVolume;
    track_->mute = audioMute;
  }
  if (paused_ || !prepared_) return;
  if (playRequested_) {
    playRequested_ = false;
    playing_ = true;
    SyncTrack();
    started.Invoke(this);
    // A listener that stops the player has released media_, so the start must end here.
    if (!self || !playing_) return;
    ShowFrame(FrameAt(time_));
    return;
  }
  if (!playing_) return;
  time_ += static_cast<double>(Time::unscaledDeltaTime()) * playbackSpeed;
  double end = media_->length;
  if (time_ + 1e-6 < end) {
    ShowFrame(FrameAt(time_));
    return;
  }
  if (isLooping && end > 0.0) {
    // Carries the overshoot into the next round: 12.6 s in a 12.5 s video continues at 0.1 s. The
    // test for a positive length keeps fmod from dividing by zero.
    time_ = std::fmod(time_, end);
    SyncTrack();
    loopPointReached.Invoke(this);
    if (!self) return;
    ShowFrame(FrameAt(time_));
  } else {
    time_ = end;
    ShowFrame(FrameAt(end));
    if (!self) return;
    // Cleared before loopPointReached, so its listeners see a player that has stopped.
    playing_ = false;
    SyncTrack();
    loopPointReached.Invoke(this);
  }
}

}  // namespace engine
