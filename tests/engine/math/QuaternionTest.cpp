// Quaternion tests: Euler order and round trips, look and axis rotations, interpolation, inverse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
  // The tolerance applies to each component, not to the distance. A NaN in any of them fails,
  // because every comparison with it is false.
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not near " << expected;
}

// Same rotation, whichever sign the quaternion carries.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b) {
  // For unit quaternions the absolute dot product is the cosine of half the angle between the
  // rotations, so this limit accepts a difference of about 0.16 degrees.
  if (std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " and " << b << " are different rotations";
}

}  // namespace

TEST(Quaternion, EulerRotatesLeftHandedAndAppliesZThenXThenY) {
  struct Case {
    Vector3 euler, input, expected;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},
      {{90, 0, 0}, Vector3::up(), Vector3::forward()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      {{0, 0, 90}, Vector3::up(), Vector3::left()},
      // Order: x before y (up -> forward -> right), z before x (right -> up -> forward).
      {{90, 90, 0}, Vector3::up(), Vector3::right()},
      {{90, 0, 90}, Vector3::right(), Vector3::forward()},
      {{0, 90, 90}, Vector3::right(), Vector3::up()},
  };
  for (const Case& c : cases) {
    // For {0, 90, 90} the z turn first takes right to up, and the y turn then leaves up where it
    // is. With y first, right would go to back and stay there.
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected)) << "Euler" << c.euler;
  }
  // In a product the rightmost factor acts first, so this spells out z, then x, then y. Three
  // different angles make a swapped axis or order show.
  Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(20, Vector3::right()) *
                        Quaternion::AngleAxis(10, Vector3::forward());
  EXPECT_TRUE(SameRotation(Quaternion::Euler(20, 30, 10), composed));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  struct Case {
    Vector3 in, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{20, 30, 10}, {20, 30, 10}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{10, 200, 350}, {10, 200, 350}},
      {{89, 10, 20}, {89, 10, 20}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -0.001f, 0}, {0, 359.999f, 0}},
      // Past 90 degrees of pitch the same rotation reads back with y and z turned half way.
      {{120, 0, 0}, {60, 180, 180}},
      // Straight up or down: the roll folds into y and z reads 0.
      {{90, 30, 20}, {90, 10, 0}},
      {{-90, 30, 20}, {270, 50, 0}},
  };
  for (const Case& c : cases) {
    // Many angle triples describe one rotation, so the input need not come back. Each case lists
    // the triple expected from the reading, for example -30 as 330.
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      // Each angle lies in [0, 360): a full turn must read 0, and a slightly negative angle must
      // read just below 360.
      EXPECT_GE(e[i], 0.0f) << c.in;
      EXPECT_LT(e[i], 360.0f) << c.in;
    }
    EXPECT_TRUE(Near(e, c.expected, 2e-3f)) << "from " << c.in;
    // Guards the meaning as well as the numbers. At pitch 90 the input y 30 and z 20 read back as
    // y 30 - 20 = 10, and at -90 as y 30 + 20 = 50, yet the rotation is unchanged.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.in))) << c.in;
  }
  // Near the pole the angles may be split differently but must still give the same rotation.
  for (float pitch : {89.9f, 89.99f, 90.01f, -89.95f}) {
    // These pitches lie within 0.1 degrees of straight up or down, where y and z turn about almost
    // the same axis and small rounding errors move both a lot.
    Quaternion q = Quaternion::Euler(pitch, 40, 25);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q)) << pitch;
  }
}

TEST(Quaternion, EulerAnglesOfComposedRotations) {
  Quaternion q = Quaternion::Euler(0, 30, 0) * Quaternion::Euler(20, 0, 0) * Quaternion::Euler(0, 0, 10);
  EXPECT_TRUE(Near(q.eulerAngles(), {20, 30, 10}, 1e-3f));
  // Turns about one axis add up to 300, which must come back as 300 and not as the equal turn of
  // -60.
  Quaternion turns = Quaternion::Euler(0, 100, 0) * Quaternion::Euler(0, 100, 0) * Quaternion::Euler(0, 100, 0);
  EXPECT_TRUE(Near(turns.eulerAngles(), {0, 300, 0}, 1e-3f));
}

