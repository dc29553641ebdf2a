// Stand-in for the endless shop: the start-up initialises it and the shop rows read the chain's current step;
// there is no cycle, chain or window.
#pragma once
#include <cstdint>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"

class PurchaseShopSubSystem : public Framework::GlobalSystem<PurchaseShopSubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() { Framework::StandInCalls::Note("PurchaseShopSubSystem.Init"); }
  // The position of the next step to take in the current list (0 without a save).
  int32_t CurShopDiscountID() const {
    using QuenlowSDK::Storage::StorageManager;
    if (!StorageManager::HasInstance()) return 0;
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->PurchaseShopData().CurShopDiscountID();
  }
};
