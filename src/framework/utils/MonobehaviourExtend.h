// Routine chains started from a component.
#pragma once
#include <memory>

#include "engine/routines/RoutineChain.h"

namespace Framework {

class MonobehaviourExtend {
 public:
  // A new chain bound to the component; its steps run as routines of that component.
  static std::shared_ptr<engine::RoutineChain> StartChain(engine::Behaviour* _this) {
    return std::make_shared<engine::RoutineChain>(_this);
  }
};

}  // namespace Framework
