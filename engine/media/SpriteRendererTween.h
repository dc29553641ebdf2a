// Colour and fade tweens of sprite renderers (their colour is a plain field).
#pragma once
#include "engine/media/SpriteRenderer.h"
#include "engine/routines/TweenShortcuts.h"

namespace engine::tween {

inline TweenPtr DOColor(SpriteRenderer* r, Color endValue, float duration) {
  return DOColor(r, [r] { return r->color; }, [r](Color c) { r->color = c; }, endValue, duration);
}
inline TweenPtr DOFade(SpriteRenderer* r, float endAlpha, float duration) {
  return DOFade(r, std::function<Color()>([r] { return r->color; }), std::function<void(Color)>([r](Color c) { r->color = c; }),
                endAlpha, duration);
}

}  // namespace engine::tween
