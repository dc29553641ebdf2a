// Purchases: the player's purchase records as the rest of the game asks about them.
#pragma once
#include "framework/core/SubSystem.h"

namespace QuenlowSDK::Storage {
class StorageIAP;
}

class PurchaseSubSystem : public Framework::GlobalSystem<PurchaseSubSystem> {
 public:
  // The purchase save record inside the main record; null while no save is loaded.
  QuenlowSDK::Storage::StorageIAP* IAPData() const;
  // Exactly one purchase has been recorded.
  bool isPalyerFirstPay() const;
};
