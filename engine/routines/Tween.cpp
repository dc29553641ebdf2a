// The tween base (timing, loops, callbacks, control) and the manager that steps every tween once a frame.
#include "engine/routines/Tween.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenManual.h"

namespace engine {

namespace {
// Steps tweens along their time and keeps the list of those that run on their own. Each frame the
// manager calls Update on the playing ones, which uses up the delay and passes the new elapsed
// time to GoTo. GoTo is the single path for every move, also for Complete, Goto, Restart and
// nested children: it starts the tween if needed, works out loop and position, calls Apply and
// fires callbacks. Any callback may kill the tween, so active_ is tested after each one. Killing
// only marks a tween; Compact removes it once no pass is running.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}  // namespace

// Owns every top-level tween; nested tweens belong to their sequence.
struct TweenManager {
  std::vector<TweenPtr> tweens;
  int busy = 0;  // passes over the list in progress; the list is compacted only outside them
  // Set when a tween is killed or moves into a sequence, so that Compact can return at once when
  // neither has happened.
  bool dirty = false;
  // Tweens stepped only by ManualUpdate, with the manual step each first moves on.
  std::unordered_map<const Tween*, int32_t> manual;
  int32_t manualSteps = 0;

  static TweenManager& Get() {
    static TweenManager manager;
    return manager;
  }

  TweenManager() {
    Application::AddLoopHook(LoopPhase::Tweens, [this] { Update(); });
    Application::AddResetHook([this] { Reset(); });
  }

  void Update() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    const int32_t frame = Time::frameCount();
    ++busy;
    // Tweens created during this pass sit past `count` and wait for the next frame.
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
      // The plain pointer stays valid even if a callback adds tweens and the vector grows, because
      // nothing is removed while busy is above zero.
      Tween* t = tweens[i].get();
      if (!t->active_ || t->parent_ || !t->playing_ || t->firstFrame_ > frame) continue;
      if (!manual.empty() && manual.count(t)) continue;
      // An error that escapes the step ends this tween alone; the pass goes on with the others.
      if (!Tween::Guarded([&] { t->Update(t->ignoreTimeScale_ ? real : scaled); })) t->Kill(false);
    }
    --busy;
    Compact();
  }

  void SetManual(Tween& t) {
    // With manualSteps at 4 this stores 5, so the next manual step moves the tween. Called from a
    // callback during step 5 it stores 6, and the tween waits for the following step.
    if (t.active_ && !t.parent_) manual[&t] = manualSteps + 1;
  }

  void ManualUpdate(float scaled, float real) {
    const int32_t step = ++manualSteps;
    if (manual.empty()) return;
    ++busy;
    const size_t count = tweens.size();
    for (size_t i = 0; i < count; ++i) {
      Tween* t = tweens[i].get();
      if (!t->active_ || t->parent_ || !t->playing_) continue;
      auto it = manual.find(t);
      if (it == manual.end() || it->second > step) continue;
      if (!Tween::Guarded([&] { t->Update(t->ignoreTimeScale_ ? real : scaled); })) t->Kill(false);
    }
    --busy;
    Compact();
  }

  // Drops dead and nested tweens from the list; dead ones release their callbacks.
  void Compact() {
    // Passes can nest, for example when a callback calls KillAll. Inner ones leave the list alone,
    // and the outermost compacts it when busy is back to 0.
    if (!dirty || busy > 0) return;
    dirty = false;
    std::vector<TweenPtr> dead;
    // Stable, so the surviving tweens keep their update order.
    auto keep = std::stable_partition(tweens.begin(), tweens.end(),
                                      [](const TweenPtr& t) { return t->active_ && !t->parent_; });
    for (auto it = keep; it != tweens.end(); ++it) {
      // The map is keyed by address, so an entry left behind could apply to a later tween that
      // gets the same memory.
      manual.erase(it->get());
      // Nested tweens leave the list without a release, since their sequence still plays them.
      if (!(*it)->parent_) dead.push_back(std::move(*it));
    }
    tweens.erase(keep, tweens.end());
    // Comes after the erase, because releasing callbacks destroys what they captured, and code run
    // by that should find the list in order.
    for (auto& t : dead) t->Release();
  }

