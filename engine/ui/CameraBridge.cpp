// The camera functions the UI calls, and the screen size that cameras without a target texture use.
#include "engine/ui/CameraBridge.h"

#include <cmath>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Screen.h"

namespace engine {

Vector3 CameraWorldToScreenPoint(const Camera& camera, const Vector3& world) { return camera.WorldToScreenPoint(world); }

ScreenRay CameraScreenPointToRay(const Camera& camera, const Vector2& screen) {
  Ray ray = camera.ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
  ScreenRay out;
  out.origin = ray.origin;
  out.direction = ray.direction;
  return out;
}

bool CameraCanvasPose(const Camera& camera, float planeDistance, Vector3& position, Quaternion& rotation,
                      float& worldUnitsPerPixel) {
  Transform* t = camera.transform();
  int32_t height = camera.pixelHeight();
  if (!t || height <= 0) return false;
  rotation = t->rotation();
  position = t->position() + t->forward() * planeDistance;
  float worldHeight = camera.orthographic ? 2.0f * camera.orthographicSize
                                          : 2.0f * planeDistance * std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  worldUnitsPerPixel = worldHeight / static_cast<float>(height);
  return true;
}

namespace {
// Cameras without a target texture follow the screen.
// (Both reset to the same default size; the listener stays across resets.)
const bool screenFollowed = [] {
  Screen::changed().Add([] { Camera::SetScreenSize(Screen::width(), Screen::height()); });
  Camera::SetScreenSize(Screen::width(), Screen::height());
  return true;
}();
}  // namespace

}  // namespace engine
