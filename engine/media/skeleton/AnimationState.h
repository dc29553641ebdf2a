// The tracks of a skeleton's animation state: set and queued animations, their times and their events.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/media/MediaCommon.h"
#include "engine/media/skeleton/SkeletonData.h"

namespace engine::skeleton {

class AnimationState;

// One animation on a track: set now or queued behind another.
class TrackEntry {
 public:
  const std::shared_ptr<Animation>& animation() const { return animation_; }
  int32_t trackIndex() const { return trackIndex_; }
  std::shared_ptr<TrackEntry> next() const { return next_; }

  bool loop = false;
  float delay = 0.0f;      // seconds (of the previous entry's track time) before it starts
  float trackTime = 0.0f;  // seconds since it started
  float trackEnd = std::numeric_limits<float>::max();  // the track is cleared once trackTime passes it
  float animationStart = 0.0f;
  float animationEnd = 0.0f;  // the animation's duration unless changed
  float timeScale = 1.0f;
  float alpha = 1.0f;
  float mixDuration = 0.0f;

  // The time within the animation: wraps for a looping entry, holds the end otherwise.
  float animationTime() const;
  // A non-looping entry has reached its end, or a looping one has played one loop.
  bool isComplete() const { return trackTime >= animationEnd - animationStart; }
  // The track time at which the entry completes next (its end, or the end of this loop).
  float TrackComplete() const;

  ::engine::Event<TrackEntry*> Start, Interrupt, End, Dispose, Complete;
  ::engine::Event<TrackEntry*, const skeleton::Event&> Event;  // declared last: the name hides the template

 private:
  std::shared_ptr<Animation> animation_;
  int32_t trackIndex_ = 0;
  std::shared_ptr<TrackEntry> next_;
  float animationLast_ = -1.0f, nextAnimationLast_ = -1.0f;
  float trackLast_ = -1.0f, nextTrackLast_ = -1.0f;
  friend class AnimationState;
};

// Timing: Update(delta) advances every track by delta × timeScale × the entry's timeScale.
// A queued entry starts once the current one's track time reaches its delay (the end of
// the current, by default), carrying over the rest of the frame. Events fire in the update
// whose time passes them, then Complete when a loop or the animation ends; a non-looping
// entry then holds its end until replaced or cleared (End fires then). Listeners of an
// entry hear its events first, then the state's listeners.
class AnimationState : public MediaRequestLog {
 public:
  explicit AnimationState(std::shared_ptr<SkeletonData> data);

  float timeScale = 1.0f;
  const std::shared_ptr<SkeletonData>& data() const { return data_; }

  // Throws std::invalid_argument "Animation not found: <name>" for a name the skeleton lacks.
  std::shared_ptr<TrackEntry> SetAnimation(int32_t trackIndex, const std::string& animationName, bool loop);
  std::shared_ptr<TrackEntry> SetAnimation(int32_t trackIndex, std::shared_ptr<Animation> animation, bool loop);
  // Queues after the track's last entry; delay <= 0 means at that entry's completion plus delay.
  std::shared_ptr<TrackEntry> AddAnimation(int32_t trackIndex, const std::string& animationName, bool loop,
                                           float delay);
  std::shared_ptr<TrackEntry> AddAnimation(int32_t trackIndex, std::shared_ptr<Animation> animation, bool loop,
                                           float delay);
  // An empty animation that clears the track after mixDuration.
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int32_t trackIndex, float mixDuration);
  std::shared_ptr<TrackEntry> AddEmptyAnimation(int32_t trackIndex, float mixDuration, float delay);
  void SetEmptyAnimations(float mixDuration);
  void ClearTrack(int32_t trackIndex);
  void ClearTracks();

  std::shared_ptr<TrackEntry> GetCurrent(int32_t trackIndex) const;
  const std::vector<std::shared_ptr<TrackEntry>>& tracks() const { return tracks_; }

  void Update(float delta);

  ::engine::Event<TrackEntry*> Start, Interrupt, End, Dispose, Complete;
  ::engine::Event<TrackEntry*, const skeleton::Event&> Event;

 private:
  enum class Kind { Start, Interrupt, End, Dispose, Complete, Event };
  struct Queued {
    Kind kind;
    std::shared_ptr<TrackEntry> entry;
    skeleton::Event event;
  };
  std::shared_ptr<Animation> Find(const std::string& name) const;
  std::shared_ptr<TrackEntry> NewEntry(int32_t trackIndex, std::shared_ptr<Animation> animation, bool loop);
  void SetCurrent(int32_t index, std::shared_ptr<TrackEntry> entry, bool interrupt);
  void ClearNext(TrackEntry& entry);
  void Apply();
  void Queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, skeleton::Event ev = {});
  void Drain();

  std::shared_ptr<SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<Queued> queue_;
  bool draining_ = false;
  static std::shared_ptr<Animation> Empty();
};

}  // namespace engine::skeleton
