// The store holder and the desktop's store.
#include "monetisation/IAPManager.h"

#include "engine/core/Application.h"
#include "engine/routines/Routine.h"
#include "framework/utils/CommonUtilsTween.h"

namespace {
std::shared_ptr<IAPManager>& Held() {
  static std::shared_ptr<IAPManager> store;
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
  return "Unknown";
}

IAPManager* IAPManager::Current() {
  auto& store = Held();
  if (!store) store = std::make_shared<DesktopIAPManager>();
  return store.get();
}

void IAPManager::Use(std::shared_ptr<IAPManager> store) { Held() = std::move(store); }

void DesktopIAPManager::PurchaseProduct(const std::string& productId, PurchaseCallback cb, const std::string&,
                                        const std::string&) {
  engine::RoutineRunner::Start(CommonUtils::DelayWorkFrame(1, [cb = std::move(cb), productId] {
    if (cb) cb(false, productId, std::nullopt, PurchaseFailureReason::PurchasingUnavailable);
  }));
}

void DesktopIAPManager::RestorePurchases(std::function<void(std::vector<std::string>)> cb) {
  engine::RoutineRunner::Start(CommonUtils::DelayWorkFrame(1, [cb = std::move(cb)] {
    if (cb) cb({});
  }));
}
