// Purchases: from the tap to the grant, the record and the store's confirmation.
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/ProductGranters.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "analytics/QLBI.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Installed.h"
#include "engine/platform/Prefs.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Wait.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/CommonUtilsTween.h"
#include "framework/utils/Sha1.h"
#include "engine/assets/JsonText.h"
#include "network/APIManager.h"
#include "network/proto/payment.pb.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageIAPGrants.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::Storage::StorageIAP;
using QuenlowSDK::Storage::StorageIAPGrants;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StoragePurchaseRecord;
using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Network::API::ErrorCode;
using QuenlowSDK::Network::API::ErrorCodeName;
namespace Protocol = QuenlowSDK::Network::API::Protocol;

namespace {

// The window layer serves the screens and the modes register their granters at start-up; a test's own go at
// the reset.
PurchaseSubSystem::Screens& Served() {
  static engine::Installed<PurchaseSubSystem::Screens> screens;
  return screens.Get();
}

std::unordered_map<int32_t, ProductGranters::CheckedGrant>& Granters() {
  static engine::Installed<std::unordered_map<int32_t, ProductGranters::CheckedGrant>> granters;
  return granters.Get();
}

std::map<std::string, ProductGranters::RowGranter>& RowGranters() {
  static engine::Installed<std::map<std::string, ProductGranters::RowGranter>> granters;
  return granters.Get();
}

const ProductGranters::RowGranter* RowGranterOf(const ::PurchaseItem& item) {
  for (const auto& [feature, granter] : RowGranters())
    if (granter.sells && granter.grant && granter.sells(item)) return &granter;
  return nullptr;
}

// Products whose open payment could not be granted in this run, with why: said once, and not resumed again
// until a granter is registered.
std::unordered_map<std::string, std::string>& Ungranted() {
  static engine::Installed<std::unordered_map<std::string, std::string>> ungranted;
  return ungranted.Get();
}

// What the last GetIAPReward made of its purchase.
struct GrantOutcome {
  std::optional<std::string> refused;  // why nothing was granted
  bool callerGrants = false;           // the caller was answered and granted in its answer
  bool rowGranted = false;             // the feature selling the row granted it
  bool catalogueGranted = false;       // the catalogue row's rewards were granted, to show in the reward window
  std::vector<ResData> shown;          // what the row's feature granted, to show when no caller waits
};
GrantOutcome& LastGrant() {
  static engine::Installed<GrantOutcome> outcome;
  return outcome.Get();
}

void Remember(std::vector<std::string>& granted, const std::string& digest) {
  granted.push_back(digest);
  // The latest payments are enough to recognise one the store offers again; the save's records hold the rest.
  if (granted.size() > PurchaseSubSystem::kGrantedPaymentsKept) granted.erase(granted.begin());
}

bool IsDigest(const std::string& s) {
  return s.size() == 40 && std::all_of(s.begin(), s.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::vector<std::string> ReadGranted() {
  std::string error;
  auto digests = PurchaseSubSystem::ParseGrantedPayments(engine::Prefs::GetString(PurchaseSubSystem::kGrantedPaymentsKey), &error);
  if (!error.empty()) CommonUtils::LogError(error);
  return digests;
}

void WriteGranted(const std::vector<std::string>& digests) {
  if (digests.empty()) {
    engine::Prefs::DeleteKey(PurchaseSubSystem::kGrantedPaymentsKey);
    return;
  }
  std::string text;
  for (const auto& d : digests) {
    if (!text.empty()) text += ',';
    text += d;
  }
  engine::Prefs::SetString(PurchaseSubSystem::kGrantedPaymentsKey, text);
}

bool SaveInited() { return StorageManager::HasInstance() && StorageManager::Instance()->Inited(); }

// On disk before it is shown or confirmed: a kill after it keeps the grant.
bool SaveGrant() {
  auto* save = StorageManager::Instance();
  return save->SaveToLocal() && save->WaitForSaves();
}

// The save's list of granted transactions; null for a save made without it.
StorageIAPGrants* Grants() {
  if (!SaveInited()) return nullptr;
  try {
    return StorageManager::Instance()->GetStorage<StorageIAPGrants>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

// Whether the save's records hold this transaction digest.
bool RecordHolds(const std::string& digest) {
  const StorageIAPGrants* grants = Grants();
  return grants && !digest.empty() && grants->Transactions().Contains(digest);
}

std::string Localized(const std::string& key) {
  return key.empty() ? std::string() : LocalizationManager::Instance()->GetLocalizedString(key);
}

float DiscountFactor(int32_t reverse_discount) {
  // 100 or more would divide by zero or flip the sign; below 0 would show a price under the real one.
  return static_cast<float>(100 - std::clamp(reverse_discount, 0, 99)) / 100.0f;
}

}  // namespace

std::vector<std::string> PurchaseSubSystem::ParseGrantedPayments(const std::string& text, std::string* error) {
  std::vector<std::string> out;
  size_t start = 0, bad = 0;
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(start, end - start);
    if (IsDigest(token)) {
      if (std::find(out.begin(), out.end(), token) == out.end()) out.push_back(std::move(token));
    } else {
      ++bad;
    }
    start = end + 1;
  }
  if (bad && error) *error = fmt::format("{}: {} malformed entries dropped", kGrantedPaymentsKey, bad);
  return out;
}

void PurchaseSubSystem::Serve(Screens screens) { Served() = std::move(screens); }

void PurchaseSubSystem::RegisterProductGranter(eProductType type, std::function<void(const ::PurchaseItem&)> grant) {
  if (!grant) {
    ProductGranters::Register(type, nullptr);
    return;
  }
  ProductGranters::Register(type, [grant = std::move(grant)](const ::PurchaseItem& item) -> std::optional<std::string> {
    grant(item);
    return std::nullopt;
  });
}

void ProductGranters::Register(PurchaseSubSystem::eProductType type, CheckedGrant grant) {
  Granters()[static_cast<int32_t>(type)] = std::move(grant);
  // A payment that waited for its granter may be granted now.
  Ungranted().clear();
}

void ProductGranters::RegisterRowGranter(const std::string& feature, RowGranter granter) {
  if (!granter.sells || !granter.grant)
    RowGranters().erase(feature);
  else
    RowGranters()[feature] = std::move(granter);
  Ungranted().clear();
}

bool ProductGranters::KnownProductType(int32_t productType) {
  using T = PurchaseSubSystem::eProductType;
  switch (static_cast<T>(productType)) {
    case T::None:
    case T::HVBP:
    case T::TMBundle:
    case T::TMCash:
    case T::TMRechargeGiftPack:
    case T::TMBP:
    case T::TMRevive:
    case T::RevemoAds: return true;
  }
  return false;
}

void PurchaseSubSystem::Init() {
  m_Items.clear();
  for (auto& item : IapDataConfigManager::Instance()->GetAllPurchaseItem()) m_Items[item.product_id] = item;
  ListenToStore();
  initIapSdk();
  CheckUnfulfilledPayments();
}

void PurchaseSubSystem::ListenToStore() {
  if (m_Listening) return;
  m_Listening = true;
  // Once the store has started (and delivered what it still holds open), and again while a delivered payment
  // waits, the payments are resumed. Kept though nothing else asks for it: the store starts after Init, so
  // without these a charged purchase left open would never be granted.
  auto resume = [] {
    engine::RoutineRunner::Start(CommonUtils::DelayWorkFrame(1, [] {
      if (PurchaseSubSystem::HasInstance()) PurchaseSubSystem::Instance()->CheckUnfulfilledPayments();
    }));
  };
  auto* hub = QuenlowSDK::EventManager::Instance();
  auto a = hub->Subscribe<QuenlowSDK::SDKEvents::IAPInitialized>([resume](QuenlowSDK::SDKEvents::IAPInitialized&) { resume(); });
  auto b = hub->Subscribe<QuenlowSDK::SDKEvents::UnfulfilledPaymentPending>(
      [resume](QuenlowSDK::SDKEvents::UnfulfilledPaymentPending&) { resume(); });
  m_StoreHandlers = std::make_shared<std::pair<decltype(a), decltype(b)>>(a, b);
}

void PurchaseSubSystem::initIapSdk() {
  std::vector<std::string> consumable, nonConsumable, subscription;
  for (const auto& [pid, item] : m_Items) {
    switch (item.purchaseType) {
      case 0: consumable.push_back(pid); break;
      case 1: nonConsumable.push_back(pid); break;
      case 2: subscription.push_back(pid); break;
      default: CommonUtils::LogError(fmt::format("Unknown purchase type {} for {}", item.purchaseType, pid));
    }
  }
  // The map's order is not the table's: hand the store a stable order.
  for (auto* list : {&consumable, &nonConsumable, &subscription}) std::sort(list->begin(), list->end());
  QuenlowSDK::IAPManager::Instance()->Init(consumable, nonConsumable, subscription);
  m_ProductInfo.clear();
  m_SdkInited = true;
}

void PurchaseSubSystem::InitProducts() const {
  if (!m_SdkInited || !m_ProductInfo.empty()) return;
  auto products = QuenlowSDK::IAPManager::Instance()->GetAllProductInfo();
  if (!products) {
    CommonUtils::LogError("No Product Info from SDK");
    return;
  }
  for (auto& p : *products) m_ProductInfo[p.productId] = p;
}

std::optional<IAPProductInfo> PurchaseSubSystem::GetProduct(const std::string& pid) const {
  auto it = m_ProductInfo.find(pid);
  if (it != m_ProductInfo.end()) return it->second;
  CommonUtils::LogError("Can't find product " + pid);
  return std::nullopt;
}

// The store's own price text ("US$4.99"), or else the catalogue's price in dollars.
std::string PurchaseSubSystem::GetLocalizePrice(const std::string& pid) {
  InitProducts();
  auto product = m_ProductInfo.find(pid);
  if (product != m_ProductInfo.end()) {
    if (!product->second.localizedPriceString.empty()) return product->second.localizedPriceString;
    return GetLocalizedPriceString(pid, 0);
  }
  auto item = m_Items.find(pid);
  if (item == m_Items.end()) return "";
  return fmt::format("USD {:.2f}", item->second.priceInUSD());
}

std::string PurchaseSubSystem::GetLocalizedPriceString(const std::string& pid, int32_t reverse_discount) const {
  const float f = DiscountFactor(reverse_discount);
  // The store may have become ready since the last look; a shop's prices come from it then.
  InitProducts();
  if (auto product = GetProduct(pid)) {
    double price = 0;
    const auto& text = product->localizedPrice;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), price);
    if (ec != std::errc() || end != text.data() + text.size()) {
      CommonUtils::LogError("Product " + pid + " has no readable price");
      price = 0;
    }
    return fmt::format("{} {:.2f}", product->isoCurrencyCode, static_cast<float>(price / f));
  }
  float usd = 0;
  auto item = m_Items.find(pid);
  if (item != m_Items.end()) {
    usd = item->second.priceInUSD();
  } else if (auto row = IapDataConfigManager::Instance()->GetPurchaseItem(pid)) {
    usd = row->priceInUSD();  // before Init, the catalogue itself
  }
  return fmt::format("USD {:.2f}", usd / f);
}

bool PurchaseSubSystem::Notice(const std::string& descKey, const std::string& titleKey) {
  if (!Served().notice) return false;
  Served().notice(Localized(descKey), Localized(titleKey), Localized("&key.UI_button_ok"));
  return true;
}

const char* PurchaseSubSystem::FailureNoticeKey(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::ProductUnavailable: return "&key.UI_cannot_connect_to_google_play";
    case PurchaseFailureReason::UserCancelled: return "&key.UI_purchase_cancelled";
    case PurchaseFailureReason::PaymentDeclined: return "&key.UI_purchase_declined";
    default: return nullptr;
  }
}

