// Tweens: values changed over time with an ease, delays, loops and callbacks, run once per frame by one manager.
#pragma once
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routines/AnimationCurve.h"
#include "engine/routines/Ease.h"

namespace engine {

class Tween;
class Sequence;
template <typename T>
class Tweener;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;
using TweenCallback = std::function<void()>;
// A callback as a tween keeps it: firing shares it instead of copying it, so it may replace or
// release itself while it runs.
using SharedTweenCallback = std::shared_ptr<const TweenCallback>;

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop continues from where the last one ended
};

// A tween's id for KillById: an int or a text.
struct TweenId {
  TweenId() = default;
  TweenId(int32_t v) : value(v) {}
  TweenId(std::string v) : value(std::move(v)) {}
  TweenId(const char* v) : value(std::string(v)) {}
  bool empty() const { return std::holds_alternative<std::monostate>(value); }
  bool operator==(const TweenId& other) const = default;
  std::variant<std::monostate, int32_t, std::string> value;
};

// A running tween, held by shared_ptr. Tweens are created by the factories (Tween::To,
// Tween::Value, Sequence::Create, the shortcuts in TweenShortcuts.h), start playing at once
// and are advanced by the manager from the next frame on, in LoopPhase::Tweens, by the
// scaled frame time (or the real frame time after SetUpdate(true)).
//
// Timing: start values are read when the tween starts (after its delay). The tween lands
// exactly on its end value on the frame whose time passes its duration; loops and
// sequences keep the leftover time of a frame.
//
// Callbacks that throw are logged through Debug::LogException and the tween carries on as
// if the callback had returned. A getter or setter that throws is logged the same way and
// kills the tween (OnKill is still called). A tween whose target was destroyed is killed
// before it touches anything; inside a sequence only that nested tween stops, and the
// sequence goes on.
//
// A tween added to a sequence belongs to it: its own Pause, Play, Kill, Complete, Goto and
// Restart are refused with a warning, and its delay becomes its offset in the sequence.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings. The default ease is Ease::OutQuad for tweens and Ease::Linear for sequences.
  TweenPtr SetEase(Ease ease);
  TweenPtr SetEase(Ease ease, float overshootOrAmplitude);
  TweenPtr SetEase(Ease ease, float amplitude, float period);
  TweenPtr SetEase(AnimationCurve curve);  // evaluated over the curve's own time span
  TweenPtr SetDelay(float seconds);
  // loops < 0 loops forever (refused inside a sequence); 0 counts as 1.
  TweenPtr SetLoops(int32_t loops, LoopType loopType = LoopType::Restart);
  // The end value is taken as an offset from the start value (no effect on sequences).
  TweenPtr SetRelative(bool relative = true);
  // The duration given at creation is read as units per second (no effect inside sequences).
  TweenPtr SetSpeedBased(bool speedBased = true);
  TweenPtr SetUpdate(bool ignoreTimeScale);
  // With auto-kill off a completed tween stays alive for Restart or Goto until killed.
  TweenPtr SetAutoKill(bool autoKill = true);
  // The object the tween works on: Kill(target) finds it, and its destruction stops the tween.
  TweenPtr SetTarget(Object* target);
  TweenPtr SetId(TweenId id);

  TweenPtr OnStart(TweenCallback callback);         // first start, after the delay
  TweenPtr OnPlay(TweenCallback callback);          // first start and every resume from a pause
  TweenPtr OnUpdate(TweenCallback callback);        // every step that moved the tween
  TweenPtr OnStepComplete(TweenCallback callback);  // every finished loop
  TweenPtr OnComplete(TweenCallback callback);
  TweenPtr OnKill(TweenCallback callback);

  // Control.
  void Pause();
  void Play();
  // Back to the start value and playing; the delay runs again when includeDelay is set.
  void Restart(bool includeDelay = true);
  // Jumps to the end (no effect on infinite loops); kills the tween when auto-kill is on.
  void Complete(bool withCallbacks = true);
  void Kill(bool complete = false);
  // Jumps to a time (loops included, delay excluded) without callbacks.
  void Goto(float to, bool andPlay = false);

  // State.
  bool IsActive() const { return active_; }
  bool IsPlaying() const { return active_ && playing_; }
  bool IsComplete() const { return complete_; }
  bool IsNested() const { return parent_ != nullptr; }
  // Infinity for infinite loops; a speed-based tween knows its duration once it has started.
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  float ElapsedPercentage(bool includeLoops = true) const;
  int32_t CompletedLoops() const { return complete_ ? loops_ : loop_; }
  int32_t Loops() const { return loops_; }
  float Delay() const { return static_cast<float>(delay_); }
  Object* target() const { return target_.get(); }
  const TweenId& id() const { return id_; }

  // Whole-package operations; each returns how many tweens it touched. Nested tweens are
  // handled through their sequence.
  static int32_t Kill(const Object* target, bool complete = false);
  static int32_t KillById(const TweenId& id, bool complete = false);
  static int32_t KillAll(bool complete = false);
  static int32_t Complete(const Object* target, bool withCallbacks = true);
  static int32_t PlayingTweens();
  // Calls back after a delay (real time by default). Killing it cancels the call.
  static TweenPtr DelayedCall(float delay, TweenCallback callback, bool ignoreTimeScale = true);

  // Tweens a value through a getter and a setter: float, int32_t, Vector2, Vector3, Color
  // or Quaternion (which turns the shortest way). The getter is read once, at the start.
  template <typename T>
  static std::shared_ptr<Tweener<T>> To(std::type_identity_t<std::function<T()>> getter,
                                        std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                        float duration);
  // Tweens from one value to another, handing each step's value to onValue.
  template <typename T>
  static std::shared_ptr<Tweener<T>> Value(T from, T to, float duration,
                                           std::type_identity_t<std::function<void(T)>> onValue);

 protected:
  struct PrivateKey {
    explicit PrivateKey() = default;
  };
  Tween(float duration, Ease defaultEase);
  static void Register(const TweenPtr& tween);
  // A step that lands within this of a boundary counts as reaching it, so float frame times
  // that add up to 0.39999998 still finish a 0.4 s tween on that frame.
  static constexpr double kTimeEpsilon = 1e-5;

  // Reads start values and fixes the duration of speed-based tweens.
  virtual void Startup() = 0;
  // Shows the state at a loop index and a position inside that loop.
  virtual void Apply(int32_t previousLoop, int32_t loop, double position, bool callbacks) = 0;
  // The tween went back to its start (restart, or a sequence starting its next loop).
  virtual void OnRewind() {}
  // Drops callbacks and captured state once the tween is dead, breaking reference cycles.
  virtual void Release();

  // Eased progress for a position in a loop, mirrored on the backward loops of a yoyo.
  float EasedProgress(int32_t loop, double position) const;
  bool IsBackwardsLoop(int32_t loop) const { return loopType_ == LoopType::Yoyo && (loop & 1) != 0; }
  // For speed-based tweens: the distance to cover, read at the start.
  void ApplySpeed(double distance);
  double FullDuration() const;
  void Fire(const SharedTweenCallback& callback);
  static SharedTweenCallback Share(TweenCallback callback);
  // False when the call threw (logged). A template, so the call itself is not wrapped and copied.
  template <typename Fn>
  static bool Guarded(Fn&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      LogThrown(&e);
    } catch (...) {
      LogThrown(nullptr);
    }
    return false;
  }
  static void LogThrown(const std::exception* e);

  double duration_ = 0;
  double delay_ = 0;
  int32_t loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_;
  float overshoot_ = kDefaultEaseOvershoot;
  float period_ = 0;
  std::shared_ptr<AnimationCurve> curve_;
  bool relative_ = false;
  bool speedBased_ = false;

 private:
  friend class Sequence;
  friend struct TweenManager;

  // One frame of a top-level tween.
  void Update(float dt);
  // Moves to a time past the delay (loops included); false when the tween died on the way.
  bool GoTo(double elapsed, bool callbacks);
  bool TargetGone() const { return target_.WasDestroyed(); }
  void Die();
  bool RefuseNested(const char* what) const;
  // The manager's list needs compacting (a tween was killed or nested).
  static void NoteListChanged();

  bool ignoreTimeScale_ = false;
  bool autoKill_ = true;
  Ref<Object> target_;
  const void* targetKey_ = nullptr;
  TweenId id_;
  SharedTweenCallback onStart_, onPlay_, onUpdate_, onStepComplete_, onComplete_, onKill_;

  bool active_ = true;
  bool playing_ = true;
  bool complete_ = false;
  bool started_ = false;
  bool startupDone_ = false;
  bool delayComplete_ = false;
  double elapsed_ = 0;
  double elapsedDelay_ = 0;
  int32_t loop_ = 0;
  double position_ = 0;
  Sequence* parent_ = nullptr;
  int32_t firstFrame_ = 0;
};

