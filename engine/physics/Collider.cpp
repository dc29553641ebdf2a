// Collider registration with the physics world, scaled sizes, world bounds and the contact record's accessors.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_BASE(Collider);

namespace {
// A mirrored object has negative scale, which would otherwise turn extents and radii negative.
Vector3 AbsScale(const Collider& c) {
  Vector3 s = c.transform()->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

// The slot test skips removal for a collider that holds no place in the registry.
Collider::~Collider() {
  if (slot_ != kNoSlot) PhysicsWorld::Get().RemoveCollider(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(*this); }
void Collider::OnDisable() {
  if (slot_ != kNoSlot) PhysicsWorld::Get().RemoveCollider(*this);
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
  // The body already holding this shape takes precedence; before that, the object's own Rigidbody
  // is looked up.
  if (body_) return Ref<Rigidbody>(body_);
  return gameObject() ? gameObject()->GetComponent<Rigidbody>() : Ref<Rigidbody>();
}

Vector3 Collider::ScaledHalfExtents() const { return Vector3::Scale(LocalShape().halfExtents, AbsScale(*this)); }

float Collider::ScaledRadius() const {
  Vector3 s = AbsScale(*this);
  // A sphere must stay round, so the largest axis scale applies: radius 0.5 under scale (1, 3, 2)
  // gives 1.5.
  return LocalShape().radius * std::max(s.x, std::max(s.y, s.z));
}

// Keeps the scale's sign, unlike the sizes, so a mirrored object's centre moves to the other side.
Vector3 Collider::ScaledCenter() const { return Vector3::Scale(LocalShape().center, transform()->lossyScale()); }

Bounds Collider::bounds() const {
  ColliderShape s = LocalShape();
  Transform* t = transform();
  Vector3 center = t->TransformPoint(s.center);
  if (s.kind == ColliderShape::Kind::Sphere) {
    float r = ScaledRadius();
    // Bounds takes a full size, hence the doubling here and for the box.
    return Bounds(center, Vector3(r, r, r) * 2.0f);
  }
  // The turned box's reach along each world axis.
  Vector3 h = ScaledHalfExtents();
  Quaternion q = t->rotation();
  Vector3 ax = q * Vector3(h.x, 0, 0), ay = q * Vector3(0, h.y, 0), az = q * Vector3(0, 0, h.z);
  // Half extents (2, 1, 1) turned 45 degrees about z reach 1.41 + 0.71 = 2.12 along x.
  Vector3 reach(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
  return Bounds(center, reach * 2.0f);
}

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
