// Window animation state lookups.
#include "ui/WindowAnimation.h"

#include <cmath>

namespace WindowAnimation {

// Divides the state's length by the absolute product of its own speed and the animator's, so a
// 0.6-second state at speed -2 lasts 0.3 on an animator at speed 1; a zero speed gives 0 instead
// of a division by zero.
float StateLength(const engine::Animator& animator, const std::string& state) {
  const auto& controller = animator.runtimeAnimatorController();
  if (!controller || controller->layers.empty()) return -1.0f;
  const auto& layer = controller->layers.front();
  int32_t index = layer.FindState(engine::Animator::StringToHash(state));
  if (index < 0) return -1.0f;
  const auto& data = layer.states[static_cast<size_t>(index)];
  float speed = std::fabs(data.speed * animator.speed);
  return speed > 0 ? data.length() / speed : 0.0f;
}

}  // namespace WindowAnimation
