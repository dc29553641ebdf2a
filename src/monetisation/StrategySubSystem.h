// Offer strategies; their rules come with the monetisation area.
#pragma once
#include "framework/core/SubSystem.h"

class StrategySubSystem : public Framework::GlobalSystem<StrategySubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
};
