// The tween shortcuts on transforms and on UI-like targets given by their accessors.
#include "engine/routines/TweenShortcuts.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace engine::tween {

namespace {

// A tween that is already dead, for calls without an object: callers may still chain on it.
TweenPtr Refused(const char* shortcut) {
  Debug::LogError(std::string("Tween: ") + shortcut + " was called without a target object");
  // Value registers the tween like any other, so it has to be killed here, before the manager's
  // next frame. The zeros and the empty callback are only placeholders.
  auto dead = Tween::Value(0.0f, 0.0f, 0.0f, [](float) {});
  dead->Kill();
  return dead;
}

// Getter and setter on a target, each doing nothing once the target is gone.
template <typename T, typename Get, typename Set>
TweenPtr Make(Object* target, Get get, Set set, T endValue, float duration) {
  // The callbacks test ref before calling get or set, which may therefore capture the target as a
  // raw pointer. The test stays tied to this target even if the caller later chains SetTarget with
  // another object.
  Ref<Object> ref(target);
  auto tween = Tween::To<T>([ref, get] { return ref ? get() : T{}; },
                            [ref, set](T v) {
                              if (ref) set(v);
                            },
                            endValue, duration);
  tween->SetTarget(target);
  return tween;
}

// Guards the callbacks as Make does, but get and set take the transform as an argument, which is
// supplied from ref on each call.
template <typename Get, typename Set>
TweenPtr MakePath(Transform* t, Get get, Set set, std::vector<Vector3> waypoints, float duration, PathType type,
                  int resolution) {
  Ref<Transform> ref(t);
  auto tween = PathTweener::Create([ref, get] { return ref ? get(ref.get()) : Vector3::zero(); },
                                   [ref, set](Vector3 v) {
                                     if (ref) set(ref.get(), v);
                                   },
                                   std::move(waypoints), duration, type, resolution);
  tween->SetTarget(t);
  return tween;
}

// One component of a vector property, the other components read live.
template <typename Get, typename Set>
TweenPtr Axis(Transform* t, int axis, Get get, Set set, float endValue, float duration) {
  // axis indexes the vector directly and must be 0, 1 or 2. Capturing t raw relies on Make
  // checking the target before either lambda runs.
  return Make<float>(
      t, [t, get, axis] { return get(t)[axis]; },
      [t, get, set, axis](float v) {
        // Reading the whole vector again on each step lets tweens on different axes run side by
        // side. With (1, 2, 3), axis 1 and v = 5, the step writes (1, 5, 3).
        Vector3 p = get(t);
        p[axis] = v;
        set(t, p);
      },
      endValue, duration);
}

// These accessors are plain functions of the transform, the form that both Axis and MakePath call.
Vector3 WorldPos(Transform* t) { return t->position(); }
void SetWorldPos(Transform* t, Vector3 v) { t->SetPosition(v); }
Vector3 LocalPos(Transform* t) { return t->localPosition(); }
void SetLocalPos(Transform* t, Vector3 v) { t->SetLocalPosition(v); }
Vector3 LocalScale(Transform* t) { return t->localScale(); }
void SetLocalScale(Transform* t, Vector3 v) { t->SetLocalScale(v); }

TweenPtr Rotate(Transform* t, Vector3 endValue, float duration, RotateMode mode, bool local) {
  auto getRot = [t, local] { return local ? t->localRotation() : t->rotation(); };
  auto setRot = [t, local](Quaternion q) { local ? t->SetLocalRotation(q) : t->SetRotation(q); };
  switch (mode) {
    // Interpolates between two rotations, so only the final orientation of endValue counts and the
    // turn takes the shortest way there.
    case RotateMode::Fast:
      return Make<Quaternion>(t, getRot, setRot, Quaternion::Euler(endValue), duration);
    // Interpolates the three angles as plain numbers and builds a rotation from them on each step.
    // From (0, 0, 0) to (0, 720, 0), progress 0.5 passes through (0, 360, 0), so whole turns are
    // travelled instead of being dropped.
    case RotateMode::FastBeyond360:
      return Make<Vector3>(
          t, [t, local] { return local ? t->localEulerAngles() : t->eulerAngles(); },
          [setRot](Vector3 e) { setRot(Quaternion::Euler(e)); }, endValue, duration);
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd: {
      // The tweened value is the added rotation; the start rotation is read once, at the start.
      auto start = std::make_shared<Quaternion>();
      // start is shared because the getter fills it and the setter reads it, from two separate
      // lambdas.
      bool world = mode == RotateMode::WorldAxisAdd;
      return Make<Vector3>(
          t,
          [start, getRot] {
            *start = getRot();
            // Tweening from zero makes endValue the full amount to add, so SetRelative changes
            // nothing in these modes. The getter has to run before the first setter call, which
            // Startup ensures by reading it.
            return Vector3::zero();
          },
          [start, setRot, world](Vector3 added) {
            Quaternion by = Quaternion::Euler(added);
            // Each step combines the whole added rotation with the stored start, not with the
            // current rotation, so errors do not build up over frames. Multiplying on the left
            // turns about the world axes, on the right about the object's own.
            setRot(world ? by * *start : *start * by);
          },
          endValue, duration);
    }
  }
  // Each case above returns, so this is reached only by a mode that matches none of them; the
  // result is then null and cannot be chained on.
  return nullptr;
}

}  // namespace

