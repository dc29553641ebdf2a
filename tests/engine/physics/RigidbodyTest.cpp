// Bodies over Bullet: resting and sleeping, a crowded tray, explosions, picking by layer, contacts and
// triggers, destroyed objects leaving the world, the switches, prefabs, and repeatable steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactCallbacks.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Builds small scenes of boxes, spheres and bodies, advances them, and compares positions, sleep
// states, ray hits and logged callbacks with worked-out values. Time moves in two ways: RunFrames
// and RunSeconds go through the player loop, while Steps calls Physics::Simulate directly and
// needs automatic simulation switched off first. The fixture's helpers place the objects, and the
// behaviours below it record the contacts they are told of, which the tests read back once the
// steps are done. Gravity, the layer matrix and the automatic switch belong to Physics as a whole,
// not to one object.
class RigidbodyTest : public engine::testing::EngineTest {
 protected:
  // Without a Rigidbody the box stays where it is put. The size goes into the collider and the
  // transform's scale is left alone, so `size` is in world units.
  Ref<GameObject> StaticBox(const char* name, Vector3 position, Vector3 size, int layer = 0) {
    auto go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  // The Rigidbody is added last, when layer, position and collider are already in place.
  Ref<Rigidbody> Body(const char* name, Vector3 position, Vector3 size = Vector3::one(), int layer = 0) {
    auto go = StaticBox(name, position, size, layer);
    return go->AddComponent<Rigidbody>();
  }
  // A floor whose top is at y = 0 and four walls around [-half, half] on x and z.
  void Tray(float half, float wallHeight) {
    // Floor and walls are 1 thick, and the extra 2 in their lengths covers the thickness of the
    // walls at both ends. With half = 2.5 they are 7 long and overlap at the corners, so no gap is
    // left for a box to slip through.
    StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(2 * half + 2, 1, 2 * half + 2));
    StaticBox("Left", Vector3(-half - 0.5f, wallHeight / 2, 0), Vector3(1, wallHeight, 2 * half + 2));
    StaticBox("Right", Vector3(half + 0.5f, wallHeight / 2, 0), Vector3(1, wallHeight, 2 * half + 2));
    StaticBox("Back", Vector3(0, wallHeight / 2, -half - 0.5f), Vector3(2 * half + 2, wallHeight, 1));
    StaticBox("Front", Vector3(0, wallHeight / 2, half + 0.5f), Vector3(2 * half + 2, wallHeight, 1));
  }
  // `count` boxes of size 0.5 in layers of 5 x 5 above the tray, each a little turned.
  std::vector<Ref<Rigidbody>> Pile(int count) {
    std::vector<Ref<Rigidbody>> pile;
    for (int i = 0; i < count; ++i) {
      // The index is split into column, row and layer: i = 37 gives x = 2, z = 7 % 5 = 2 and y =
      // 1, which places the box at (0.05, 1.8, 0). The 0.05 per layer shifts the layers against
      // each other, so the columns are not exactly upright.
      int x = i % 5, z = (i / 5) % 5, y = i / 25;
      auto rb = Body("Item", Vector3(-1.6f + x * 0.8f + 0.05f * y, 1 + y * 0.8f, -1.6f + z * 0.8f), Vector3::one() * 0.5f);
      // The angles come from the index and not from a random source, so two piles of the same
      // count start out identical. The test of repeatable steps depends on this.
      rb->transform()->SetRotation(Quaternion::Euler(i * 7.0f, i * 13.0f, i * 3.0f));
      pile.push_back(rb);
    }
    return pile;
  }
  // Simulate does nothing but log a message while automatic simulation is on, so a test has to
  // call SetAutoSimulation(false) before this.
  static void Steps(int count, float dt = 0.016f) {
    for (int i = 0; i < count; ++i) Physics::Simulate(dt);
  }
};

// Counts and records the contact callbacks its object receives.
class ContactLog : public Behaviour {
 public:
  // Enters and exits are kept in order of arrival so that a test can compare the whole list. Stays
  // are only counted, since their number depends on how many steps the contact lasts.
  std::vector<std::string> events;
  int stays = 0;
  // When set, this object is destroyed from inside the collision callback, while the contact is
  // still being reported.
  Ref<GameObject> destroyOnEnter;
  void OnCollisionEnter(const Collision& c) override {
    // The name is read before the destruction below, which can take away the very object `c`
    // refers to.
    events.push_back("enter " + c.gameObject()->name);
    if (destroyOnEnter) DestroyImmediate(destroyOnEnter);
  }
  void OnCollisionStay(const Collision&) override { ++stays; }
  void OnCollisionExit(const Collision& c) override { events.push_back("exit " + c.gameObject()->name); }
  void OnTriggerEnter(Collider& other) override { events.push_back("trigger enter " + other.gameObject()->name); }
  void OnTriggerExit(Collider& other) override { events.push_back("trigger exit " + other.gameObject()->name); }
};
// Overriding a callback is not enough to receive it: the flags given here select which ones reach
// the class.
ENGINE_CONTACT_CALLBACKS(ContactLog, ContactCalls::Collision | ContactCalls::TriggerEnter | ContactCalls::TriggerExit);

