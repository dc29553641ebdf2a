// Curve points.
#include "framework/utils/BezierUtils.h"

using engine::Vector3;

// Evaluates curves by weighting the control points with polynomials in t whose weights add up to
// 1, and the list builders sample them at even steps of t. For t = 0.25 the three weights here are
// 0.5625, 0.375 and 0.0625.
Vector3 BezierUtils::CalculateCubicBezierPoint(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

Vector3 BezierUtils::CalculateCubicBezierPoint3(float t, const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                                const Vector3& p3) {
  // At t = 0.5 the four weights are 0.125, 0.375, 0.375 and 0.125.
  float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

std::vector<Vector3> BezierUtils::GetBeizerList(const Vector3& start, const Vector3& control, const Vector3& end,
                                                int32_t segmentNum) {
  std::vector<Vector3> points;
  // With 4 segments t is 0.25, 0.5, 0.75 and 1, so the last point is the end itself.
  for (int32_t i = 1; i <= segmentNum; ++i)
    points.push_back(CalculateCubicBezierPoint(static_cast<float>(i) / segmentNum, start, control, end));
  return points;
}

std::vector<Vector3> BezierUtils::GetBeizerList3(const Vector3& start, const Vector3& control1,
                                                 const Vector3& control2, const Vector3& end, int32_t segmentNum) {
  std::vector<Vector3> points;
  for (int32_t i = 1; i <= segmentNum; ++i)
    points.push_back(
        CalculateCubicBezierPoint3(static_cast<float>(i) / segmentNum, start, control1, control2, end));
  return points;
}
