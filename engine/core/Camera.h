// Cameras as data: projection, viewport, culling mask, target texture, the main camera and point conversions.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ray.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// Looks down its transform's +z; screen and viewport y grow upwards, (0, 0) is the bottom-left.
class Camera : public Behaviour {
 public:
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the visible height, in world units
  float fieldOfView = 60.0f;      // vertical, in degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;             // drawing order among cameras
  int32_t cullingMask = -1;       // bit n set: objects on layer n are seen
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor = Color(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f);
  Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);  // normalised viewport within the target
  std::shared_ptr<RenderTexture> targetTexture;
  ENGINE_SERIALIZE(Camera, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth, cullingMask,
                   clearFlags, backgroundColor);

  // Width over height: of the pixel rectangle unless set explicitly.
  float aspect() const;
  void SetAspect(float value);
  void ResetAspect();

  // The viewport in pixels of the target texture, or of the screen without one.
  Rect pixelRect() const;
  void SetPixelRect(Rect value);
  int32_t pixelWidth() const;
  int32_t pixelHeight() const;
  bool CullsLayer(int32_t layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  // View matrix in the OpenGL convention (camera space looks down -z).
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;

  // Screen points are in pixels; z is the distance in world units in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 position) const;
  Vector3 ScreenToWorldPoint(Vector3 position) const;
  Vector3 WorldToViewportPoint(Vector3 position) const;
  Vector3 ViewportToWorldPoint(Vector3 position) const;
  Vector3 ScreenToViewportPoint(Vector3 position) const;
  Vector3 ViewportToScreenPoint(Vector3 position) const;
  // From the near plane through the screen point (z ignored).
  Ray ScreenPointToRay(Vector3 position) const;
  Ray ViewportPointToRay(Vector3 position) const;

  // Counted; clears the target texture as clearFlags say, and a back end that draws
  // (RenderDevice) draws the camera now.
  void Render();
  int32_t renderCount() const { return renderCount_; }

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Ref<Camera> main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Ref<Camera>> allCameras();
  static int32_t allCamerasCount();
  // The same into a buffer the caller keeps (cleared first), so a frame need not allocate.
  static void GetAllCameras(std::vector<Camera*>& out);

  // The screen size used without a target texture (by default the app identity's reference screen).
  static void SetScreenSize(int32_t width, int32_t height);
  static int32_t screenWidth();
  static int32_t screenHeight();

  static void ResetStatics();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Vector3 ViewportToCameraSpace(Vector3 viewport) const;

  float aspect_ = 0.0f;
  bool aspectSet_ = false;
  int32_t renderCount_ = 0;
};

}  // namespace engine
