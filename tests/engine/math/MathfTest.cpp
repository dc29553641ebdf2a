// Mathf tests: approximate comparison, rounding, angles, stepping, damping and powers of two.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/Mathf.h"

using namespace engine;

// Checks the Mathf helpers against small tables and hand-worked values, mostly at the edges where
// a plain formula would go wrong: ties, wrap-around, equal ends, out-of-range input and zero time
// steps. The functions are called directly without a fixture; the one value carried between calls
// is the velocity that SmoothDamp updates through its reference argument.
TEST(Mathf, Approximately) {
  struct Case {
    float a, b;
    bool equal;
  } cases[] = {
      {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false}, {1000000.0f, 1000000.5f, true},
      {0.0f, 0.0f, true},         {0.0f, 1e-44f, true},    {0.0f, 1e-40f, false},
      {-1.0f, 1.0f, false},
  };
  // The tolerance grows with the operands: 0.5 apart passes at a million, while 0.00001 apart
  // fails at 1. Near zero a tiny absolute floor takes over, between 1e-44 and 1e-40.
  for (const Case& c : cases) EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

TEST(Mathf, RoundHalvesToEven) {
  struct Case {
    float in, out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {2.51f, 3}, {-2.4f, -2}};
  for (const Case& c : cases) {
    // A result of -0 for -0.5 would pass too, since -0 and 0 compare equal.
    EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
    EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
  }
  EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
  EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
  // Out-of-range input is clamped and NaN gives 0; a bare cast to int would be undefined for both.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(NAN), 0);
}

TEST(Mathf, AnglesWrap) {
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  // 540 wraps to 180, not -180: the half turn keeps its positive sign.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 540), 180);
  // The result is not wrapped: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // Once the step covers the remaining 20 degrees the target comes back as it was passed, 10 and
  // not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
}

TEST(Mathf, InterpolationAndStepping) {
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  // Equal ends would divide by zero, so the answer is fixed at 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0);
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_FLOAT_EQ(Mathf::Max({3.0f, -1.0f, 8.0f}), 8);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
  float value = 0, velocity = 0;
  // 240 steps of 1/60 make 4 seconds, eight times the smoothing time, which leaves ample time to
  // settle.
  for (int i = 0; i < 240; ++i) {
    value = Mathf::SmoothDamp(value, 10, velocity, 0.5f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(value, 10.0f) << "overshot at step " << i;
  }
  EXPECT_NEAR(value, 10, 1e-3);
  EXPECT_NEAR(velocity, 0, 1e-2);

  // Capped speed, and a zero step neither moves nor poisons the velocity.
  float capped = 0, cappedVelocity = 0;
  capped = Mathf::SmoothDamp(capped, 100, cappedVelocity, 1, 2, 0.1f);
  EXPECT_LE(cappedVelocity, 2.0f + 1e-4f);
  float still = 3, stillVelocity = 0;
  EXPECT_EQ(Mathf::SmoothDamp(still, 3, stillVelocity, 0.2f, Mathf::Infinity, 0), 3);
  EXPECT_FALSE(std::isnan(stillVelocity));
}

TEST(Mathf, PowersOfTwo) {
  struct Case {
    int in;
    bool isPower;
    int next, closest;
  } cases[] = {{0, false, 0, 0}, {1, true, 1, 1},     {2, true, 2, 2},     {3, false, 4, 4},
               {5, false, 8, 4}, {6, false, 8, 8},    {1024, true, 1024, 1024}, {-4, false, 0, 0}};
  // Ties go up: 6 is 2 away from both 4 and 8 and gives 8, while 5 gives 4. Zero and negative
  // input give 0.
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::IsPowerOfTwo(c.in), c.isPower) << c.in;
    EXPECT_EQ(Mathf::NextPowerOfTwo(c.in), c.next) << c.in;
    EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.in), c.closest) << c.in;
  }
}
