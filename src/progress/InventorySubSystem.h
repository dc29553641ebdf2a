// The player's inventory of level items; its contents come with level progress.
#pragma once
#include "framework/core/SubSystem.h"

class InventorySubSystem : public Framework::GlobalSystem<InventorySubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
};
