// A store for tests: products with prices, purchases answered as scripted (success, cancel, failure, or held
// for a late answer), restores, and payments left unconfirmed by an earlier run.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monetisation/IAPManager.h"
#include "monetisation/PurchaseSubSystem.h"

namespace monetisation_testing {

class ScriptedStore : public IAPManager {
 public:
  enum class Answer { Success, Cancel, Fail, Hold };
  Answer answer = Answer::Success;
  bool ready = true;
  std::vector<IAPProductInfo> products;
  std::vector<std::string> asked;
  std::vector<std::pair<std::string, PurchaseCallback>> held;  // purchases answered later
  std::vector<IAPProductInfo> unfulfilled;
  std::vector<std::string> confirmed;  // transaction ids
  std::vector<std::string> restored;
  int32_t nextTransaction = 1;
  // Runs after a success is decided and before it is delivered (the store has taken the money).
  std::function<void(const IAPProductInfo&)> onPaid;
  std::function<void(const IAPProductInfo&)> onConfirm;

  // Puts a store with these products (price "4.99" USD unless given) in use and starts the purchases over it;
  // the catalogue must be loaded first.
  static std::shared_ptr<ScriptedStore> Install(const std::vector<std::string>& productIds,
                                                const std::string& price = "4.99") {
    auto store = std::make_shared<ScriptedStore>();
    for (const auto& pid : productIds) store->products.push_back({pid, "$" + price, price, "USD", ""});
    IAPManager::Use(store);
    PurchaseSubSystem::Instance()->Init();
    PurchaseSubSystem::Instance()->InitProducts();
    return store;
  }

  IAPProductInfo Paid(const std::string& pid) {
    IAPProductInfo p{pid, "", "", "USD", "T" + std::to_string(nextTransaction++)};
    for (const auto& q : products)
      if (q.productId == pid) p.localizedPriceString = q.localizedPriceString, p.localizedPrice = q.localizedPrice;
    if (onPaid) onPaid(p);
    return p;
  }
  // Answers the oldest held purchase as a success (true) or a failure.
  void Release(bool success = true) {
    if (held.empty()) return;
    auto [pid, cb] = std::move(held.front());
    held.erase(held.begin());
    if (success)
      cb(true, pid, Paid(pid), PurchaseFailureReason::Unknown);
    else
      cb(false, pid, std::nullopt, PurchaseFailureReason::Unknown);
  }

  void Init(const std::vector<std::string>&, const std::vector<std::string>&, const std::vector<std::string>&) override {}
  bool IsInitialized() const override { return ready; }
  std::optional<std::vector<IAPProductInfo>> GetAllProductInfo() override {
    if (!ready) return std::nullopt;
    return products;
  }
  void PurchaseProduct(const std::string& pid, PurchaseCallback cb, const std::string&, const std::string&) override {
    asked.push_back(pid);
    switch (answer) {
      case Answer::Success: cb(true, pid, Paid(pid), PurchaseFailureReason::Unknown); break;
      case Answer::Cancel: cb(false, pid, std::nullopt, PurchaseFailureReason::UserCancelled); break;
      case Answer::Fail: cb(false, pid, std::nullopt, PurchaseFailureReason::PaymentDeclined); break;
      case Answer::Hold: held.emplace_back(pid, std::move(cb)); break;
    }
  }
  void RestorePurchases(std::function<void(std::vector<std::string>)> cb) override { cb(restored); }
  std::vector<IAPProductInfo> GetUnfulfilledPayments() override { return unfulfilled; }
  void ConfirmPayment(const IAPProductInfo& product) override {
    confirmed.push_back(product.transactionId);
    std::erase_if(unfulfilled, [&](const IAPProductInfo& p) { return p.transactionId == product.transactionId; });
    if (onConfirm) onConfirm(product);
  }
};

}  // namespace monetisation_testing