  // Test reset: everything goes without callbacks.
  void Reset() {
    auto all = std::move(tweens);
    tweens.clear();
    for (auto& t : all) {
      t->active_ = false;
      t->playing_ = false;
      t->Release();
    }
    dirty = false;
    manual.clear();
    manualSteps = 0;
  }

  // Runs op on each matching top-level tween and returns how many matched.
  template <typename Pred, typename Op>
  int32_t ForEachTopLevel(Pred pred, Op op) {
    ++busy;
    // Callbacks may add tweens (past `count`, left alone) or kill others.
    const size_t count = tweens.size();
    int32_t touched = 0;
    for (size_t i = 0; i < count; ++i) {
      Tween& t = *tweens[i];
      if (!t.active_ || t.parent_ || !pred(t)) continue;
      op(t);
      ++touched;
    }
    --busy;
    Compact();
    return touched;
  }
};

// Hooked into the player loop at start-up, so the reset hook exists before any test reset runs.
const bool kManagerHooked = (TweenManager::Get(), true);

Tween::Tween(float duration, Ease defaultEase) : duration_(std::max(0.0f, duration)), ease_(defaultEase) {}

Tween::~Tween() = default;

void Tween::Register(const TweenPtr& tween) {
  // The first automatic step comes in the next frame, which leaves the rest of this one for
  // settings or for adding the tween to a sequence.
  tween->firstFrame_ = Time::frameCount() + 1;
  TweenManager::Get().tweens.push_back(tween);
}

void Tween::NoteListChanged() { TweenManager::Get().dirty = true; }

void Tween::LogThrown(const std::exception* e) {
  if (e)
    Debug::LogException(*e);
  else
    Debug::LogError("Tween: a callback threw a value that is not an exception");
}

// An empty callback becomes a null pointer, so testing the pointer is enough before a call.
SharedTweenCallback Tween::Share(TweenCallback callback) {
  return callback ? std::make_shared<const TweenCallback>(std::move(callback)) : nullptr;
}

void Tween::Fire(const SharedTweenCallback& callback) {
  if (!callback) return;
  // Held for the call, so the callback may replace or release itself while it runs.
  SharedTweenCallback call = callback;
  Guarded(*call);
}

bool Tween::RefuseNested(const char* what) const {
  if (!parent_) return false;
  Debug::LogWarning(std::string("Tween: ") + what + " is refused on a tween inside a sequence; control the sequence");
  return true;
}

// ---- Settings ----

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  overshoot_ = kDefaultEaseOvershoot;
  period_ = 0;
  // EasedProgress prefers a curve to ease_, so a curve left here would override the new ease.
  curve_.reset();
  return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude) {
  SetEase(ease);
  overshoot_ = overshootOrAmplitude;
  return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease, float amplitude, float period) {
  SetEase(ease);
  overshoot_ = amplitude;
  period_ = period;
  return shared_from_this();
}

TweenPtr Tween::SetEase(AnimationCurve curve) {
  curve_ = std::make_shared<AnimationCurve>(std::move(curve));
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  if (!RefuseNested("SetDelay")) delay_ = std::max(0.0f, seconds);
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int32_t loops, LoopType loopType) {
  if (!RefuseNested("SetLoops")) {
    // Zero loops means one play, and any negative count is stored as -1.
    loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    loopType_ = loopType;
  }
  return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
  relative_ = relative;
  return shared_from_this();
}

TweenPtr Tween::SetSpeedBased(bool speedBased) {
  if (!RefuseNested("SetSpeedBased")) speedBased_ = speedBased;
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
  ignoreTimeScale_ = ignoreTimeScale;
  return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return shared_from_this();
}

TweenPtr Tween::SetTarget(Object* target) {
  target_ = Ref<Object>(target);
  // The address is kept beside the Ref because the calls that kill or complete by target compare
  // it, and it does not change when the object is destroyed and the Ref reads as null.
  targetKey_ = target;
  return shared_from_this();
}

TweenPtr Tween::SetId(TweenId id) {
  id_ = std::move(id);
  return shared_from_this();
}

