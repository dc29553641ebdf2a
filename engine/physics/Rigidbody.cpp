// Rigidbody settings, velocities, sleep, forces and moves, passed on to its Bullet body.
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// body_ is null while there is no Bullet body: settings are still kept in their fields, but
// velocities, forces and sleep requests made then are dropped, not queued.
ENGINE_REGISTER_COMPONENT(Rigidbody);

using physics_detail::FromBt;
using physics_detail::ToBt;

Rigidbody::~Rigidbody() {
  // kNoSlot means the body is not registered, so there is nothing to take out of the world.
  if (slot_ != kNoSlot) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(*this); }
void Rigidbody::OnDisable() {
  if (slot_ != kNoSlot) PhysicsWorld::Get().RemoveBody(*this);
}

void Rigidbody::SetMass(float value) {
  // Kept above zero because Bullet treats a mass of 0 as a static body.
  mass_ = std::max(value, 1e-7f);
  PhysicsWorld::Get().RefreshBody(*this);
}
void Rigidbody::SetDrag(float value) {
  drag_ = std::max(value, 0.0f);
  // Bullet scales speed by (1 - damping)^dt, so this damping gives exp(-drag * dt) whatever the
  // step length. Drag 1 becomes damping 0.632, leaving 0.368 of the speed after one second.
  // setDamping takes both values, so the angular one is passed again unchanged.
  if (body_) body_->setDamping(1 - std::exp(-drag_), 1 - std::exp(-angularDrag_));
}
void Rigidbody::SetAngularDrag(float value) {
  angularDrag_ = std::max(value, 0.0f);
  if (body_) body_->setDamping(1 - std::exp(-drag_), 1 - std::exp(-angularDrag_));
}
void Rigidbody::SetUseGravity(bool value) {
  useGravity_ = value;
  PhysicsWorld::Get().ApplyGravity(*this);
}
void Rigidbody::SetIsKinematic(bool value) {
  if (isKinematic_ == value) return;
  isKinematic_ = value;
  PhysicsWorld::Get().RefreshBody(*this);
}
void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints_ = value;
  PhysicsWorld::Get().RefreshBody(*this);
}

Vector3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : Vector3::zero(); }
void Rigidbody::SetVelocity(const Vector3& value) {
  if (!body_ || isKinematic_) return;
  // The linear factor zeroes the axes the body may not move along, which setting a velocity
  // directly would otherwise bypass.
  body_->setLinearVelocity(ToBt(value) * body_->getLinearFactor());
  body_->activate(true);
}
Vector3 Rigidbody::angularVelocity() const { return body_ ? FromBt(body_->getAngularVelocity()) : Vector3::zero(); }
void Rigidbody::SetAngularVelocity(const Vector3& value) {
  if (!body_ || isKinematic_) return;
  body_->setAngularVelocity(ToBt(value) * body_->getAngularFactor());
  body_->activate(true);
}

Vector3 Rigidbody::position() const {
  // With a body this is the simulated pose, which can differ from the transform until the two are
  // synced.
  return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform()->position();
}
Quaternion Rigidbody::rotation() const {
  return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::MovePosition(const Vector3& position) {
  // Only recorded here, body or not; a second call before the step replaces the first target.
  movePending_ = true;
  moveTarget_ = position;
}
void Rigidbody::MoveRotation(const Quaternion& rotation) {
  rotatePending_ = true;
  rotateTarget_ = rotation;
}

bool Rigidbody::IsSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }
void Rigidbody::Sleep() {
  if (!body_ || isKinematic_) return;
  // Cleared first, so that the body does not resume its old motion when it is woken.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}
void Rigidbody::WakeUp() {
  if (body_ && !isKinematic_) body_->activate(true);
}

void Rigidbody::ApplyLinear(const Vector3& amount, bool impulse, bool perMass) {
  // Bullet divides by mass, so multiplying first cancels it: a VelocityChange of 3 on mass 2 is an
  // impulse of 6, which adds a speed of 3. Callers have already checked body_.
  btVector3 v = ToBt(amount) * (perMass ? btScalar(mass_) : btScalar(1));
  if (impulse)
    body_->applyCentralImpulse(v);
  else
    body_->applyCentralForce(v);
  body_->activate(true);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  ApplyLinear(force, mode == ForceMode::Impulse || mode == ForceMode::VelocityChange,
              mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // An angular acceleration whatever the inertia: through the inertia in the body's own axes.
    const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
    btVector3 local = basis.transpose() * t;
    btVector3 inv = body_->getInvInertiaDiagLocal();
    // Dividing by the inverse inertia multiplies by the inertia: with an inverse of 0.5, a wanted
    // 3 becomes a torque of 6, which Bullet turns back into 3. An inverse of 0 marks an axis that
    // cannot turn; it gets no torque, which also avoids the division by zero.
    for (int i = 0; i < 3; ++i) local[i] = inv[i] != 0 ? local[i] / inv[i] : 0;
    t = basis * local;
  }
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
    body_->applyTorqueImpulse(t);
  else
    body_->applyTorque(t);
  body_->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  btVector3 lo, hi;
  body_->getCollisionShape()->getAabb(body_->getWorldTransform(), lo, hi);
  btVector3 at = ToBt(explosionPosition);
  // Clamping to the world bounds gives their nearest point; an explosion inside them has distance
  // 0 and so full force.
  btVector3 nearest(std::clamp(at.x(), lo.x(), hi.x()), std::clamp(at.y(), lo.y(), hi.y()),
                    std::clamp(at.z(), lo.z(), hi.z()));
  btScalar distance = (nearest - at).length();
  if (explosionRadius > 0 && distance > explosionRadius) return;
  // At distance 4 of radius 10 the falloff is 0.6, so a force of 500 pushes with 300.
  btScalar falloff = explosionRadius > 0 ? 1 - distance / explosionRadius : 1;
  // The lowered centre affects the direction only; distance and falloff use the real position.
  btVector3 centre = at - btVector3(0, upwardsModifier, 0);
  btVector3 away = body_->getCenterOfMassPosition() - centre;
  // A body centred on that point has no direction to normalise, so it is pushed straight up.
  away = away.length2() > 1e-12f ? away.normalized() : btVector3(0, 1, 0);
  AddForce(FromBt(away * explosionForce * falloff), mode);
}

}  // namespace engine