// Registered for the beginning of collisions alone; and a class that registered nothing.
class EnterOnly : public ContactLog {};
// The class inherits the overrides for stays, exits and triggers, but its own registration
// decides, so those stay silent and `stays` remains 0.
ENGINE_CONTACT_CALLBACKS(EnterOnly, ContactCalls::CollisionEnter);
// Overrides callbacks without a registration, so `calls` is expected to stay 0 even when its
// object collides and passes through a trigger.
class Unregistered : public Behaviour {
 public:
  int calls = 0;
  void OnCollisionEnter(const Collision&) override { ++calls; }
  void OnCollisionStay(const Collision&) override { ++calls; }
  void OnTriggerEnter(Collider&) override { ++calls; }
};

TEST_F(RigidbodyTest, ABoxDroppedOnTheFloorRestsOnItAndSleepsUnderThePlayerLoop) {
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  auto box = Body("Box", Vector3(0.3f, 4, -0.2f));
  RunFrames(10);
  EXPECT_LT(box->transform()->position().y, 4.0f);  // stepped by the fixed steps alone
  // The box falls 3.5 units, then needs time to come to rest before it can sleep. Its centre ends
  // half an edge above the floor, at 0.5.
  RunSeconds(6);
  Vector3 p = box->transform()->position();
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 0.3f, 1e-3f);
  EXPECT_NEAR(p.z, -0.2f, 1e-3f);
  EXPECT_TRUE(box->IsSleeping());
  EXPECT_LT(box->velocity().magnitude(), 0.05f);
  EXPECT_EQ(box->position(), p);

  box->SetMass(10);
  // An acceleration of 500 over a step of 0.02 adds 10 to the velocity. If the mass of 10 counted,
  // it would add only 1. The force also has to wake the sleeping box.
  box->AddForce(Vector3(0, 500, 0), ForceMode::Acceleration);  // one step of 500 up, whatever the mass
  EXPECT_FALSE(box->IsSleeping());
  // How many fixed steps fall into two frames is measured, not assumed, because each one takes
  // 9.81 * 0.02 = 0.196 off the velocity while the push acts in the first alone. One step leaves
  // 9.804, two leave 9.608.
  float before = Time::fixedTime();
  RunFrames(2);
  float steps = std::round((Time::fixedTime() - before) / 0.02f);
  ASSERT_GE(steps, 1.0f);
  EXPECT_NEAR(box->velocity().y, 500 * 0.02f - 9.81f * 0.02f * steps, 0.01f);

  // With automatic simulation off the player loop leaves bodies alone; stepping by hand needs it off.
  Physics::SetAutoSimulation(false);
  Vector3 held = box->transform()->position();
  RunFrames(5);
  EXPECT_EQ(box->transform()->position(), held);
  // With the switch on again, a step by hand is refused: the box stays where it was and a message
  // is logged.
  Physics::SetAutoSimulation(true);
  Physics::Simulate(0.016f);
  EXPECT_EQ(box->transform()->position(), held);
  EXPECT_TRUE(LogContains("auto simulation is active"));
}

// A body asleep on a solid falls once the solid is gone, however it goes: a box's collider switched off (as a
// picked item leaves the pile), the box destroyed, or a static floor's collider switched off.
TEST_F(RigidbodyTest, ABodyAsleepOnASolidThatGoesFalls) {
  Physics::SetAutoSimulation(false);
  // Each round builds a fresh stack, lets it fall asleep and takes away one support: 0 switches
  // off the lower box's collider, 1 destroys the lower box, 2 switches off the floor's collider.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    auto floor = StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    auto low = Body("Low", Vector3(0, 0.5f, 0));
    auto top = Body("Top", Vector3(0, 1.5f, 0));
    Steps(300);
    ASSERT_TRUE(top->IsSleeping());
    ASSERT_TRUE(low->IsSleeping());
    const float rested = top->transform()->position().y;
    if (way == 0) low->gameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
    if (way == 1) DestroyImmediate(low->gameObject());
    if (way == 2) floor->GetComponent<BoxCollider>()->SetEnabled(false);
    // 30 steps are 0.48 s, in which a free fall covers about 1.1 units, well over the 0.3 asked
    // for. In the first two rounds the floor is still there, and the upper box has 1 unit to fall
    // before it reaches it.
    Steps(30);
    EXPECT_FALSE(top->IsSleeping());
    EXPECT_LT(top->transform()->position().y, rested - 0.3f);
    // The next round reuses the names and the place, so the leftovers must go. Find can come back
    // empty, since the second round has already destroyed the lower box.
    for (const char* name : {"Floor", "Low", "Top"})
      if (auto go = GameObject::Find(name)) DestroyImmediate(go);
  }
}

