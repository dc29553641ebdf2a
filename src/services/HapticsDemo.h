// A test component that switches the haptics layer on while it lives and binds it to buttons.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

class HapticsDemo : public engine::Behaviour {
 public:
  void OnClickVibrate();
  void OnClickHaptics(int32_t type);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
