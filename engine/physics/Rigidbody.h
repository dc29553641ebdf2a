// A rigid body: mass, drag, gravity, kinematic switch, freezes, velocities, sleep, forces and moves.
// It moves the colliders of its own object; the object's transform follows it after each step.
#pragma once
#include <cstddef>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class Collider;

class Rigidbody : public Behaviour {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float value);
  float drag() const { return drag_; }
  void SetDrag(float value);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float value);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool value);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool value);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints value);
  ENGINE_SERIALIZE(Rigidbody, (mass, SetMass), (drag, SetDrag), (angularDrag, SetAngularDrag),
                   (useGravity, SetUseGravity), (isKinematic, SetIsKinematic), (constraints, SetConstraints));

  Vector3 velocity() const;
  void SetVelocity(const Vector3& value);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& value);
  Vector3 position() const;
  Quaternion rotation() const;

  // Applied at the next step: a kinematic body travels there during the step (and pushes what is in
  // the way); a dynamic one is put there.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Forces and torques of mode Force or Acceleration act during the next step; Impulse and
  // VelocityChange change the velocity at once. They wake the body; a kinematic body ignores them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push away from explosionPosition that falls off linearly to nothing at explosionRadius, measured
  // to the nearest point of the body's bounds (a radius of 0: full force at any distance). The
  // direction is taken from a centre lowered by upwardsModifier, which lifts the push.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyLinear(const Vector3& amount, bool impulse, bool perMass);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  size_t slot_ = kNoSlot;
  btRigidBody* body_ = nullptr;
  btCollisionShape* shape_ = nullptr;  // a compound of several colliders, or an empty shape; else a collider's
  bool ownsShape_ = false;
  int32_t builtLayer_ = 0;  // the layer its pairs were last refreshed for
  std::vector<Collider*> colliders_;   // the solid colliders in the shape, in child order
  Vector3 syncedPosition_;
  Quaternion syncedRotation_;
  uint64_t syncedAt_ = 0;  // the placement generation of its last sync
  // The body's pose last written to the transform, so that a still body writes nothing.
  bool outValid_ = false;
  Vector3 outPosition_;
  Quaternion outRotation_;
  bool movePending_ = false, rotatePending_ = false;
  Vector3 moveTarget_;
  Quaternion rotateTarget_;
  friend class PhysicsWorld;
};

}  // namespace engine
