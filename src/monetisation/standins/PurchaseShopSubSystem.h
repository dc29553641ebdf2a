// Stand-in for the shops: the start-up initialises them, and there is no catalogue or shop window.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class PurchaseShopSubSystem : public Framework::GlobalSystem<PurchaseShopSubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() { Framework::StandInCalls::Note("PurchaseShopSubSystem.Init"); }
};
