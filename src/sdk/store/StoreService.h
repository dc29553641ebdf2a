// The platform store as the purchase core sees it: products registered with their types, a start with a
// listener, the product collection, starting a purchase, confirming a pending one, and the failure details of
// the last failed purchase. The desktop's store is the local test store (DesktopTestStore).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The store's product types, numbered as the catalogue numbers purchase types.
enum class StoreProductType : int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// One product as the store reports it. Every member has its default, so a product made from its id alone
// (IAPProductInfo{id}) says so.
struct IAPProductInfo {
  std::string productId{};
  std::string localizedPriceString{};
  // The price in the local currency; a decimal text ("4.99") so that no binary rounding creeps in.
  std::string localizedPrice{};
  std::string isoCurrencyCode{};
  // Set on a purchase the store reports; identifies the payment at the store. Never written to a log.
  std::string transactionId{};
  // The store's signed proof of the purchase; never written to a log.
  std::string receipt{};
  StoreProductType type = StoreProductType::Consumable;
  std::string storeSpecificId{};
  std::string localizedTitle{};
  std::string localizedDescription{};
  bool hasMetadata = true;
  bool availableToPurchase = true;
  bool hasReceipt() const { return !receipt.empty(); }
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

enum class InitializationFailureReason : int32_t { PurchasingUnavailable = 0, NoProductsAvailable = 1, AppNotKnown = 2 };
const char* InitializationFailureReasonName(InitializationFailureReason reason);

// What the store answers a delivered purchase with: complete closes its transaction, pending keeps it open
// (and delivered again at the next start) until the purchase is confirmed.
enum class PurchaseProcessingResult { Complete, Pending };

struct StoreProductDefinition {
  std::string id;
  StoreProductType type = StoreProductType::Consumable;
};

// The store calls these on the main thread.
class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const IAPProductInfo& product) = 0;
  virtual void OnPurchaseFailed(const IAPProductInfo& product, PurchaseFailureReason reason) = 0;
  virtual void OnDeferred(const IAPProductInfo& product) = 0;
};

class IStoreService {
 public:
  virtual ~IStoreService() = default;
  // Registers the products and starts; the listener hears the outcome, later or at once. Open transactions
  // are delivered again (to `ProcessPurchase`) once started.
  virtual void Initialize(std::weak_ptr<IStoreListener> listener, const std::vector<StoreProductDefinition>& products) = 0;
  // The product collection; empty before the start.
  virtual std::vector<IAPProductInfo> Products() const = 0;
  virtual std::optional<IAPProductInfo> WithID(const std::string& productId) const = 0;
  virtual void InitiatePurchase(const std::string& productId, const std::string& payload) = 0;
  // Closes the product's open transaction (the last delivered one).
  virtual void ConfirmPendingPurchase(const std::string& productId) = 0;
  // The store-specific error code and failure description of the last failed purchase.
  virtual std::string LastErrorCode() const { return "0"; }
  virtual std::string LastFailureDescription() const { return {}; }

  // The store in use: the desktop test store unless a test or a platform build puts another in.
  static IStoreService* Current();
  static void Use(std::shared_ptr<IStoreService> store);
};
