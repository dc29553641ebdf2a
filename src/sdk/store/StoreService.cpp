// The store holder and the names of the store's reasons.
#include "sdk/store/StoreService.h"

#include "engine/core/Application.h"
#include "sdk/store/DesktopTestStore.h"

namespace {
// Holds the one store in use and turns the store's reason codes into fixed names. The holder is a
// function-local static, so it is ready whenever the reset hook, Current or Use first reaches it.
// Current fills an empty holder with a DesktopTestStore, and a reset empties it again.
std::shared_ptr<IStoreService>& Held() {
  static std::shared_ptr<IStoreService> store;
  return store;
}
[[maybe_unused]] const bool kReset = (engine::Application::AddResetHook([] { Held().reset(); }), true);
}  // namespace

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled: return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown: break;
  }
  // Reached by Unknown and by a number outside the enum, such as 8 cast to it.
  return "Unknown";
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
  }
  return "Unknown";
}

// The holder keeps ownership, so the raw pointer may dangle after a Use or a reset.
IStoreService* IStoreService::Current() {
  auto& store = Held();
  if (!store) store = std::make_shared<QuenlowSDK::DesktopTestStore>();
  return store.get();
}

// Passing null makes the next Current build the desktop store.
void IStoreService::Use(std::shared_ptr<IStoreService> store) { Held() = std::move(store); }
