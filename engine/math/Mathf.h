// Scalar maths helpers and constants with the engine's usual semantics (angles in degrees).
#pragma once
#include <initializer_list>

namespace engine {

namespace detail {
// Out of line so the vector headers need not pull in <stdexcept>.
[[noreturn]] void ThrowIndexOutOfRange(const char* what);
}  // namespace detail

namespace Mathf {

inline constexpr float PI = 3.14159274f;
inline constexpr float Infinity = __builtin_huge_valf();
inline constexpr float NegativeInfinity = -__builtin_huge_valf();
inline constexpr float Deg2Rad = PI * 2.0f / 360.0f;
inline constexpr float Rad2Deg = 1.0f / Deg2Rad;
// Smallest positive (denormal) float.
inline constexpr float Epsilon = 1.401298e-45f;

constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
constexpr int Abs(int v) { return v < 0 ? -v : v; }
constexpr float Min(float a, float b) { return a < b ? a : b; }
constexpr int Min(int a, int b) { return a < b ? a : b; }
constexpr float Max(float a, float b) { return a > b ? a : b; }
constexpr int Max(int a, int b) { return a > b ? a : b; }
// The list forms return 0 for an empty list, as the engine does.
float Min(std::initializer_list<float> values);
int Min(std::initializer_list<int> values);
float Max(std::initializer_list<float> values);
int Max(std::initializer_list<int> values);

// 1 for zero and positive values.
constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : (value > max ? max : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float Sqrt(float f);
float Pow(float f, float p);
float Exp(float power);
float Log(float f);
float Log(float f, float base);
float Log10(float f);
float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float f);
float Acos(float f);
float Atan(float f);
float Atan2(float y, float x);

float Floor(float f);
float Ceil(float f);
// Halves round to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float f);
// The ToInt forms saturate out-of-range values and map NaN to 0.
int FloorToInt(float f);
int CeilToInt(float f);
int RoundToInt(float f);

bool Approximately(float a, float b);

float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest signed difference between two angles, in (-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);
// Critically damped spring towards target; deltaTime is always explicit here.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

// Zero and negative values are not powers of two.
bool IsPowerOfTwo(int value);
// Smallest power of two >= value; 0 for values <= 0, INT_MIN above 2^30 (no int result).
int NextPowerOfTwo(int value);
int ClosestPowerOfTwo(int value);

}  // namespace Mathf
}  // namespace engine
