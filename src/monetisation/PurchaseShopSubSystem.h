// The shops of the monetisation area; their catalogue and windows come with it.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class PurchaseShopSubSystem : public Framework::GlobalSystem<PurchaseShopSubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() { Framework::StandInCalls::Note("PurchaseShopSubSystem.Init"); }
};
