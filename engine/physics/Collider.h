// The collider base: trigger flag, enable switch, world bounds, and its place in the physics world.
#pragma once
#include <cstddef>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Rigidbody;

// A collider's solid in its object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere } kind = Kind::Box;
  Vector3 center;
  Vector3 halfExtents;  // boxes
  float radius = 0.0f;  // spheres
  bool operator==(const ColliderShape& o) const {
    auto same = [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    return kind == o.kind && same(center, o.center) && same(halfExtents, o.halfExtents) && radius == o.radius;
  }
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  ENGINE_SERIALIZE(Collider, isTrigger);

  ~Collider() override;

  // The Rigidbody of the same object that moves this collider; null for a static collider.
  Ref<Rigidbody> attachedRigidbody() const;
  // The axis-aligned box around the collider in world space.
  Bounds bounds() const;
  virtual ColliderShape LocalShape() const = 0;

  // World size after the object's scale: box half extents and sphere radius as the physics world uses them.
  Vector3 ScaledHalfExtents() const;
  float ScaledRadius() const;
  Vector3 ScaledCenter() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  size_t slot_ = kNoSlot;               // index in the physics world's registry
  btCollisionObject* object_ = nullptr;  // own object: static collider or trigger
  btCollisionShape* shape_ = nullptr;
  Rigidbody* body_ = nullptr;           // body whose shape holds this one
  ColliderShape builtShape_;
  Vector3 builtScale_;  // the scales it was built for
  bool builtTrigger_ = false;
  int32_t builtLayer_ = 0;  // the layer its pairs were last refreshed for
  Vector3 syncedPosition_;
  Quaternion syncedRotation_;
  uint64_t syncedAt_ = 0;  // the placement generation of its last sync
  friend class PhysicsWorld;
};

}  // namespace engine