TEST_F(RigidbodyTest, TwoHundredBoxesSettleInATrayAndNoneLeavesIt) {
  Physics::SetAutoSimulation(false);
  const float half = 2.5f;
  Tray(half, 10);
  auto pile = Pile(200);
  // Checked every 100 steps (1.6 s) until the whole pile sleeps, within 30 s.
  int sleeping = 0, steps = 0;
  // The count starts anew in each round because a box that slept before may have been woken by a
  // neighbour. 1900 steps of 0.016 s are 30.4 s, so the loop also ends if the pile does not
  // settle.
  while (sleeping < 200 && steps < 1900) {
    Steps(100);
    steps += 100;
    sleeping = 0;
    for (auto& rb : pile) {
      Vector3 p = rb->transform()->position();
      // However it is turned, a box of size 0.5 has its centre at least 0.25 from a surface it
      // rests against. The limit of 0.2, here and at the walls, allows 0.05 of overlap before the
      // box counts as having gone through.
      ASSERT_GT(p.y, 0.2f) << "through the floor after " << steps;
      ASSERT_LT(std::fabs(p.x), half - 0.2f) << "through a side wall after " << steps;
      ASSERT_LT(std::fabs(p.z), half - 0.2f) << "through a side wall after " << steps;
      sleeping += rb->IsSleeping();
    }
  }
  EXPECT_EQ(sleeping, 200) << "after " << steps << " steps";
}

TEST_F(RigidbodyTest, AnExplosionPushesBodiesAwayLessWithDistanceAndNotPastItsRadius) {
  Physics::SetAutoSimulation(false);
  // Without gravity the velocities below come from the explosion alone.
  Physics::SetGravity(Vector3::zero());
  // Boxes of size 0.2 whose near faces stand 0.5, 1, 2 and 5 from the centre, in four directions.
  const float distances[] = {0.5f, 1.0f, 2.0f, 5.0f};
  const Vector3 directions[] = {Vector3::right(), Vector3::left(), Vector3::forward(), Vector3::up()};
  std::vector<Ref<Rigidbody>> bodies;
  for (int i = 0; i < 4; ++i) {
    // The centre stands half an edge, 0.1, beyond the listed distance, so that the near face is
    // exactly that far away. The push is measured to the nearest point of the shape, not to its
    // centre.
    bodies.push_back(Body("Piece", directions[i] * (distances[i] + 0.1f), Vector3::one() * 0.2f));
    bodies.back()->SetMass(2);
  }
  for (auto& rb : bodies) rb->AddExplosionForce(450, Vector3::zero(), 4, 0, ForceMode::Impulse);
  for (int i = 0; i < 4; ++i) {
    // The impulse falls off linearly to nothing at the radius of 4 and is divided by the mass of
    // 2. At 0.5 this gives 450 * 0.875 / 2 = 196.9, at 1 it gives 168.75, at 2 it gives 112.5, and
    // at 5 nothing.
    float expected = distances[i] < 4 ? 450 * (1 - distances[i] / 4) / 2 : 0;
    Vector3 v = bodies[i]->velocity();
    EXPECT_NEAR(v.magnitude(), expected, 0.5f) << distances[i];
    if (expected > 0) {
      EXPECT_GT(Vector3::Dot(v.normalized(), directions[i]), 0.999f) << distances[i];
    }
  }
  // As a force, the push acts over one step.
  auto far = bodies[2];
  // No step has run since the impulses, so the body still stands 2 from the centre and only its
  // velocity has to be cleared. Half of 450 over a mass of 2 for 0.016 s then gives 1.8.
  far->SetVelocity(Vector3::zero());
  far->AddExplosionForce(450, Vector3::zero(), 4);
  Steps(1, 0.016f);
  EXPECT_NEAR(far->velocity().z, 450 * 0.5f / 2 * 0.016f, 0.05f);
}