TEST(Quaternion, AngleAxis) {
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::up()), Quaternion::Euler(0, 90, 0)));
  // The axis is normalized first, so its length of 5 does not affect the angle.
  EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
  // A zero axis has no direction to turn about, so the angle is ignored.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

  float angle = 0;
  Vector3 axis;
  // The axis goes in with length √2 and comes back with length 1, while the angle is unchanged.
  Quaternion::AngleAxis(70, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 70, 1e-3);
  EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
}

TEST(Quaternion, LookRotation) {
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::identity());
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::back()), Quaternion::Euler(0, 180, 0)));
  EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));

  Vector3 dir(1, 2, 3);
  Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_TRUE(Near(q * Vector3::forward(), dir.normalized()));
  Vector3 up = q * Vector3::up();
  // Forward alone leaves the roll open. Up must be square to the direction and, by the next check,
  // point upward rather than hang upside down.
  EXPECT_NEAR(Vector3::Dot(up, dir), 0, 1e-5);
  EXPECT_GT(up.y, 0);
  EXPECT_NEAR((q * Vector3::right()).y, 0, 1e-5);  // no roll: right stays level

  // The second argument picks the roll. It is already square to forward here, so up can match it
  // exactly.
  Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
  EXPECT_TRUE(Near(rolled * Vector3::up(), Vector3::right()));

  // Degenerate input gives a usable rotation, never NaN.
  EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
  // There is no direction to face, so the result is no rotation.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, FromToRotation) {
  struct Case {
    Vector3 from, to;
  } cases[] = {{Vector3::forward(), Vector3::right()},
               {{1, 2, 3}, {-3, 0.5f, 2}},
               {Vector3::forward(), Vector3::back()},
               {Vector3::right(), Vector3::left()},
               {Vector3::up(), Vector3::up() * 3}};
  for (const Case& c : cases) {
    // Only where the vector lands is checked. For opposite vectors a half turn about any
    // perpendicular axis is right, so the quaternion itself is not unique. Lengths do not matter:
    // up to three times up is no turn.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(c.from, c.to) * c.from.normalized(), c.to.normalized()))
        << c.from << " -> " << c.to;
  }
}

TEST(Quaternion, InterpolationTakesTheShortWay) {
  Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // Slerp clamps the factor to 1 and stops at the target, while the unclamped form goes on to 2 *
  // 90 = 180 degrees.
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
  EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
  // At the midpoint the blend is symmetric, so Lerp meets Slerp there; the match does not hold for
  // other factors in general.
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
  // 10 and 350 degrees are 20 apart through 0, not 340 through 180.
  Quaternion ten = Quaternion::Euler(0, 10, 0), minusTen = Quaternion::Euler(0, 350, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(ten, minusTen, 0.5f), a));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(ten, minusTen, 0.5f), a));

  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 30), Quaternion::Euler(0, 30, 0)));
  // The step is a maximum in degrees: 200 exceeds the 90 that remain, so the result stops at the
  // target.
  EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(a, b, 200), b));
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3);
  EXPECT_NEAR(Quaternion::Angle(ten, minusTen), 20, 1e-3);
}

TEST(Quaternion, InverseUndoesTheRotation) {
  Quaternion q = Quaternion::Euler(12, -75, 140);
  Vector3 v(3, -1, 2);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
  // Undoing the turn on a vector with three different components catches a wrong sign in any of
  // them.
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
  // Composition applies the right-hand rotation first.
  Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
  // Pitch takes forward to down, and yaw then leaves down where it is. The other order would end
  // at right.
  EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward())));
}
