// Tween shortcuts: transform moves, scales, rotations and paths, and the anchored, colour and fade shortcuts of UI-like targets.
#pragma once
#include <concepts>
#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/Tween.h"
#include "engine/routines/TweenPath.h"

namespace engine {

enum class RotateMode {
  Fast,           // the shortest way to the end rotation (never more than 180 degrees)
  FastBeyond360,  // the Euler angles run from the start to the end values, whole turns included
  WorldAxisAdd,   // adds the given Euler rotation about the world axes
  LocalAxisAdd,   // adds the given Euler rotation about the object's own axes
};

namespace tween {

// Every shortcut sets the object as the tween's target, so Tween::Kill(object) finds it and
// destroying the object stops the tween. A null object gives a dead tween and an error.
TweenPtr DOMove(Transform* transform, Vector3 endValue, float duration);
TweenPtr DOMoveX(Transform* transform, float endValue, float duration);
TweenPtr DOMoveY(Transform* transform, float endValue, float duration);
TweenPtr DOMoveZ(Transform* transform, float endValue, float duration);
TweenPtr DOLocalMove(Transform* transform, Vector3 endValue, float duration);
TweenPtr DOLocalMoveX(Transform* transform, float endValue, float duration);
TweenPtr DOLocalMoveY(Transform* transform, float endValue, float duration);
TweenPtr DOLocalMoveZ(Transform* transform, float endValue, float duration);
// Local scale.
TweenPtr DOScale(Transform* transform, Vector3 endValue, float duration);
TweenPtr DOScale(Transform* transform, float endValue, float duration);
TweenPtr DOScaleX(Transform* transform, float endValue, float duration);
TweenPtr DOScaleY(Transform* transform, float endValue, float duration);
// Euler angles in degrees.
TweenPtr DORotate(Transform* transform, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
TweenPtr DOLocalRotate(Transform* transform, Vector3 endValue, float duration, RotateMode mode = RotateMode::Fast);
// Moves through the waypoints, starting from where the object is when the tween starts.
TweenPtr DOPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D, int resolution = 10);
TweenPtr DOLocalPath(Transform* transform, std::vector<Vector3> waypoints, float duration,
                     PathType pathType = PathType::Linear, PathMode pathMode = PathMode::Full3D,
                     int resolution = 10);

// ---- UI-like targets ----
// The generic forms take the target and its accessors. The template forms below call them
// for any component with the engine's accessor names:
//   anchored position: Vector2 anchoredPosition() const; void SetAnchoredPosition(Vector2)
//   colour:            Color color() const;             void SetColor(Color)
//   alpha (groups):    float alpha() const;             void SetAlpha(float)
// A widget whose accessors are named otherwise gets a one-line overload beside it, e.g.
//   inline TweenPtr DOFade(Image* i, float a, float d) {
//     return DOFade(i, [i] { return i->color(); }, [i](Color c) { i->SetColor(c); }, a, d); }
// The accessor lambdas only run while the target lives, so capturing the raw pointer is safe.
TweenPtr DOAnchorPos(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                     Vector2 endValue, float duration);
TweenPtr DOAnchorPosX(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                      float endValue, float duration);
TweenPtr DOAnchorPosY(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                      float endValue, float duration);
TweenPtr DOColor(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                 float duration);
// Only the alpha of the colour changes; the other channels are read live.
TweenPtr DOFade(Object* target, std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                float duration);
TweenPtr DOFade(Object* target, std::function<float()> getter, std::function<void(float)> setter, float endAlpha,
                float duration);

template <typename T>
concept AnchoredTweenTarget = std::derived_from<T, Object> && requires(T& t, Vector2 v) {
  { t.anchoredPosition() } -> std::convertible_to<Vector2>;
  t.SetAnchoredPosition(v);
};
template <typename T>
concept ColorTweenTarget = std::derived_from<T, Object> && requires(T& t, Color c) {
  { t.color() } -> std::convertible_to<Color>;
  t.SetColor(c);
};
template <typename T>
concept AlphaTweenTarget = std::derived_from<T, Object> && requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

template <AnchoredTweenTarget T>
TweenPtr DOAnchorPos(T* target, Vector2 endValue, float duration) {
  return DOAnchorPos(target, [target] { return Vector2(target->anchoredPosition()); },
                     [target](Vector2 v) { target->SetAnchoredPosition(v); }, endValue, duration);
}
template <AnchoredTweenTarget T>
TweenPtr DOAnchorPosX(T* target, float endValue, float duration) {
  return DOAnchorPosX(target, [target] { return Vector2(target->anchoredPosition()); },
                      [target](Vector2 v) { target->SetAnchoredPosition(v); }, endValue, duration);
}
template <AnchoredTweenTarget T>
TweenPtr DOAnchorPosY(T* target, float endValue, float duration) {
  return DOAnchorPosY(target, [target] { return Vector2(target->anchoredPosition()); },
                      [target](Vector2 v) { target->SetAnchoredPosition(v); }, endValue, duration);
}
template <ColorTweenTarget T>
TweenPtr DOColor(T* target, Color endValue, float duration) {
  return DOColor(target, [target] { return Color(target->color()); }, [target](Color c) { target->SetColor(c); },
                 endValue, duration);
}
template <ColorTweenTarget T>
TweenPtr DOFade(T* target, float endAlpha, float duration) {
  return DOFade(target, std::function<Color()>([target] { return Color(target->color()); }),
                std::function<void(Color)>([target](Color c) { target->SetColor(c); }), endAlpha, duration);
}
template <AlphaTweenTarget T>
  requires(!ColorTweenTarget<T>)
TweenPtr DOFade(T* target, float endAlpha, float duration) {
  return DOFade(target, std::function<float()>([target] { return static_cast<float>(target->alpha()); }),
                std::function<void(float)>([target](float a) { target->SetAlpha(a); }), endAlpha, duration);
}

}  // namespace tween
}  // namespace engine
