// Settings applied once the sub-systems start: the settings model and single-touch input.
#pragma once
#include "framework/core/SubSystem.h"

class GameSettingSubSystem : public Framework::GlobalSystem<GameSettingSubSystem>, public Framework::IStart {
 public:
  void Start() override;
};
