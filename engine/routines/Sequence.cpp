// Sequences: building the timeline and moving along it, loop by loop.
#include "engine/routines/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Lays nested tweens and callbacks on a timeline and plays that timeline as a single tween. The
// building methods check each addition and store it with its start time; Startup then sorts the
// items once. From there the base class's GoTo calls Apply, which splits a step at loop boundaries
// and hands each stretch to MoveTo. MoveTo drives the children through their own GoTo and keeps
// cursor_ as the time reached so far.
Sequence::Sequence(PrivateKey) : Tween(0.0f, Ease::Linear) {}

SequencePtr Sequence::Create() {
  auto sequence = std::make_shared<Sequence>(PrivateKey{});
  Register(sequence);
  return sequence;
}

SequencePtr Sequence::self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

bool Sequence::CanChange(const char* what) {
  if (startupDone_ || !IsActive()) {
    Debug::LogError(std::string("Sequence: ") + what + " is refused once the sequence has started or was killed");
    return false;
  }
  return true;
}

// Besides refusing, this changes the tween so that it fits a fixed timeline, so call it before Add
// reads the tween's length.
bool Sequence::Accepts(const TweenPtr& tween) {
  if (!CanChange("adding a tween")) return false;
  const char* problem = nullptr;
  if (!tween) {
    problem = "a null tween";
  } else if (tween.get() == this) {
    problem = "the sequence itself";
  } else if (tween->parent_) {
    problem = "a tween that already belongs to a sequence";
  } else if (!tween->IsActive()) {
    problem = "a killed tween";
  } else if (tween->startupDone_) {
    problem = "a tween that has already started";
  } else {
    // Only the topmost holder can still get this far, as the ones between already have a parent.
    // Adding it would close a circle of owners.
    for (Sequence* p = parent_; p; p = p->parent_)
      if (p == tween.get()) problem = "a sequence that holds this one";
  }
  if (problem) {
    Debug::LogError(std::string("Sequence: cannot add ") + problem);
    return false;
  }
  // An endless tween has an infinite FullDuration, which would make this sequence's duration
  // infinite too.
  if (tween->loops_ < 0) {
    Debug::LogWarning("Sequence: a nested tween cannot loop forever; it plays once");
    tween->loops_ = 1;
  }
  if (tween->speedBased_) {
    Debug::LogWarning("Sequence: a nested tween cannot be speed-based; its duration is read as seconds");
    tween->speedBased_ = false;
  }
  return true;
}

// The tween's delay becomes part of its start time. With a delay of 0.5, a duration of 2 and 2
// loops, adding at 3 gives start 3.5 and length 4, so the sequence lasts at least 7.5. lastInsert_
// stays at 3, so a joined tween counts its own delay from there.
void Sequence::Add(double atPosition, const TweenPtr& tween) {
  atPosition = std::max(0.0, atPosition);
  Item item;
  item.start = atPosition + tween->delay_;
  item.length = tween->FullDuration();
  item.tween = tween;
  tween->delay_ = 0;
  tween->delayComplete_ = true;
  tween->parent_ = this;
  // The tween now has a parent, so the manager must drop it from its top-level list.
  NoteListChanged();
  duration_ = std::max(duration_, item.start + item.length);
  lastInsert_ = atPosition;
  items_.push_back(std::move(item));
}

void Sequence::Shift(double by) {
  for (auto& item : items_) item.start += by;
  duration_ += by;
}

SequencePtr Sequence::Append(const TweenPtr& tween) {
  if (Accepts(tween)) Add(duration_, tween);
  return self();
}

SequencePtr Sequence::Prepend(const TweenPtr& tween) {
  if (Accepts(tween)) {
    // Must come before Add, which sets the tween's delay to zero.
    Shift(tween->delay_ + tween->FullDuration());
    Add(0, tween);
  }
  return self();
}

SequencePtr Sequence::Join(const TweenPtr& tween) {
  if (Accepts(tween)) Add(lastInsert_, tween);
  return self();
}

SequencePtr Sequence::Insert(float atPosition, const TweenPtr& tween) {
  if (Accepts(tween)) Add(atPosition, tween);
  return self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  if (CanChange("AppendInterval")) duration_ += std::max(0.0f, seconds);
  return self();
}

