// Looks up window animation states on an animator's base layer.
#pragma once
#include <string>

#include "engine/media/Animator.h"

namespace WindowAnimation {
// Seconds the state lasts on layer 0 at its speed; -1 when the layer has no such state.
float StateLength(const engine::Animator& animator, const std::string& state);
}  // namespace WindowAnimation