TEST_F(RigidbodyTest, RaysPickTheNearestOfStackedBoxesByLayerAndOverlapsFindTheirShapes) {
  Physics::SetAutoSimulation(false);
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto bottom = Body("Bottom", Vector3(0, 0.5f, 0), Vector3::one(), 8);
  auto middle = Body("Middle", Vector3(0, 1.5f, 0), Vector3::one(), 9);
  auto top = Body("Top", Vector3(0, 2.5f, 0), Vector3::one(), 8);
  Steps(50);
  // The ray runs beside the axis of the stack, so it comes down on the faces of the boxes and not
  // on their exact centres.
  const Ray down(Vector3(0.1f, 10, 0.1f), Vector3::down());
  RaycastHit hit;
  // The mask lets the ray pass through the upper box, which lies on layer 8, and meet the one
  // below it.
  ASSERT_TRUE(Physics::Raycast(down, hit, 100, 1 << 9));
  EXPECT_EQ(hit.rigidbody(), middle.get());
  EXPECT_NEAR(hit.point.y, middle->transform()->position().y + 0.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(down, hit, 100, 1 << 8));
  EXPECT_EQ(hit.rigidbody(), top.get());
  // The middle box's top is near y = 2, which is 8 below the start of the ray.
  EXPECT_FALSE(Physics::Raycast(down, hit, 5, 1 << 9)) << "beyond the distance";

  auto all = Physics::RaycastAll(down, 100, 1 << 8);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].rigidbody(), top.get());
  EXPECT_EQ(all[1].rigidbody(), bottom.get());
  EXPECT_EQ(Physics::RaycastAll(down, 100, Physics::AllLayers).size(), 4u);  // the floor too

  // A sphere collider is met on its surface.
  auto ball = GameObject::Create("Ball");
  ball->transform()->SetPosition(Vector3(5, 1, 0));
  ball->AddComponent<SphereCollider>()->radius = 0.75f;
  // The ray runs at y = 1, where the bottom and middle boxes meet, so the mask for layer 0 has to
  // keep these two out. The ball's surface begins at 5 - 0.75 = 4.25.
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(0, 1, 0), Vector3::right()), hit, 100, 1 << 0));
  EXPECT_EQ(hit.collider->gameObject(), ball.get());
  EXPECT_NEAR(hit.distance, 4.25f, 1e-4f);

  // Sorting the names keeps the comparisons below free of the order in which an overlap returns
  // its colliders.
  auto names = [](const std::vector<Ref<Collider>>& found) {
    std::vector<std::string> out;
    for (auto& c : found) out.push_back(c->gameObject()->name);
    std::sort(out.begin(), out.end());
    return out;
  };
  // The point y = 2 lies where the middle and upper boxes touch, so a small sphere reaches into
  // both.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 2, 0), 0.2f)), (std::vector<std::string>{"Middle", "Top"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0, 2, 0), 0.2f, 1 << 9)), (std::vector<std::string>{"Middle"}));
  // The second argument holds half the edge lengths. Around z = 1.5 the box begins at z = 1 and
  // misses the ball, which ends at 0.75. Around 1.2 it begins at 0.7 and reaches it. Read as full
  // lengths, it would begin at 0.95 and miss.
  EXPECT_EQ(names(Physics::OverlapBox(Vector3(5, 1, 1.5f), Vector3(0.5f, 0.5f, 0.5f))), std::vector<std::string>{});
  EXPECT_EQ(names(Physics::OverlapBox(Vector3(5, 1, 1.2f), Vector3(0.5f, 0.5f, 0.5f))),
            (std::vector<std::string>{"Ball"}));
}

TEST_F(RigidbodyTest, ContactsAndTriggersAreReportedApartToBothObjects) {
  Physics::SetAutoSimulation(false);
  auto floor = StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto zone = StaticBox("Zone", Vector3(0, 3, 0), Vector3(4, 1, 4));
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto ball = GameObject::Create("Ball");
  ball->transform()->SetPosition(Vector3(0, 5, 0));
  ball->AddComponent<SphereCollider>();
  auto rb = ball->AddComponent<Rigidbody>();
  auto ballLog = ball->AddComponent<ContactLog>();
  auto floorLog = floor->AddComponent<ContactLog>();
  auto zoneLog = zone->AddComponent<ContactLog>();
  zoneLog->SetEnabled(false);  // disabled behaviours hear contacts too
  auto enterOnly = ball->AddComponent<EnterOnly>();
  auto unregistered = ball->AddComponent<Unregistered>();
  // In 2.4 s the ball falls from y = 5 through the zone, which fills 2.5 to 3.5, and lands on the
  // floor. The trigger therefore has to be entered and left before the collision begins.
  Steps(150);
  EXPECT_EQ(enterOnly->events, (std::vector<std::string>{"enter Floor"}));
  EXPECT_EQ(enterOnly->stays, 0);
  EXPECT_EQ(unregistered->calls, 0);
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"trigger enter Zone", "trigger exit Zone", "enter Floor"}));
  EXPECT_EQ(floorLog->events, (std::vector<std::string>{"enter Ball"}));
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
  EXPECT_GT(ballLog->stays, 0);

  // Lifted off the floor by hand, the ball leaves it.
  ball->transform()->SetPosition(Vector3(0, 1.5f, 0));
  // A single step is enough to notice that the pair has parted, and both objects are told.
  Steps(1);
  EXPECT_EQ(ballLog->events.back(), "exit Floor");
  EXPECT_EQ(floorLog->events.back(), "exit Ball");
}

