// What the UI needs from a camera: projecting world points to the screen, screen rays and the
// placement of a camera-space canvas.
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;

struct ScreenRay {
  Vector3 origin;
  Vector3 direction = Vector3(0.0f, 0.0f, 1.0f);
};

// Screen pixels (x, y) and the distance in front of the camera (z).
Vector3 CameraWorldToScreenPoint(const Camera& camera, const Vector3& world);
ScreenRay CameraScreenPointToRay(const Camera& camera, const Vector2& screen);
// Pose of a camera-space canvas `planeDistance` in front of the camera and the world size of one
// canvas pixel. False when the camera cannot place canvases (the canvas then acts as the overlay).
bool CameraCanvasPose(const Camera& camera, float planeDistance, Vector3& position, Quaternion& rotation,
                      float& worldUnitsPerPixel);

}  // namespace engine
