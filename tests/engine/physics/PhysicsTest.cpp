// Ray casts against rotated and scaled boxes, layer masks, triggers, the distance limit, rays that start
// inside a collider, and queries after a collider is moved by hand.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineTest.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

// Fires rays and overlap spheres at colliders placed by hand and checks which one is met and at
// what distance. Box() builds a box object and returns its collider, which the tests then compare
// with the hit or move through its transform. No test here advances the simulation, so every
// change to a transform, a trigger flag or an active state has to reach the next query by itself.
class PhysicsTest : public engine::testing::EngineTest {};

// Returns the collider, not its object, because RaycastHit names colliders. The collider keeps its
// default size, so the scale alone sets the edge lengths: a scale of 2 around z = 5 puts the near
// face at z = 4.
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
  // Half the diagonal of a unit square is sqrt(0.5), about 0.707, so the corner stands at z =
  // 2.293, in front of the box met at 4.
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit));
  EXPECT_EQ(hit.collider, turned.get());
  EXPECT_NEAR(hit.distance, 3.0f - std::sqrt(0.5f), 1e-4f);

  // The limit of 1.5 ends before the corner at 2.293, the start at z = 20 lies past the last box,
  // which ends at 10.5, and 1 << 8 selects layer 8 alone.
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

  // With the nearest box a trigger and the next one inactive, the ray has to go through to the
  // farthest.
  turned->isTrigger = true;
  near->gameObject()->SetActive(false);
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit));
  EXPECT_EQ(hit.collider, far.get());
}

TEST_F(PhysicsTest, RaysReachAsFarAsMaxDistanceAndPassOutOfTheColliderTheyStartIn) {
  // The near face is at 200000 - 0.5 = 199999.5. Neighbouring floats of this size lie 1/64 apart,
  // hence the wide tolerance, and the limit of 199999.6 passes the face by only 0.1.
  auto farAway = Box("far away", Vector3(0, 0, 200000));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit));
  EXPECT_EQ(hit.collider, farAway.get());
  EXPECT_NEAR(hit.distance, 199999.5f, 0.05f);
  EXPECT_TRUE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit, 199999.6f));
  EXPECT_FALSE(Physics::Raycast(Ray(Vector3::zero(), Vector3::forward()), hit, 150000));

  auto near = Box("near", Vector3(0, 0, 5), Vector3(2, 2, 2));
  auto ballObject = GameObject::Create("ball");
  ballObject->transform()->SetPosition(Vector3(0, 0, 10));
  ballObject->AddComponent<SphereCollider>()->radius = 1;
  // The box fills z = 4 to 6 and the ball z = 9 to 11. A start on a face counts as a hit at
  // distance 0 when the ray goes inwards, and as no hit when it goes outwards.
  struct Case {
    const char* what;
    Ray ray;
    const char* first;  // nullptr: nothing met
    float distance;
  } cases[] = {
      {"inside the box: the box is not met", Ray(Vector3(0, 0, 5), Vector3::forward()), "ball", 4},
      {"on the box's face, going in", Ray(Vector3(0, 0, 4), Vector3::forward()), "near", 0},
      {"on the box's far face, going in", Ray(Vector3(0, 0, 6), Vector3::back()), "near", 0},
      {"on the box's far face, going out", Ray(Vector3(0, 0, 6), Vector3::forward()), "ball", 3},
      {"inside the box, facing nothing", Ray(Vector3(0, 0, 5), Vector3::left()), nullptr, 0},
      {"inside the sphere: the sphere is not met", Ray(Vector3(0, 0, 10), Vector3::forward()), "far away", 199989.5f},
      {"inside the sphere, facing the box", Ray(Vector3(0, 0, 10), Vector3::back()), "near", 4},
  };
  for (auto& c : cases) {
    bool met = Physics::Raycast(c.ray, hit);
    ASSERT_EQ(met, c.first != nullptr) << c.what;
    // After a miss there is no collider to read a name from, and `first` is null.
    if (!met) continue;
    EXPECT_EQ(hit.collider->gameObject()->name, c.first) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 0.05f) << c.what;
  }
  // The box around the start is left out here as well, which leaves the ball and the distant box,
  // nearest first.
  auto all = Physics::RaycastAll(Ray(Vector3(0, 0, 5), Vector3::forward()));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject(), ballObject.get());
}

TEST_F(PhysicsTest, AQuerySeesACollidersNewPlaceWithoutAStepAndOnlyThatPlace) {
  auto box = Box("box", Vector3(0, 0, 5));
  auto other = Box("other", Vector3(40, 0, 5));
  RaycastHit hit;
  // The second ray runs at x = 20, midway between the boxes at 0 and 40, so it meets something
  // only once a box is moved there.
  const Ray ahead(Vector3::zero(), Vector3::forward()), aside(Vector3(20, 0, 0), Vector3::forward());
  ASSERT_TRUE(Physics::Raycast(ahead, hit));
  EXPECT_FALSE(Physics::Raycast(aside, hit));
  box->transform()->SetPosition(Vector3(20, 0, 8));
  EXPECT_FALSE(Physics::Raycast(ahead, hit));
  ASSERT_TRUE(Physics::Raycast(aside, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  // Moved through its parent.
  auto parent = GameObject::Create("parent");
  box->transform()->SetParent(parent->transform());
  // The box joined the parent at x = 20 while the parent stood at the origin, so shifting the
  // parent by -20 brings it to x = 0 without touching its own transform.
  parent->transform()->SetPosition(Vector3(-20, 0, 0));
  EXPECT_FALSE(Physics::Raycast(aside, hit));
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 8), 0.6f).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(20, 0, 8), 0.6f).empty());
}

}  // namespace