void PurchaseSubSystem::PurchaseItem(const std::string& product_id, PurchaseResult ret_cb, bool reward_outside) {
  m_LastFailureTold = false;
  if (m_InProgress) {
    // One purchase at a time: the one in progress keeps its caller.
    CommonUtils::Log("Purchase " + product_id + " refused: " + *m_InProgress + " is in progress");
    if (ret_cb) ret_cb(false, product_id);
    return;
  }
  // The store may have become ready since the last look.
  InitProducts();
  if (!GetProduct(product_id)) {
    // No store record (no store on this device, or not ready): say so and answer at once.
    m_LastFailureTold = Notice("&key.UI_cannot_connect_to_google_play", "");
    m_LastFailureReason = PurchaseFailureReason::ProductUnavailable;
    if (ret_cb) ret_cb(false, product_id);
    return;
  }
  m_SendRewardOutside = reward_outside;
  m_InProgress = product_id;
  PurchaseCB = std::move(ret_cb);
  if (Served().openWaiting) Served().openWaiting(kWaitingTimeOut);
  // The core books the payment with the server first; without it the store is not asked.
  QuenlowSDK::IAPManager::Instance()->PurchaseProduct(
      product_id,
      [](bool success, const std::string& pid, std::optional<IAPProductInfo> product, int32_t reason) {
        PurchaseSubSystem::Instance()->OnPurchased(success, pid, std::move(product),
                                                   static_cast<PurchaseFailureReason>(reason));
      },
      "");
}