TEST_F(RigidbodyTest, ATriggerCarriedByABodyMovesWithItAndMeetsStaticColliders) {
  Physics::SetAutoSimulation(false);
  auto floor = StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto floorLog = floor->AddComponent<ContactLog>();
  auto probe = Body("Probe", Vector3(0, 3, 0), Vector3::one() * 0.5f);
  auto sense = probe->gameObject()->AddComponent<SphereCollider>();
  sense->isTrigger = true;
  sense->radius = 1.5f;  // reaches the floor before the box does
  auto probeLog = probe->gameObject()->AddComponent<ContactLog>();
  Steps(100);
  EXPECT_NEAR(probe->transform()->position().y, 0.25f, 0.02f);  // the trigger holds nothing up
  EXPECT_EQ(probeLog->events, (std::vector<std::string>{"trigger enter Floor", "enter Floor"}));
  EXPECT_EQ(floorLog->events, (std::vector<std::string>{"trigger enter Probe", "enter Probe"}));
  RaycastHit hit;
  // At x = 1 the ray is outside the probe's box, which is 0.25 wide to each side, but crosses the
  // trigger sphere of radius 1.5. Only a ray that ignores triggers gets down to the floor.
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(1, 5, 0), Vector3::down()), hit));
  EXPECT_EQ(hit.collider->gameObject(), floor.get()) << "rays pass through triggers";
}

// Names the colliders its object's contacts touch.
class TouchLog : public Behaviour {
 public:
  std::vector<std::string> touched;
  // This log sits on the floor, so a normal that points towards its own object points down, with y
  // near -1. A normal that does not adds an extra entry to the list, and the comparison with the
  // two type names then fails.
  void OnCollisionEnter(const Collision& c) override {
    for (int32_t i = 0; i < c.contactCount; ++i)
      if (c.GetContact(i).normal.y > -0.9f) touched.push_back("normal not towards this object");
    touched.push_back(c.collider->GetTypeName());
  }
};
ENGINE_CONTACT_CALLBACKS(TouchLog, ContactCalls::CollisionEnter);

TEST_F(RigidbodyTest, ABodyOfSeveralCollidersRestsOnAllOfThemAndNamesEachInContacts) {
  Physics::SetAutoSimulation(false);
  auto floor = StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto log = floor->AddComponent<TouchLog>();
  auto go = GameObject::Create("Dumbbell");
  go->transform()->SetPosition(Vector3(0, 0.7f, 0));
  auto left = go->AddComponent<BoxCollider>();
  // The two shapes sit 1 unit to either side of the object's position. If one end were not held up
  // the body would tip over, which the check of its up vector would show.
  left->center = Vector3(-1, 0, 0);
  auto right = go->AddComponent<SphereCollider>();
  right->center = Vector3(1, 0, 0);
  auto rb = go->AddComponent<Rigidbody>();
  Steps(200);
  EXPECT_NEAR(go->transform()->position().y, 0.5f, 0.02f);
  EXPECT_GT(go->transform()->up().y, 0.9999f);  // level, on both ends
  // Contacts may begin more than once for the same collider while the body settles. Only which
  // colliders were named matters, so the list is sorted to bring repeats together and then reduced
  // to one of each.
  std::sort(log->touched.begin(), log->touched.end());
  log->touched.erase(std::unique(log->touched.begin(), log->touched.end()), log->touched.end());
  EXPECT_EQ(log->touched, (std::vector<std::string>{"BoxCollider", "SphereCollider"}));

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(1, 5, 0), Vector3::down()), hit));
  EXPECT_EQ(hit.collider.get(), right.get());
  EXPECT_EQ(hit.rigidbody(), rb.get());
  // Switched off, the sphere leaves the body's shape: the ray goes through to the floor.
  right->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(1, 5, 0), Vector3::down()), hit));
  EXPECT_EQ(hit.collider->gameObject(), floor.get());
}

