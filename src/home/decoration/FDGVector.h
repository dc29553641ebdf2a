// The layout's vectors: a 2D and a 3D value vector behind one abstract base, with in-place and copying operations.
#pragma once
#include <cmath>
#include <cstdint>

namespace Home::Story {

// Keeps three floats in the base, while the two concrete classes supply length, reset and equality
// for 2D or 3D. The in-place operations change the object and return it so that calls can be
// chained; the arithmetic operators and Normalize run those same operations on a copy and leave
// their operands unchanged. Equality compares floats exactly, with no tolerance.
class AbstractVector {
 public:
  // A 2D vector is built with z at 0 and its arithmetic leaves z alone. Code that holds only the
  // base can read the components without a cast.
  float x = 0, y = 0, z = 0;
  AbstractVector() = default;
  AbstractVector(float ix, float iy, float iz) : x(ix), y(iy), z(iz) {}
  virtual ~AbstractVector() = default;
  AbstractVector(const AbstractVector&) = default;
  AbstractVector& operator=(const AbstractVector&) = default;

  virtual float Magnitude() const = 0;
  virtual void SetZero() = 0;
  virtual void SetIdentity() = 0;
  // Exact equality of the same concrete class.
  virtual bool Equals(const AbstractVector& other) const = 0;
};

class FDGVector2 final : public AbstractVector {
 public:
  FDGVector2() = default;
  FDGVector2(float ix, float iy) : AbstractVector(ix, iy, 0) {}

  FDGVector2& Add(const FDGVector2& v) { x += v.x; y += v.y; return *this; }
  FDGVector2& Subtract(const FDGVector2& v) { x -= v.x; y -= v.y; return *this; }
  FDGVector2& Multiply(float n) { x *= n; y *= n; return *this; }
  // Dividing by 0 gives the zero vector.
  FDGVector2& Divide(float n) {
    if (n == 0) { x = 0; y = 0; } else { x /= n; y /= n; }
    return *this;
  }
  float Magnitude() const override { return std::sqrt(x * x + y * y); }
  // The zero vector has length 0 and stays zero instead of becoming NaN; (3, 4) has length 5 and
  // becomes (0.6, 0.8).
  FDGVector2 Normalize() const { return FDGVector2(*this).Divide(Magnitude()); }
  // A quarter turn counter-clockwise with y up, keeping the length: (3, 4) becomes (-4, 3).
  FDGVector2 Normal() const { return {-y, x}; }
  void SetZero() override { x = 0; y = 0; }
  // All ones, not unit length: the magnitude is about 1.41.
  void SetIdentity() override { x = 1; y = 1; }
  bool Equals(const AbstractVector& other) const override {
    // The cast gives null for a 3D vector, so the two classes do not compare equal even when x and
    // y match.
    auto* o = dynamic_cast<const FDGVector2*>(&other);
    return o && o->x == x && o->y == y;
  }
  static FDGVector2 Zero() { return {0, 0}; }
  static FDGVector2 Identity() { return {1, 1}; }
  static FDGVector2 Random();

  friend FDGVector2 operator+(FDGVector2 a, const FDGVector2& b) { return a.Add(b); }
  friend FDGVector2 operator-(FDGVector2 a, const FDGVector2& b) { return a.Subtract(b); }
  friend FDGVector2 operator*(FDGVector2 a, float s) { return a.Multiply(s); }
  friend FDGVector2 operator*(float s, FDGVector2 a) { return a.Multiply(s); }
  friend FDGVector2 operator/(FDGVector2 a, float s) { return a.Divide(s); }
  friend bool operator==(const FDGVector2& a, const FDGVector2& b) { return a.x == b.x && a.y == b.y; }
  // Fractions are cut off before the XOR, so (3.7, 5.2) gives 3 ^ 5 = 6, and so does (3.1, 5.9).
  // Equal vectors share a hash, but each truncated component must fit int32_t for the cast to be
  // defined.
  int32_t Hash() const { return static_cast<int32_t>(x) ^ static_cast<int32_t>(y); }
};

class FDGVector3 final : public AbstractVector {
 public:
  FDGVector3() = default;
  FDGVector3(float ix, float iy, float iz) : AbstractVector(ix, iy, iz) {}

  FDGVector3& Add(const FDGVector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
  FDGVector3& Subtract(const FDGVector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  FDGVector3& Multiply(float n) { x *= n; y *= n; z *= n; return *this; }
  FDGVector3& Divide(float n) {
    // The same zero rule as in 2D; Normalize relies on it for a vector of length 0.
    if (n == 0) { x = 0; y = 0; z = 0; } else { x /= n; y /= n; z /= n; }
    return *this;
  }
  float Magnitude() const override { return std::sqrt(x * x + y * y + z * z); }
  FDGVector3 Normalize() const { return FDGVector3(*this).Divide(Magnitude()); }
  void SetZero() override { x = 0; y = 0; z = 0; }
  void SetIdentity() override { x = 1; y = 1; z = 1; }
  bool Equals(const AbstractVector& other) const override {
    auto* o = dynamic_cast<const FDGVector3*>(&other);
    return o && o->x == x && o->y == y && o->z == z;
  }
  static FDGVector3 Zero() { return {0, 0, 0}; }
  static FDGVector3 Identity() { return {1, 1, 1}; }
  static FDGVector3 Random();

  friend FDGVector3 operator+(FDGVector3 a, const FDGVector3& b) { return a.Add(b); }
  friend FDGVector3 operator-(FDGVector3 a, const FDGVector3& b) { return a.Subtract(b); }
  friend FDGVector3 operator*(FDGVector3 a, float s) { return a.Multiply(s); }
  friend FDGVector3 operator*(float s, FDGVector3 a) { return a.Multiply(s); }
  friend FDGVector3 operator/(FDGVector3 a, float s) { return a.Divide(s); }
  friend bool operator==(const FDGVector3& a, const FDGVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
  // Equal whole parts cancel in the XOR: (4, 4, 9) gives 9.
  int32_t Hash() const { return static_cast<int32_t>(x) ^ static_cast<int32_t>(y) ^ static_cast<int32_t>(z); }
};

// The layout's one random source, drawn from the engine's seedable generator so runs repeat.
struct Util {
  // [0, 1).
  static float Random();
};

}  // namespace Home::Story
