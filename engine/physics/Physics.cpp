// The physics scene's static entry points, over the physics world.
#include "engine/physics/Physics.h"

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The Physics calls go to the one PhysicsWorld, which keeps the settings, so nothing is stored
// here. The first call constructs it and adds its loop and reset hooks; a reset restores default
// gravity, automatic simulation and an empty layer matrix.
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody().get() : nullptr; }

bool Physics::autoSimulation() { return PhysicsWorld::Get().autoSimulation; }
void Physics::SetAutoSimulation(bool value) { PhysicsWorld::Get().autoSimulation = value; }

Vector3 Physics::gravity() { return physics_detail::FromBt(PhysicsWorld::Get().gravity()); }
// Kept even while no Bullet world exists; EnsureWorld applies it when one is built.
void Physics::SetGravity(const Vector3& value) { PhysicsWorld::Get().SetGravity(physics_detail::ToBt(value)); }

void Physics::Simulate(float step) {
  auto& world = PhysicsWorld::Get();
  // The fixed-update hook already steps the world in this mode, so a manual step would advance it
  // twice.
  if (world.autoSimulation) {
    Debug::LogError("Physics.Simulate(...) was called but auto simulation is active. You should disable auto "
                    "simulation first before calling this function therefore the simulation was not run.");
    return;
  }
  ProfileScope scope("physics step");
  // A zero, negative or NaN step does nothing; contact callbacks run before this returns.
  world.Step(step);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Get().IgnoreLayers(layer1, layer2, ignore);
}
// A layer outside 0 to 31 reads as not ignored.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return PhysicsWorld::Get().Ignored(layer1, layer2); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  // A miss leaves hit as the caller passed it.
  return PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, &hit, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  PhysicsWorld::Get().Raycast(ray, maxDistance, layerMask, nullptr, &hits);
  return hits;
}

std::vector<Ref<Collider>> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                               const Quaternion& orientation, int layerMask) {
  std::vector<Ref<Collider>> out;
  // Half extents are raised to at least 1e-4, and each collider is listed once, in no order of
  // distance.
  PhysicsWorld::Get().OverlapBox(center, halfExtents, orientation, layerMask, out);
  return out;
}

std::vector<Ref<Collider>> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask) {
  std::vector<Ref<Collider>> out;
  // A radius of 0 is tested as 1e-4.
  PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, out);
  return out;
}

}  // namespace engine
