// Switches its element off once it reaches its reference object, or once the reference is gone.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class DistanceWatcher : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> reference;
  ENGINE_SERIALIZE(DistanceWatcher, reference);

 protected:
  void Update() override;
};