bool PurchaseSubSystem::PaymentsOnServer() { return QuenlowSDK::IAPManager::PaymentsOnServer(); }

void PurchaseSubSystem::OnPurchased(bool success, const std::string& productId, std::optional<IAPProductInfo> product,
                                    PurchaseFailureReason failureReason) {
  if (Served().closeWaiting) Served().closeWaiting();
  if (!success) {
    CommonUtils::LogError(fmt::format("{} purchase failed by {}", productId, PurchaseFailureReasonName(failureReason)));
    // The player hears why nothing happened: the store or the game server not reached, a cancel, a decline.
    m_LastFailureTold = false;
    m_LastFailureReason = failureReason;
    if (m_InProgress == productId) {
      if (const char* key = FailureNoticeKey(failureReason)) m_LastFailureTold = Notice(key, "");
    }
    PurchaseRet(false, productId);
    return;
  }
  Fulfil(productId, product);
}

void PurchaseSubSystem::Fulfil(const std::string& productId, const std::optional<IAPProductInfo>& product) {
  const std::string digest =
      product && !product->transactionId.empty() ? Sha1::HashEx(product->transactionId) : std::string();
  auto granted = digest.empty() ? std::vector<std::string>() : ReadGranted();
  const bool marked = !digest.empty() && std::find(granted.begin(), granted.end(), digest) != granted.end();
  if (!digest.empty() && (marked || RecordHolds(digest))) {
    // Granted and saved before; only the store's confirmation was lost, or the store said it twice.
    if (marked) {
      CommonUtils::Log(productId + " payment was granted before; confirming it");
    } else {
      // The mark went (deleted, unreadable or pushed out) while the save kept the record: the mark is put back
      // in one commit before the store forgets the payment.
      CommonUtils::Log(productId + " payment is in the save's purchase records; its granted mark is restored");
      Remember(granted, digest);
      WriteGranted(granted);
      if (!SaveGrant()) {
        CommonUtils::LogError(productId + " payment's granted mark could not be saved; left unconfirmed");
        PurchaseRet(false, productId);
        return;
      }
    }
    QuenlowSDK::IAPManager::Instance()->ConfirmGranted(productId);
    PurchaseRet(true, productId);
    return;
  }
  if (!SaveInited()) {
    // Granted now, it would not be kept: the store offers it again once the save has loaded.
    auto said = Ungranted().emplace(productId, "no save is loaded");
    if (said.second) CommonUtils::LogError(productId + " payment waits for the save; it stays open at the store");
    PurchaseRet(false, productId);
    return;
  }
  // The mark and the record are in place before anything is granted, so that whichever commit first holds the
  // grant (a feature may save on its own) holds them too.
  const std::vector<std::string> before = granted;
  if (!digest.empty()) {
    Remember(granted, digest);
    WriteGranted(granted);
  }
  StorageIAP* iap = IAPData();
  auto record = std::make_shared<StoragePurchaseRecord>();
  record->SetProductID(productId);
  record->SetTime(CommonUtils::GetTimeStamp());
  iap->IAPRecords().Add(record);
  StorageIAPGrants* grants = Grants();
  if (grants && !digest.empty()) grants->Transactions().Add(digest);
  LastGrant() = {};
  GetIAPReward(productId, product);
  if (auto why = LastGrant().refused) {
    // Nothing was granted: no record, no mark, no confirmation. Said once; the store offers it again.
    iap->IAPRecords().Remove(record);
    if (grants && !digest.empty()) grants->Transactions().Remove(digest);
    WriteGranted(before);
    StorageManager::Instance()->SaveToLocal();
    if (Ungranted().emplace(productId, *why).second)
      CommonUtils::LogError(fmt::format("{} payment cannot be granted ({}); it stays open at the store", productId, *why));
    PurchaseRet(false, productId);
    return;
  }
  Ungranted().erase(productId);
  // On disk before the player sees it or the store forgets the payment; until then the store offers it again.
  const bool kept = SaveGrant();
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::IAPGetPaidEvent>(productId));
  if (kept)
    QuenlowSDK::IAPManager::Instance()->ConfirmGranted(productId);
  else
    CommonUtils::LogError(productId + " payment granted but not saved; left unconfirmed");
  if (LastGrant().callerGrants) return;  // answered already
  if (LastGrant().rowGranted) {
    // The caller that waits shows what it sold; a purchase no window waits for is shown here.
    if (m_InProgress && *m_InProgress == productId) {
      PurchaseRet(true, productId);
      return;
    }
    auto shown = std::move(LastGrant().shown);
    if (Served().showReward && !shown.empty())
      Served().showReward(shown, static_cast<int32_t>(ItemChangeReason::Iap), productId,
                          product ? product->transactionId : std::string(), [] {});
    return;
  }
  // Shown once kept: the row's rewards in the reward window, then the caller's answer.
  auto it = m_Items.find(productId);
  if (it == m_Items.end()) return;
  const ::PurchaseItem& item = it->second;
  const auto type = static_cast<eProductType>(item.productType);
  auto rewards = item.rewards();
  if (LastGrant().catalogueGranted) {
    auto answer = [productId] { PurchaseSubSystem::Instance()->PurchaseRet(true, productId); };
    if (Served().showReward) {
      Served().showReward(rewards, static_cast<int32_t>(ItemChangeReason::Iap), productId,
                          product ? product->transactionId : std::string(), answer);
      return;
    }
    answer();
    return;
  }
  switch (type) {
    case eProductType::HVBP:
      // The home pass announces its purchase by its own event; the caller is not answered.
      CommonUtils::Log(productId + ": home pass bought");
      PurchaseCB = nullptr;
      m_InProgress.reset();
      return;
    case eProductType::TMBP:
      PurchaseRet(true, productId);
      CommonUtils::Log("battle pass purchase success");
      return;
    default:
      PurchaseRet(true, productId);
  }
}

