// The second root of the first scene: frame rate, screen, and the per-frame tick of the scene state machine.
#pragma once
#include "engine/core/Behaviour.h"

class GameMain : public engine::Behaviour {
 public:
  static inline GameMain* Instance = nullptr;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
