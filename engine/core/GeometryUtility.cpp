// Camera frustum planes from the view-projection matrix, and the box-against-planes test.
#include "engine/core/GeometryUtility.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine::GeometryUtility {

std::array<Plane, 6> CalculateFrustumPlanes(const Camera& camera) {
  const Matrix4x4 m = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
  const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  std::array<Plane, 6> planes;
  for (int i = 0; i < 6; ++i) {
    Vector3 n(raw[i].x, raw[i].y, raw[i].z);
    float length = n.magnitude();
    if (length == 0.0f) length = 1.0f;  // a degenerate camera: keep the plane finite
    planes[i] = Plane{n / length, raw[i].w / length};
  }
  return planes;
}

bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds) {
  for (const Plane& p : planes) {
    // The corner farthest along the normal: when even it is outside, the whole box is.
    const Vector3 e = bounds.extents;
    const Vector3 corner(bounds.center.x + (p.normal.x >= 0.0f ? e.x : -e.x),
                         bounds.center.y + (p.normal.y >= 0.0f ? e.y : -e.y),
                         bounds.center.z + (p.normal.z >= 0.0f ? e.z : -e.z));
    if (p.GetDistanceToPoint(corner) < 0.0f) return false;
  }
  return true;
}

}  // namespace engine::GeometryUtility
