// The platform store as the game sees it: products, one purchase at a time, restoring, and payments the store
// still holds as unconfirmed from an earlier run. The desktop build has no store (DesktopIAPManager).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One product as the store reports it.
struct IAPProductInfo {
  std::string productId;
  std::string localizedPriceString;
  // The price in the local currency; a decimal text ("4.99") so that no binary rounding creeps in.
  std::string localizedPrice;
  std::string isoCurrencyCode;
  // Set on a completed purchase; identifies the payment at the store. Never written to a log.
  std::string transactionId;
};

enum class PurchaseFailureReason : int32_t {
  PurchasingUnavailable = 0,
  ExistingPurchasePending = 1,
  ProductUnavailable = 2,
  SignatureInvalid = 3,
  UserCancelled = 4,
  PaymentDeclined = 5,
  DuplicateTransaction = 6,
  Unknown = 7,
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

class IAPManager {
 public:
  using PurchaseCallback = std::function<void(bool success, const std::string& productId,
                                              std::optional<IAPProductInfo> product, PurchaseFailureReason reason)>;
  virtual ~IAPManager() = default;

  // Starts the store connection (once); the store becomes ready later.
  virtual void Init(const std::vector<std::string>& consumable, const std::vector<std::string>& nonConsumable,
                    const std::vector<std::string>& subscription) = 0;
  virtual bool IsInitialized() const = 0;
  // Every product's record, or none before the store is ready.
  virtual std::optional<std::vector<IAPProductInfo>> GetAllProductInfo() = 0;
  // Calls back exactly once, on the main thread.
  virtual void PurchaseProduct(const std::string& productId, PurchaseCallback cb, const std::string& attribution,
                               const std::string& userData) = 0;
  // The restored product ids; an empty list on an error.
  virtual void RestorePurchases(std::function<void(std::vector<std::string>)> cb) = 0;
  // Paid purchases the game has not confirmed yet (the process ended before it did): the store offers them
  // again at every start until they are confirmed.
  virtual std::vector<IAPProductInfo> GetUnfulfilledPayments() = 0;
  // The game has granted and saved the payment: the store forgets it.
  virtual void ConfirmPayment(const IAPProductInfo& product) = 0;

  // The store the game uses; the desktop one unless a test or a platform build puts another in.
  static IAPManager* Current();
  static void Use(std::shared_ptr<IAPManager> store);
};

// No store on this device: never ready, no products, every purchase fails as unavailable in the next frame.
class DesktopIAPManager : public IAPManager {
 public:
  void Init(const std::vector<std::string>&, const std::vector<std::string>&, const std::vector<std::string>&) override {}
  bool IsInitialized() const override { return false; }
  std::optional<std::vector<IAPProductInfo>> GetAllProductInfo() override { return std::nullopt; }
  void PurchaseProduct(const std::string& productId, PurchaseCallback cb, const std::string&,
                       const std::string&) override;
  void RestorePurchases(std::function<void(std::vector<std::string>)> cb) override;
  std::vector<IAPProductInfo> GetUnfulfilledPayments() override { return {}; }
  void ConfirmPayment(const IAPProductInfo&) override {}
};
