// The local test store: products, the panel's answers, signed receipts and open-transaction files.
#include "sdk/store/DesktopTestStore.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Installed.h"
#include "engine/routines/Routine.h"
#include "framework/core/ServiceHooks.h"
#include "framework/utils/CommonUtilsTween.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

namespace QuenlowSDK {

namespace {

engine::Installed<std::function<void()>>& PresenterSlot() {
  static engine::Installed<std::function<void()>> slot;
  return slot;
}

engine::Installed<std::function<std::optional<double>(const std::string&)>>& PriceSlot() {
  static engine::Installed<std::function<std::optional<double>(const std::string&)>> slot;
  return slot;
}

constexpr const char* kProductsPath = "Settings/TestStoreProducts";

// A product's title as the store's product list names it (a text key), in the game's language now; its id where
// the list names none.
std::string ProductTitle(const std::string& productId) {
  auto asset = engine::Resources::Load<engine::TextAsset>(kProductsPath);
  std::string why;
  auto json = asset ? engine::TryParseJsonText(asset->text, why) : std::nullopt;
  const nlohmann::json* titles = json && json->is_object() && json->contains("titles") ? &(*json)["titles"] : nullptr;
  if (!titles || !titles->is_object()) {
    DebugUtil::LogError("{0}: {1} lists no titles: {2}", "DesktopTestStore", kProductsPath, why.empty() ? "no \"titles\" object" : why);
    return productId;
  }
  auto it = titles->find(productId);
  if (it == titles->end() || !it->is_string()) {
    DebugUtil::LogError("{0}: {1} names no title for {2}", "DesktopTestStore", kProductsPath, productId);
    return productId;
  }
  return Framework::ServiceHooks::Localize(it->get<std::string>());
}

std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return {};
  std::string out;
  for (unsigned char c : raw) out += fmt::format("{:02x}", c);
  return out;
}

bool IsTransactionFile(const fs::directory_entry& entry) {
  std::error_code ec;
  return entry.is_regular_file(ec) && entry.path().extension() == ".json";
}

// A write a kill cut short leaves "<name>.json.tmp", which is never read: removed at the store's start.
void RemoveLeftoverTemporaries(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() <= 9 || name.compare(name.size() - 9, 9, ".json.tmp") != 0) continue;
    std::error_code removed;
    if (!entry.is_regular_file(removed) || !fs::remove(entry.path(), removed))
      DebugUtil::LogError("{0}: leftover {1} could not be removed: {2}", "DesktopTestStore", entry.path().string(),
                          removed ? removed.message() : "not a file");
  }
}

}  // namespace

DesktopTestStore::DesktopTestStore(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = (fs::path(engine::Application::persistentDataPath()) / kFolder).string();
}

DesktopTestStore* DesktopTestStore::Active() { return dynamic_cast<DesktopTestStore*>(IStoreService::Current()); }

void DesktopTestStore::SetPresenter(std::function<void()> presenter) { PresenterSlot().Set(std::move(presenter)); }

void DesktopTestStore::SetPriceSource(std::function<std::optional<double>(const std::string&)> source) {
  PriceSlot().Set(std::move(source));
}

void DesktopTestStore::Initialize(std::weak_ptr<IStoreListener> listener, const std::vector<StoreProductDefinition>& products) {
  listener_ = std::move(listener);
  definitions_ = products;
  // The store answers a start later, as a platform store does; a store that is gone by then answers nothing.
  engine::RoutineRunner::Start(CommonUtils::DelayWorkFrame(1, [self = weak_from_this()] {
    if (auto store = self.lock()) store->Start();
  }));
}

