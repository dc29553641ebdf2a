// The desktop's store: a local test store. It lists the registered products at the prices its price source
// gives (in US dollars), asks the player on its panel (buy, cancel, decline) and answers a bought product
// with a transaction id and a receipt signed with the test store's Ed25519 key. Each transaction is kept open
// in its own file under "test-store" in the data folder until the game confirms it, and open ones are
// delivered again at the next start. Non-consumables and subscriptions keep their receipts (for restores).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/store/StoreReceipt.h"
#include "sdk/store/StoreService.h"

namespace QuenlowSDK {

class DesktopTestStore : public IStoreService, public std::enable_shared_from_this<DesktopTestStore> {
 public:
  enum class Choice { Buy, Cancel, Decline };
  static constexpr const char* kFolder = "test-store";
  // Beside the open transactions: the receipts of the non-consumables and subscriptions sold, one file each.
  static constexpr const char* kOwnedFolder = "owned";

  // `folder` empty: "test-store" in the persistent data folder.
  explicit DesktopTestStore(std::string folder = {});
  // The store in use when it is the test store, else null.
  static DesktopTestStore* Active();
  // Opens the panel when a purchase waits on the player (the window layer registers it).
  static void SetPresenter(std::function<void()> presenter);
  // The US-dollar price of a product; none lists it as not for sale (the game's wiring registers it).
  static void SetPriceSource(std::function<std::optional<double>(const std::string& productId)> source);

  void Initialize(std::weak_ptr<IStoreListener> listener, const std::vector<StoreProductDefinition>& products) override;
  std::vector<IAPProductInfo> Products() const override;
  std::optional<IAPProductInfo> WithID(const std::string& productId) const override;
  void InitiatePurchase(const std::string& productId, const std::string& payload) override;
  void ConfirmPendingPurchase(const std::string& productId) override;
  std::string LastErrorCode() const override { return lastErrorCode_; }
  std::string LastFailureDescription() const override { return lastDescription_; }

  // The product whose purchase waits on the player's answer, if any.
  std::optional<IAPProductInfo> Asking() const;
  // The player's answer on the panel; the back key is Cancel.
  void Answer(Choice choice);
  // The open transactions, oldest first, as their files hold them (unreadable files left out).
  std::vector<StoreReceipt::StoredTransaction> OpenTransactions() const;
  const std::string& Folder() const { return folder_; }

 private:
  void Start();
  std::shared_ptr<IStoreListener> Listener() const { return listener_.lock(); }
  std::string PathOf(const std::string& transactionId) const;
  bool Keep(const StoreReceipt::StoredTransaction& t);
  void Close(const std::string& transactionId);
  std::string OwnedPath(const std::string& productId) const;
  void KeepOwned(const StoreReceipt::StoredTransaction& t);
  void Deliver(IAPProductInfo product);

  std::string folder_;
  std::weak_ptr<IStoreListener> listener_;
  std::vector<StoreProductDefinition> definitions_;
  bool started_ = false;
  std::vector<IAPProductInfo> products_;
  // The transaction last delivered per product, which a confirmation closes.
  std::map<std::string, std::string> delivered_;
  std::optional<std::string> asking_;
  std::string lastErrorCode_ = "0";
  std::string lastDescription_;
  int64_t serial_ = 0;
};

}  // namespace QuenlowSDK
