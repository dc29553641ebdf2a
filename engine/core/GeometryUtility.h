// Camera frustum planes and the box-against-planes test used to skip drawing what a camera cannot see.
#pragma once
#include <array>

#include "engine/core/Bounds.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

// The points p with Dot(normal, p) + distance >= 0 lie on the plane's inner side.
struct Plane {
  Vector3 normal;
  float distance = 0.0f;
  float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

namespace GeometryUtility {

// Left, right, bottom, top, near and far, with normals pointing into the frustum.
std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera);
// True when the box lies at least partly inside all six planes (a box touching a plane counts).
bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);

}  // namespace GeometryUtility
}  // namespace engine