const QuenlowSDK::UnfulfilledPayments& PurchaseSubSystem::UnfulfilledPayments() const {
  return QuenlowSDK::IAPManager::Instance()->unfulfilledPayments();
}

void PurchaseSubSystem::LoadUnfulfilledPayments() { QuenlowSDK::IAPManager::Instance()->LoadUnfulfilledPayments(); }

bool PurchaseSubSystem::SetUnfulfilledPaymentId(const std::string& productId, const std::string& paymentId) {
  if (productId.empty() || paymentId.empty()) {
    CommonUtils::LogError("IAPManager: SetUnfulfilledPaymentId error productId : " + productId + " paymentId: " + paymentId);
    return false;
  }
  auto* core = QuenlowSDK::IAPManager::Instance();
  core->LoadUnfulfilledPayments();
  std::string before;
  if (!core->GetPaymentId(productId, before) || before == paymentId) return false;
  core->SetUnfulfilledPaymentId(productId, paymentId);
  return true;
}

int32_t PurchaseSubSystem::ApplyUnfulfilledPayments(const Protocol::SListUnfulfilledPayments& reply) {
  int32_t saves = 0;
  for (const auto& payment : reply.payments())
    if (UnfulfilledPayments().count(payment.product_id()) &&
        SetUnfulfilledPaymentId(payment.product_id(), payment.payment_id()))
      ++saves;
  return saves;
}