// How each tweenable type interpolates, offsets and measures distance.
template <typename T>
struct TweenValue {
  static_assert(sizeof(T) == 0, "Tween supports float, int32_t, Vector2, Vector3, Color and Quaternion");
};

template <typename T>
struct LinearTweenValue {
  static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Add(const T& start, const T& by) { return start + by; }
  // The value shifted by k whole loops of an incremental tween.
  static T Shift(const T& v, const T& start, const T& end, int32_t k) {
    return v + (end - start) * static_cast<float>(k);
  }
};

template <>
struct TweenValue<float> : LinearTweenValue<float> {
  static double Distance(float a, float b) { return std::fabs(static_cast<double>(b) - a); }
};
template <>
struct TweenValue<Vector2> : LinearTweenValue<Vector2> {
  static double Distance(Vector2 a, Vector2 b) { return (b - a).magnitude(); }
};
template <>
struct TweenValue<Vector3> : LinearTweenValue<Vector3> {
  static double Distance(Vector3 a, Vector3 b) { return (b - a).magnitude(); }
};
template <>
struct TweenValue<Color> : LinearTweenValue<Color> {
  static double Distance(Color a, Color b) {
    Color d = b - a;
    return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
  }
};
template <>
struct TweenValue<int32_t> {
  static int32_t Lerp(int32_t a, int32_t b, float t) {
    return static_cast<int32_t>(std::nearbyint(a + (static_cast<double>(b) - a) * t));
  }
  static int32_t Add(int32_t start, int32_t by) { return start + by; }
  static int32_t Shift(int32_t v, int32_t start, int32_t end, int32_t k) { return v + (end - start) * k; }
  static double Distance(int32_t a, int32_t b) { return std::fabs(static_cast<double>(b) - a); }
};
template <>
struct TweenValue<Quaternion> {
  static Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }
  // A relative rotation is applied after the start rotation, in local axes.
  static Quaternion Add(Quaternion start, Quaternion by) { return start * by; }
  static Quaternion Shift(Quaternion v, Quaternion start, Quaternion end, int32_t k) {
    float angle = 0.0f;
    Vector3 axis;
    (end * Quaternion::Inverse(start)).ToAngleAxis(angle, axis);
    return Quaternion::AngleAxis(angle * static_cast<float>(k), axis) * v;
  }
  static double Distance(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b); }
};

