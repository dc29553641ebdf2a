/*
 * Builds a camera shake as one sequence of short local moves around the node's start point, each
 * with less reach than the one before, the last leading back to it.
 */
#include "economy/CameraShake1.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenShortcuts.h"

void CameraShake1::DoShake(engine::Transform* node, float duration, float magnitude, float frequency) {
  if (!node) {
    engine::Debug::LogError("Shake1 null obj");
    return;
  }
  // A shake already running ends at its start point first, so shakes never drift the node.
  engine::Tween::Kill(node, true);
  engine::Vector3 origin = node->localPosition();
  // At least one step, which keeps the divisions below valid: 0.5 s at 20 per second gives 10
  // steps of 0.05 s, and a zero duration gives one.
  int steps = std::max(1, static_cast<int>(std::lround(duration * frequency)));
  float step = duration / static_cast<float>(steps);
  auto seq = engine::Sequence::Create();
  for (int i = 0; i < steps; ++i) {
    float fade = magnitude * (1.0f - static_cast<float>(i) / static_cast<float>(steps));
    // X changes side at each step and y at every second one, at half the reach. With magnitude 1
    // and 4 steps, x runs 1, -0.75, 0.5 and then home.
    float sx = (i % 2 == 0) ? fade : -fade, sy = (i % 4 < 2) ? fade * 0.5f : -fade * 0.5f;
    engine::Vector3 to = i + 1 == steps ? origin : origin + engine::Vector3(sx, sy, 0.0f);
    seq->Append(engine::tween::DOLocalMove(node, to, step));
  }
  // Lets the Kill(node, true) of a later call find this sequence by its node.
  seq->SetTarget(node);
}
