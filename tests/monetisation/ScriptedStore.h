// A store for tests: products with prices, purchases answered as scripted (success, cancel, decline, a bad
// signature, deferred, or held for a late answer), restores, and transactions left open by an earlier run; and
// a local payment booking, so that purchases work without a game server.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "monetisation/IAPManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/store/StoreReceipt.h"
#include "sdk/store/StoreService.h"

namespace monetisation_testing {

// Books every payment at once under "local-N" and fulfils it, unless told to fail.
class LocalBooking : public QuenlowSDK::IPaymentBooking {
 public:
  bool failPrepare = false;
  bool failFulfil = false;
  bool holdPrepare = false;  // answered by ReleasePrepare
  std::vector<std::string> prepared, fulfilled;
  std::vector<std::function<void()>> heldPrepares;
  void Prepare(const std::string& productId, std::function<void(const std::string&)> ok,
               std::function<void(const std::string&)> fail) override {
    if (failPrepare) return fail("scripted prepare failure");
    prepared.push_back(productId);
    auto answer = [ok, id = "local-" + std::to_string(prepared.size())] { ok(id); };
    if (holdPrepare)
      heldPrepares.push_back(answer);
    else
      answer();
  }
  void ReleasePrepare() {
    if (heldPrepares.empty()) return;
    auto answer = heldPrepares.front();
    heldPrepares.erase(heldPrepares.begin());
    answer();
  }
  void Fulfil(const std::string& paymentId, std::function<void()> ok,
              std::function<void(int32_t, const std::string&)> fail) override {
    if (failFulfil) return fail(0, "scripted fulfil failure");
    fulfilled.push_back(paymentId);
    ok();
  }
};

class ScriptedStore : public IStoreService {
 public:
  enum class Answer { Success, Cancel, Fail, Hold, BadSignature, Deferred, Duplicate };
  Answer answer = Answer::Success;
  bool ready = true;
  std::vector<IAPProductInfo> products;
  std::vector<std::string> asked;
  std::vector<std::string> held;          // purchases answered later, by Release
  std::vector<IAPProductInfo> unfulfilled;  // open transactions: delivered again at every start
  std::vector<std::string> confirmed;     // transaction ids
  std::vector<std::string> restored;      // products the store holds a receipt for
  int32_t nextTransaction = 1;
  // Runs once a success is decided and before it is delivered (the store has taken the money).
  std::function<void(const IAPProductInfo&)> onPaid;
  std::function<void(const IAPProductInfo&)> onConfirm;
  std::shared_ptr<LocalBooking> booking = std::make_shared<LocalBooking>();

  // Puts a store with these products (price "4.99" USD unless given) and a local booking in use and starts
  // the purchases over them; the catalogue must be loaded first.
  static std::shared_ptr<ScriptedStore> Install(const std::vector<std::string>& productIds,
                                                const std::string& price = "4.99") {
    auto store = std::make_shared<ScriptedStore>();
    for (const auto& pid : productIds) store->products.push_back({pid, "$" + price, price, "USD", ""});
    Start(store);
    return store;
  }
  // Puts this store and its booking in use and starts the purchases over them.
  static void Start(const std::shared_ptr<ScriptedStore>& store) {
    IStoreService::Use(store);
    QuenlowSDK::IAPManager::UseBooking(store->booking);
    PurchaseSubSystem::Instance()->Init();
    // A core started before keeps its start: this store answers it as it is.
    if (store->listener_.expired() && store->ready) store->listener_ = QuenlowSDK::IAPManager::Instance()->weak_from_this();
    PurchaseSubSystem::Instance()->InitProducts();
  }

