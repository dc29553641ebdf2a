// Frustum planes of a camera and boxes tested against them; a flat collider's world bounds.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/GeometryUtility.h"
#include "engine/physics/BoxCollider2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using GeometryUtilityTest = engine::testing::EngineTest;

// Checks which boxes an orthographic view lets through, and what world bounds a scaled and shifted
// flat box reports. Both tests read their results straight after setting the objects up, with no
// frame run.
TEST_F(GeometryUtilityTest, BoxesInsideTouchingAndOutsideAnOrthographicView) {
  Camera::SetScreenSize(1000, 1000);
  auto go = GameObject::Create("Camera");
  auto camera = go->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;  // sees x and y in [-5, 5], z in [0.3, 1000] ahead
  go->transform()->SetPosition(Vector3(0, 0, -10));
  const auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
  struct Case { Vector3 center, size; bool visible; };
  // Overlapping the edge is enough: centre 5.4 with width 1 spans 4.9 to 5.9 and crosses x = 5,
  // while centre 6 starts at 5.5. The last two boxes lie behind the camera and past z = 990, where
  // its view ends.
  for (const Case& c : {Case{{0, 0, 0}, {1, 1, 0}, true}, Case{{5.4f, 0, 0}, {1, 1, 0}, true},
                        Case{{6, 0, 0}, {1, 1, 0}, false}, Case{{0, -6, 0}, {1, 1, 0}, false},
                        Case{{0, 0, -20}, {1, 1, 1}, false}, Case{{0, 0, 2000}, {1, 1, 1}, false}})
    EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(c.center, c.size)), c.visible)
        << c.center.x << "," << c.center.y << "," << c.center.z;
}

TEST_F(GeometryUtilityTest, FlatColliderBoundsFollowTheTransform) {
  auto go = GameObject::Create("Box");
  auto box = go->AddComponent<BoxCollider2D>();
  box->size = Vector2(2, 4);
  box->offset = Vector2(1, 0);
  go->transform()->SetPosition(Vector3(10, 0, 0));
  go->transform()->SetLocalScale(Vector3(2, 1, 1));
  Bounds b = box->bounds();
  // The offset is scaled before the position is added: 10 + 1 * 2 = 12. The width is 2 * 2 = 4.
  EXPECT_EQ(b.center, Vector3(12, 0, 0));
  EXPECT_EQ(b.size(), Vector3(4, 4, 0));
}

}  // namespace