TweenPtr Tween::OnStart(TweenCallback c) { onStart_ = Share(std::move(c)); return shared_from_this(); }
TweenPtr Tween::OnPlay(TweenCallback c) { onPlay_ = Share(std::move(c)); return shared_from_this(); }
TweenPtr Tween::OnUpdate(TweenCallback c) { onUpdate_ = Share(std::move(c)); return shared_from_this(); }
TweenPtr Tween::OnStepComplete(TweenCallback c) { onStepComplete_ = Share(std::move(c)); return shared_from_this(); }
TweenPtr Tween::OnComplete(TweenCallback c) { onComplete_ = Share(std::move(c)); return shared_from_this(); }
TweenPtr Tween::OnKill(TweenCallback c) { onKill_ = Share(std::move(c)); return shared_from_this(); }

// ---- Timing ----

double Tween::FullDuration() const { return loops_ < 0 ? kInfinity : duration_ * loops_; }

// Until this runs, duration_ holds a speed in units per second: a distance of 10 at speed 4
// becomes 2.5 seconds. A speed of zero gives no length, and the tween completes at its first step.
void Tween::ApplySpeed(double distance) {
  double speed = duration_;
  duration_ = speed > 0 ? distance / speed : 0;
}

float Tween::EasedProgress(int32_t loop, double position) const {
  // Without a length there is nothing to divide by, so the tween counts as being at the end of its
  // loop, which for a backwards loop is the start value.
  if (duration_ <= 0) return IsBackwardsLoop(loop) ? 0.0f : 1.0f;
  // A backwards loop mirrors the time: with a duration of 2, position 0.5 is read as 1.5, so the
  // linear progress is 0.75.
  double p = IsBackwardsLoop(loop) ? duration_ - position : position;
  float linear = p >= duration_ ? 1.0f : (p <= 0 ? 0.0f : static_cast<float>(p / duration_));
  if (curve_) {
    // Stretches progress over the curve's own time. If the last key is at 3, progress 0.75 samples
    // the curve at 2.25.
    float span = curve_->length() > 0 ? curve_->keys().back().time : 1.0f;
    return curve_->Evaluate(linear * span);
  }
  return EvaluateEase(ease_, linear, overshoot_, period_);
}

void Tween::Update(float dt) {
  if (TargetGone()) {
    Kill(false);
    return;
  }
  double step = dt;
  if (!delayComplete_) {
    elapsedDelay_ += step;
    if (elapsedDelay_ < delay_ - kTimeEpsilon) return;
    // Time beyond the delay goes to the tween. With a delay of 0.5 and steps of 0.25 and 0.5, the
    // second step moves it on by 0.25.
    step = std::max(0.0, elapsedDelay_ - delay_);
    delayComplete_ = true;
  }
  if (!GoTo(elapsed_ + step, true)) return;
  if (complete_ && autoKill_) Kill(false);
}

