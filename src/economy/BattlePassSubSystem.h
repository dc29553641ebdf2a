// The home-mode battle pass; its tiers come with the economy area.
#pragma once
#include "framework/core/SubSystem.h"

class BattlePassSubSystem : public Framework::GlobalSystem<BattlePassSubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
};