  // A paid transaction of the product, signed as the test store signs; open until confirmed.
  IAPProductInfo Paid(const std::string& pid, const std::string& transactionId = {}) {
    IAPProductInfo p = WithID(pid).value_or(IAPProductInfo{pid, "", "", "USD", ""});
    p.transactionId = transactionId.empty() ? "T" + std::to_string(nextTransaction++) : transactionId;
    p.receipt = *QuenlowSDK::StoreReceipt::Make(pid, p.transactionId, 1, QuenlowSDK::StoreReceipt::TestStorePrivateKey());
    unfulfilled.push_back(p);
    if (onPaid) onPaid(p);
    return p;
  }
  // Hands a transaction to the game as the store does.
  void Deliver(const IAPProductInfo& p) {
    auto listener = listener_.lock();
    if (!listener) return;
    delivered_[p.productId] = p.transactionId;
    if (listener->ProcessPurchase(p) == PurchaseProcessingResult::Complete)
      std::erase_if(unfulfilled, [&](const IAPProductInfo& q) { return q.transactionId == p.transactionId; });
  }
  // Answers the oldest held purchase as a success (true) or a failure.
  void Release(bool success = true) {
    if (held.empty()) return;
    const std::string pid = held.front();
    held.erase(held.begin());
    if (success)
      Deliver(Paid(pid));
    else if (auto listener = listener_.lock())
      listener->OnPurchaseFailed(WithID(pid).value_or(IAPProductInfo{pid}), PurchaseFailureReason::Unknown);
  }

  int32_t initializeCalls = 0;
  void Initialize(std::weak_ptr<IStoreListener> listener, const std::vector<StoreProductDefinition>& defs) override {
    ++initializeCalls;
    listener_ = std::move(listener);
    for (auto& p : products)
      for (const auto& d : defs)
        if (d.id == p.productId) p.type = d.type;
    auto l = listener_.lock();
    if (!l) return;
    if (!ready) return l->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, "scripted");
    l->OnInitialized();
    for (auto p : std::vector<IAPProductInfo>(unfulfilled)) Deliver(p);
  }
  std::vector<IAPProductInfo> Products() const override {
    auto out = products;
    for (auto& p : out)
      for (const auto& r : restored)
        if (r == p.productId) p.receipt = "restored";
    return out;
  }
  std::optional<IAPProductInfo> WithID(const std::string& pid) const override {
    for (const auto& p : Products())
      if (p.productId == pid) return p;
    return std::nullopt;
  }
  void InitiatePurchase(const std::string& pid, const std::string&) override {
    asked.push_back(pid);
    auto listener = listener_.lock();
    auto product = WithID(pid).value_or(IAPProductInfo{pid});
    switch (answer) {
      case Answer::Success: Deliver(Paid(pid)); break;
      case Answer::Cancel: listener->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled); break;
      case Answer::Fail: listener->OnPurchaseFailed(product, PurchaseFailureReason::PaymentDeclined); break;
      case Answer::Hold: held.push_back(pid); break;
      case Answer::Deferred: listener->OnDeferred(product); break;
      case Answer::Duplicate: listener->OnPurchaseFailed(product, PurchaseFailureReason::DuplicateTransaction); break;
      case Answer::BadSignature: {
        auto p = Paid(pid);
        p.receipt = *QuenlowSDK::StoreReceipt::Make(pid, p.transactionId, 1, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=");
        unfulfilled.back() = p;
        Deliver(p);
        break;
      }
    }
  }
  // Closes the product's last delivered transaction, as the test store does.
  std::vector<std::string> confirmAsked;  // product ids
  void ConfirmPendingPurchase(const std::string& pid) override {
    confirmAsked.push_back(pid);
    auto d = delivered_.find(pid);
    if (d == delivered_.end()) return;
    const std::string tid = d->second;
    delivered_.erase(d);
    for (auto it = unfulfilled.begin(); it != unfulfilled.end(); ++it)
      if (it->transactionId == tid) {
        IAPProductInfo p = *it;
        confirmed.push_back(tid);
        unfulfilled.erase(it);
        if (onConfirm) onConfirm(p);
        return;
      }
  }

 private:
  std::weak_ptr<IStoreListener> listener_;
  std::map<std::string, std::string> delivered_;
};

}  // namespace monetisation_testing
