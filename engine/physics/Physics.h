// The physics scene's settings, manual stepping, the collision matrix and the queries: ray casts and
// overlaps, found through the physics world's broad phase.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

class Physics {
 public:
  static constexpr int DefaultRaycastLayers = ~(1 << 2);  // every layer but "Ignore Raycast"
  static constexpr int AllLayers = ~0;

  // With it on, the world steps once per fixed step of the player loop, after FixedUpdate.
  static bool autoSimulation();
  static void SetAutoSimulation(bool value);
  static Vector3 gravity();
  static void SetGravity(const Vector3& value);

  // One step of `step` seconds, its contacts reported. Only while automatic simulation is off.
  static void Simulate(float step);

  // Pairs of layers whose colliders pass through each other (the matrix is symmetric).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The nearest enabled, active, non-trigger collider on a layer of the mask that the ray meets within
  // maxDistance; false when none.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = DefaultRaycastLayers);
  // Every such collider the ray meets, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                            float maxDistance = std::numeric_limits<float>::infinity(),
                                            int layerMask = DefaultRaycastLayers);
  // Non-trigger colliders that touch or overlap the box or sphere.
  static std::vector<Ref<Collider>> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                               const Quaternion& orientation = Quaternion::identity(),
                                               int layerMask = AllLayers);
  static std::vector<Ref<Collider>> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers);
};

}  // namespace engine
