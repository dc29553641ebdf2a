// Purchases: the player's purchase records as the rest of the game asks about them.
#pragma once
#include <functional>
#include <string>

#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

namespace QuenlowSDK::Storage {
class StorageIAP;
}

namespace engine {
class Behaviour;
}

class PurchaseSubSystem : public Framework::GlobalSystem<PurchaseSubSystem> {
 public:
  // Hands the catalogue's products to the store; with no store on this build there is nothing to register.
  void Init() { Framework::StandInCalls::Note("PurchaseSubSystem.Init"); }
  // The purchase save record inside the main record; null while no save is loaded.
  QuenlowSDK::Storage::StorageIAP* IAPData() const;
  // Exactly one purchase has been recorded.
  bool isPalyerFirstPay() const;

  using PurchaseResult = std::function<void(bool success, const std::string& product_id)>;
  // The store on this build is the offline desktop's: every purchase fails, answered in the next frame.
  // A test puts its own store here.
  std::function<void(const std::string& product_id, PurchaseResult ret_cb)> store;
  void PurchaseItem(const std::string& product_id, PurchaseResult ret_cb, bool reward_outside);
  // Without store data: "USD {0:F2}" of the catalogue price.
  std::string GetLocalizedPriceString(const std::string& pid, int32_t reverse_discount) const;
  // Opens the shop window; `onClose` (may be empty) runs with the shop window once it closes. A shop that
  // cannot open is logged and `onClose` runs at once with none, so that the caller's flow goes on.
  void OpenShopPanel(std::function<void(engine::Behaviour*)> onClose);
};
