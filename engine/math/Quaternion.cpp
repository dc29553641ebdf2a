// Quaternion construction, Euler decomposition and interpolation.
#include "engine/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

Quaternion Scaled(Quaternion q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }

// Degrees folded into [0, 360); rounding can land a tiny negative on 360, which folds to 0.
float WrapDegrees(double radians) {
  double deg = radians * (180.0 / 3.14159265358979323846);
  deg = std::fmod(deg, 360.0);
  // fmod keeps the sign of its input, so -90 is still -90 here and becomes 270.
  if (deg < 0.0) deg += 360.0;
  float f = static_cast<float>(deg);
  return f >= 360.0f ? 0.0f : f;
}

// Rotation whose columns are the orthonormal right, up and forward axes.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
  float m00 = r.x, m10 = r.y, m20 = r.z;
  float m01 = u.x, m11 = u.y, m21 = u.z;
  float m02 = f.x, m12 = f.y, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // The branches choose a component that cannot be near 0, so s is a sound divisor. A half turn
  // about x has m00 = 1, m11 = m22 = -1 and trace -1, so the second branch runs: s = 4 and q = (1,
  // 0, 0, 0).
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  float hx = xDeg * Mathf::Deg2Rad * 0.5f, hy = yDeg * Mathf::Deg2Rad * 0.5f, hz = zDeg * Mathf::Deg2Rad * 0.5f;
  Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
  Quaternion n = normalized();
  double x = n.x, y = n.y, z = n.z, w = n.w;
  // The rotation matrix is Ry * Rx * Rz; read the angles back from its entries.
  double r00 = 1.0 - 2.0 * (y * y + z * z);
  double r02 = 2.0 * (x * z + w * y);
  double r10 = 2.0 * (x * y + w * z);
  double r11 = 1.0 - 2.0 * (x * x + z * z);
  double r12 = 2.0 * (y * z - w * x);
  double r20 = 2.0 * (x * z - w * y);
  double r22 = 1.0 - 2.0 * (x * x + y * y);
  double cosX = std::sqrt(r10 * r10 + r11 * r11);
  // cosX is never negative, so x stays within 90 degrees of level and a steeper turn moves into y
  // and z: Euler(100, 0, 0) reads back as (80, 180, 180), the same rotation.
  double ax = std::atan2(-r12, cosX);
  double ay, az;
  // The entries read here share the factor cos x, which atan2 cancels until it nears 0, within
  // about 0.06 degrees of straight up or down.
  if (cosX > 1e-3) {
    ay = std::atan2(r02, r22);
    az = std::atan2(r10, r11);
  } else {
    // Looking straight up or down: y and z turn about the same axis, so put it all in y.
    az = 0.0;
    ay = std::atan2(-r20, r00);
  }
  return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
  float mag = axis.magnitude();
  if (mag < Vector3::kEpsilon) return identity();
  float half = angleDeg * Mathf::Deg2Rad * 0.5f;
  // Dividing by mag normalises the axis and applies the half-angle sine in one step.
  Vector3 a = axis * (std::sin(half) / mag);
  return {a.x, a.y, a.z, std::cos(half)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
  Quaternion n = normalized();
  // Rounding can leave w just past 1, where acos returns NaN.
  float cw = Mathf::Clamp(n.w, -1.0f, 1.0f);
  angleDeg = 2.0f * std::acos(cw) * Mathf::Rad2Deg;
  float s = std::sqrt(1.0f - cw * cw);
  // With almost no turn any axis fits, so x is returned instead of dividing by a tiny s.
  axis = s < 1e-6f ? Vector3::right() : Vector3(n.x / s, n.y / s, n.z / s);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f == Vector3::zero()) return identity();
  Vector3 r = Vector3::Cross(up, f);
  // Here up is parallel to forward or has almost no length, so it fixes no right axis.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
  r.Normalize();
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection) {
  Vector3 a = fromDirection.normalized();
  Vector3 b = toDirection.normalized();
  if (a == Vector3::zero() || b == Vector3::zero()) return identity();
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: any perpendicular axis gives a half turn.
    Vector3 axis = Vector3::Cross(Vector3::right(), a);
    // Crossing with right gives zero when a lies along x; crossing with up then cannot.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // For an angle between a and b, c has length sin and w is 1 + cos, which normalise to the
  // half-angle sine and cosine. Perpendicular inputs give 1 and 1, hence 0.707 each: a 90-degree
  // turn. For opposite vectors both reach 0, which is why that case is handled above.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  // Snaps differences under about 0.16 degrees to exactly 0, the value RotateTowards tests for.
  return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Inverse(Quaternion q) {
  float n = Dot(q, q);
  Quaternion conj{-q.x, -q.y, -q.z, q.w};
  // Dividing by the squared length makes q * Inverse(q) the identity even when q is not of unit
  // length.
  return n > 0.0f ? Scaled(conj, 1.0f / n) : conj;
}

Quaternion Quaternion::normalized() const {
  float mag = std::sqrt(Dot(*this, *this));
  if (mag < Mathf::Epsilon) return identity();
  return Scaled(*this, 1.0f / mag);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float dot = Dot(a, b);
  if (dot < 0.0f) {
    // Negating all four parts keeps the rotation but brings b to the near side, so the blend takes
    // the shorter arc.
    b = Scaled(b, -1.0f);
    dot = -dot;
  }
  // This branch also keeps the sinTheta divisor below away from 0.
  if (dot > 0.9995f) {
    // Nearly the same rotation: the arc is a straight line.
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(Mathf::Min(dot, 1.0f));
  float sinTheta = std::sin(theta);
  float wa = std::sin((1.0f - t) * theta) / sinTheta;
  float wb = std::sin(t * theta) / sinTheta;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
  if (Dot(a, b) < 0.0f) b = Scaled(b, -1.0f);
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The cap at 1 stops the turn at to; a step of 30 in a gap of 90 degrees gives t = 1/3. A
  // negative step gives a negative t and turns away from to.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
