// Scales and shifts an interface object on tablet-shaped screens (long side at most 1.7 times the short one).
#pragma once
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"

class IPadAdapter : public engine::Behaviour {
 public:
  float ScalePad = 1.0f;
  float YAdjust = 0.0f;
  std::string ChangeController;  // an animator controller asset, or empty
  void Start() override;
  ENGINE_SERIALIZE(IPadAdapter, ScalePad, YAdjust, ChangeController);
};
