// Stand-in for the endless shop: the start-up initialises it and the shop rows read the chain's current step;
// there is no cycle, chain or window, so the home entrance never shows and has no time left (a test may set
// both answers).
#pragma once
#include <cstdint>
#include <string>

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
  bool IsShowEntrance() const { return showEntrance; }
  // "{0}d {1}h" from one day up, else "HH:MM:SS"; empty once the period has ended.
  std::string GetRemainTimeStr() const { return remainTime; }

  bool showEntrance = false;
  std::string remainTime;
};
