// Screen-to-rectangle conversions through the rectangle's plane.
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/CameraBridge.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Intersects the screen ray with the rectangle's plane and expresses the hit in its local x, y.
bool Project(const RectTransform* rect, Vector2 screenPoint, const Camera* cam, Vector2& local, Vector3& world) {
  if (!rect) return false;
  ScreenRay ray;
  if (cam) {
    ray = CameraScreenPointToRay(*cam, screenPoint);
  } else {
    // Without a camera, screen coordinates count as world x, y, and the ray runs straight along z.
    // A plane at z = 0 is hit at t = 1.
    ray.origin = Vector3(screenPoint.x, screenPoint.y, -1.0f);
    ray.direction = Vector3(0.0f, 0.0f, 1.0f);
  }
  Matrix4x4 m = rect->localToWorldMatrix();
  Vector3 origin = m.MultiplyPoint3x4(Vector3::zero());
  // The x and y axes stay usable even when the z scale is zero.
  Vector3 u = m.MultiplyVector(Vector3(1.0f, 0.0f, 0.0f));
  Vector3 v = m.MultiplyVector(Vector3(0.0f, 1.0f, 0.0f));
  Vector3 normal = Vector3::Cross(u, v);
  float denom = Vector3::Dot(normal, ray.direction);
  // The ray runs along the plane, or an x or y scale of zero has left no normal; dividing by denom
  // would give no usable hit.
  if (std::fabs(denom) < 1e-12f) return false;
  float t = Vector3::Dot(normal, origin - ray.origin) / denom;
  world = ray.origin + ray.direction * t;
  Vector3 d = world - origin;
  float uu = Vector3::Dot(u, u), uv = Vector3::Dot(u, v), vv = Vector3::Dot(v, v);
  // Solves d = a * u + b * v by dot products, so scaled or skewed axes work too. With u = (2, 0,
  // 0), v = (0, 2, 0) and d = (6, 4, 0), det is 16 and local is (3, 2).
  float det = uu * vv - uv * uv;
  if (std::fabs(det) < 1e-20f) return false;
  float du = Vector3::Dot(u, d), dv = Vector3::Dot(v, d);
  local = Vector2((du * vv - dv * uv) / det, (dv * uu - du * uv) / det);
  return true;
}
}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector2& localPoint) {
  Vector3 world;
  // Project writes local only on success, so a miss leaves the caller with zero.
  localPoint = Vector2::zero();
  return Project(rect, screenPoint, cam, localPoint, world);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              const Camera* cam, Vector3& worldPoint) {
  Vector2 local;
  worldPoint = Vector3::zero();
  return Project(rect, screenPoint, cam, local, worldPoint);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                                        const Camera* cam) {
  Vector2 local;
  Vector3 world;
  // Must come before rect->rect(): Project is what turns a null rect into false.
  if (!Project(rect, screenPoint, cam, local, world)) return false;
  return rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, const Vector3& worldPoint) {
  // Matches the ray Project builds without a camera, so a point converted here and projected back
  // keeps its x and y.
  if (!cam) return Vector2(worldPoint.x, worldPoint.y);
  Vector3 s = CameraWorldToScreenPoint(*cam, worldPoint);
  return Vector2(s.x, s.y);
}

}  // namespace engine
