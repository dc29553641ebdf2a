// Easing functions of the tween package: the usual families, each in, out and in-out.
#pragma once

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

// Overshoot of the Back family and amplitude of the Elastic family when none is given.
inline constexpr float kDefaultEaseOvershoot = 1.70158f;

// Eased progress for a linear progress t in [0, 1]. Every ease maps 0 to exactly 0 and 1 to
// exactly 1, so a tween lands on its end value. For Elastic, overshootOrAmplitude is the
// amplitude and period a fraction of the duration (0 picks the usual 0.3, or 0.45 in-out).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = kDefaultEaseOvershoot, float period = 0.0f);

}  // namespace engine