void PurchaseSubSystem::GetIAPReward(const std::string& productId, const std::optional<IAPProductInfo>& product) {
  // Headless, before the purchase's commit; what came of it is left in LastGrant for Fulfil.
  auto& outcome = LastGrant();
  auto it = m_Items.find(productId);
  if (it == m_Items.end()) {
    CommonUtils::LogError(productId + " purchase failed by can't find purchase item");
    outcome.refused = "can't find purchase item";
    return;
  }
  const ::PurchaseItem& item = it->second;
  auto rewards = item.rewards();
  const auto type = static_cast<eProductType>(item.productType);
  // Only the caller of this product's purchase grants it; a late answer for another product is granted here.
  const bool outside = m_SendRewardOutside && m_InProgress && *m_InProgress == productId;
  // A row with rewards is granted from the catalogue only when no feature sells it. The product type is looked
  // at: a remove-ads or pass product is granted by its feature (which sets its own flag and grants all the offer
  // sold); granted from its row alone, the player would pay and keep the ads or have no pass.
  if (!rewards.empty() && !outside && type == eProductType::None) {
    const int32_t reason = static_cast<int32_t>(ItemChangeReason::Iap);
    const std::string transaction = product ? product->transactionId : std::string();
    for (auto& r : rewards)
      UserData::Instance()->AddRes(static_cast<ResourceId>(r.id), r.num.Num(), reason, productId, transaction);
    outcome.catalogueGranted = true;
    return;
  }
  if (type == eProductType::None && rewards.empty()) {
    if (const auto* row = RowGranterOf(item)) {
      // Granted by the feature that sells the row, whether or not its window still waits.
      auto result = row->grant(item, product ? product->transactionId : std::string());
      outcome.refused = std::move(result.refused);
      outcome.rowGranted = !outcome.refused;
      outcome.shown = std::move(result.granted);
      return;
    }
  }
  if (type == eProductType::None) {
    if (!outside) {
      outcome.refused = "its catalogue row grants nothing";
      return;
    }
    // The caller grants what it sells in its answer, before the commit.
    outcome.callerGrants = true;
    PurchaseRet(true, productId);
    return;
  }
  auto feature = Granters().find(item.productType);
  if (feature == Granters().end() || !feature->second) {
    outcome.refused = fmt::format("no feature grants product type {}", item.productType);
    return;
  }
  outcome.refused = feature->second(item);
}

