// Purchases: the player's purchase records as the rest of the game asks about them.
#pragma once
#include <functional>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

namespace QuenlowSDK::Storage {
class StorageIAP;
}

class UIWindow;

class PurchaseSubSystem : public Framework::GlobalSystem<PurchaseSubSystem> {
 public:
  // Hands the catalogue's products to the store; with no store on this build there is nothing to register.
  void Init() { Framework::StandInCalls::Note("PurchaseSubSystem.Init"); }
  // The purchase save record inside the main record; null while no save is loaded.
  QuenlowSDK::Storage::StorageIAP* IAPData() const;
  // Exactly one purchase has been recorded.
  bool isPalyerFirstPay() const;
  // Opens the shop window; `onClose` (may be empty) runs with the shop window once it closes. A shop that
  // cannot open is logged and `onClose` runs at once with none, so that the caller's flow goes on.
  void OpenShopPanel(std::function<void(UIWindow*)> onClose);
};