// Moves to an absolute time counted over all loops. It returns false when the tween was dead or
// died on the way, and the caller must then stop working on it.
bool Tween::GoTo(double elapsed, bool callbacks) {
  if (!active_) return false;
  if (TargetGone()) {
    Die();
    return false;
  }
  if (!startupDone_) {
    // Set before the call, so Startup cannot run a second time if something it sets off comes back
    // here.
    startupDone_ = true;
    if (!Guarded([this] { Startup(); })) {
      Die();
      return false;
    }
    // Startup may have changed the duration; an infinite, NaN or negative one becomes zero, and
    // the tween completes at once.
    if (!std::isfinite(duration_) || duration_ < 0) duration_ = 0;
    // A tween with no length cannot loop forever.
    if (duration_ <= 0 && loops_ < 0) loops_ = 1;
  }
  // A silent move, such as Goto, leaves started_ false, so the start callback still runs on the
  // first move with callbacks.
  if (!started_ && callbacks) {
    started_ = true;
    Fire(onStart_);
    if (!active_) return false;
    Fire(onPlay_);
    if (!active_) return false;
  }

  const int32_t previousLoop = loop_;
  const int32_t previousCompleted = CompletedLoops();
  bool complete = duration_ <= 0;
  // The epsilon lets a sum of frame times that falls just short by rounding count as the end.
  if (loops_ >= 0 && elapsed >= FullDuration() - kTimeEpsilon) complete = true;
  int32_t loop;
  double position;
  // On completion the tween rests at the end of its last loop, not at the start of one more. With
  // 3 loops of 2 seconds, 7 is cut to 6, giving loop 2 at position 2, while 4.5 gives loop 2 at
  // position 0.5.
  if (complete) {
    elapsed = FullDuration();
    loop = std::max(loops_ - 1, 0);
    position = duration_;
  } else {
    elapsed = std::max(0.0, elapsed);
    loop = static_cast<int32_t>(std::floor(elapsed / duration_));
    position = std::max(0.0, elapsed - loop * duration_);
    // A position that rounding leaves just under the loop's end belongs to the start of the next
    // loop.
    if (position >= duration_ - kTimeEpsilon) {
      ++loop;
      position = 0;
    }
  }
  elapsed_ = elapsed;
  loop_ = loop;
  position_ = position;

  if (!Guarded([&] { Apply(previousLoop, loop, position, callbacks); })) {
    Die();
    return false;
  }
  if (!active_) return false;
  if (callbacks) {
    Fire(onUpdate_);
    if (!active_) return false;
    // On completion the loop index stays at the last loop, so the count comes from loops_. Moving
    // from the third of 3 loops to the end goes from 2 to 3 and fires once.
    const int32_t completed = complete ? loops_ : loop;
    // Without a step callback there is nothing to count: a tween of endless loops completed at once must not
    // walk them.
    for (int32_t k = previousCompleted; onStepComplete_ && k < completed; ++k) {
      Fire(onStepComplete_);
      if (!active_) return false;
    }
  }
  // Completion callbacks run only on the change to complete. Moving back clears complete_, so a
  // child played again by a looping sequence can complete again.
  const bool wasComplete = complete_;
  complete_ = complete;
  if (complete && !wasComplete) {
    playing_ = false;
    if (callbacks) {
      Fire(onComplete_);
      if (!active_) return false;
    }
  }
  return true;
}

// Kill refuses nested tweens, so a failing child switches itself off here. Its sequence skips it
// from then on and plays the rest.
void Tween::Die() {
  if (!parent_) {
    Kill(false);
    return;
  }
  if (!active_) return;
  active_ = false;
  playing_ = false;
  Fire(onKill_);
}

// ---- Control ----

void Tween::Pause() {
  if (!active_ || RefuseNested("Pause")) return;
  playing_ = false;
}

void Tween::Play() {
  // A completed tween has no time left to play; Restart or Goto must move it back first.
  if (!active_ || RefuseNested("Play") || complete_ || playing_) return;
  playing_ = true;
  // Before the first step this stays silent, because GoTo fires the play callback together with
  // the start callback.
  if (started_) Fire(onPlay_);
}

void Tween::Restart(bool includeDelay) {
  if (!active_ || RefuseNested("Restart")) return;
  if (TargetGone()) {
    Kill(false);
    return;
  }
  if (startupDone_) {
    // Applies the start values without callbacks. The fields are reset afterwards because for a
    // tween without length this call sets complete_ and stops it.
    if (!GoTo(0, false)) return;
    OnRewind();
  }
  elapsed_ = 0;
  loop_ = 0;
  position_ = 0;
  complete_ = false;
  elapsedDelay_ = 0;
  delayComplete_ = !includeDelay || delay_ <= 0;
  playing_ = true;
}

void Tween::Complete(bool withCallbacks) {
  // Endless tweens are turned away because no last loop exists to move to.
  if (!active_ || RefuseNested("Complete") || complete_ || loops_ < 0) return;
  if (TargetGone()) {
    Kill(false);
    return;
  }
  delayComplete_ = true;
  // GoTo cuts infinity down to the full duration, which may only be known once Startup has run.
  if (!GoTo(kInfinity, withCallbacks)) return;
  if (complete_ && autoKill_) Kill(false);
}

