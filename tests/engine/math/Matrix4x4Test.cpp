// Matrix4x4 tests: TRS and its inverse on points, point versus vector, layout, projections.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/math/Math.h"

using namespace engine;

namespace {
::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-4f) {
  // Each component is compared by itself. A NaN fails, because every comparison with it is false.
  if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
      std::fabs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not near " << expected;
}
}  // namespace

TEST(Matrix4x4, TrsAndInverseRoundTripPoints) {
  // Uneven scale with one negative factor makes the matrix mirror as well as stretch; its
  // determinant is 2 * 0.5 * -1.5 = -1.5.
  Vector3 pos(3, -2, 5), scale(2, 0.5f, -1.5f);
  Quaternion rot = Quaternion::Euler(30, 45, 60);
  Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
  Matrix4x4 inv = m.inverse();
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(-4, 0.25f, 9)}) {
    Vector3 world = m.MultiplyPoint3x4(p);
    // The expected point is built without the matrix: scale first, then rotate, then move. Any
    // other order inside TRS would give different points.
    EXPECT_TRUE(Near(world, pos + rot * Vector3::Scale(scale, p))) << p;
    // The general and the 3x4 multiply must agree here, since a TRS matrix has a last row of 0, 0,
    // 0, 1.
    EXPECT_TRUE(Near(m.MultiplyPoint(p), world)) << p;
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(world), p)) << p;
  }
  EXPECT_EQ(m * inv, Matrix4x4::identity());
  EXPECT_EQ(m, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));
  EXPECT_NEAR(m.determinant(), scale.x * scale.y * scale.z, 1e-4);
}

TEST(Matrix4x4, PointsMoveAndVectorsDoNot) {
  Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one());
  // The quarter turn about y takes forward (0, 0, 1) to (1, 0, 0), and the translation adds 10 to
  // x.
  EXPECT_TRUE(Near(m.MultiplyPoint(Vector3::forward()), {11, 0, 0}));
  EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), Vector3::right()));
  EXPECT_TRUE(Near(m.GetPosition(), {10, 0, 0}));
  // The fourth component decides whether the translation column counts: 1 adds it, 0 cancels it.
  Vector4 asPoint = m * Vector4(0, 0, 1, 1), asVector = m * Vector4(0, 0, 1, 0);
  EXPECT_EQ(asPoint, Vector4(11, 0, 0, 1));
  EXPECT_EQ(asVector, Vector4(1, 0, 0, 0));
}

TEST(Matrix4x4, ColumnMajorLayoutAndAccess) {
  Matrix4x4 m = Matrix4x4::Translate({7, 8, 9});
  // Flat indices run down the columns, so 12 is column 3, row 0. The two-argument form takes the
  // row first, then the column.
  EXPECT_EQ(m[12], 7);
  EXPECT_EQ(m(1, 3), 8);
  EXPECT_EQ(m.m23, 9);
  EXPECT_EQ(m.GetColumn(3), Vector4(7, 8, 9, 1));
  EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 7));
  m.SetRow(3, {1, 2, 3, 4});
  EXPECT_EQ(m.GetColumn(0), Vector4(1, 0, 0, 1));
  m.SetColumn(1, {5, 6, 7, 8});
  // Row 3 had put 2 here; the later column write replaces it with 8.
  EXPECT_EQ(m(3, 1), 8);
  EXPECT_EQ(m.transpose().GetRow(1), m.GetColumn(1));
  // Flat indices end at 15 and rows and columns at 3, so these are the first values past the ends,
  // plus a negative one.
  EXPECT_THROW(m[16], std::out_of_range);
  EXPECT_THROW(m(0, 4), std::out_of_range);
  EXPECT_THROW(m.GetColumn(-1), std::out_of_range);
}

TEST(Matrix4x4, SingularHasZeroInverse) {
  // Flattening y loses information, so there is no inverse; the zero matrix is the signal for that
  // rather than an exception.
  Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
  EXPECT_EQ(flat.determinant(), 0.0f);
  EXPECT_EQ(flat.inverse(), Matrix4x4::zero());
  // A default-constructed matrix is zero, not identity, so it sends every point to the origin.
  EXPECT_EQ(Matrix4x4(), Matrix4x4::zero());
}

TEST(Matrix4x4, RotationAndLossyScaleReadBack) {
  Quaternion rot = Quaternion::Euler(10, 20, 30);
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, rot, {2, 3, 4});
  EXPECT_EQ(m.rotation(), rot);
  EXPECT_TRUE(Near(m.lossyScale(), {2, 3, 4}));
  // The column lengths alone would read 2, 1, 1; the mirroring has to be recovered as a sign.
  EXPECT_TRUE(Near(Matrix4x4::Scale({-2, 1, 1}).lossyScale(), {-2, 1, 1}));
}

TEST(Matrix4x4, Projections) {
  // Perspective: the near plane maps to depth -1 and the far plane to +1, looking down -z.
  Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 100);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -1}).z, -1, 1e-5);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, -100}).z, 1, 1e-4);
  // Half of 90 degrees has a tangent of 1, so at distance 1 the view reaches 1 up and, with aspect
  // 2, 2 sideways. That corner must land on (1, 1).
  Vector3 corner = p.MultiplyPoint({2, 1, -1});  // 90 degrees vertical, aspect 2 wide
  EXPECT_NEAR(corner.x, 1, 1e-5);
  EXPECT_NEAR(corner.y, 1, 1e-5);

  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.3f, 1000);
  // The near plane is given as a positive distance but lies at negative z, as in the perspective
  // case.
  EXPECT_TRUE(Near(o.MultiplyPoint({4, 3, -0.3f}), {1, 1, -1}));
  EXPECT_TRUE(Near(o.MultiplyPoint({-4, -3, -1000}), {-1, -1, 1}));

  Matrix4x4 look = Matrix4x4::LookAt({0, 0, -10}, {10, 0, -10}, Vector3::up());
  // LookAt places an object rather than building a view matrix: a point one unit ahead of it ends
  // up one unit along +x from the eye at (0, 0, -10).
  EXPECT_TRUE(Near(look.MultiplyPoint(Vector3::forward()), {1, 0, -10}));
  EXPECT_TRUE(Near(look.MultiplyVector(Vector3::up()), Vector3::up()));
}