TEST_F(RigidbodyTest, ADestroyedObjectLeavesTheWorldAtOnceAndHearsNothingMore) {
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
  auto floorLog = GameObject::Find("Floor")->AddComponent<ContactLog>();
  auto box = Body("Box", Vector3(0, 0.5f, 0));
  auto boxLog = box->gameObject()->AddComponent<ContactLog>();
  RunFrames(5);
  ASSERT_EQ(boxLog->events, (std::vector<std::string>{"enter Floor"}));
  const Ray down(Vector3(0, 5, 0), Vector3::down());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(down, hit));
  ASSERT_EQ(hit.collider->gameObject(), box->gameObject());

  Ref<GameObject> doomed(box->gameObject());
  // Destroy takes effect at the end of the frame, unlike DestroyImmediate, so the ray that follows
  // still finds the box.
  Destroy(doomed);
  ASSERT_TRUE(Physics::Raycast(down, hit));  // until the end of the frame it is still there
  RunFrames(1);
  ASSERT_TRUE(Physics::Raycast(down, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Floor");  // gone at once, no step needed
  // These are taken after the box has gone. Ten more frames must change neither, which shows that
  // the floor hears of no further stay and no exit.
  int floorStays = floorLog->stays;
  auto floorEvents = floorLog->events;
  RunFrames(10);
  EXPECT_EQ(floorLog->stays, floorStays);
  EXPECT_EQ(floorLog->events, floorEvents);  // no exit from a destroyed object either

  // Destroyed from inside a callback: the other side's callback of the same contact does not reach it.
  auto a = Body("A", Vector3(0, 2, 0));
  auto aLog = a->gameObject()->AddComponent<ContactLog>();
  // A removes the floor in its own collision callback. The floor carries a log of its own, so the
  // other side of this contact also had a callback to come.
  aLog->destroyOnEnter = GameObject::Find("Floor");
  auto b = Body("B", Vector3(3, 2, 0));
  RunSeconds(2);
  EXPECT_EQ(aLog->events, (std::vector<std::string>{"enter Floor"}));
  EXPECT_FALSE(GameObject::Find("Floor"));
  EXPECT_LT(b->transform()->position().y, -1.0f);  // the floor left the world with its object
}

TEST_F(RigidbodyTest, SwitchesLayersKinematicMovesFreezesGravityAndTheColliderEnableSwitch) {
  Physics::SetAutoSimulation(false);
  StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), 9);
  Physics::IgnoreLayerCollision(8, 9);
  // The pair is read in the opposite order from how it was set, since the matrix is the same both
  // ways.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  auto ghost = Body("Ghost", Vector3(-10, 2, 0), Vector3::one(), 8);
  auto floating = Body("Floating", Vector3(-6, 2, 0));
  floating->SetUseGravity(false);
  auto frozen = Body("Frozen", Vector3(-3, 2, 0));
  frozen->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // The freeze covers height and rotation but leaves z free. At 3 units per second over 20 + 40
  // steps of 0.016 s the body slides 2.88.
  frozen->AddForce(Vector3(0, 0, 3), ForceMode::VelocityChange);
  auto pusher = Body("Pusher", Vector3(3, 0.5f, 0));
  pusher->SetIsKinematic(true);
  auto pushed = Body("Pushed", Vector3(4.6f, 0.5f, 0));
  auto dropped = Body("Dropped", Vector3(10, 0.5f, 0));
  Steps(20);
  for (int i = 1; i <= 40; ++i) {
    // A new target is given before every step, so the kinematic body advances 0.05 at a time and
    // reaches x = 5. Its front face is then at 5.5, which puts the centre of the box it pushes
    // near 6.
    pusher->MovePosition(Vector3(3 + i * 0.05f, 0.5f, 0));
    Steps(1);
  }
  EXPECT_LT(ghost->transform()->position().y, -1.0f);
  EXPECT_EQ(floating->transform()->position(), Vector3(-6, 2, 0));
  EXPECT_EQ(frozen->transform()->position().y, 2.0f);
  EXPECT_NEAR(frozen->transform()->position().z, 3 * 0.016f * 60, 0.01f);
  EXPECT_EQ(frozen->transform()->rotation(), Quaternion::identity());
  EXPECT_NEAR(pusher->transform()->position().x, 5.0f, 1e-5f);
  EXPECT_GT(pushed->transform()->position().x, 5.9f);  // shoved along by the kinematic body
  EXPECT_NEAR(dropped->transform()->position().y, 0.5f, 0.02f);

  // Passing false takes the exception back and lets the two layers collide again.
  Physics::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
  GameObject::Find("Floor")->GetComponent<BoxCollider>()->SetEnabled(false);
  dropped->WakeUp();
  Steps(30);
  EXPECT_LT(dropped->transform()->position().y, 0.0f);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedThroughStaticCollidersMeetsTheTriggersAndTouchesNoSolid) {
  Physics::SetAutoSimulation(false);
  auto gate = StaticBox("Gate", Vector3(3, 0, 0), Vector3(1, 2, 2));
  gate->GetComponent<BoxCollider>()->isTrigger = true;
  auto wall = StaticBox("Wall", Vector3(6, 0, 0), Vector3(1, 2, 2));
  auto mover = Body("Mover", Vector3::zero(), Vector3::one() * 0.5f);
  mover->SetIsKinematic(true);
  auto other = Body("Other", Vector3(9, 0, 0), Vector3::one() * 0.5f);
  other->SetIsKinematic(true);
  auto moverLog = mover->gameObject()->AddComponent<ContactLog>();
  auto gateLog = gate->AddComponent<ContactLog>();
  auto wallLog = wall->AddComponent<ContactLog>();
  // The mover travels from x = 0 to 12 and so passes through the gate at 3, the wall at 6 and the
  // other body at 9. Steps of 0.1 are short against its size of 0.5, so it overlaps the gate for
  // several steps and cannot jump over it.
  for (int i = 1; i <= 120; ++i) {
    mover->MovePosition(Vector3(i * 0.1f, 0, 0));
    Steps(1);
  }
  EXPECT_NEAR(mover->transform()->position().x, 12.0f, 1e-4f);
  EXPECT_EQ(moverLog->events, (std::vector<std::string>{"trigger enter Gate", "trigger exit Gate"}));
  EXPECT_EQ(gateLog->events, (std::vector<std::string>{"trigger enter Mover", "trigger exit Mover"}));
  EXPECT_TRUE(wallLog->events.empty()) << "a kinematic body and a static solid do not touch";
  EXPECT_EQ(other->transform()->position(), Vector3(9, 0, 0)) << "nor two kinematic bodies";
}

