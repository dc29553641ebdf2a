// What a contact tells the behaviours of its two objects, and how forces and freezes are given.
#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// The engine's values, so that prefabs and saved data read the same.
enum class ForceMode : int32_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // towards the object that receives the callback
  float separation = 0.0f;
};

// A contact as seen from one of its two objects: `collider` is the other one.
class Collision {
 public:
  static constexpr int32_t kMaxContacts = 4;  // Bullet keeps at most four points per pair

  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the other's body; null for a static collider
  Vector3 relativeVelocity;  // the other's velocity minus this one's
  Vector3 impulse;           // total impulse of the step's contacts, towards this object
  int32_t contactCount = 0;
  ContactPoint contacts[kMaxContacts];

  GameObject* gameObject() const;
  Transform* transform() const;
  const ContactPoint& GetContact(int32_t index) const { return contacts[index]; }
};

}  // namespace engine
