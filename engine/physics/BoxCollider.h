// A box collider: centre and size in its object's local space.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 center = Vector3::zero();
  Vector3 size = Vector3::one();
  ENGINE_SERIALIZE(BoxCollider, center, size);

  ColliderShape LocalShape() const override;
};

}  // namespace engine
