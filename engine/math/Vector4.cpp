// Out-of-line Vector4 operations that need square roots.
#include "engine/math/Vector4.h"

#include <cmath>

namespace engine {

// Computes lengths, unit vectors, steps and projections over all four components, w included,
// testing for zero or tiny lengths before dividing by them.
float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
  Vector4 v = *this;
  v.Normalize();
  return v;
}

void Vector4::Normalize() {
  float mag = magnitude();
  *this = mag > kEpsilon ? *this / mag : zero();
}

float Vector4::Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  Vector4 to = target - current;
  float sqDist = to.sqrMagnitude();
  // Returns the exact target once within reach and avoids 0/0. A negative step skips the reach
  // test and moves away.
  if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
  return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 a, Vector4 b) {
  float sqrMag = Dot(b, b);
  if (sqrMag < Mathf::Epsilon) return zero();
  return b * (Dot(a, b) / sqrMag);
}

}  // namespace engine
