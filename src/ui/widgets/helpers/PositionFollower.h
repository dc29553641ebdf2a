// Keeps its element on its reference object's world position.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class PositionFollower : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> reference;
  ENGINE_SERIALIZE(PositionFollower, reference);

 protected:
  void Update() override {
    if (reference) transform()->SetPosition(reference->position());
  }
};
