// Points on quadratic and cubic curves and point lists along them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

class BezierUtils {
 public:
  // A quadratic curve, despite the name.
  static engine::Vector3 CalculateCubicBezierPoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                   const engine::Vector3& p2);
  static engine::Vector3 CalculateCubicBezierPoint3(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                    const engine::Vector3& p2, const engine::Vector3& p3);
  // segmentNum points at t = i / segmentNum for i = 1..segmentNum (the start point is left out);
  // empty for segmentNum below 1.
  static std::vector<engine::Vector3> GetBeizerList(const engine::Vector3& start, const engine::Vector3& control,
                                                    const engine::Vector3& end, int32_t segmentNum);
  static std::vector<engine::Vector3> GetBeizerList3(const engine::Vector3& start, const engine::Vector3& control1,
                                                     const engine::Vector3& control2, const engine::Vector3& end,
                                                     int32_t segmentNum);
};