void PurchaseSubSystem::PurchaseRet(bool suc, const std::string& pid) {
  // Only the caller of this product's purchase hears it; a late or replayed answer for another leaves it waiting.
  if (!m_InProgress || *m_InProgress != pid) return;
  m_InProgress.reset();
  auto cb = std::exchange(PurchaseCB, nullptr);
  if (cb) cb(suc, pid);
}

StorageIAP* PurchaseSubSystem::IAPData() const {
  // Read through the storage manager each time: the record is the manager's, and a reload fills it in place.
  if (!Framework::Manager<StorageManager>::HasInstance()) return nullptr;
  return &StorageManager::Instance()->GetStorage<StorageMain>()->IAPData();
}

bool PurchaseSubSystem::HasBoughtProduct(const std::string& pid) const {
  const StorageIAP* iap = IAPData();
  if (!iap) return false;
  for (const auto& r : iap->IAPRecords())
    if (r && r->ProductID() == pid) return true;
  return false;
}

bool PurchaseSubSystem::IsPlayerPaid() const {
  const StorageIAP* iap = IAPData();
  return iap && iap->IAPRecords().Count() >= 1;
}

bool PurchaseSubSystem::isPalyerFirstPay() const {
  const StorageIAP* iap = IAPData();
  return iap && iap->IAPRecords().Count() == 1;
}

void PurchaseSubSystem::RestorePurchaseItems() {
  auto* store = QuenlowSDK::IAPManager::Instance();
  if (!store->IsInitialized()) return;
  store->RestorePurchases([](std::vector<std::string> ids) {
    CommonUtils::Log(fmt::format("RestorePurchases count {}", ids.size()));
    for (const auto& id : ids) CommonUtils::Log("Restored " + id);
    auto* self = PurchaseSubSystem::Instance();
    if (ids.empty()) {
      self->Notice("&key.UI_store_common_restore_purchase_notice1", "UI_panel_small_title_notice_text");
      return;
    }
    bool removeAd = false;
    for (const auto& id : ids) {
      auto row = IapDataConfigManager::Instance()->GetPurchaseItem(id);
      if (!row) {
        CommonUtils::LogError("Can't find purchase item for pid " + id);
        continue;
      }
      if (row->ContainsReward(static_cast<int32_t>(ResourceId::RemoveAd))) removeAd = true;
    }
    if (removeAd && SaveInited()) {
      StorageManager::Instance()->GetStorage<StorageMain>()->SetRemoveAd(true);
      StorageManager::Instance()->SaveToLocal();
    }
    self->Notice("&key.UI_store_common_restore_purchase_notice", "");
  });
}

