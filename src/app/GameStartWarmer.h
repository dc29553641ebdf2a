// The last start step with effect: stamps the first run and hands over to the scene state machine.
#pragma once
#include "framework/core/SubSystem.h"

class GameStartWarmer : public Framework::SubSystem, public Framework::IStart {
 public:
  void Start() override;
};
