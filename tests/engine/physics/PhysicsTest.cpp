// Ray casts against rotated and scaled boxes, layer masks, triggers and the distance limit.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "support/EngineTest.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

class PhysicsTest : public engine::testing::EngineTest {};

Ref<BoxCollider> Box(const char* name, Vector3 position, Vector3 scale = Vector3::one(), float yaw = 0) {
  auto go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->transform()->SetLocalScale(scale);
  go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
  return go->AddComponent<BoxCollider>();
}

TEST_F(PhysicsTest, NearestBoxAlongTheRay) {
  auto far = Box("far", Vector3(0, 0, 10));
  auto near = Box("near", Vector3(0, 0, 5), Vector3(2, 2, 2));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit));
  EXPECT_EQ(hit.collider, near.get());
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);  // a box of size 2 around z = 5
  engine::testing::ExpectNear(hit.normal, Vector3(0, 0, -1));

  // A box turned by 45° is met at its corner.
  auto turned = Box("turned", Vector3(0, 0, 3), Vector3::one(), 45);
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit));
  EXPECT_EQ(hit.collider, turned.get());
  EXPECT_NEAR(hit.distance, 3.0f - std::sqrt(0.5f), 1e-4f);

  struct Case {
    const char* what;
    Ray ray;
    float maxDistance;
    int mask;
    bool hits;
  } cases[] = {
      {"misses sideways", Ray(Vector3(5, 0, 0), Vector3::forward()), 100, Physics::DefaultRaycastLayers, false},
      {"too short", Ray(Vector3::zero(), Vector3::forward()), 1.5f, Physics::DefaultRaycastLayers, false},
      {"behind the origin", Ray(Vector3(0, 0, 20), Vector3::forward()), 100, Physics::DefaultRaycastLayers, false},
      {"layer masked out", Ray(Vector3::zero(), Vector3::forward()), 100, 1 << 8, false},
  };
  for (auto& c : cases) EXPECT_EQ(Physics::Raycast(c.ray, hit, c.maxDistance, c.mask), c.hits) << c.what;

  turned->isTrigger = true;
  near->gameObject()->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit));
  EXPECT_EQ(hit.collider, far.get());
}

}  // namespace
