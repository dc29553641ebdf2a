// Tweens stepped by a caller's own fixed clock (a logic step) instead of once a frame by the manager.
#pragma once
#include "engine/routines/Tween.h"

namespace engine {

// From now on the frame's pass leaves the (top-level) tween alone: it moves from the next ManualUpdateTweens on,
// and only there. Returns the tween, for chaining.
TweenPtr SetManualUpdate(TweenPtr tween);
// One step of every manual tween, by the scaled or the unscaled time as each tween asks.
void ManualUpdateTweens(float deltaTime, float unscaledDeltaTime);

}  // namespace engine