// A tween of one value through a getter and a setter.
template <typename T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  Tweener(PrivateKey, Getter getter, Setter setter, T endValue, float duration)
      : Tween(duration, Ease::OutQuad),
        getter_(std::move(getter)),
        setter_(std::move(setter)),
        endInput_(endValue),
        end_(endValue) {}

  // Valid once the tween has started.
  T startValue() const { return start_; }
  T endValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = getter_ ? getter_() : T{};
    end_ = relative_ ? TweenValue<T>::Add(start_, endInput_) : endInput_;
    if (speedBased_) ApplySpeed(TweenValue<T>::Distance(start_, end_));
  }

  void Apply(int32_t, int32_t loop, double position, bool) override {
    if (!setter_) return;
    float t = EasedProgress(loop, position);
    T from = start_, to = end_;
    if (loopType_ == LoopType::Incremental && loop > 0) {
      from = TweenValue<T>::Shift(start_, start_, end_, loop);
      to = TweenValue<T>::Shift(end_, start_, end_, loop);
    }
    // The ends are set exactly rather than interpolated, so no rounding is left over.
    setter_(t == 1.0f ? to : (t == 0.0f ? from : TweenValue<T>::Lerp(from, to, t)));
  }

  void Release() override {
    getter_ = nullptr;
    setter_ = nullptr;
    Tween::Release();
  }

 private:
  Getter getter_;
  Setter setter_;
  T endInput_;
  T start_{};
  T end_;
};

template <typename T>
std::shared_ptr<Tweener<T>> Tween::To(std::type_identity_t<std::function<T()>> getter,
                                      std::type_identity_t<std::function<void(T)>> setter, T endValue,
                                      float duration) {
  auto tween = std::make_shared<Tweener<T>>(PrivateKey{}, std::move(getter), std::move(setter), endValue, duration);
  Register(tween);
  return tween;
}

template <typename T>
std::shared_ptr<Tweener<T>> Tween::Value(T from, T to, float duration,
                                         std::type_identity_t<std::function<void(T)>> onValue) {
  return To<T>([from] { return from; }, std::move(onValue), to, duration);
}

}  // namespace engine
