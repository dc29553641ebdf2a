// Out-of-line scalar maths: rounding, angles, damping and power-of-two helpers.
#include "engine/math/Mathf.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace engine {

// Implements the scalar helpers on top of the standard maths functions and the header's inline
// ones. Conversions to int share one saturating cast, and the angle functions wrap a difference
// with Repeat before picking the shorter way round. Nothing is kept between calls: the velocity of
// SmoothDamp belongs to the caller, who passes the same variable at each step.
void detail::ThrowIndexOutOfRange(const char* what) { throw std::out_of_range(what); }

namespace Mathf {

float Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  // Comparisons with NaN are false, so a later NaN is skipped, while one in first place stays the
  // result.
  for (float v : values) m = v < m ? v : m;
  return m;
}
int Min(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = v < m ? v : m;
  return m;
}
float Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float m = *values.begin();
  for (float v : values) m = v > m ? v : m;
  return m;
}
int Max(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = v > m ? v : m;
  return m;
}

float Sqrt(float f) { return std::sqrt(f); }
float Pow(float f, float p) { return std::pow(f, p); }
float Exp(float power) { return std::exp(power); }
float Log(float f) { return std::log(f); }
float Log(float f, float base) { return std::log(f) / std::log(base); }
float Log10(float f) { return std::log10(f); }
float Sin(float radians) { return std::sin(radians); }
float Cos(float radians) { return std::cos(radians); }
float Tan(float radians) { return std::tan(radians); }
float Asin(float f) { return std::asin(f); }
float Acos(float f) { return std::acos(f); }
float Atan(float f) { return std::atan(f); }
float Atan2(float y, float x) { return std::atan2(y, x); }

float Floor(float f) { return std::floor(f); }
float Ceil(float f) { return std::ceil(f); }
// nearbyint under the default rounding mode rounds halves to even.
float Round(float f) { return std::nearbyint(f); }

namespace {
// A float -> int cast is undefined out of range; saturate instead.
int SaturatingToInt(float f) {
  // NaN fails both range tests below, so it has to be caught before the cast.
  if (std::isnan(f)) return 0;
  // This is 2^31; INT_MAX itself has no exact float. -2^31 does fit an int, hence the strict test
  // below.
  if (f >= 2147483648.0f) return INT_MAX;
  if (f < -2147483648.0f) return INT_MIN;
  return static_cast<int>(f);
}
}  // namespace

int FloorToInt(float f) { return SaturatingToInt(std::floor(f)); }
int CeilToInt(float f) { return SaturatingToInt(std::ceil(f)); }
int RoundToInt(float f) { return SaturatingToInt(std::nearbyint(f)); }

bool Approximately(float a, float b) {
  // The tolerance scales with the larger value: 1000 and 1000.0005 match, but 0 and 1e-7 do not.
  // The Epsilon term only matters next to zero.
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

// Floor makes negative input wrap upwards: Repeat(-30, 360) is 330. The clamp catches rounding
// past either end.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // PingPong(5, 3) wraps to 5 within 0..6, then folds back to 3 - 2 = 1.
  return length - Abs(t - length);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  // The result is not wrapped: halfway from 350 to 10 is 360.
  return a + delta * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  // Returning target here prevents overshoot. A negative maxDelta never passes this test and moves
  // away from target.
  if (Abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Steps towards the equivalent angle nearest to current, unwrapped: from 350 to 10 by 5 gives
  // 355. By exactly 20 it gives 370, while a larger step returns 10 above.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Keeps the division below away from zero.
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x without calling Exp: x = 1 gives about 0.368. A zero deltaTime gives 1, no
  // decay.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  // Kept for the overshoot test, because target is moved to within maxChange of current below.
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot; the velocity is then zero (dividing 0 by deltaTime would give NaN for a zero step).
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.0f;
  }
  return output;
}

// Clearing the lowest set bit leaves zero only for a single bit: 8 & 7 is 0, 6 & 5 is 4.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

int NextPowerOfTwo(int value) {
  if (value <= 0) return 0;
  // Subtracting 1 first lets an exact power map to itself. The shifts then fill every bit below
  // the top one: 5 becomes 4, then 7, then 8.
  unsigned v = static_cast<unsigned>(value) - 1u;
  v |= v >> 16;
  v |= v >> 8;
  v |= v >> 4;
  v |= v >> 2;
  v |= v >> 1;
  v += 1u;
  return v > static_cast<unsigned>(INT_MAX) ? INT_MIN : static_cast<int>(v);
}

int ClosestPowerOfTwo(int value) {
  if (value <= 0) return 0;
  int next = NextPowerOfTwo(value);
  if (next == INT_MIN) return 1 << 30;  // the next one does not fit in an int
  int prev = next >> 1;
  // A tie goes up: 6 gives 8, while 5 gives 4.
  return (value - prev < next - value) ? prev : next;
}

}  // namespace Mathf
}  // namespace engine
