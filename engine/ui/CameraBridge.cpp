// Weak stand-ins for the camera functions the UI calls; the camera module overrides them.
#include "engine/ui/CameraBridge.h"

namespace engine {

__attribute__((weak)) Vector3 CameraWorldToScreenPoint(const Camera&, const Vector3& world) {
  return Vector3(world.x, world.y, 0.0f);
}

__attribute__((weak)) ScreenRay CameraScreenPointToRay(const Camera&, const Vector2& screen) {
  ScreenRay ray;
  ray.origin = Vector3(screen.x, screen.y, -1000.0f);
  ray.direction = Vector3(0.0f, 0.0f, 1.0f);
  return ray;
}

__attribute__((weak)) bool CameraCanvasPose(const Camera&, float, Vector3&, Quaternion&, float&) { return false; }

}  // namespace engine
