// A sphere collider: centre and radius in its object's local space (the largest scale axis sizes it).
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Vector3 center = Vector3::zero();
  float radius = 0.5f;
  ENGINE_SERIALIZE(SphereCollider, center, radius);

  ColliderShape LocalShape() const override;
};

}  // namespace engine
