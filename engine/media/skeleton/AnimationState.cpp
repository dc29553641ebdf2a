// Track timing of a skeleton's animation state: starts, queues, loops, completion, events and their delivery.
#include "engine/media/skeleton/AnimationState.h"

#include <cmath>
#include <stdexcept>

namespace engine::skeleton {

namespace {
// Frame deltas summed in floats land a hair either side of a key time.
constexpr float kSlack = 1e-5f;
}  // namespace

// For a range from 1 to 3 and a track time of 5, a loop gives 1 + fmod(5, 2) = 2, while a single
// run holds at 3.
float TrackEntry::animationTime() const {
  float duration = animationEnd - animationStart;
  if (loop) return duration <= 0.0f ? animationStart : animationStart + std::fmod(trackTime, duration);
  return std::min(trackTime + animationStart, animationEnd);
}

// The track time at which the current loop ends: duration 2 at track time 5 gives 2 * (1 + 2) = 6.
// A single run gives its duration until that is reached, then the track time itself.
float TrackEntry::TrackComplete() const {
  float duration = animationEnd - animationStart;
  if (duration != 0.0f) {
    if (loop) return duration * (1 + static_cast<int>(trackTime / duration));
    if (trackTime < duration) return duration;
  }
  return trackTime;
}

AnimationState::AnimationState(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}

// One instance is shared by every caller, so changing it would affect all entries that play it.
std::shared_ptr<Animation> AnimationState::Empty() {
  static const auto empty = [] {
    auto a = std::make_shared<Animation>();
    a->name = "<empty>";
    return a;
  }();
  return empty;
}

// Throws for missing skeleton data as well as an unknown name, so the overloads taking a name fail
// before any track is touched.
std::shared_ptr<Animation> AnimationState::Find(const std::string& name) const {
  auto anim = data_ ? data_->FindAnimation(name) : nullptr;
  if (!anim) throw std::invalid_argument("Animation not found: " + name);
  return anim;
}

// The animation must not be null, since its duration is read here; both public callers check that
// first.
std::shared_ptr<TrackEntry> AnimationState::NewEntry(int32_t trackIndex, std::shared_ptr<Animation> animation,
                                                     bool loop) {
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = std::move(animation);
  entry->trackIndex_ = trackIndex;
  entry->loop = loop;
  entry->animationEnd = entry->animation_->duration;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int32_t trackIndex) const {
  if (trackIndex < 0 || trackIndex >= static_cast<int32_t>(tracks_.size())) return nullptr;
  return tracks_[trackIndex];
}

// Only stores the notification. Listeners run later, in Drain, once the tracks are in their new
// state.
void AnimationState::Queue(Kind kind, const std::shared_ptr<TrackEntry>& entry, skeleton::Event ev) {
  queue_.push_back({kind, entry, std::move(ev)});
}

void AnimationState::Drain() {
  if (draining_) return;  // a listener's own calls are delivered by the walk already under way
  draining_ = true;
  // Lowers the flag even when a listener throws; left raised, it would make later Drain calls
  // return at once.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{draining_};
  // Listeners may append to queue_, so the size is read on each pass and the item is copied: a
  // reference could dangle when the vector grows. The copy also keeps an entry alive that its
  // track has already let go.
  for (size_t i = 0; i < queue_.size(); ++i) {
    Queued q = queue_[i];
    TrackEntry* e = q.entry.get();
    switch (q.kind) {
      case Kind::Start: e->Start.Invoke(e); Start.Invoke(e); break;
      case Kind::Interrupt: e->Interrupt.Invoke(e); Interrupt.Invoke(e); break;
      case Kind::End: e->End.Invoke(e); End.Invoke(e); break;
      case Kind::Dispose: e->Dispose.Invoke(e); Dispose.Invoke(e); break;
      case Kind::Complete: e->Complete.Invoke(e); Complete.Invoke(e); break;
      case Kind::Event: e->Event.Invoke(e, q.event); Event.Invoke(e, q.event); break;
    }
  }
  queue_.clear();
}

// Queued entries have not started, so they get Dispose without End. Only the link from `entry` is
// cut, after the whole chain has been walked.
void AnimationState::ClearNext(TrackEntry& entry) {
  for (auto next = entry.next_; next; next = next->next_) Queue(Kind::Dispose, next);
  entry.next_.reset();
}

// Queues Interrupt, End and Dispose for the old entry ahead of Start for the new one, and leaves
// delivery to the caller's Drain.
void AnimationState::SetCurrent(int32_t index, std::shared_ptr<TrackEntry> entry, bool interrupt) {
  // Using track 3 first creates four slots with 0 to 2 empty, which is why loops over tracks_ test
  // for null.
  if (index >= static_cast<int32_t>(tracks_.size())) tracks_.resize(index + 1);
  std::shared_ptr<TrackEntry> from = tracks_[index];
  tracks_[index] = entry;
  if (from) {
    // No pose is blended here, so the entry replaced ends at once.
    if (interrupt) Queue(Kind::Interrupt, from);
    Queue(Kind::End, from);
    Queue(Kind::Dispose, from);
  }
  Queue(Kind::Start, entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int32_t trackIndex, const std::string& animationName,
                                                         bool loop) {
  return SetAnimation(trackIndex, Find(animationName), loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int32_t trackIndex, std::shared_ptr<Animation> animation,
                                                         bool loop) {
  if (trackIndex < 0) throw std::out_of_range("track index must not be negative");
  if (!animation) throw std::invalid_argument("animation cannot be null.");
  Record("SetAnimation", animation->name, loop ? 1.0f : 0.0f, trackIndex);
  // Must come before SetCurrent, which takes the current entry off the track; its successors would
  // then go without their Dispose.
  if (auto current = GetCurrent(trackIndex)) ClearNext(*current);
  auto entry = NewEntry(trackIndex, std::move(animation), loop);
  SetCurrent(trackIndex, entry, true);
  // Start listeners run before the caller gets the entry, so they do not see settings made on the
  // returned pointer.
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int32_t trackIndex, const std::string& animationName,
                                                         bool loop, float delay) {
  return AddAnimation(trackIndex, Find(animationName), loop, delay);
}

// Appends to the end of the track's chain. The delay counts in the track time of the entry before
// it; on an empty track the new entry becomes current at once and Update holds it back for the
// delay.
std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int32_t trackIndex, std::shared_ptr<Animation> animation,
                                                         bool loop, float delay) {
  if (trackIndex < 0) throw std::out_of_range("track index must not be negative");
  if (!animation) throw std::invalid_argument("animation cannot be null.");
  Record("AddAnimation", animation->name, delay, trackIndex);
  std::shared_ptr<TrackEntry> last = GetCurrent(trackIndex);
  while (last && last->next_) last = last->next_;
  auto entry = NewEntry(trackIndex, std::move(animation), loop);
  if (!last) {
    SetCurrent(trackIndex, entry, true);
    Drain();
  } else {
    last->next_ = entry;
    // Zero or less is measured from the end of the previous entry's current loop: if that is at 2
    // and the mix is 0, a delay of -0.5 becomes 1.5.
    if (delay <= 0.0f) delay += last->TrackComplete() - entry->mixDuration;
  }
  entry->delay = delay;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int32_t trackIndex, float mixDuration) {
  auto entry = SetAnimation(trackIndex, Empty(), false);
  entry->mixDuration = mixDuration;
  // Update drops the entry at trackEnd when nothing follows it, so the track empties itself after
  // mixDuration.
  entry->trackEnd = mixDuration;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddEmptyAnimation(int32_t trackIndex, float mixDuration, float delay) {
  // The mix is subtracted here because the entry receives its mixDuration only after AddAnimation
  // has worked out the delay. A positive delay is used unchanged.
  auto entry = AddAnimation(trackIndex, Empty(), false, delay <= 0.0f ? delay - mixDuration : delay);
  entry->mixDuration = mixDuration;
  entry->trackEnd = mixDuration;
  return entry;
}

void AnimationState::SetEmptyAnimations(float mixDuration) {
  for (int32_t i = 0; i < static_cast<int32_t>(tracks_.size()); ++i)
    if (tracks_[i]) SetEmptyAnimation(i, mixDuration);
}

void AnimationState::ClearTrack(int32_t trackIndex) {
  Record("ClearTrack", {}, 0.0f, trackIndex);
  auto current = GetCurrent(trackIndex);
  if (!current) return;
  Queue(Kind::End, current);
  ClearNext(*current);
  Queue(Kind::Dispose, current);
  // Emptied before Drain, so listeners find the track clear; the slot stays and other tracks keep
  // their indices.
  tracks_[trackIndex].reset();
  Drain();
}

void AnimationState::ClearTracks() {
  Record("ClearTracks");
  bool wasDraining = draining_;
  draining_ = true;  // one delivery for every track
  for (int32_t i = 0; i < static_cast<int32_t>(tracks_.size()); ++i) {
    auto current = tracks_[i];
    if (!current) continue;
    Queue(Kind::End, current);
    ClearNext(*current);
    Queue(Kind::Dispose, current);
    tracks_[i].reset();
  }
  tracks_.clear();
  // When a listener made this call, the flag stays raised and Drain returns at once; the walk
  // already running delivers these items.
  draining_ = wasDraining;
  Drain();
}

// Moves every track on, then lets Apply queue events and Drain deliver them. trackLast_ is the
// time applied in the previous update, so an entry is replaced or dropped only after the events up
// to that time were queued.
void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (int32_t i = 0; i < static_cast<int32_t>(tracks_.size()); ++i) {
    std::shared_ptr<TrackEntry> current = tracks_[i];
    if (!current) continue;
    current->animationLast_ = current->nextAnimationLast_;
    current->trackLast_ = current->nextTrackLast_;
    float currentDelta = delta * current->timeScale;
    if (current->delay > 0.0f) {
      current->delay -= currentDelta;
      if (current->delay > 0.0f) continue;
      // What is left of the step after the delay becomes track time: a delay of 0.1 and a step of
      // 0.25 leave 0.15.
      currentDelta = -current->delay;
      current->delay = 0.0f;
    }
    std::shared_ptr<TrackEntry> next = current->next_;
    if (next) {
      float nextTime = current->trackLast_ - next->delay;
      if (nextTime >= -kSlack) {
        next->delay = 0.0f;
        // Dividing by the old entry's timeScale turns its overrun back into state time before the
        // new entry's scale applies. With scales of 1, a delay of 2, a last time of 2.05 and a
        // delta of 0.1, the next entry gains 0.15. A stopped entry adds nothing, which avoids a
        // division by zero.
        next->trackTime +=
            current->timeScale == 0.0f ? 0.0f : (std::max(0.0f, nextTime) / current->timeScale + delta) * next->timeScale;
        current->trackTime += currentDelta;
        // Only this link is cut; `next` keeps its own successors.
        current->next_.reset();
        SetCurrent(i, next, true);
        continue;
      }
    } else if (current->trackLast_ >= current->trackEnd - kSlack) {
      tracks_[i].reset();
      Queue(Kind::End, current);
      Queue(Kind::Dispose, current);
      continue;
    }
    current->trackTime += currentDelta;
  }
  // Runs after the loop, so an entry that has just taken over is applied in the same update.
  Apply();
  Drain();
}

// Queues what lies between the last applied time and the current one. It calls no listeners, so
// tracks_ cannot change during the loop.
void AnimationState::Apply() {
  for (auto& entry : tracks_) {
    if (!entry || entry->delay > 0.0f) continue;
    const bool fresh = entry->trackLast_ < 0.0f;  // first apply since it started
    const float start = entry->animationStart, end = entry->animationEnd;
    const float duration = end - start;
    const auto& events = entry->animation_->events;
    // Events with a time in (from, to], or [from, to] with includeFrom; times relative to start.
    auto fire = [&](float from, float to, bool includeFrom) {
      for (const auto& ev : events) {
        float t = ev.time - start;
        if (t < 0.0f || ev.time > end + kSlack) continue;
        bool after = includeFrom ? t >= from - kSlack : t > from + kSlack;
        if (after && t <= to + kSlack) Queue(Kind::Event, entry, ev);
      }
    };
    if (entry->loop && duration > 0.0f) {
      // With duration 2, going from 1.9 to 2.3 raises the loop count from 0 to 1: events in (1.9,
      // 2] fire, then Complete, then those in [0, 0.3]. Both counts use the same slack, so a time
      // just short of the boundary is not counted as a second wrap later.
      float lastLoops = fresh ? 0.0f : std::floor((entry->trackLast_ + kSlack) / duration);
      float nowLoops = std::floor((entry->trackTime + kSlack) / duration);
      float lastIn = fresh ? 0.0f : entry->trackLast_ - lastLoops * duration;
      float nowIn = entry->trackTime - nowLoops * duration;
      if (nowLoops > lastLoops) {
        fire(lastIn, duration, fresh);
        Queue(Kind::Complete, entry);  // once, however many loops a long frame spans
        fire(0.0f, nowIn, true);
      } else {
        fire(lastIn, nowIn, fresh);
      }
    } else if (entry->loop) {
      fire(0.0f, 0.0f, true);
      Queue(Kind::Complete, entry);  // an empty looping animation completes every update
    } else {
      float lastIn = fresh ? 0.0f : std::min(entry->trackLast_, duration);
      float nowIn = std::min(entry->trackTime, duration);
      // An entry held past its end fires nothing more, so Complete is queued once for a single
      // run.
      bool wasDone = !fresh && entry->trackLast_ + kSlack >= duration;
      if (!wasDone) {
        fire(lastIn, nowIn, fresh);
        if (entry->trackTime + kSlack >= duration) Queue(Kind::Complete, entry);
      }
    }
    entry->nextAnimationLast_ = entry->animationTime();
    // The next Update copies this to trackLast_, where it becomes the excluded lower bound, so an
    // event at exactly this time does not fire twice.
    entry->nextTrackLast_ = entry->trackTime;
  }
}

}  // namespace engine::skeleton