void Tween::Kill(bool complete) {
  if (!active_ || RefuseNested("Kill")) return;
  if (complete && !complete_ && loops_ >= 0 && !TargetGone()) {
    delayComplete_ = true;
    if (!GoTo(kInfinity, true)) return;
    if (!active_) return;
  }
  // Cleared before the kill callback, so a Kill from inside that callback returns at once. The
  // tween stays in the list, with its callbacks, until the next Compact.
  active_ = false;
  playing_ = false;
  NoteListChanged();
  Fire(onKill_);
}

void Tween::Goto(float to, bool andPlay) {
  if (!active_ || RefuseNested("Goto")) return;
  if (TargetGone()) {
    Kill(false);
    return;
  }
  // An explicit jump skips any delay still to run.
  delayComplete_ = true;
  if (!GoTo(std::max(0.0f, to), false)) return;
  playing_ = andPlay && !complete_;
  if (complete_ && autoKill_) Kill(false);
}

void Tween::Release() {
  onStart_ = onPlay_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
  curve_.reset();
}

// ---- State ----

float Tween::Duration(bool includeLoops) const {
  return static_cast<float>(includeLoops ? FullDuration() : duration_);
}

float Tween::Elapsed(bool includeLoops) const { return static_cast<float>(includeLoops ? elapsed_ : position_); }

float Tween::ElapsedPercentage(bool includeLoops) const {
  if (complete_) return 1.0f;
  // With 2 loops of 4 seconds and 6 elapsed, the result is 0.75 with loops and 0.5 for the current
  // loop. Endless tweens have no total, so they report the current loop.
  if (includeLoops && loops_ >= 0) {
    double full = FullDuration();
    return full > 0 ? static_cast<float>(elapsed_ / full) : 0.0f;
  }
  return duration_ > 0 ? static_cast<float>(position_ / duration_) : 0.0f;
}

// ---- Whole package ----

int32_t Tween::Kill(const Object* target, bool complete) {
  // A tween whose target was set to null has a null key, so null is refused here and not matched.
  if (!target) return 0;
  return TweenManager::Get().ForEachTopLevel([target](const Tween& t) { return t.targetKey_ == target; },
                                             [complete](Tween& t) { t.Kill(complete); });
}

int32_t Tween::KillById(const TweenId& id, bool complete) {
  if (id.empty()) return 0;
  return TweenManager::Get().ForEachTopLevel([&id](const Tween& t) { return t.id_ == id; },
                                             [complete](Tween& t) { t.Kill(complete); });
}

int32_t Tween::KillAll(bool complete) {
  return TweenManager::Get().ForEachTopLevel([](const Tween&) { return true; },
                                             [complete](Tween& t) { t.Kill(complete); });
}

int32_t Tween::Complete(const Object* target, bool withCallbacks) {
  if (!target) return 0;
  // The filter repeats the refusals in Complete, so the returned count leaves out tweens that were
  // already complete or loop forever.
  return TweenManager::Get().ForEachTopLevel(
      [target](const Tween& t) { return t.targetKey_ == target && !t.complete_ && t.loops_ >= 0; },
      [withCallbacks](Tween& t) { t.Complete(withCallbacks); });
}

// Has no effect on a killed or nested tween, and returns the same tween so calls can be chained.
TweenPtr SetManualUpdate(TweenPtr tween) {
  if (tween) TweenManager::Get().SetManual(*tween);
  return tween;
}

void ManualUpdateTweens(float deltaTime, float unscaledDeltaTime) {
  TweenManager::Get().ManualUpdate(deltaTime, unscaledDeltaTime);
}

int32_t Tween::PlayingTweens() {
  int32_t n = 0;
  for (auto& t : TweenManager::Get().tweens)
    if (t->active_ && !t->parent_ && t->playing_) ++n;
  return n;
}

// The interval sets the sequence's length and the callback lands on its end: a delay of 2 gives a
// callback at 2. With no delay it sits at 0 and runs on the first step, since the cursor starts
// below zero.
TweenPtr Tween::DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale) {
  auto sequence = Sequence::Create();
  sequence->AppendInterval(delay);
  sequence->AppendCallback(std::move(callback));
  sequence->SetUpdate(ignoreTimeScale);
  return sequence;
}

}  // namespace engine
