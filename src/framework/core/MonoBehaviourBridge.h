// A component that, when its object first wakes, replaces itself by the component it names.
#pragma once
#include "engine/core/Behaviour.h"

namespace Framework {

class MonoBehaviourBridge : public engine::Behaviour {
 public:
  bool inited = false;
  // The component that takes the bridge's place; none in the base.
  virtual engine::Behaviour* AddTargetComponent() { return nullptr; }
  void Awake() override;
};

}  // namespace Framework
