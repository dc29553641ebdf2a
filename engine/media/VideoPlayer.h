// A video player: prepares a clip or URL, plays it in real time and raises its frame and end events.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/media/AudioSource.h"
#include "engine/media/MediaCommon.h"
#include "engine/media/VideoClip.h"

namespace engine {

enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3, APIOnly = 4 };

// Timing: the player advances in LateUpdate ahead of game behaviours by the unscaled delta
// × playbackSpeed (video runs in real time). Preparing completes in the next frame
// (prepareCompleted); a Play asked before that starts in the same frame (started, at
// frame 0). Each frame after, time advances; when the frame index moves, frameReady is
// raised once (with sendFrameReadyEvents). On reaching the length, loopPointReached is
// raised; a looping player wraps, any other stops. A source that cannot be read raises
// errorReceived in the next frame and the player stays stopped.
// Sound: a clip that names an audio track ("audio") sounds it on an audio source the player adds to its object
// when prepared, in step with the picture: it starts with the picture, holds with Pause, moves with
// SetTime/SetFrame, starts over when the video loops and goes quiet with Stop and at the end. The track
// runs on through the listener's pause, as the picture does; audioVolume and audioMute are its own.
class VideoPlayer : public Behaviour, public MediaRequestLog {
 public:
  VideoSource source = VideoSource::VideoClip;
  std::shared_ptr<VideoClip> clip;
  std::string url;  // a resource path with a ".video.json", or a file with a ".video.json" beside it
  bool playOnAwake = true;
  bool isLooping = false;
  float playbackSpeed = 1.0f;
  bool sendFrameReadyEvents = false;
  bool waitForFirstFrame = true;
  bool skipOnDrop = true;
  VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
  std::shared_ptr<Texture> targetTexture;
  float audioVolume = 1.0f;
  bool audioMute = false;
  // Templates name the clip by resource path: "clip": "CG/CGVideo".
  ENGINE_SERIALIZE(VideoPlayer, source, clip, url, playOnAwake, isLooping, playbackSpeed, sendFrameReadyEvents,
                   waitForFirstFrame, skipOnDrop, renderMode);

  void Prepare();
  void Play();
  void Pause();
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return (playing_ || playRequested_) && !paused_; }
  bool isPaused() const { return paused_; }
  double time() const { return time_; }
  void SetTime(double seconds);
  int64_t frame() const { return frame_; }  // -1 before the first frame
  void SetFrame(int64_t value);
  uint64_t frameCount() const;
  float frameRate() const;
  double length() const;
  uint32_t width() const;
  uint32_t height() const;
  // The source sounding the clip's track; null before a clip with a track was prepared.
  AudioSource* audioTrack() const { return track_.get(); }

  Event<VideoPlayer*> prepareCompleted;
  Event<VideoPlayer*> started;
  Event<VideoPlayer*, int64_t> frameReady;
  Event<VideoPlayer*> loopPointReached;
  Event<VideoPlayer*, const std::string&> errorReceived;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<VideoClip> Resolve(std::string& error) const;
  int64_t FrameAt(double t) const;
  void ShowFrame(int64_t index);
  void AttachTrack();
  void SyncTrack();

  std::shared_ptr<VideoClip> media_;  // what is prepared
  bool preparing_ = false;
  bool prepared_ = false;
  bool playRequested_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double time_ = 0.0;
  int64_t frame_ = -1;
  Ref<AudioSource> track_;
};

}  // namespace engine
