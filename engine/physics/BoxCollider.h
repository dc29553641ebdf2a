// Colliders as plain data (trigger flag, box centre and size in local space); no simulation runs on them yet.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  ENGINE_SERIALIZE(Collider, isTrigger);
};

class BoxCollider : public Collider {
 public:
  Vector3 center = Vector3::zero();
  Vector3 size = Vector3::one();
  ENGINE_SERIALIZE(BoxCollider, center, size);
};

}  // namespace engine