SequencePtr Sequence::PrependInterval(float seconds) {
  if (CanChange("PrependInterval")) Shift(std::max(0.0f, seconds));
  return self();
}

SequencePtr Sequence::AppendCallback(TweenCallback callback) { return InsertCallback(static_cast<float>(duration_), std::move(callback)); }

SequencePtr Sequence::PrependCallback(TweenCallback callback) { return InsertCallback(0.0f, std::move(callback)); }

// Leaves lastInsert_ alone, so a later Join still lines up with the last tween and not with this
// callback.
SequencePtr Sequence::InsertCallback(float atPosition, TweenCallback callback) {
  if (!CanChange("adding a callback")) return self();
  Item item;
  item.start = std::max(0.0f, atPosition);
  item.callback = Share(std::move(callback));
  duration_ = std::max(duration_, item.start);
  items_.push_back(std::move(item));
  return self();
}

void Sequence::Startup() {
  // MoveTo stops at the first item past its target and relies on this order; the stable sort keeps
  // items with equal starts in the order they were added.
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.start < b.start; });
  // A speed-based sequence has no distance of its own; its length is its items'.
  speedBased_ = false;
}

// Plays each loop passed to its end before entering the next. With a duration of 2 and Restart
// loops, a step from loop 0 to 0.5 in loop 1 moves to 2, silently back to 0, rewinds, then moves
// to 0.5. Yoyo loops need no jump back, since the next loop starts where the last one ended.
void Sequence::Apply(int32_t previousLoop, int32_t loop, double position, bool callbacks) {
  auto timeOf = [this](int32_t l, double p) { return duration_ <= 0 ? 0.0 : duration_ * EasedProgress(l, p); };
  if (loop < previousLoop) {  // jumped back (Goto, Restart)
    MoveTo(timeOf(loop, position), false);
    return;
  }
  for (int32_t l = previousLoop; l < loop && IsActive(); ++l) {
    MoveTo(IsBackwardsLoop(l) ? 0.0 : duration_, callbacks);
    if (loopType_ != LoopType::Yoyo) {
      MoveTo(0.0, false);
      OnRewind();
    }
  }
  if (IsActive()) MoveTo(timeOf(loop, position), callbacks);
}

// Going forward, callbacks after the old cursor and up to the target run; going back, those
// strictly between the two. The epsilon keeps a callback from running twice when one move ends on
// it and the next begins there.
void Sequence::MoveTo(double target, bool callbacks) {
  const double from = cursor_;
  if (target >= from) {
    for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
      Item& item = items_[i];
      if (item.start > target + kTimeEpsilon) break;  // ordered by start
      if (!item.tween) {
        if (callbacks && item.start > from + kTimeEpsilon) Fire(item.callback);
        continue;
      }
      Tween& t = *item.tween;
      double end = item.start + item.length;
      // A child that had already finished by the old cursor is left alone, so it gets no further
      // updates.
      if (!t.IsActive() || (t.complete_ && from >= end - kTimeEpsilon)) continue;
      // Clamping lets a large step land exactly on the child's end, so the child completes.
      t.GoTo(std::clamp(target - item.start, 0.0, item.length), callbacks);
    }
  } else {
    for (size_t i = items_.size(); i-- > 0 && IsActive();) {
      Item& item = items_[i];
      if (item.start >= from - kTimeEpsilon) continue;  // not reached before
      if (!item.tween) {
        if (callbacks && item.start > target + kTimeEpsilon) Fire(item.callback);
        continue;
      }
      Tween& t = *item.tween;
      // A child that never started has nothing to undo, and one whose end is not after the target
      // keeps its end state.
      if (!t.IsActive() || !t.startupDone_ || target >= item.start + item.length - kTimeEpsilon) continue;
      t.GoTo(std::max(target - item.start, 0.0), callbacks);
    }
  }
  cursor_ = target;
}

void Sequence::OnRewind() {
  // Below zero again, so callbacks at time 0 run in the next loop.
  cursor_ = -1;
  for (auto& item : items_)
    if (item.tween) item.tween->OnRewind();
}

void Sequence::Release() {
  auto items = std::move(items_);
  items_.clear();
  for (auto& item : items) {
    if (!item.tween) continue;
    item.tween->active_ = false;
    item.tween->playing_ = false;
    item.tween->Release();
  }
  Tween::Release();
}

}  // namespace engine
