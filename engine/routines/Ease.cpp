// The easing formulas, on a normalised time.
#include "engine/routines/Ease.h"

#include <cmath>

namespace engine {

namespace {
// Turns linear progress into eased progress with one closed formula per ease and no stored state.
// EvaluateEase settles both ends first, then switches on the ease; the bounce and elastic cases
// lean on the helpers here. Most in-out eases double t and join two half-height curves at 0.5.
// Back and Elastic can leave the 0 to 1 range on the way.
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal curvature, each shifted to its own low point. For t = 0.5 the second
// applies: t becomes about -0.04545 and the result is 0.765625.
float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The out curve turned by half a turn, so 0.5 gives 1 - 0.765625 = 0.234375.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Phase shift of the elastic wave for an amplitude and a period.
float ElasticShift(float& amplitude, float period) {
  // The arcsine below has no value for amplitudes under 1, so they are raised to 1. The reference
  // passes that on to the caller, which multiplies by it.
  if (amplitude < 1.0f) {
    amplitude = 1.0f;
    return period / 4.0f;
  }
  // Chosen so that amplitude * sin(shift * 2 pi / period) is 1, which makes the wave meet the
  // curve's end value.
  return period / kTwoPi * std::asin(1.0f / amplitude);
}
}  // namespace

float EvaluateEase(Ease ease, float t, float s, float period) {
  // Some formulas miss their ends: InExpo at 0 would give 2^-10, about 0.001, instead of 0.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t;
      t -= 1.0f;
      return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: t -= 1.0f; return t * t * t + 1.0f;
    case Ease::InOutCubic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart: return t * t * t * t;
    // An even power loses the sign of t - 1, hence the negation that the cubic and quintic forms
    // do not need.
    case Ease::OutQuart: t -= 1.0f; return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t;
      t -= 2.0f;
      return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: t -= 1.0f; return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc: t -= 1.0f; return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      t *= 2.0f;
      if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic: {
      if (period == 0.0f) period = 0.3f;
      float shift = ElasticShift(s, period);
      t -= 1.0f;
      return -(s * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / period));
    }
    case Ease::OutElastic: {
      if (period == 0.0f) period = 0.3f;
      float shift = ElasticShift(s, period);
      return s * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (period == 0.0f) period = 0.3f * 1.5f;
      float shift = ElasticShift(s, period);
      // t now runs from -1 to 1, and both branches give 0.5 at 0.
      t = t * 2.0f - 1.0f;
      if (t < 0.0f) return -0.5f * (s * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / period));
      return s * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) * 0.5f + 1.0f;
    }
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: t -= 1.0f; return t * t * ((s + 1.0f) * t + s) + 1.0f;
    case Ease::InOutBack:
      // Each half is scaled by 0.5, so a larger s keeps the dip near 0.1 for the default
      // overshoot, as in InBack.
      s *= 1.525f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
      t -= 2.0f;
      return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enumerators, which is treated as linear.
  return t;
}

}  // namespace engine
