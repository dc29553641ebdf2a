// The legacy animation component: named clips played one at a time, with their events.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/AnimationClip.h"
#include "engine/media/MediaCommon.h"

namespace engine {

// The playback of one clip of an Animation.
class AnimationState {
 public:
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float time = 0.0f;  // seconds since it started (counts on over loops)
  float speed = 1.0f;
  float weight = 1.0f;
  bool enabled = false;  // playing
  WrapMode wrapMode = WrapMode::Default;

  float length() const { return clip ? clip->length : 0.0f; }
  float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
  void SetNormalizedTime(float value) { time = value * length(); }

 private:
  bool fresh_ = true;
  friend class Animation;
};

// Timing: advances in LateUpdate ahead of game behaviours by Time::deltaTime (unscaled when
// `useUnscaledTime`). At the clip's end a Once/Default clip stops and rewinds, Loop and
// PingPong wrap, ClampForever holds the end and keeps playing.
class Animation : public Behaviour, public MediaRequestLog {
 public:
  std::shared_ptr<AnimationClip> clip;  // the default clip
  bool playAutomatically = true;        // play the default clip when enabled
  WrapMode wrapMode = WrapMode::Default;
  bool useUnscaledTime = false;

  void AddClip(std::shared_ptr<AnimationClip> clip, const std::string& newName);
  void RemoveClip(const std::string& name);
  std::shared_ptr<AnimationClip> GetClip(const std::string& name) const;
  int32_t GetClipCount() const { return static_cast<int32_t>(states_.size()); }

  bool Play();  // the default clip
  bool Play(const std::string& animation);
  // Cross-fades are not blended here: the clip plays at once.
  void CrossFade(const std::string& animation, float fadeLength = 0.3f);
  void Stop();
  void Stop(const std::string& animation);
  void Rewind(const std::string& animation);
  bool isPlaying() const;
  bool IsPlaying(const std::string& animation) const;

  // The state of a clip, or null when there is none of that name.
  AnimationState* operator[](const std::string& name);
  AnimationState* GetState(const std::string& name) { return (*this)[name]; }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  AnimationState* Ensure(const std::string& name);
  void Step(AnimationState& state, float delta);
  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
