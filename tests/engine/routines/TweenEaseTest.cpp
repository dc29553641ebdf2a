// Ease formulas and animation curves.
#include <cmath>
#include <vector>

#include "engine/routines/AnimationCurve.h"
#include "engine/routines/Ease.h"
#include "engine/routines/Tween.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

const std::vector<Ease> kAllEases = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,      Ease::InOutSine,  Ease::InQuad,      Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,     Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,  Ease::OutQuint,     Ease::InOutQuint, Ease::InExpo,      Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,    Ease::OutCirc,      Ease::InOutCirc,  Ease::InElastic,   Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack, Ease::OutBack,      Ease::InOutBack,  Ease::InBounce,    Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(TweenEaseTest, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
    // Close to the ends the value is close to them too (no jump at the last step).
    EXPECT_NEAR(EvaluateEase(e, 0.9999f), 1.0f, 0.02f);
    EXPECT_NEAR(EvaluateEase(e, 0.0001f), 0.0f, 0.02f);
  }
}

TEST(TweenEaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},          {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},  {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},              {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},                          {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InCirc, 0.6f, 0.2f},          {Ease::OutCirc, 0.4f, 0.8f},       {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},   {Ease::InOutBounce, 0.5f, 0.5f},
      // Back with the usual overshoot dips below 0 and rises above 1.
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBack, 0.5f, 1.0f + 0.25f * (2.70158f * -0.5f + 1.70158f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
  // The elastic ease overshoots its end while it settles.
  float peak = 0.0f;
  for (int i = 1; i < 100; ++i) peak = std::max(peak, EvaluateEase(Ease::OutElastic, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
  // A larger overshoot bends Back further.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, 4.0f), EvaluateEase(Ease::InBack, 0.3f));
}

TEST(TweenEaseTest, AnimationCurveEvaluatesByHermite) {
  AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f);
  EXPECT_NEAR(linear.Evaluate(0.5f), 1.0f, 1e-5f);
  EXPECT_NEAR(linear.Evaluate(1.5f), 3.0f, 1e-5f);
  EXPECT_EQ(linear.Evaluate(-1.0f), 0.0f);  // held outside the keys
  EXPECT_EQ(linear.Evaluate(3.0f), 4.0f);

  AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3s^2 - 2s^3

  // Three keys, unordered on input; tangents shape the middle.
  AnimationCurve bump{Keyframe(1.0f, 0.0f), Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(0.5f, 1.0f)};
  ASSERT_EQ(bump.length(), 3);
  EXPECT_EQ(bump[0].time, 0.0f);
  // s = 0.5 in [0, 0.5]: h00 * 0 + h10 * dt * 4 + h01 * 1 = 0.125 * 0.5 * 4 + 0.5.
  EXPECT_NEAR(bump.Evaluate(0.25f), 0.75f, 1e-6f);
  EXPECT_EQ(bump.Evaluate(0.5f), 1.0f);

  AnimationCurve step{Keyframe(0.0f, 1.0f, 0.0f, INFINITY), Keyframe(1.0f, 5.0f)};
  EXPECT_EQ(step.Evaluate(0.9f), 1.0f);
  EXPECT_EQ(step.Evaluate(1.0f), 5.0f);

  AnimationCurve empty;
  EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
  EXPECT_EQ(empty.AddKey(0.5f, 2.0f), 0);
  EXPECT_EQ(empty.AddKey(0.5f, 3.0f), -1);  // one key per time
  EXPECT_EQ(empty.AddKey(0.1f, 1.0f), 0);
  EXPECT_EQ(empty.Evaluate(0.5f), 2.0f);
}

class TweenCurveEaseTest : public engine::testing::EngineTest {};

TEST_F(TweenCurveEaseTest, CurveAsEaseRunsOverTheCurvesOwnSpan) {
  float v = 0.0f;
  // Goes to 2 at the middle of its 4-second span and back to 1 at the end.
  AnimationCurve curve{Keyframe(0.0f, 0.0f), Keyframe(2.0f, 2.0f), Keyframe(4.0f, 1.0f)};
  Tween::Value(0.0f, 10.0f, 1.0f, [&](float x) { v = x; })->SetEase(curve);
  RunFrames(25, 0.02f);
  EXPECT_NEAR(v, 20.0f, 1e-3f);
  RunFrames(25, 0.02f);
  EXPECT_NEAR(v, 10.0f, 1e-3f);
}

}  // namespace
