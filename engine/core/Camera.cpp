// Camera maths (view, projection, screen/viewport/world conversions), the enabled-camera list and the screen size.
#include "engine/core/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/RenderTexture.h"
#include "engine/backends/RenderDevice.h"
#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RenderImage.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Converts points between world, viewport and screen space, and keeps the screen size and the list
// of enabled cameras that all cameras share. A world point passes through the view and projection
// matrices to the viewport, then through pixelRect to pixels; the way back scales by the half size
// of the view at the point's depth. Cameras enter the list in OnEnable and leave it in OnDisable
// or OnDestroy, and the static queries filter it again on each call. A reset hook replaces the
// whole shared state.
struct CameraState {
  std::vector<Ref<Camera>> enabled;  // in enable order
  int32_t screenWidth = Application::identity().screenWidth;
  int32_t screenHeight = Application::identity().screenHeight;
};

CameraState& state() {
  static CameraState s;
  return s;
}

// The constant exists for its initialiser, which registers the reset hook during static
// initialisation.
const bool resetHooked = [] {
  Application::AddResetHook([] { Camera::ResetStatics(); });
  return true;
}();

}  // namespace

ENGINE_REGISTER_COMPONENT(Camera);

float Camera::aspect() const {
  // An explicit aspect wins over the pixel rectangle, even after the target or screen changes,
  // until ResetAspect.
  if (aspectSet_) return aspect_;
  Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float value) {
  aspect_ = value;
  aspectSet_ = true;
}

void Camera::ResetAspect() { aspectSet_ = false; }

Rect Camera::pixelRect() const {
  float tw = static_cast<float>(targetTexture ? targetTexture->width : screenWidth());
  float th = static_cast<float>(targetTexture ? targetTexture->height : screenHeight());
  // The viewport is kept inside the target, as a camera cannot draw outside it.
  float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
  float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
  // A rect with x -0.5 and width 1 on a 1280-pixel target gives x0 = 0 and x1 = 0.5, so 640 pixels
  // starting at 0. One wholly outside collapses to zero size.
  return Rect(x0 * tw, y0 * th, std::max(0.0f, x1 - x0) * tw, std::max(0.0f, y1 - y0) * th);
}

void Camera::SetPixelRect(Rect value) {
  float tw = static_cast<float>(targetTexture ? targetTexture->width : screenWidth());
  float th = static_cast<float>(targetTexture ? targetTexture->height : screenHeight());
  // A target without area would mean dividing by zero, so rect keeps its old value.
  if (tw <= 0.0f || th <= 0.0f) return;
  rect = Rect(value.x / tw, value.y / th, value.width / tw, value.height / th);
}

// Rounded, not truncated, so a float result just under a whole pixel count does not lose a pixel.
int32_t Camera::pixelWidth() const { return static_cast<int32_t>(std::lround(pixelRect().width)); }
int32_t Camera::pixelHeight() const { return static_cast<int32_t>(std::lround(pixelRect().height)); }

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Scale is ignored; the z flip turns the engine's +z forward into the OpenGL view convention.
  Transform* t = transform();
  Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
  return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * cameraToWorld.inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * a;
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 position) const {
  Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(position);
  Vector4 clip = projectionMatrix() * Vector4(c.x, c.y, c.z, 1.0f);
  float w = clip.w;
  if (w == 0.0f) w = 1e-7f;  // a point in the camera's own plane: keep the result finite
  // Clip range -1..1 becomes 0..1. The sign change undoes the view's z flip: a point 5 units ahead
  // has c.z = -5 and returns 5, while one behind the camera returns a negative z.
  return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -c.z);
}

Vector3 Camera::ViewportToCameraSpace(Vector3 v) const {
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  // In perspective the half height grows with depth: at 60 degrees and z = 10 it is tan(30°) * 10,
  // about 5.77. An orthographic view has the same size at every depth.
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * v.z;
  float halfW = halfH * aspect();
  return Vector3(nx * halfW, ny * halfH, -v.z);
}

Vector3 Camera::ViewportToWorldPoint(Vector3 position) const {
  return cameraToWorldMatrix().MultiplyPoint3x4(ViewportToCameraSpace(position));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
  Rect r = pixelRect();
  // An empty pixel rectangle yields 0 on that axis instead of a division by zero.
  return Vector3(r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f,
                 p.z);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
  Rect r = pixelRect();
  return Vector3(r.x + p.x * r.width, r.y + p.y * r.height, p.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 position) const {
  return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(Vector3 position) const {
  Vector3 origin = ViewportToWorldPoint(Vector3(position.x, position.y, nearClipPlane));
  if (orthographic) return Ray(origin, transform()->forward());
  // Perspective rays fan out from the camera's position through the near-plane point; the
  // orthographic ones above are parallel and differ only in origin.
  return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 position) const { return ViewportPointToRay(ScreenToViewportPoint(position)); }

void Camera::Render() {
  ++renderCount_;
  if (targetTexture) {
    // The Depth and Nothing modes keep the colours already in the target, but it must still exist
    // before anything draws into it.
    if (clearFlags == CameraClearFlags::SolidColor || clearFlags == CameraClearFlags::Skybox)
      targetTexture->Clear(backgroundColor);
    else if (!targetTexture->IsCreated())
      targetTexture->Create();
  }
  // A back end that draws renders it now, so that a read of the target that follows sees the drawing.
  if (RenderDevice* device = RenderDevice::Current()) device->RenderCamera(*this);
  RenderImage::HandOver(*this);
}

Ref<Camera> Camera::main() {
  // The list is in enable order, so of several tagged cameras the one enabled earliest wins.
  for (auto& cam : state().enabled)
    if (cam && cam->isActiveAndEnabled() && cam->CompareTag("MainCamera")) return cam;
  return nullptr;
}

std::vector<Ref<Camera>> Camera::allCameras() {
  std::vector<Ref<Camera>> out;
  for (auto& cam : state().enabled)
    if (cam && cam->isActiveAndEnabled()) out.push_back(cam);
  return out;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
  out.clear();
  for (auto& cam : state().enabled)
    if (cam && cam->isActiveAndEnabled()) out.push_back(cam.get());
}

int32_t Camera::allCamerasCount() { return static_cast<int32_t>(allCameras().size()); }

void Camera::SetScreenSize(int32_t width, int32_t height) {
  // Negative sizes become 0, which aspect() and SetPixelRect handle without dividing.
  state().screenWidth = std::max(0, width);
  state().screenHeight = std::max(0, height);
}

int32_t Camera::screenWidth() { return state().screenWidth; }
int32_t Camera::screenHeight() { return state().screenHeight; }

// This also empties the enabled list and reads the screen size from the current identity again; a
// camera returns to the list at its next OnEnable.
void Camera::ResetStatics() { state() = CameraState{}; }

void Camera::OnEnable() {
  auto& list = state().enabled;
  // Removing this camera first prevents a duplicate and puts a re-enabled one at the end; entries
  // that have become null are swept out too.
  std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
  list.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(state().enabled, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

// Harmless after an earlier OnDisable, as there is then no entry left to remove.
void Camera::OnDestroy() { OnDisable(); }

}  // namespace engine
