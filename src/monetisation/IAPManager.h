// The purchase core: the one object that talks to the platform store. It registers the products and starts the
// store (retrying every 5 s), buys one product at a time, books each payment with the game server from its
// prepare to its fulfilment (the open payments, enciphered under "unfulfilled_payments"), checks every
// receipt, resumes payments the store charged but the game never finished, answers restores, and runs the work
// that follows a store or server answer through its task queue in the next frame. It grants nothing.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "sdk/store/StoreService.h"

namespace QuenlowSDK {

enum class EProductType : int32_t { UNKNOWN = -1, CONSUMABLE = 0, NONCONSUMABLE = 1, SUBSCRIPTION = 2 };
const char* EProductTypeName(EProductType type);

// A payment from the server's prepare until the server confirms its fulfilment. `Status` 0: prepared, not yet
// granted; 2: granted and the grant committed, waiting to be fulfilled with the server.
struct UnfulfilledPayment {
  std::string PaymentId;
  std::string ProductId;
  std::string TransactionId;
  int32_t Status = 0;
  // Never written to a log.
  std::string Receipt;
  std::string UserData;
  // The store delivered this purchase while no purchase of it was under way.
  bool pending = false;
};
using UnfulfilledPayments = tsl::ordered_map<std::string, UnfulfilledPayment>;

// Books payments with the game server: the API client's by default; tests put another in.
class IPaymentBooking {
 public:
  virtual ~IPaymentBooking() = default;
  // Exactly one of the two runs, on the main thread, later.
  virtual void Prepare(const std::string& productId, std::function<void(const std::string& paymentId)> ok,
                       std::function<void(const std::string& error)> fail) = 0;
  // `fail` gets the server's error code (0 when none came) and its text.
  virtual void Fulfil(const std::string& paymentId, std::function<void()> ok,
                      std::function<void(int32_t code, const std::string& error)> fail) = 0;
};

class IAPManager : public IStoreListener, public std::enable_shared_from_this<IAPManager> {
 public:
  using PurchaseCallback = std::function<void(bool success, const std::string& productId,
                                              std::optional<IAPProductInfo> product, int32_t failureReason)>;
  static constexpr const char* UNFULFILLED_PAYMENTS_KEY = "unfulfilled_payments";
  static constexpr float checkPendingPurchaseInterval = 60.0f;
  static constexpr float kRetryInitInterval = 5.0f;
  static constexpr int kLockTryMs = 200;

  // The one core, made on first use (by the plug-in layer at start-up).
  static IAPManager* Instance();
  static bool HasInstance();
  static void UseBooking(std::shared_ptr<IPaymentBooking> booking);
  // A game server is configured and logged in to: payments can be booked.
  static bool PaymentsOnServer();

  void Init(const std::vector<std::string>& consumable, const std::vector<std::string>& nonConsumable,
            const std::vector<std::string>& subscription);
  bool IsInitialized() const { return m_Initialized; }
  void PurchaseProduct(const std::string& productId, PurchaseCallback callback, const std::string& userData);
  void ResumeUnfulfilledPayment(PurchaseCallback callback, const std::string& productId);
  void SetUnfulfilledPaymentId(const std::string& productId, const std::string& paymentId);
  bool IsProductAlreadyOwned(const std::string& productId) const;
  void RestorePurchases(std::function<void(std::vector<std::string>)> completion);
  std::optional<std::vector<IAPProductInfo>> GetAllProductInfo() const;
  EProductType GetProductTypeByProductId(const std::string& productId) const;
  std::optional<std::unordered_map<std::string, EProductType>> GetOwnedProducts() const;
  bool HasOwnedProduct(const std::string& productId) const;
  std::string GetOwnedProductsFormatString() const;
  bool GetPaymentId(const std::string& productId, std::string& paymentId) const;
  std::string GetUserData(const std::string& productId) const;
  std::optional<UnfulfilledPayment> CheckPendingPurchase() const;

  // The caller has granted the purchase and committed the grant with its record: only now does the store
  // close the transaction and the server hear of the fulfilment. A purchase whose grant was not committed
  // stays open at the store and is delivered again at the next start.
  void ConfirmGranted(const std::string& productId);
  // Fulfils with the server every accepted payment whose fulfilment failed before; grants nothing.
  void RetryFulfilments();

  bool isPurchaseInProgress() const { return m_IsPurchaseInProgress; }
  const std::optional<std::string>& purchasingProductId() const { return m_PurchasingProductId; }
  const UnfulfilledPayments& unfulfilledPayments() const { return m_UnfulfilledPayments; }
  // Reads the stored open payments (once per run; `Init` does it): entries replace those of the same product.
  // An unreadable form is moved aside with one line.
  void LoadUnfulfilledPayments();
  // The stored form; none with `why` for a text that is not one.
  static std::optional<UnfulfilledPayments> ParseUnfulfilledPayments(const std::string& text, std::string& why);
  static std::string WriteUnfulfilledPayments(const UnfulfilledPayments& payments);

  // The store's listener.
  void OnInitialized() override;
  void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) override;
  PurchaseProcessingResult ProcessPurchase(const IAPProductInfo& product) override;
  void OnPurchaseFailed(const IAPProductInfo& product, PurchaseFailureReason reason) override;
  void OnDeferred(const IAPProductInfo& product) override;
  void OnTransactionsRestored(bool success);

  // Appends a task for the next per-frame step; any thread.
  bool addTask(std::function<void()> task);
  // The per-frame step: drains the task queue, retries the store's start, checks for pending payments.
  void Update(float deltaTime);

  IAPManager();

 private:
  void StartStore();
  void SaveUnfulfilledPayments();
  void PreparePayment(const std::string& productId, std::function<void(bool)> completion, const std::string& userData);
  void FulfillPayment(const std::string& productId, std::function<void(bool)> completion);
  void DoConfirmPendingPurchaseByID(const std::string& productId);
  void AcceptPayment(const IAPProductInfo& product);
  void Callback(bool success, const std::string& productId, std::optional<IAPProductInfo> product, int32_t reason);
  std::unordered_map<std::string, bool>* OwnedFlags(EProductType type);
  IStoreService* Store() const;

  bool m_Initialized = false;
  bool isInitializing = false;
  bool m_IsPurchaseInProgress = false;
  std::optional<std::string> m_PurchasingProductId;
  PurchaseCallback callback;
  int32_t failureReason = 7;
  std::recursive_timed_mutex callbackLock;
  std::deque<std::function<void()>> callbackActionQueue;
  UnfulfilledPayments m_UnfulfilledPayments;
  std::vector<std::string> consumableProductIds, nonconsumableProductIds, subProductIds;
  std::unordered_map<std::string, bool> consumableProductInfo, nonconsumableProductInfo, subscriptionProductInfo;
  std::function<void(std::vector<std::string>)> restoreCompleted;
  float checkPendingPurchaseClock = 0;
  float retryInitClock = 0;
  bool m_PaymentsLoaded = false;
  // The product whose grant was committed inside the running confirmation.
  std::optional<std::string> m_GrantedNow;
  std::vector<std::string> m_FulfilsInFlight;
  std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

}  // namespace QuenlowSDK