void DesktopTestStore::Start() {
  auto listener = Listener();
  if (!listener || started_) return;
  if (definitions_.empty()) {
    listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable, "no products registered");
    return;
  }
  if (StoreReceipt::TestStorePrivateKey().empty()) {
    listener->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable, "the test store has no signing key");
    return;
  }
  RemoveLeftoverTemporaries(folder_);
  RemoveLeftoverTemporaries(fs::path(folder_) / kOwnedFolder);
  products_.clear();
  for (const auto& d : definitions_) {
    IAPProductInfo p;
    p.productId = d.id;
    p.storeSpecificId = d.id;
    p.type = d.type;
    // Titled once a purchase asks (the store starts before the game's texts load).
    p.localizedTitle = d.id;
    p.isoCurrencyCode = "USD";
    auto price = PriceSlot().Get() ? PriceSlot().Get()(d.id) : std::nullopt;
    p.availableToPurchase = price.has_value() && *price > 0;
    const double usd = price.value_or(0);
    p.localizedPrice = fmt::format("{:.2f}", usd);
    p.localizedPriceString = "US$" + p.localizedPrice;
    if (d.type != StoreProductType::Consumable) {
      // Owned from an earlier purchase: the receipt the store kept.
      std::ifstream in(OwnedPath(d.id), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      std::string why;
      auto owned = in ? StoreReceipt::ReadTransaction(text.str(), why) : std::nullopt;
      if (owned && owned->productId == d.id) {
        p.receipt = owned->receipt;
        p.transactionId = owned->transactionId;
      } else if (in) {
        DebugUtil::LogError("{0}: owned receipt of {1} does not read ({2}); not restored", "DesktopTestStore", d.id, why);
      }
    }
    products_.push_back(std::move(p));
  }
  started_ = true;
  listener->OnInitialized();
  // Transactions a confirmation never closed come again, oldest first.
  for (const auto& t : OpenTransactions()) {
    auto it = std::find_if(products_.begin(), products_.end(), [&](const IAPProductInfo& p) { return p.productId == t.productId; });
    if (it == products_.end()) {
      DebugUtil::LogError("{0}: open transaction of unknown product {1} kept", "DesktopTestStore", t.productId);
      continue;
    }
    IAPProductInfo product = *it;
    product.transactionId = t.transactionId;
    product.receipt = t.receipt;
    Deliver(std::move(product));
  }
}

std::vector<IAPProductInfo> DesktopTestStore::Products() const { return products_; }

std::optional<IAPProductInfo> DesktopTestStore::WithID(const std::string& productId) const {
  for (const auto& p : products_)
    if (p.productId == productId) return p;
  return std::nullopt;
}

void DesktopTestStore::InitiatePurchase(const std::string& productId, const std::string&) {
  auto listener = Listener();
  if (!listener) return;
  auto product = WithID(productId);
  if (!started_ || !product || !product->availableToPurchase) {
    lastErrorCode_ = "2";
    lastDescription_ = "the test store does not sell this product";
    listener->OnPurchaseFailed(product.value_or(IAPProductInfo{productId}), PurchaseFailureReason::ProductUnavailable);
    return;
  }
  if (asking_) {
    lastErrorCode_ = "1";
    lastDescription_ = "another purchase waits on the player";
    listener->OnPurchaseFailed(*product, PurchaseFailureReason::ExistingPurchasePending);
    return;
  }
  asking_ = productId;
  // Titled in the language the panel is about to show.
  for (auto& p : products_)
    if (p.productId == productId) p.localizedTitle = ProductTitle(productId);
  if (PresenterSlot().Get()) PresenterSlot().Get()();
}

std::optional<IAPProductInfo> DesktopTestStore::Asking() const {
  if (!asking_) return std::nullopt;
  return WithID(*asking_);
}

void DesktopTestStore::Answer(Choice choice) {
  if (!asking_) return;
  auto product = WithID(*asking_);
  asking_.reset();
  auto listener = Listener();
  if (!product || !listener) return;
  if (choice == Choice::Cancel) {
    lastErrorCode_ = "4";
    lastDescription_ = "the player cancelled";
    listener->OnPurchaseFailed(*product, PurchaseFailureReason::UserCancelled);
    return;
  }
  if (choice == Choice::Decline) {
    lastErrorCode_ = "5";
    lastDescription_ = "the test store declined the payment";
    listener->OnPurchaseFailed(*product, PurchaseFailureReason::PaymentDeclined);
    return;
  }
  StoreReceipt::StoredTransaction t;
  t.productId = product->productId;
  const int64_t now = engine::WallClock::NowUtcMs();
  t.transactionId = fmt::format("TS{}-{}-{}", now, ++serial_, RandomHex(6));
  auto receipt = StoreReceipt::Make(t.productId, t.transactionId, now, StoreReceipt::TestStorePrivateKey());
  if (receipt) t.receipt = *receipt;
  if (!receipt || !Keep(t)) {
    lastErrorCode_ = "7";
    lastDescription_ = receipt ? "the transaction could not be kept" : "the test store's key does not sign";
    listener->OnPurchaseFailed(*product, PurchaseFailureReason::Unknown);
    return;
  }
  product->transactionId = t.transactionId;
  product->receipt = t.receipt;
  Deliver(std::move(*product));
}

