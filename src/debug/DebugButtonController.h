// The debug button: shown only in a debug build while the debug model does not hide it; a tap plays the tap
// sound and opens the debug console.
#pragma once
#include "engine/core/Behaviour.h"

class DebugButtonController : public engine::Behaviour {
 public:
  void Start() override;
  void OnClick();
};