TEST_F(RigidbodyTest, ALayerMatrixOrLayerChangeReachesThePairsThatAlreadyTouch) {
  Physics::SetAutoSimulation(false);
  auto floor = StaticBox("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), 9);
  auto zone = StaticBox("Zone", Vector3(8, 0, 0), Vector3(2, 2, 2), 10);
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto box = Body("Box", Vector3(0, 0.5f, 0), Vector3::one(), 8);
  auto second = Body("Second", Vector3(-5, 0.5f, 0), Vector3::one(), 13);
  auto sensor = Body("Sensor", Vector3(8, 0, 0), Vector3::one() * 0.5f, 11);
  sensor->SetIsKinematic(true);
  auto boxLog = box->gameObject()->AddComponent<ContactLog>();
  auto sensorLog = sensor->gameObject()->AddComponent<ContactLog>();
  // This has to come before the first step: the sensor starts out inside the zone and would
  // otherwise report entering it at once.
  Physics::IgnoreLayerCollision(10, 11);
  Steps(200);
  ASSERT_TRUE(box->IsSleeping());
  EXPECT_EQ(boxLog->events, (std::vector<std::string>{"enter Floor"}));
  EXPECT_TRUE(sensorLog->events.empty());

  // The sleeping box stops resting on the floor once their layers are ignored; the sensor that lies
  // still inside the zone meets it once theirs are not.
  Physics::IgnoreLayerCollision(8, 9);
  // Neither object moves between the two halves of the test, so the enter that follows comes from
  // the change to the matrix alone.
  Physics::IgnoreLayerCollision(10, 11, false);
  Steps(30);
  EXPECT_LT(box->transform()->position().y, 0.0f);
  EXPECT_EQ(boxLog->events, (std::vector<std::string>{"enter Floor", "exit Floor"}));
  EXPECT_EQ(sensorLog->events, (std::vector<std::string>{"trigger enter Zone"}));

  // A body given a layer the floor's ignores falls through too; a sensor given the zone's layer stays in it.
  Physics::IgnoreLayerCollision(12, 9);
  // The body must be asleep here, so that the layer change itself has to wake it. Its first layer,
  // 13, was not touched by the earlier changes to the matrix.
  ASSERT_TRUE(second->IsSleeping());
  second->gameObject()->layer = 12;
  Steps(30);
  EXPECT_LT(second->transform()->position().y, 0.0f);
  // The layer changes before 10 and 11 are ignored again, with no step in between. A step with the
  // sensor still on layer 11 and that pair ignored would log an exit. Now both are on layer 10 and
  // the rule does not concern them.
  sensor->gameObject()->layer = 10;  // zone and sensor of one layer still meet
  Physics::IgnoreLayerCollision(10, 11);
  Steps(5);
  EXPECT_EQ(sensorLog->events, (std::vector<std::string>{"trigger enter Zone"}));
}

TEST_F(RigidbodyTest, PrefabsCarryBodiesAndCollidersAndAMeshColliderTakesItsMeshBox) {
  // The numeric constraints value has to come back as FreezeRotation. The MeshFilter starts
  // without a mesh from this text and is given one after the prefab has been instantiated.
  auto prefab = Prefab::Parse(R"({"name": "Item", "components": [
      {"type": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true, "constraints": 112, "drag": 0.5},
      {"type": "SphereCollider", "radius": 0.25, "center": [0, 1, 0]}, {"type": "MeshFilter"},
      {"type": "MeshCollider", "convex": true}]})",
                              "Item.prefab.json");
  ASSERT_TRUE(prefab);
  auto go = Instantiate(prefab);
  auto rb = go->GetComponent<Rigidbody>();
  ASSERT_TRUE(rb);
  EXPECT_EQ(rb->mass(), 3.0f);
  EXPECT_FALSE(rb->useGravity());
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_EQ(go->GetComponent<SphereCollider>()->radius, 0.25f);

  auto mesh = std::make_shared<Mesh>();
  // The vertices span 2 x 2 x 1 around (0, 1, 0). Doubled along x and moved by 10, that gives the
  // size (4, 2, 1) and the centre (10, 1, 0) checked below.
  mesh->vertices = {Vector3(-1, 0, -0.5f), Vector3(1, 2, 0.5f), Vector3(0, 1, 0)};
  go->GetComponent<MeshFilter>()->sharedMesh = mesh;
  go->transform()->SetPosition(Vector3(10, 0, 0));
  go->transform()->SetLocalScale(Vector3(2, 1, 1));
  auto meshCollider = go->GetComponent<MeshCollider>();
  Bounds b = meshCollider->bounds();
  EXPECT_EQ(b.center, Vector3(10, 1, 0));
  EXPECT_EQ(b.size(), Vector3(4, 2, 1));
  EXPECT_EQ(meshCollider->attachedRigidbody().get(), rb.get());
  RaycastHit hit;
  // The mesh has vertices but no triangles set, so a hit on the plane y = 2 can only come from the
  // box around it.
  ASSERT_TRUE(Physics::Raycast(Ray(Vector3(10, 5, 0.4f), Vector3::down()), hit));
  EXPECT_EQ(hit.collider.get(), meshCollider.get());
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, BodiesUnderATurnedScaledParentOrUnderAnotherBodyAreWrittenBackWhereTheyAre) {
  Physics::SetAutoSimulation(false);
  auto shelf = GameObject::Create("Shelf");
  shelf->transform()->SetPosition(Vector3(1, 2, 3));
  shelf->transform()->SetRotation(Quaternion::Euler(10, 30, 50));
  shelf->transform()->SetLocalScale(Vector3::one() * 2);
  auto holder = GameObject::Create("Holder");
  holder->transform()->SetPosition(Vector3(-8, 0, 0));
  holder->transform()->SetRotation(Quaternion::Euler(0, 45, 20));
  holder->transform()->SetLocalScale(Vector3::one() * 1.5f);
  holder->AddComponent<BoxCollider>();
  // The parent is set without keeping the world position, so `local` is counted in the parent's
  // turned and scaled space. The collider's size of 0.5 is scaled along with it.
  auto under = [](Transform* parent, Vector3 local) {
    auto go = GameObject::Create("Item");
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->AddComponent<BoxCollider>()->size = Vector3::one() * 0.5f;
    return go->AddComponent<Rigidbody>();
  };
  // Bodies are written back in the order they came: this one before its parent body moves, the next one after.
  under(holder->transform(), Vector3(3, 0, 0));
  holder->AddComponent<Rigidbody>();
  std::vector<Ref<Rigidbody>> checked{under(holder->transform(), Vector3(-3, 0, 0))};
  for (int i = 0; i < 3; ++i) checked.push_back(under(shelf->transform(), Vector3(0, 3.0f + i, 0)));
  for (int step = 0; step < 20; ++step) {
    Physics::Simulate(0.02f);
    // The transform's world pose has to equal the body's after every step. This holds only if the
    // parent's turn, scale and current place are taken out when the local values are written.
    for (size_t i = 0; i < checked.size(); ++i) {
      EXPECT_LT(Vector3::Distance(checked[i]->transform()->position(), checked[i]->position()), 1e-4f) << step << " " << i;
      EXPECT_LT(Quaternion::Angle(checked[i]->transform()->rotation(), checked[i]->rotation()), 0.01f) << step << " " << i;
    }
  }
  EXPECT_LT(checked[0]->position().y, -1.0f) << "they fell";
}

TEST_F(RigidbodyTest, TheSameStartAndStepsGiveExactlyTheSamePositions) {
  Physics::SetAutoSimulation(false);
  // One run builds the tray and the pile, takes 150 steps and flattens the poses to seven floats a
  // body, 420 in total for 60 bodies.
  auto run = [&] {
    Tray(2.5f, 6);
    auto pile = Pile(60);
    Steps(150);
    std::vector<float> out;
    for (auto& rb : pile) {
      Vector3 p = rb->transform()->position();
      Quaternion q = rb->transform()->rotation();
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    // The second run has to start from an empty scene. Anything left over would stand in the way
    // of the new pile and change its path.
    for (auto& root : SceneManager::GetActiveScene().GetRootGameObjects()) DestroyImmediate(root);
    return out;
  };
  auto first = run();
  auto second = run();
  ASSERT_EQ(first.size(), second.size());
  // The values are compared without a tolerance, since even the smallest difference would grow
  // through later contacts.
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << i;  // bit for bit
}

}  // namespace
