// Camera maths through orthographic and perspective cameras, viewports, rays, the main camera and renders.
#include <cmath>

#include "engine/assets/RenderTexture.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

// Checks camera conversions against numbers that can be worked out by hand, then the choice of
// main camera, rendering into a texture and layer masks. MakeCamera builds each camera on its own
// GameObject, unrotated, so it looks along +z. Results depend on the shared screen size, which the
// conversion tests set first, and on the camera's rect or target texture. In screen and viewport
// points, z is the distance in front of the camera.
class CameraTest : public engine::testing::EngineTest {
 protected:
  Ref<Camera> MakeCamera(const char* name, Vector3 position, bool ortho) {
    auto go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto cam = go->AddComponent<Camera>();
    cam->orthographic = ortho;
    return cam;
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) { engine::testing::ExpectNear(a, b, eps); }

TEST_F(CameraTest, OrthographicScreenToWorldAndBack) {
  Camera::SetScreenSize(1080, 1920);
  auto cam = MakeCamera("Main", Vector3(2, 1, -5), true);
  cam->orthographicSize = 9.6f;
  // Visible height 19.2 units over 1920 px: 100 px per unit; width 1080 px = 10.8 units.
  EXPECT_NEAR(cam->aspect(), 0.5625f, 1e-6f);
  // The centre pixel gives the camera's own x and y, and depth 5 from z = -5 lands on world z = 0.
  ExpectNear(cam->ScreenToWorldPoint(Vector3(540, 960, 5)), Vector3(2, 1, 0));
  ExpectNear(cam->ScreenToWorldPoint(Vector3(0, 0, 5)), Vector3(2 - 5.4f, 1 - 9.6f, 0));
  // One unit right and one up of the camera is 100 px each way: 540 + 100 and 960 + 100.
  ExpectNear(cam->WorldToScreenPoint(Vector3(3, 2, 0)), Vector3(640, 1060, 5));
  // The second point lies far outside the view, so the conversions must not clamp to the screen.
  for (Vector3 p : {Vector3(-1.5f, 7.25f, 3), Vector3(10, -20, 100), Vector3(2, 1, -4.7f)})
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
  // Ortho rays all share the camera's forward direction and start on the near plane.
  Ray ray = cam->ScreenPointToRay(Vector3(0, 0, 0));
  ExpectNear(ray.direction, Vector3(0, 0, 1));
  ExpectNear(ray.origin, Vector3(2 - 5.4f, 1 - 9.6f, -5 + cam->nearClipPlane));
}

TEST_F(CameraTest, PerspectiveProjectionOfAPointAndBack) {
  Camera::SetScreenSize(800, 600);
  auto cam = MakeCamera("Persp", Vector3(0, 0, -10), false);
  cam->fieldOfView = 90.0f;  // half-height at distance d is d
  // A point 10 units ahead and 5 up sits halfway between the centre and the top edge.
  ExpectNear(cam->WorldToViewportPoint(Vector3(0, 5, 0)), Vector3(0.5f, 0.75f, 10));
  // The viewport height of 0.75 times 600 px gives 450.
  ExpectNear(cam->WorldToScreenPoint(Vector3(0, 5, 0)), Vector3(400, 450, 10));
  // Horizontal half-width is d * aspect (4/3).
  ExpectNear(cam->WorldToViewportPoint(Vector3(40.0f / 3.0f, 0, 0)), Vector3(1.0f, 0.5f, 10));
  // The projection matrix agrees with the conversion.
  Vector4 clip = cam->projectionMatrix() * Vector4(0, 5, -10, 1);
  // The matrix takes camera space, where forward is -z, hence -10 for a point ahead. Clip y runs
  // from -1 to 1, so 0.5 is the same place as viewport 0.75.
  EXPECT_NEAR(clip.y / clip.w, 0.5f, 1e-5f);

  cam->transform()->SetRotation(Quaternion::Euler(20, 35, 0));
  for (Vector3 p : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 8), Vector3(0, 0, 50)}) {
    Vector3 screen = cam->WorldToScreenPoint(p);
    // Depth is measured along the forward axis, not as the straight-line distance to the point.
    EXPECT_NEAR(screen.z, Vector3::Dot(p - cam->transform()->position(), cam->transform()->forward()), 1e-3f);
    ExpectNear(cam->ScreenToWorldPoint(screen), p);
  }
  // A screen ray passes through every point that projects to that pixel.
  Vector3 target(-4, 0.5f, 8);
  Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
  // Measured from the ray's own origin, which need not be the camera's position.
  Vector3 toTarget = (target - ray.origin).normalized();
  ExpectNear(ray.direction, toTarget, 1e-4f);
}