// Writes all three components on each step, so it overrides a single-axis move running on the same
// transform. The start position is read when the tween starts, not at this call.
TweenPtr DOMove(Transform* t, Vector3 endValue, float duration) {
  if (!t) return Refused("DOMove");
  return Make<Vector3>(t, [t] { return WorldPos(t); }, [t](Vector3 v) { SetWorldPos(t, v); }, endValue, duration);
}
TweenPtr DOMoveX(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 0, WorldPos, SetWorldPos, endValue, duration) : Refused("DOMoveX");
}
TweenPtr DOMoveY(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 1, WorldPos, SetWorldPos, endValue, duration) : Refused("DOMoveY");
}
TweenPtr DOMoveZ(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 2, WorldPos, SetWorldPos, endValue, duration) : Refused("DOMoveZ");
}

TweenPtr DOLocalMove(Transform* t, Vector3 endValue, float duration) {
  if (!t) return Refused("DOLocalMove");
  return Make<Vector3>(t, [t] { return LocalPos(t); }, [t](Vector3 v) { SetLocalPos(t, v); }, endValue, duration);
}
TweenPtr DOLocalMoveX(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 0, LocalPos, SetLocalPos, endValue, duration) : Refused("DOLocalMoveX");
}
TweenPtr DOLocalMoveY(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 1, LocalPos, SetLocalPos, endValue, duration) : Refused("DOLocalMoveY");
}
TweenPtr DOLocalMoveZ(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 2, LocalPos, SetLocalPos, endValue, duration) : Refused("DOLocalMoveZ");
}

TweenPtr DOScale(Transform* t, Vector3 endValue, float duration) {
  if (!t) return Refused("DOScale");
  return Make<Vector3>(t, [t] { return LocalScale(t); }, [t](Vector3 v) { SetLocalScale(t, v); }, endValue,
                       duration);
}
// The end value is a scale to reach, not a factor: 2 takes (1, 3, 1) to (2, 2, 2). A null
// transform is caught by the vector overload.
TweenPtr DOScale(Transform* t, float endValue, float duration) {
  return DOScale(t, Vector3(endValue, endValue, endValue), duration);
}
TweenPtr DOScaleX(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 0, LocalScale, SetLocalScale, endValue, duration) : Refused("DOScaleX");
}
TweenPtr DOScaleY(Transform* t, float endValue, float duration) {
  return t ? Axis(t, 1, LocalScale, SetLocalScale, endValue, duration) : Refused("DOScaleY");
}

TweenPtr DORotate(Transform* t, Vector3 endValue, float duration, RotateMode mode) {
  return t ? Rotate(t, endValue, duration, mode, false) : Refused("DORotate");
}
TweenPtr DOLocalRotate(Transform* t, Vector3 endValue, float duration, RotateMode mode) {
  return t ? Rotate(t, endValue, duration, mode, true) : Refused("DOLocalRotate");
}

// The waypoints should leave out the current position, since the path tween puts it in front
// itself when it starts. PathMode is unnamed because the result does not depend on it.
TweenPtr DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType pathType, PathMode,
                int resolution) {
  if (!t) return Refused("DOPath");
  return MakePath(t, WorldPos, SetWorldPos, std::move(waypoints), duration, pathType, resolution);
}
TweenPtr DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType pathType, PathMode,
                     int resolution) {
  if (!t) return Refused("DOLocalPath");
  return MakePath(t, LocalPos, SetLocalPos, std::move(waypoints), duration, pathType, resolution);
}

// Both functions must be set. Make wraps them in lambdas, so the null checks in Tweener see the
// wrapper, and calling an empty std::function throws.
TweenPtr DOAnchorPos(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                     Vector2 endValue, float duration) {
  if (!target) return Refused("DOAnchorPos");
  return Make<Vector2>(target, std::move(getter), std::move(setter), endValue, duration);
}

// The getter runs on each step as well as at the start, to keep the live y. It is copied into both
// lambdas, so a functor with its own state would not share it between them.
TweenPtr DOAnchorPosX(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                      float endValue, float duration) {
  if (!target) return Refused("DOAnchorPosX");
  return Make<float>(
      target, [getter] { return getter().x; },
      [getter, setter](float v) {
        Vector2 p = getter();
        p.x = v;
        setter(p);
      },
      endValue, duration);
}

// The mirror of DOAnchorPosX: at (10, 20), a step to 35 writes (10, 35), which lets both run
// together.
TweenPtr DOAnchorPosY(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                      float endValue, float duration) {
  if (!target) return Refused("DOAnchorPosY");
  return Make<float>(
      target, [getter] { return getter().y; },
      [getter, setter](float v) {
        Vector2 p = getter();
        p.y = v;
        setter(p);
      },
      endValue, duration);
}

// Covers all four channels, alpha included, so a DOFade on the same color at the same time
// competes with it for alpha.
TweenPtr DOColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration) {
  if (!target) return Refused("DOColor");
  return Make<Color>(target, std::move(getter), std::move(setter), endValue, duration);
}

// Only alpha is tweened; r, g and b are read again on each step, so color changes made elsewhere
// during the fade are kept.
TweenPtr DOFade(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                float duration) {
  if (!target) return Refused("DOFade");
  return Make<float>(
      target, [getter] { return getter().a; },
      [getter, setter](float a) {
        Color c = getter();
        c.a = a;
        setter(c);
      },
      endAlpha, duration);
}

// For targets that expose alpha as a plain float. The types of the accessors select this overload,
// and with no other channels to preserve they go straight to Make.
TweenPtr DOFade(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
                float duration) {
  if (!target) return Refused("DOFade");
  return Make<float>(target, std::move(getter), std::move(setter), endAlpha, duration);
}

}  // namespace engine::tween