void DesktopTestStore::Deliver(IAPProductInfo product) {
  auto listener = Listener();
  if (!listener) return;
  delivered_[product.productId] = product.transactionId;
  const std::string tid = product.transactionId;
  if (listener->ProcessPurchase(product) == PurchaseProcessingResult::Complete) Close(tid);
}

void DesktopTestStore::ConfirmPendingPurchase(const std::string& productId) {
  auto it = delivered_.find(productId);
  if (it == delivered_.end()) return;
  Close(it->second);
  delivered_.erase(it);
}

std::string DesktopTestStore::PathOf(const std::string& transactionId) const {
  return (fs::path(folder_) / (transactionId + ".json")).string();
}

bool DesktopTestStore::Keep(const StoreReceipt::StoredTransaction& t) {
  // Written whole or not at all: a kill mid-write leaves a temporary file that is never read.
  std::error_code ec;
  fs::create_directories(folder_, ec);
  const std::string path = PathOf(t.transactionId);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << StoreReceipt::WriteTransaction(t);
    out.flush();
    if (!out) {
      DebugUtil::LogError("{0}: {1} could not be written", "DesktopTestStore", temp);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) DebugUtil::LogError("{0}: {1} could not be kept: {2}", "DesktopTestStore", path, ec.message());
  return !ec;
}

void DesktopTestStore::Close(const std::string& transactionId) {
  const std::string path = PathOf(transactionId);
  // A closed non-consumable or subscription stays owned: its receipt is kept for restores.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::string why;
  if (auto t = StoreReceipt::ReadTransaction(text.str(), why)) {
    for (auto& p : products_)
      if (p.productId == t->productId && p.type != StoreProductType::Consumable) {
        p.receipt = t->receipt;
        p.transactionId = t->transactionId;
        KeepOwned(*t);
      }
  }
  std::error_code ec;
  fs::remove(path, ec);
}

std::string DesktopTestStore::OwnedPath(const std::string& productId) const {
  return (fs::path(folder_) / kOwnedFolder / (productId + ".json")).string();
}

void DesktopTestStore::KeepOwned(const StoreReceipt::StoredTransaction& t) {
  std::error_code ec;
  fs::create_directories(fs::path(folder_) / kOwnedFolder, ec);
  const std::string path = OwnedPath(t.productId);
  {
    std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
    out << StoreReceipt::WriteTransaction(t);
  }
  fs::rename(path + ".tmp", path, ec);
}

std::vector<StoreReceipt::StoredTransaction> DesktopTestStore::OpenTransactions() const {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder_, ec))
    if (IsTransactionFile(entry)) files.push_back(entry.path());
  // The names begin with the purchase time: oldest first.
  std::sort(files.begin(), files.end());
  std::vector<StoreReceipt::StoredTransaction> out;
  for (const auto& path : files) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
      // Not damaged, only not ours to read now (a permission, say): left where it is for a later start.
      const int error = errno;
      DebugUtil::LogError("{0}: stored transaction {1} cannot be opened ({2}); left in place", "DesktopTestStore",
                          path.filename().string(), error ? std::strerror(error) : "unknown error");
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto t = StoreReceipt::ReadTransaction(text.str(), why);
    if (!t || PathOf(t->transactionId) != path.string()) {
      if (why.empty()) why = "its name is not its transaction id";
      // Moved aside so that it is neither delivered nor read again.
      fs::path aside = path;
      aside += ".broken";
      fs::rename(path, aside, ec);
      DebugUtil::LogError("{0}: stored transaction {1} does not read ({2}); moved aside", "DesktopTestStore",
                          path.filename().string(), why);
      continue;
    }
    out.push_back(std::move(*t));
  }
  return out;
}

}  // namespace QuenlowSDK
