// Three-component float vector (left-handed, y up, z forward) with the engine's usual semantics.
#pragma once
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// Holds three floats and supplies the arithmetic, comparison and interpolation built on them.
// Operands are taken by value and most operations return a new vector; Set, the member Scale and
// Normalize, the compound assignments and the mutable index operator change the object itself.
// Work that needs no square root is constexpr and defined inline, while operations needing roots
// or trigonometry are declared for out-of-line definition. Interpolation, reflection and the
// compound operators are composed from the simpler operators, so a change to one of those reaches
// them too.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // A plain length, compared with magnitude() when normalizing.
  static constexpr float kEpsilon = 1e-5f;
  // Compared with the product of two lengths in Angle, hence much smaller than kEpsilon: two
  // vectors of length 1e-6 give 1e-12 and still have a measurable angle, though each would
  // normalize to zero.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  // Implicit both ways, as in the engine: z is 0 on the way in and dropped on the way out.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
  constexpr operator Vector2() const { return {x, y}; }

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vector3 positiveInfinity() { return {Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}; }
  static constexpr Vector3 negativeInfinity() {
    return {Mathf::NegativeInfinity, Mathf::NegativeInfinity, Mathf::NegativeInfinity};
  }

  // Throws std::out_of_range outside 0..2.
  constexpr float operator[](int index) const {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      // No return follows the switch, so this call must not come back.
      default: detail::ThrowIndexOutOfRange("Invalid Vector3 index!");
    }
  }
  // Returns a reference, so v[1] = 2 writes y.
  constexpr float& operator[](int index) {
    switch (index) {
      case 0: return x;
      case 1: return y;
      case 2: return z;
      default: detail::ThrowIndexOutOfRange("Invalid Vector3 index!");
    }
  }
  constexpr void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }

  // Compare it with a squared limit to avoid a root. Components beyond about 1.8e19 overflow to
  // infinity when squared.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const;
  // Zero when the vector is too short to have a direction.
  Vector3 normalized() const;
  void Normalize();
  // Changes this vector in place; the static overload of the same name returns the product
  // instead.
  constexpr void Scale(Vector3 s) {
    x *= s.x;
    y *= s.y;
    z *= s.z;
  }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
  friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
  // The divisor is not checked: zero yields infinities or NaN, so callers that divide by a length
  // must test it first.
  friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
  // The argument is a copy, so v += v reads consistent values while writing.
  constexpr Vector3& operator+=(Vector3 b) { return *this = *this + b; }
  constexpr Vector3& operator-=(Vector3 b) { return *this = *this - b; }
  constexpr Vector3& operator*=(float d) { return *this = *this * d; }
  constexpr Vector3& operator/=(float d) { return *this = *this / d; }
  // Approximate, as the engine compares vectors.
  friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
  // Because equality has a tolerance it is not transitive: points 0.8e-5 apart along a line match
  // their neighbours but not the next one over. That rules it out for hashing or ordering. A NaN
  // component makes a vector unequal even to itself.
  friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Argument order sets the sign: right() with up() gives forward(), and swapping them gives
  // back().
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  static float Magnitude(Vector3 v) { return v.magnitude(); }
  static constexpr float SqrMagnitude(Vector3 v) { return v.sqrMagnitude(); }
  // Leaves its argument alone, unlike the member function of the same name.
  static Vector3 Normalize(Vector3 v) { return v.normalized(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  // A t outside 0..1 extrapolates: from 2 to 4 at t = 1.5 gives 5.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  // Unsigned angle in degrees, 0..180.
  static float Angle(Vector3 from, Vector3 to);
  // Positive when Cross(from, to) points along axis, i.e. the turn matches a positive rotation about it.
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Works per component, so the result can differ from both inputs: (1, 5, 0) and (3, 2, 0) give
  // (1, 2, 0).
  static constexpr Vector3 Min(Vector3 a, Vector3 b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(Vector3 a, Vector3 b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
  // inNormal must have unit length, since the correction grows with its square. For (1, -1, 0) and
  // normal (0, 1, 0) the dot product is -1, so (0, 2, 0) is added and the result is (1, 1, 0).
  static constexpr Vector3 Reflect(Vector3 inDirection, Vector3 inNormal) {
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
  }
  // Zero when onNormal is zero.
  static Vector3 Project(Vector3 vector, Vector3 onNormal);
  // The vector itself when planeNormal is zero.
  static Vector3 ProjectOnPlane(Vector3 vector, Vector3 planeNormal);
  // currentVelocity is both input and output: keep one variable per motion and pass it back on the
  // next call. A deltaTime of 0 leaves position and velocity as they were, apart from rounding.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
};

}  // namespace engine
