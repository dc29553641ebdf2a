// Vector tests: approximate equality, angles and handedness, projections, stepping and damping.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/Math.h"

using namespace engine;

// These tests pin the numeric conventions of the vector types: how close counts as equal, which
// way a turn is positive, and what zero-length input gives. EXPECT_EQ on vectors uses that
// approximate equality, so later tests can compare computed results directly, while angles are
// plain floats and need EXPECT_NEAR. The damping test is the one that carries state, in the
// velocity passed to each step.
TEST(Vector, EqualityIsApproximate) {
  EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
  // A difference of 1e-6 passes as equal and 1e-4 does not, so the tolerance lies between the two.
  EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
  EXPECT_EQ(Vector2(1, 2), Vector2(1.000001f, 2));
  EXPECT_NE(Vector4(0, 0, 0, 1), Vector4(0, 0, 0, 1.0001f));
}

TEST(Vector, ConversionsDropOrZeroTheExtraComponents) {
  Vector3 v3 = Vector2(1, 2);
  EXPECT_EQ(v3, Vector3(1, 2, 0));
  Vector2 v2 = Vector3(1, 2, 3);
  EXPECT_EQ(v2, Vector2(1, 2));
  Vector4 v4 = Vector3(1, 2, 3);
  EXPECT_EQ(v4, Vector4(1, 2, 3, 0));
  EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
  EXPECT_THROW(Vector3()[3], std::out_of_range);
}

TEST(Vector, CrossAndAnglesAreLeftHanded) {
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45, 1e-4);
  // A zero vector has no direction; the angle is defined as 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0);
  // Turning forward to right is a positive turn about up, matching Euler(0, 90, 0).
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::down()), -90, 1e-4);
  EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
}

TEST(Vector, ProjectReflectAndClamp) {
  Vector3 v(3, 4, 5);
  // The length of the axis does not matter: the dot product 8 over the squared length 4 gives 2,
  // and 2 × (0, 2, 0) is (0, 4, 0).
  EXPECT_EQ(Vector3::Project(v, {0, 2, 0}), Vector3(0, 4, 0));
  EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(3, 0, 5));
  // A zero normal removes nothing, in line with Project giving zero for a zero axis.
  EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
  EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect({1, -1}, Vector2::up()), Vector2(1, 1));
  EXPECT_EQ(Vector3::ClampMagnitude({0, 0, 10}, 2), Vector3(0, 0, 2));
  EXPECT_EQ(Vector2::ClampMagnitude({3, 4}, 10), Vector2(3, 4));
  // A length of 1e-6 is too short to give a reliable direction, so the result is zero, not a unit
  // vector.
  EXPECT_EQ(Vector3(0, 0, 1e-6f).normalized(), Vector3::zero());
  EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
}

TEST(Vector, MoveTowardsStopsOnTheTarget) {
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
  // A step longer than the distance left lands on the target instead of passing it.
  EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 30), Vector3(10, 0, 0));
  EXPECT_EQ(Vector2::MoveTowards({0, 0}, {0, 4}, 1), Vector2(0, 1));
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(10, 0, 0));
  EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 1.5f), Vector3(15, 0, 0));
}

TEST(Vector, SmoothDampConvergesWithoutOvershoot) {
  Vector3 pos(0, 0, 0), target(10, -5, 2), vel;
  // 300 steps of 1/60 s make 5 s, many times the 0.3 s smoothing time, so the position has settled
  // by the end.
  for (int i = 0; i < 300; ++i) {
    pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    // The dot product turns negative once the position passes the target along the line from the
    // origin; the small margin allows for rounding.
    ASSERT_GE(Vector3::Dot(target - pos, target), -1e-4f) << "overshot at step " << i;
  }
  EXPECT_EQ(pos, target);
  EXPECT_LT(vel.magnitude(), 1e-3f);

  // The speed cap holds.
  Vector2 p2, v2;
  p2 = Vector2::SmoothDamp(p2, {100, 0}, v2, 1.0f, 5.0f, 0.1f);
  EXPECT_LE(v2.magnitude(), 5.0f + 1e-4f);
}