TEST_F(CameraTest, ViewportConversionsFollowTheCameraRectAndTarget) {
  Camera::SetScreenSize(1000, 500);
  auto cam = MakeCamera("Split", Vector3(0, 0, -10), true);
  cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);  // right half of the screen
  // The rect holds fractions of the screen: half of 1000 px gives x = 500 and width 500, and 500
  // by 500 makes the aspect 1.
  EXPECT_EQ(cam->pixelRect(), Rect(500, 0, 500, 500));
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  ExpectNear(cam->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 3)), Vector3(750, 250, 3));
  // Pixel x = 500 is the left edge of this camera's half, so it reads as 0, not 0.5.
  ExpectNear(cam->ScreenToViewportPoint(Vector3(500, 500, 1)), Vector3(0, 1, 1));
  ExpectNear(cam->WorldToViewportPoint(cam->ViewportToWorldPoint(Vector3(0.2f, 0.9f, 4))), Vector3(0.2f, 0.9f, 4));

  // A target texture replaces the screen; an explicit aspect wins until reset.
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128, 16);
  // The rect still applies to the texture: half of 256 is 128.
  EXPECT_EQ(cam->pixelWidth(), 128);
  EXPECT_EQ(cam->pixelHeight(), 128);
  cam->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  cam->SetPixelRect(Rect(0, 0, 64, 32));
  // Pixels are divided by the texture's size, not the screen's: 64/256 and 32/128 are both 0.25.
  EXPECT_EQ(cam->rect, Rect(0, 0, 0.25f, 0.25f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledActiveCameraTaggedMainCamera) {
  EXPECT_FALSE(Camera::main());
  auto ui = MakeCamera("UI", Vector3::zero(), true);
  EXPECT_FALSE(Camera::main());  // untagged

  auto first = MakeCamera("First", Vector3::zero(), true);
  first->gameObject()->tag = "MainCamera";
  auto second = MakeCamera("Second", Vector3::zero(), true);
  second->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main().get(), first.get());
  EXPECT_EQ(Camera::allCamerasCount(), 3);

  first->SetEnabled(false);
  EXPECT_EQ(Camera::main().get(), second.get());
  first->SetEnabled(true);  // enabled again: now after the second
  EXPECT_EQ(Camera::main().get(), second.get());
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main().get(), first.get());
  // An inactive object's camera leaves the list; UI and First remain.
  EXPECT_EQ(Camera::allCamerasCount(), 2);

  DestroyImmediate(first->gameObject());
  // UI is still enabled but untagged, and Second is inactive, so nothing qualifies.
  EXPECT_FALSE(Camera::main());
  second->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main().get(), second.get());
}

TEST_F(CameraTest, RenderClearsTheTargetAsClearFlagsSayAndCounts) {
  auto cam = MakeCamera("Snap", Vector3::zero(), true);
  auto rt = std::make_shared<RenderTexture>(64, 32, 16, RenderTextureFormat::ARGB32);
  cam->targetTexture = rt;
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
  cam->Render();
  EXPECT_TRUE(rt->IsCreated());
  EXPECT_EQ(rt->contents(), cam->backgroundColor);
  cam->clearFlags = CameraClearFlags::Nothing;
  // A new colour makes an unwanted clear visible: the texture must keep the earlier one.
  cam->backgroundColor = Color::red();
  cam->Render();
  EXPECT_EQ(rt->contents(), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(cam->renderCount(), 2);
}

TEST_F(CameraTest, CullingMaskByLayer) {
  auto cam = MakeCamera("C", Vector3::zero(), true);
  EXPECT_TRUE(cam->CullsLayer(0));
  EXPECT_TRUE(cam->CullsLayer(31));
  cam->cullingMask = 1 << 5;
  EXPECT_TRUE(cam->CullsLayer(5));
  EXPECT_FALSE(cam->CullsLayer(0));
  // Layers outside 0 to 31 have no bit in the mask and must be answered without shifting by them.
  EXPECT_FALSE(cam->CullsLayer(32));
  EXPECT_FALSE(cam->CullsLayer(-1));
}

TEST_F(CameraTest, ScreenSizeReturnsToDefaultOnReset) {
  Camera::SetScreenSize(1, 2);
  Application::ResetForTests();
  // Compared with the current identity rather than fixed numbers, since that is where the default
  // size comes from.
  EXPECT_EQ(Camera::screenWidth(), Application::identity().screenWidth);
  EXPECT_EQ(Camera::screenHeight(), Application::identity().screenHeight);
}

}  // namespace