void PurchaseSubSystem::CheckUnfulfilledPayments() {
  if (!SaveInited()) {
    // Granted now, they would be lost when the save loads: the store keeps them for a later check.
    CommonUtils::Log("Unfulfilled payments wait for the save");
    return;
  }
  auto* core = QuenlowSDK::IAPManager::Instance();
  core->LoadUnfulfilledPayments();
  if (PaymentsOnServer()) core->RetryFulfilments();
  if (m_Resuming) return;
  std::string first;
  for (const auto& [pid, p] : core->unfulfilledPayments())
    if (core->IsProductAlreadyOwned(pid) && !Ungranted().count(pid)) {
      first = pid;
      break;
    }
  if (first.empty()) return;
  m_Resuming = true;
  if (!PaymentsOnServer()) {
    ResumeNext();
    return;
  }
  APIManager::Instance()->Send<Protocol::CListUnfulfilledPayments, Protocol::SListUnfulfilledPayments>(
      Protocol::CListUnfulfilledPayments(),
      [](const Protocol::SListUnfulfilledPayments& reply) {
        auto* self = PurchaseSubSystem::Instance();
        self->ApplyUnfulfilledPayments(reply);
        self->ResumeNext();
      },
      [](ErrorCode code, const std::string& message, const Protocol::SListUnfulfilledPayments*) {
        CommonUtils::LogError(fmt::format("list unfulfilled payments failed with errno = {} errmsg = {}",
                                          ErrorCodeName(code), message));
        if (Served().closeWaiting) Served().closeWaiting();
        // The store's own record still grants them; the ids stay as they were.
        PurchaseSubSystem::Instance()->ResumeNext();
      });
}

void PurchaseSubSystem::ResumeNext() {
  auto* core = QuenlowSDK::IAPManager::Instance();
  std::string next;
  for (const auto& [pid, p] : core->unfulfilledPayments())
    if (core->IsProductAlreadyOwned(pid) && !Ungranted().count(pid)) {
      next = pid;
      break;
    }
  if (next.empty() || !core->IsInitialized() || core->isPurchaseInProgress()) {
    // Nothing left, or a purchase under way: the pending check asks again later.
    m_Resuming = false;
    return;
  }
  CommonUtils::Log("Unfulfilled payment for " + next);
  core->ResumeUnfulfilledPayment(
      [](bool success, const std::string& pid, std::optional<IAPProductInfo> product, int32_t reason) {
        auto* self = PurchaseSubSystem::Instance();
        // A resumed payment grants its catalogue rewards here, whatever the caller of another purchase asked.
        const bool outside = std::exchange(self->m_SendRewardOutside, false);
        self->OnPurchased(success, pid, std::move(product), static_cast<PurchaseFailureReason>(reason));
        self->m_SendRewardOutside = outside;
        if (!success) {
          self->m_Resuming = false;
          return;
        }
        // The next one once this one's fulfilment has been answered.
        engine::RoutineRunner::Start([]() -> engine::Routine {
          co_await engine::WaitUntil{[] {
            return !QuenlowSDK::IAPManager::HasInstance() || !QuenlowSDK::IAPManager::Instance()->isPurchaseInProgress();
          }};
          if (PurchaseSubSystem::HasInstance() && QuenlowSDK::IAPManager::HasInstance()) PurchaseSubSystem::Instance()->ResumeNext();
        }());
      },
      next);
}

void PurchaseSubSystem::OpenShopPanel(std::function<void(engine::Behaviour*)> onClose) {
  engine::Behaviour* shop = Framework::WindowPort::Open(UINameConst::GameShopPanel);
  if (!shop) {
    QuenlowSDK::DebugUtil::Log("Shop window is not available");
    // The player who asked for the shop is told it is closed rather than left with a tap that does nothing.
    Framework::WindowPort::Notice(kShopClosedKey);
    if (onClose) onClose(nullptr);
    return;
  }
  if (!onClose) return;
  // Runs once, when this shop window reports its close.
  engine::Ref<engine::Behaviour> ref(shop);
  Framework::WindowPort::WhenClosed(shop, [ref, onClose = std::move(onClose)] { onClose(ref.get()); });
}
