// The purchase core: the store's start, one purchase at a time, the payment records, resumes, restores and
// the task queue.
#include "monetisation/IAPManager.h"
#include "monetisation/IAPUtils.h"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "analytics/BIManager.h"
#include "engine/assets/JsonText.h"
#include "engine/core/Application.h"
#include "engine/core/Installed.h"
#include "engine/platform/Prefs.h"
#include "engine/routines/Routine.h"
#include "framework/utils/CommonUtilsTween.h"
#include "network/APIManager.h"
#include "network/proto/bi.pb.h"
#include "network/proto/payment.pb.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/core/TimerManager.h"
#include "sdk/store/StoreReceipt.h"
#include "sdk/util/DamagedSetting.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/Utils.h"

namespace QuenlowSDK {

namespace {

namespace Protocol = Network::API::Protocol;
using Network::API::APIManager;
using Network::API::ErrorCode;
using Network::API::ErrorCodeName;
using Step = Protocol::BiEventCommon::IapStep;
using Network::BI::BIManager;

// The Status of a payment whose grant is committed, while 0 marks one still open. The reader of
// the saved records accepts these two values alone, and FulfillPayment sends nothing to the server
// before this one is set.
constexpr int32_t kAccepted = 2;

// The core is held by a shared pointer because its delayed work takes weak handles through
// weak_from_this, which needs a shared owner.
std::shared_ptr<IAPManager>& Held() {
  static std::shared_ptr<IAPManager> core;
  return core;
}

// The API client's booking: a payment is booked only with a logged-in game server.
class ServerPaymentBooking : public IPaymentBooking {
 public:
  static bool Online() { return IAPManager::PaymentsOnServer(); }
  void Prepare(const std::string& productId, std::function<void(const std::string&)> ok,
               std::function<void(const std::string&)> fail) override {
    if (!Online()) {
      // The refusal waits one frame, so the caller has left its own call before `fail` runs, much
      // as with a server answer.
      engine::RoutineRunner::Start(CommonUtils::DelayWorkFrame(1, [fail] { fail("not logged in to the game server"); }));
      return;
    }
    Protocol::CPreparePayment request;
    request.set_product_id(productId);
    // The error code goes to the log and `fail` gets the message text alone, which PreparePayment
    // passes on to analytics.
    APIManager::Instance()->Send<Protocol::CPreparePayment, Protocol::SPreparePayment>(
        request, [ok](const Protocol::SPreparePayment& reply) { ok(reply.payment().payment_id()); },
        [fail](ErrorCode code, const std::string& message, const Protocol::SPreparePayment*) {
          DebugUtil::LogError("{0}", fmt::format("IAPManager: prepare purchase failed with errno = {} errmsg = {}",
                                                 ErrorCodeName(code), message));
          fail(message);
        });
  }
  void Fulfil(const std::string& paymentId, std::function<void()> ok,
              std::function<void(int32_t, const std::string&)> fail) override {
    if (!Online()) {
      // Code 0 goes with the offline refusal. FulfillPayment compares the code with the
      // already-fulfilled error, so this answer must not carry that one.
      engine::RoutineRunner::Start(CommonUtils::DelayWorkFrame(1, [fail] { fail(0, "not logged in to the game server"); }));
      return;
    }
    Protocol::CFulfillPayment request;
    request.set_payment_id(paymentId);
    APIManager::Instance()->Send<Protocol::CFulfillPayment, Protocol::SFulfillPayment>(
        request, [ok](const Protocol::SFulfillPayment&) { ok(); },
        [fail](ErrorCode code, const std::string& message, const Protocol::SFulfillPayment*) {
          // The code is handed on as a number because the caller treats one server error, a
          // payment fulfilled before, as a success.
          fail(static_cast<int32_t>(code), message);
        });
  }
};

engine::Installed<std::shared_ptr<IPaymentBooking>>& BookingSlot() {
  static engine::Installed<std::shared_ptr<IPaymentBooking>> slot;
  return slot;
}

// The server booking is made at the first use of an empty slot, so a booking installed earlier
// through UseBooking takes its place.
IPaymentBooking& Booking() {
  auto& slot = BookingSlot().Get();
  if (!slot) slot = std::make_shared<ServerPaymentBooking>();
  return *slot;
}

// The comma expression registers the hook while the program's statics are set up, and the constant
// exists just to carry that call. After a reset the next Instance() builds a new core with no
// purchase state.
[[maybe_unused]] const bool kReset = (engine::Application::AddResetHook([] { Held().reset(); }), true);

// Analytics must not stop a purchase: without a BI manager the step is dropped, and a standard
// exception from sending is logged and goes no further.
void SendStep(Step step, const std::string& productId, const std::string& paymentId = {}, const std::string& data = {},
              const std::string& transactionId = {}) {
  if (!BIManager::HasInstance()) return;
  Protocol::BiEventCommon::IapDetail detail;
  detail.set_iap_step(step);
  detail.set_product_id(productId);
  detail.set_payment_id(paymentId);
  detail.set_data(data);
  detail.set_transaction_id(transactionId);
  try {
    BIManager::Instance()->SendCommonEvent(detail);
  } catch (const std::exception& e) {
    DebugUtil::LogError("{0}", std::string("IAPManager: IapDetail not sent: ") + e.what());
  }
}

// The line is passed as an argument and not as the format, so braces inside a product title or an
// error text are not read as placeholders.
void Log(const std::string& line) { DebugUtil::Log("{0}", line); }
void LogError(const std::string& line) { DebugUtil::LogError("{0}", line); }

// A member that is absent or null reads as an empty text. One of another type throws, and
// ParseUnfulfilledPayments turns that into a refusal of the whole text.
std::string Member(const nlohmann::json& entry, const char* name, const std::string& key) {
  auto it = entry.find(name);
  if (it == entry.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::runtime_error("entry " + key + " member " + name + " is not a text");
  return it->get<std::string>();
}

}  // namespace

const char* EProductTypeName(EProductType type) {
  switch (type) {
    case EProductType::CONSUMABLE: return "CONSUMABLE";
    case EProductType::NONCONSUMABLE: return "NONCONSUMABLE";
    case EProductType::SUBSCRIPTION: return "SUBSCRIPTION";
    case EProductType::UNKNOWN: break;
  }
  return "UNKNOWN";
}

// Being logged in is not enough: a client with an empty host counts as offline, and both booking
// calls then fail on the next frame.
bool IAPManager::PaymentsOnServer() {
  if (!Framework::Manager<APIManager>::HasInstance()) return false;
  auto* api = APIManager::Instance();
  return !api->host().empty() && api->HasLogin();
}

// The raw pointer is good until the reset hook drops the core. Work that runs later should hold a
// weak handle, as the tasks in this class do.
IAPManager* IAPManager::Instance() {
  auto& core = Held();
  if (!core) core = std::make_shared<IAPManager>();
  return core.get();
}

// Asks without building the core, unlike Instance().
bool IAPManager::HasInstance() { return static_cast<bool>(Held()); }

// The slot is read again at each booking call, so the new booking serves the next prepare or
// fulfil, while a request already sent keeps its own callbacks.
void IAPManager::UseBooking(std::shared_ptr<IPaymentBooking> booking) { BookingSlot().Set(std::move(booking)); }

IAPManager::IAPManager() {
  // The timer holds a weak handle: a core that is gone stops ticking.
  TimerManager::Instance()->AddDelegate([this, alive = std::weak_ptr<int>(m_Alive)](float dt) {
    // A separate token is used because weak_from_this gives nothing while the constructor still
    // runs. The lock is tested before `this` is touched.
    if (alive.lock()) Update(dt);
  });
}

IStoreService* IAPManager::Store() const { return IStoreService::Current(); }

// Does nothing once the store is up. Update calls it again with the same lists after a failed
// start, which is why the lists are kept in members.
void IAPManager::Init(const std::vector<std::string>& consumable, const std::vector<std::string>& nonConsumable,
                      const std::vector<std::string>& subscription) {
  if (IsInitialized()) return;
  isInitializing = true;
  consumableProductIds = consumable;
  nonconsumableProductIds = nonConsumable;
  subProductIds = subscription;
  // The saved payments must be in memory before the store starts: a purchase left over from an
  // earlier run may be delivered as soon as it is up, and ProcessPurchase looks for its record.
  LoadUnfulfilledPayments();
  StartStore();
}

void IAPManager::StartStore() {
  if (!consumableProductIds.empty()) {
    std::vector<StoreProductDefinition> products;
    for (const auto& id : consumableProductIds) products.push_back({id, StoreProductType::Consumable});
    for (const auto& id : nonconsumableProductIds) products.push_back({id, StoreProductType::NonConsumable});
    for (const auto& id : subProductIds) products.push_back({id, StoreProductType::Subscription});
    // The store gets a weak handle, so it does not keep the core alive after a reset.
    Store()->Initialize(weak_from_this(), products);
  }
  // Nothing to sell: the store is not started, and the core stays initialising, so the retry loop leaves it.
  SendStep(Step::BiEventCommon_IapStep_IAP_STEP_INITIALIZE, "", "",
           fmt::format("consumableProductIdsCount = {} nonconsumableProductIdsCount = {}", consumableProductIds.size(),
                       nonconsumableProductIds.size()));
}

void IAPManager::LoadUnfulfilledPayments() {
  if (m_PaymentsLoaded) return;
  // Set before reading, so a second Init after a failed store start does not load the old text
  // over records changed in the meantime.
  m_PaymentsLoaded = true;
  if (!engine::Prefs::HasKey(UNFULFILLED_PAYMENTS_KEY)) return;
  constexpr const char* kConsequence = "open payments are taken from the server's list";
  std::string text;
  try {
    text = Utils::ReadFromLocal(UNFULFILLED_PAYMENTS_KEY, "");
  } catch (const std::exception&) {
    // The unreadable text is moved aside and the run goes on with no local records.
    MoveAsideDamagedSetting(UNFULFILLED_PAYMENTS_KEY, "does not decipher", kConsequence);
    return;
  }
  if (text.empty()) return;
  std::string why;
  auto read = ParseUnfulfilledPayments(text, why);
  if (!read) {
    // A text that deciphers but does not parse takes the same way out, this time with the parser's
    // own reason.
    MoveAsideDamagedSetting(UNFULFILLED_PAYMENTS_KEY, why, kConsequence);
    return;
  }
  // The count only: the records hold receipts.
  Log(fmt::format("IAPManager: LoadUnfulfilledPayments : {} payments", read->size()));
  for (auto& [pid, p] : *read) m_UnfulfilledPayments[pid] = p;
}

// Reads all or nothing: one bad entry refuses the whole text, so a half-read list is not used and
// later saved over the full one. For example, an entry "a" with Status 1 gives no result and sets
// `why` to "entry a has no status 0 or 2".
std::optional<UnfulfilledPayments> IAPManager::ParseUnfulfilledPayments(const std::string& text, std::string& why) {
  auto json = engine::TryParseJsonText(text, why);
  if (!json) return std::nullopt;
  if (!json->is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  UnfulfilledPayments out;
  try {
    for (auto& [pid, entry] : json->items()) {
      if (pid.empty() || !entry.is_object()) throw std::runtime_error("entry " + pid + " is not an object");
      UnfulfilledPayment p;
      p.PaymentId = Member(entry, "PaymentId", pid);
      p.ProductId = Member(entry, "ProductId", pid);
      // The map key is the product id, so an entry without its own ProductId can be completed from
      // the key.
      if (p.ProductId.empty()) p.ProductId = pid;
      p.TransactionId = Member(entry, "TransactionId", pid);
      p.Receipt = Member(entry, "Receipt", pid);
      p.UserData = Member(entry, "UserData", pid);
      // Status and pending may be missing, in which case the record keeps its default. When
      // present they must have the right type, and a null is refused here although the text
      // members allow it.
      if (auto it = entry.find("Status"); it != entry.end()) {
        auto status = engine::JsonInt32(*it);
        if (!status || (*status != 0 && *status != kAccepted))
          throw std::runtime_error("entry " + pid + " has no status 0 or 2");
        p.Status = *status;
      }
      if (auto it = entry.find("pending"); it != entry.end()) {
        if (!it->is_boolean()) throw std::runtime_error("entry " + pid + " member pending is not a boolean");
        p.pending = it->get<bool>();
      }
      out[pid] = std::move(p);
    }
  } catch (const std::exception& e) {
    why = e.what();
    return std::nullopt;
  }
  return out;
}

// The member names must stay the same as those ParseUnfulfilledPayments looks up, or saved
// payments would lose their ids and receipts at the next start. The ordered JSON type keeps the
// entries in the order in which they are added.
std::string IAPManager::WriteUnfulfilledPayments(const UnfulfilledPayments& payments) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [pid, p] : payments)
    json[pid] = {{"PaymentId", p.PaymentId}, {"ProductId", p.ProductId}, {"TransactionId", p.TransactionId},
                 {"Status", p.Status},       {"Receipt", p.Receipt},     {"UserData", p.UserData},
                 {"pending", p.pending}};
  return json.dump();
}

// The whole map is written each time, so a save that fails is made good by the next one that
// works. Errors are logged and not thrown, because the callers are in the middle of a purchase and
// still have to finish it.
void IAPManager::SaveUnfulfilledPayments() {
  try {
    // Turning the records into text can throw too, for instance when a member holds invalid UTF-8,
    // so it stands inside the try block.
    Utils::SaveToLocal(UNFULFILLED_PAYMENTS_KEY, WriteUnfulfilledPayments(m_UnfulfilledPayments));
    engine::Prefs::Save();
    // The count only: the records hold receipts.
    Log(fmt::format("IAPManager: SaveUnfulfilledPayments : {} payments", m_UnfulfilledPayments.size()));
  } catch (const std::exception& e) {
    LogError(std::string("IAPManager: unfulfilled payments not saved: ") + e.what());
  }
}

void IAPManager::OnInitialized() {
  isInitializing = false;
  // The state is settled before the event at the end goes out, so a listener may ask for products
  // or start a purchase at once.
  m_Initialized = true;
  Log("IAPManager: On Initialized Successfully !");
  for (const auto& product : Store()->Products()) {
    // A product for which the store sent no metadata has no price or title, so it is skipped and
    // its ownership flag is left as it was.
    if (!product.hasMetadata) continue;
    const auto type = GetProductTypeByProductId(product.productId);
    // Ownership at start is read from the receipt. A product that is in none of the lists given to
    // Init has no flag map and is passed over.
    if (auto* flags = OwnedFlags(type)) (*flags)[product.productId] = product.hasReceipt();
    Log(fmt::format("IAPManager: product type = {} title = {} storeId = {} id = {} owned = {} price = {} "
                    "description = {} currency = {}",
                    static_cast<int32_t>(product.type), product.localizedTitle, product.storeSpecificId,
                    product.productId, product.hasReceipt(), product.localizedPriceString,
                    product.localizedDescription, product.isoCurrencyCode));
    // The currency is learned from a product with metadata; while Has_Inited is set,
    // LearnDeviceCurrency is not called.
    if (IAPUtils::Has_Inited || IAPUtils::LearnDeviceCurrency(product))
      Log("IAPManager: IAPUtils.DeviceCurrencySymbol = " + IAPUtils::DeviceCurrencySymbol);
  }
  EventManager::Instance()->Trigger<SDKEvents::IAPInitialized>()->Trigger();
  SendStep(Step::BiEventCommon_IapStep_IAP_STEP_INITIALIZE_SUCCESS, "");
}

void IAPManager::OnInitializeFailed(InitializationFailureReason reason, const std::string& message) {
  // Clearing this lets the retry in Update call Init again. If it stayed set, the store would not
  // be started a second time in this run.
  isInitializing = false;
  LogError(fmt::format("IAPManager: OnInitializeFailed. Reason: {}. Message: {}", InitializationFailureReasonName(reason),
                       message));
  // The cases differ in their log hint alone; the retry treats them all alike.
  switch (reason) {
    case InitializationFailureReason::PurchasingUnavailable:
      Log("IAPManager: Billing disabled! Ask the user if billing is disabled in device settings.");
      break;
    case InitializationFailureReason::NoProductsAvailable:
      Log("IAPManager: No products available for purchase! Developer configuration error; check product metadata!");
      break;
    case InitializationFailureReason::AppNotKnown:
      Log("IAPManager: Is your App correctly uploaded on the relevant publisher console?");
      break;
  }
  SendStep(Step::BiEventCommon_IapStep_IAP_STEP_INITIALIZE_FAILURE, "", "",
           std::string(InitializationFailureReasonName(reason)) + (message.empty() ? "" : " " + message));
}

// Ends a purchase towards its caller and does nothing when no callback is held.
void IAPManager::Callback(bool success, const std::string& productId, std::optional<IAPProductInfo> product,
                          int32_t reason) {
  if (!callback) return;
  // The callback is taken out before it is called. It therefore runs once, and a new callback
  // stored from inside it is not wiped afterwards.
  auto cb = std::exchange(callback, nullptr);
  // The reset does not change this call's answer: `reason` was passed by value, even when the
  // argument was failureReason itself.
  failureReason = 7;
  cb(success, productId, std::move(product), reason);
}

// The path is booking, store, ProcessPurchase, queued task, callback. The first three refusals
// reach `cb` inside this call; later outcomes arrive after the booking has answered.
void IAPManager::PurchaseProduct(const std::string& productId, PurchaseCallback cb, const std::string& userData) {
  SendStep(Step::BiEventCommon_IapStep_IAP_STEP_START, productId);
  if (!IsInitialized()) {
    LogError("IAPManager: PurchaseProduct " + productId + " failed. Not initialized.");
    if (cb) cb(false, productId, std::nullopt, 0);
    return;
  }
  if (m_IsPurchaseInProgress) {
    if (cb) cb(false, productId, std::nullopt, 6);
    return;
  }
  // The product is looked up before the booking, so no payment is opened on the server for
  // something the store cannot sell now.
  auto product = Store()->WithID(productId);
  if (!product || !product->availableToPurchase) {
    LogError("IAPManager: PurchaseProduct: FAILED. Not purchasing product, either is not found or is not available "
             "for purchase productId = " + productId);
    if (cb) cb(false, productId, std::nullopt, 2);
    return;
  }
  Log("IAPManager: Purchasing product asychronously: '" + productId + "'");
  std::weak_ptr<IAPManager> self = weak_from_this();
  // The payment is booked before the store is asked, so when the charge comes back there is
  // already a saved record with a payment id to attach the receipt to.
  PreparePayment(
      productId,
      [self, productId, cb, product](bool prepared) {
        auto core = self.lock();
        if (!core) return;
        if (!prepared) {
          LogError("IAPManager: prepare product " + productId + " failed");
          if (cb) cb(false, productId, product, 2);
          return;
        }
        // The purchase is marked as running after the booking answers, so two quick calls can both
        // pass the first check. If A and B are both waiting and A answers first, A goes to the
        // store and B is refused here with reason 6.
        if (core->m_IsPurchaseInProgress) {
          if (cb) cb(false, productId, std::nullopt, 6);
          return;
        }
        // All four fields are set before the store is asked, because its answer is matched against
        // the purchasing product id and delivered through `callback`.
        core->m_IsPurchaseInProgress = true;
        core->m_PurchasingProductId = productId;
        core->callback = cb;
        core->failureReason = 7;
        SendStep(Step::BiEventCommon_IapStep_IAP_STEP_INITIATE, productId);
        core->Store()->InitiatePurchase(productId, "");
      },
      userData);
}

void IAPManager::PreparePayment(const std::string& productId, std::function<void(bool)> completion,
                                const std::string& userData) {
  std::weak_ptr<IAPManager> self = weak_from_this();
  Booking().Prepare(
      productId,
      [self, productId, completion, userData](const std::string& paymentId) {
        auto core = self.lock();
        if (!core) return;
        Log("prepare purchase with productId = " + productId + " paymentId = " + paymentId);
        UnfulfilledPayment p;
        p.PaymentId = paymentId;
        p.ProductId = productId;
        p.UserData = userData;
        // Records are kept by product id, so a product has one record at a time and this one takes
        // the place of any earlier one.
        core->m_UnfulfilledPayments[productId] = p;
        // Saved before completion(true) lets the store charge, so a run that ends in between still
        // finds the payment id and the user data.
        core->SaveUnfulfilledPayments();
        SendStep(Step::BiEventCommon_IapStep_IAP_STEP_PREPARE, productId, paymentId, "success");
        completion(true);
      },
      [productId, completion](const std::string& error) {
        // A failed booking writes no record; the error text goes to analytics and the caller
        // learns just that it failed.
        SendStep(Step::BiEventCommon_IapStep_IAP_STEP_PREPARE, productId, "", error);
        completion(false);
      });
}

// The return value tells the store what to do with the transaction: Complete closes it, while
// Pending keeps it open until ConfirmPendingPurchase. Pending is the answer for a receipt that was
// accepted, because nothing has been granted at this point.
PurchaseProcessingResult IAPManager::ProcessPurchase(const IAPProductInfo& product) {
  const std::string& id = product.productId;
  Log("IAPManager: Purchase OK: " + id);
  if (auto* flags = OwnedFlags(GetProductTypeByProductId(id))) (*flags)[id] = true;
  // The receipt's size only: receipts are never written to logs or analytics.
  SendStep(Step::BiEventCommon_IapStep_IAP_STEP_CALLBACK, id, "", fmt::format("receipt {} bytes", product.receipt.size()),
           product.transactionId);
  // Both tests are needed: while A is being bought, a delivery of B must not end A's purchase or
  // use up A's callback.
  const bool underWay = m_IsPurchaseInProgress && m_PurchasingProductId == id;
  // Nothing is taken on a receipt that does not prove this purchase.
  if (auto why = StoreReceipt::Verify(product.receipt, id, product.transactionId, StoreReceipt::PublicKey()); !why.empty()) {
    LogError("IAPManager: receipt of " + id + " refused: " + why);
    SendStep(Step::BiEventCommon_IapStep_IAP_STEP_FAILURE, id, "", "receipt_refused: " + why);
    if (underWay) {
      // The running state is cleared before the callback, so the caller may start another purchase
      // from inside it.
      m_PurchasingProductId.reset();
      m_IsPurchaseInProgress = false;
      Callback(false, id, product, static_cast<int32_t>(PurchaseFailureReason::SignatureInvalid));
    }
    return PurchaseProcessingResult::Complete;
  }
  auto it = m_UnfulfilledPayments.find(id);
  // This covers a booked payment whose receipt had not come yet. The save follows on both paths
  // below, here or in AcceptPayment.
  if (it != m_UnfulfilledPayments.end() && it->second.Receipt.empty()) {
    it.value().TransactionId = product.transactionId;
    it.value().Receipt = product.receipt;
    Log("IAPManager: a late receipt was attached to the payment of " + id);
  }
  if (underWay) {
    AcceptPayment(product);
    return PurchaseProcessingResult::Pending;
  }
  // Reading the purchasing product id relies on a rule of this class: the id and the in-progress
  // flag are set together and cleared together.
  if (m_IsPurchaseInProgress)
    SendStep(Step::BiEventCommon_IapStep_IAP_STEP_CALLBACK, id, "", "purchasingProductId:" + *m_PurchasingProductId +
                                                                        " not equal productId:" + id);
  else
    SendStep(Step::BiEventCommon_IapStep_IAP_STEP_CALLBACK, id, "", "purchase_not_in_progress");
  // Charged but not asked for now (an earlier run ended, or another purchase is under way): kept open at the
  // store and resumed later, never closed without its grant.
  auto& p = m_UnfulfilledPayments[id];
  // A record made just now by the lookup has no payment id, since no booking was made for it. One
  // that existed before keeps its payment id and user data.
  p.ProductId = id;
  p.TransactionId = product.transactionId;
  p.Receipt = product.receipt;
  // Status 0 together with a receipt is what IsProductAlreadyOwned tests, so this is what lets
  // ResumeUnfulfilledPayment pick the record up.
  p.Status = 0;
  // Makes Update announce the payment at intervals until ConfirmGranted clears the mark.
  p.pending = true;
  SaveUnfulfilledPayments();
  return PurchaseProcessingResult::Pending;
}

// The common way to a grant for a fresh delivery and for a resumed payment. Both set the
// in-progress flag and the purchasing id before they call it.
void IAPManager::AcceptPayment(const IAPProductInfo& product) {
  // Status 2 waits for the grant's commit (ConfirmGranted): a run that ends before it leaves the payment to be
  // resumed, not to be fulfilled ungranted.
  auto it = m_UnfulfilledPayments.find(product.productId);
  if (it != m_UnfulfilledPayments.end()) {
    it.value().TransactionId = product.transactionId;
    it.value().Receipt = product.receipt;
    SaveUnfulfilledPayments();
  }
  // The id is copied because `product` belongs to the caller and may be gone when the task runs.
  const std::string id = product.productId;
  std::weak_ptr<IAPManager> self = weak_from_this();
  // The grant is queued so that it runs from Update and not inside the store's own call, before
  // ProcessPurchase has returned Pending.
  addTask([self, id] {
    if (auto core = self.lock()) core->DoConfirmPendingPurchaseByID(id);
  });
}

// Runs as a queued task: it puts the product and its record together, hands them to the caller and
// then looks whether the grant was confirmed.
void IAPManager::DoConfirmPendingPurchaseByID(const std::string& productId) {
  auto product = Store()->WithID(productId);
  const bool purchasable = product && product->availableToPurchase;
  if (!purchasable) {
    SendStep(Step::BiEventCommon_IapStep_IAP_STEP_FAILURE, productId, "", "not_available_to_purchase");
    // The store charged it before dropping the product: it is still granted, once, by its transaction.
    if (!product) product = IAPProductInfo{productId};
  }
  // The store's product entry need not carry this transaction, so its id and receipt are taken
  // from the saved record.
  if (auto it = m_UnfulfilledPayments.find(productId); it != m_UnfulfilledPayments.end()) {
    product->transactionId = it->second.TransactionId;
    product->receipt = it->second.Receipt;
  }
  if (!callback) {
    // No one to grant it: the transaction stays open for a resume.
    if (purchasable) SendStep(Step::BiEventCommon_IapStep_IAP_STEP_FAILURE, productId, "", "purchase_not_in_progress");
    m_PurchasingProductId.reset();
    m_IsPurchaseInProgress = false;
    return;
  }
  // Callback and ConfirmGranted shake hands through this field: cleared here, set by
  // ConfirmGranted and compared after the callback returns.
  m_GrantedNow.reset();
  // The caller grants here and commits the grant with its record, then calls ConfirmGranted.
  Callback(true, productId, product, failureReason);
  // The confirmation has to come while the callback is still running. Without it the record keeps
  // Status 0 and its receipt, so it can be resumed. With it the purchase stays marked as running
  // until the fulfilment answers.
  if (m_GrantedNow != productId) {
    LogError("IAPManager: " + productId + " was not granted and saved; its transaction stays open");
    m_PurchasingProductId.reset();
    m_IsPurchaseInProgress = false;
  }
  m_GrantedNow.reset();
}

// Call this after the grant and its record are committed, because it closes the store transaction
// and the store will then have nothing left to deliver. The record is marked next and the server
// is told last.
void IAPManager::ConfirmGranted(const std::string& productId) {
  m_GrantedNow = productId;
  Store()->ConfirmPendingPurchase(productId);
  // A completed purchase is tracked by its product id (the tracking table's product rows).
  if (BIManager::HasInstance()) BIManager::Instance()->ThirdPartyTrack(productId, nullptr);
  // A consumable can be bought again, so it stops counting as owned once granted. The other types
  // keep their flag.
  if (GetProductTypeByProductId(productId) == EProductType::CONSUMABLE) consumableProductInfo[productId] = false;
  auto it = m_UnfulfilledPayments.find(productId);
  if (it != m_UnfulfilledPayments.end()) {
    // Saved before the server is asked: if the run ends before the answer, the record is found as
    // accepted, is not granted a second time, and RetryFulfilments can send it again.
    it.value().Status = kAccepted;
    it.value().pending = false;
    SaveUnfulfilledPayments();
  }
  // Worked out now and not in the answer, because by then another purchase may hold these fields.
  // A confirmation for a product that is not the running one must leave them alone.
  const bool mine = m_PurchasingProductId == productId;
  std::weak_ptr<IAPManager> self = weak_from_this();
  // The result is ignored on purpose: the player has the goods, so the purchase ends here even if
  // the server did not answer well, and the record is kept for a retry.
  FulfillPayment(productId, [self, mine](bool) {
    auto core = self.lock();
    if (!core || !mine) return;
    core->m_PurchasingProductId.reset();
    core->m_IsPurchaseInProgress = false;
  });
}

// Tells the server that a granted payment is done and drops its record. Each refusal below calls
// `completion` with false before this method returns, so callers must be ready for an answer
// inside the call.
void IAPManager::FulfillPayment(const std::string& productId, std::function<void(bool)> completion) {
  auto it = m_UnfulfilledPayments.find(productId);
  if (it == m_UnfulfilledPayments.end()) {
    LogError("IAPManager: fulfill purchase productId " + productId + " not found in unfulfilledPayments");
    completion(false);
    return;
  }
  // Status 0 means that the grant is not committed. Fulfilling such a payment would close it on
  // the server with nothing given.
  if (it->second.Status != kAccepted) {
    LogError(fmt::format("IAPManager: fulfill purchase productId {} wrong status {} unfulfilledPayments", productId,
                         Protocol::Payment::PaymentStatus_Name(it->second.Status)));
    completion(false);
    return;
  }
  if (it->second.PaymentId.empty()) {
    // Delivered by the store without a booking: nothing to fulfil on the server.
    LogError("IAPManager: fulfill purchase productId " + productId + " has no payment id");
    // The grant is already committed at this point, so the record has no more use. The answer is
    // still false, as no fulfilment took place.
    m_UnfulfilledPayments.erase(productId);
    SaveUnfulfilledPayments();
    completion(false);
    return;
  }
  // Both ids are copied, since the record may be changed or erased before the server answers.
  const std::string paymentId = it->second.PaymentId;
  const std::string transactionId = it->second.TransactionId.empty() ? "null" : it->second.TransactionId;
  // A retry can meet a payment whose first request is still out. It is not sent twice, and this
  // false means "already under way", not that the first request failed.
  if (std::find(m_FulfilsInFlight.begin(), m_FulfilsInFlight.end(), paymentId) != m_FulfilsInFlight.end()) {
    completion(false);
    return;
  }
  m_FulfilsInFlight.push_back(paymentId);
  std::weak_ptr<IAPManager> self = weak_from_this();
  auto done = [self, productId, paymentId, completion](bool fulfilled) {
    auto core = self.lock();
    if (!core) return;
    // Taken off the list for a failure as well, otherwise the payment could not be tried again in
    // this run.
    std::erase(core->m_FulfilsInFlight, paymentId);
    auto found = core->m_UnfulfilledPayments.find(productId);
    // A later purchase of the product may have opened another payment meanwhile.
    if (fulfilled && found != core->m_UnfulfilledPayments.end() && found->second.PaymentId == paymentId) {
      // A purchase of the product delivered meanwhile keeps its record, without the fulfilled payment's id.
      if (found->second.Status == kAccepted)
        core->m_UnfulfilledPayments.erase(productId);
      else
        found.value().PaymentId.clear();
      core->SaveUnfulfilledPayments();
    }
    // Called after the record is updated and saved, so the completion sees the final state.
    completion(fulfilled);
  };
  Booking().Fulfil(
      paymentId,
      [productId, paymentId, transactionId, done] {
        Log("IAPManager: fulfill purchase success productId = " + productId + " paymentId = " + paymentId);
        SendStep(Step::BiEventCommon_IapStep_IAP_STEP_FULFILL, productId, paymentId, "success", transactionId);
        done(true);
      },
      [productId, paymentId, transactionId, done](int32_t code, const std::string& error) {
        // Fulfilled before (the answer was lost): the server holds it fulfilled, so the record goes.
        if (code == static_cast<int32_t>(ErrorCode::PAYMENT_ALREADY_FULFILLED_ERROR)) {
          Log("IAPManager: fulfill purchase productId " + productId + " was fulfilled before");
          done(true);
          return;
        }
        LogError(fmt::format("IAPManager: fulfill purchase productId {} failed with errno = {} errmsg = {}", productId,
                             ErrorCodeName(code), error));
        SendStep(Step::BiEventCommon_IapStep_IAP_STEP_FULFILL, productId, paymentId, error, transactionId);
        // The record stays with its accepted status and its payment id, which is what
        // RetryFulfilments selects.
        done(false);
      });
}

void IAPManager::RetryFulfilments() {
  // The ids are collected first because FulfillPayment may erase records, which must not happen
  // while the map is being walked.
  std::vector<std::string> accepted;
  for (const auto& [pid, p] : m_UnfulfilledPayments)
    if (p.Status == kAccepted && !p.PaymentId.empty()) accepted.push_back(pid);
  for (const auto& pid : accepted) FulfillPayment(pid, [](bool) {});
}

// Ends the running purchase with the store's reason. The prepared record is left as it is, so a
// receipt that arrives later can still be attached to it.
void IAPManager::OnPurchaseFailed(const IAPProductInfo& product, PurchaseFailureReason reason) {
  const std::string& id = product.productId;
  std::string line = fmt::format("OnPurchaseFailed product = {} reason = {} error_code = {}", id,
                                 PurchaseFailureReasonName(reason), Store()->LastErrorCode());
  if (auto description = Store()->LastFailureDescription(); !description.empty()) line += " description = " + description;
  LogError(line);
  // Cleared before the callback at the end, so the caller may try again from inside it.
  m_PurchasingProductId.reset();
  m_IsPurchaseInProgress = false;
  SendStep(Step::BiEventCommon_IapStep_IAP_STEP_FAILURE, id, "",
           reason == PurchaseFailureReason::Unknown ? std::string(PurchaseFailureReasonName(reason)) + line
                                                    : PurchaseFailureReasonName(reason));
  // The store reports a transaction it already holds. If the record has an ungranted receipt, the
  // transaction must stay open for a resume; without one there is nothing to grant from, and it is
  // confirmed so that it does not block the next purchase.
  if (reason == PurchaseFailureReason::DuplicateTransaction && !IsProductAlreadyOwned(id)) {
    std::weak_ptr<IAPManager> self = weak_from_this();
    // The capture makes its own copy of the text although `id` is a reference, so the task does
    // not depend on `product`.
    addTask([self, id] {
      auto core = self.lock();
      // The product is looked up again because the task runs later, when the store may no longer
      // list it.
      if (!core || !core->Store()->WithID(id)) return;
      core->Store()->ConfirmPendingPurchase(id);
      SendStep(Step::BiEventCommon_IapStep_IAP_STEP_FAILURE, id, "", "duplicate_transaction_not_owned_confirm");
    });
  }
  Callback(false, id, product, static_cast<int32_t>(reason));
}

void IAPManager::OnDeferred(const IAPProductInfo& product) {
  LogError("Purchase deferred: " + product.productId);
  if (BIManager::HasInstance())
    BIManager::Instance()->SendException(std::runtime_error("iOS延时处理，暂未实现"), 0, "IAPManager");
  // The purchase ends here rather than waiting on a store answer that may never come; its prepared record
  // stays, and a later delivery of it is resumed.
  m_PurchasingProductId.reset();
  m_IsPurchaseInProgress = false;
  // The state above is already free at this point, so the callback may start another purchase.
  Callback(false, product.productId, product, static_cast<int32_t>(PurchaseFailureReason::ExistingPurchasePending));
}

// Takes up one paid but ungranted payment per call and sends it down the same path as a fresh
// purchase. An empty productId accepts the first such record in the map's order.
void IAPManager::ResumeUnfulfilledPayment(PurchaseCallback cb, const std::string& productId) {
  if (!IsInitialized() || Store()->Products().empty() || m_UnfulfilledPayments.empty()) {
    if (cb) cb(false, productId, std::nullopt, 3);
    return;
  }
  if (m_IsPurchaseInProgress) {
    if (cb) cb(false, productId, std::nullopt, 6);
    return;
  }
  for (const auto& [pid, p] : m_UnfulfilledPayments) {
    // Records that were merely prepared, or were already granted, fail the first test, so a resume
    // cannot grant twice.
    if (!IsProductAlreadyOwned(pid) || (!productId.empty() && p.ProductId != productId)) continue;
    if (cb) {
      callback = cb;
      failureReason = 7;
    }
    // From here on the payment counts as the running purchase, so PurchaseProduct answers with
    // reason 6 until it ends.
    m_IsPurchaseInProgress = true;
    m_PurchasingProductId = pid;
    // A product the store no longer lists is built from its id alone, so a payment already made
    // can still be granted.
    IAPProductInfo product = Store()->WithID(pid).value_or(IAPProductInfo{pid});
    product.transactionId = p.TransactionId;
    product.receipt = p.Receipt;
    AcceptPayment(product);
    return;
  }
  // There are records, but none of them has an open receipt for the product asked for.
  if (cb) cb(false, productId, std::nullopt, 7);
}

// Adds a payment id to a record that already exists, for example one the store delivered without a
// booking, so that it can be fulfilled after its grant. An unknown product creates no record, and
// an unchanged id saves the write.
void IAPManager::SetUnfulfilledPaymentId(const std::string& productId, const std::string& paymentId) {
  if (productId.empty() || paymentId.empty()) {
    LogError("IAPManager: SetUnfulfilledPaymentId error productId : " + productId + " paymentId: " + paymentId);
    return;
  }
  auto it = m_UnfulfilledPayments.find(productId);
  if (it == m_UnfulfilledPayments.end() || it->second.PaymentId == paymentId) return;
  it.value().PaymentId = paymentId;
  SaveUnfulfilledPayments();
}

// Owned here means charged and not yet granted: Status 0 with a receipt. A prepared record has no
// receipt and a granted one has Status 2, so neither counts. HasOwnedProduct asks something else,
// the ownership flags.
bool IAPManager::IsProductAlreadyOwned(const std::string& productId) const {
  auto it = m_UnfulfilledPayments.find(productId);
  return it != m_UnfulfilledPayments.end() && it->second.Status == 0 && !it->second.Receipt.empty();
}

// Makes no request to the store: the answer is built from the receipts its product list already
// holds.
void IAPManager::RestorePurchases(std::function<void(std::vector<std::string>)> completion) {
  try {
    // An empty completion does not replace one that is still held.
    if (completion) restoreCompleted = std::move(completion);
    OnTransactionsRestored(true);
  } catch (const std::exception& e) {
    LogError(e.what());
    Log("IAPManager: RestorePurchases ended in an exception");
    if (restoreCompleted) std::exchange(restoreCompleted, nullptr)({});
  }
}

void IAPManager::OnTransactionsRestored(bool success) {
  std::weak_ptr<IAPManager> self = weak_from_this();
  // Queued, so the completion runs from Update and not inside the caller's RestorePurchases.
  addTask([self, success] {
    auto core = self.lock();
    if (!core || !core->restoreCompleted) return;
    std::vector<std::string> ids;
    if (success) {
      // Consumables are left out, as they are used up by their grant and are not restored. A
      // failed restore still answers, with an empty list.
      for (const auto& p : core->Store()->Products())
        if (p.type != StoreProductType::Consumable && p.hasReceipt()) ids.push_back(p.productId);
    } else {
      Log("IAPManager: restore failed");
    }
    core->restoreCompleted(ids);
  });
}

// No value means that the store is not up yet, which callers can tell from a store with an empty
// product list.
std::optional<std::vector<IAPProductInfo>> IAPManager::GetAllProductInfo() const {
  if (!IsInitialized()) return std::nullopt;
  return Store()->Products();
}

// The type comes from the lists given to Init, not from the store. They are searched in a fixed
// order, so an id found in two lists counts as the earlier type.
EProductType IAPManager::GetProductTypeByProductId(const std::string& productId) const {
  auto has = [&](const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), productId) != list.end();
  };
  if (productId.empty()) return EProductType::UNKNOWN;
  if (has(consumableProductIds)) return EProductType::CONSUMABLE;
  if (has(nonconsumableProductIds)) return EProductType::NONCONSUMABLE;
  if (has(subProductIds)) return EProductType::SUBSCRIPTION;
  return EProductType::UNKNOWN;
}

// Gives a pointer to the member map itself, so callers write the flags through it. It is null for
// an unknown type and must be tested first.
std::unordered_map<std::string, bool>* IAPManager::OwnedFlags(EProductType type) {
  switch (type) {
    case EProductType::CONSUMABLE: return &consumableProductInfo;
    case EProductType::NONCONSUMABLE: return &nonconsumableProductInfo;
    case EProductType::SUBSCRIPTION: return &subscriptionProductInfo;
    case EProductType::UNKNOWN: break;
  }
  return nullptr;
}

// Entries whose flag is false are left out, such as a consumable after ConfirmGranted.
std::optional<std::unordered_map<std::string, EProductType>> IAPManager::GetOwnedProducts() const {
  if (!IsInitialized()) return std::nullopt;
  std::unordered_map<std::string, EProductType> owned;
  for (const auto& [id, on] : consumableProductInfo)
    if (on) owned[id] = EProductType::CONSUMABLE;
  for (const auto& [id, on] : nonconsumableProductInfo)
    if (on) owned[id] = EProductType::NONCONSUMABLE;
  for (const auto& [id, on] : subscriptionProductInfo)
    if (on) owned[id] = EProductType::SUBSCRIPTION;
  return owned;
}

bool IAPManager::HasOwnedProduct(const std::string& productId) const {
  if (productId.empty()) return false;
  auto owned = GetOwnedProducts();
  // Before the store is up there is no list, so the answer is false even for a product the player
  // owns.
  return owned && owned->count(productId);
}

std::string IAPManager::GetOwnedProductsFormatString() const {
  auto owned = GetOwnedProducts();
  if (!owned) return {};
  std::string out;
  // The lines come in no fixed order, because the products sit in an unordered map.
  for (const auto& [id, type] : *owned) out += fmt::format("{} : {}\n", id, EProductTypeName(type));
  return out;
}

// The result says whether a record exists and not whether it has an id: a payment delivered
// without a booking gives true with an empty text. Without a record the text is emptied as well.
bool IAPManager::GetPaymentId(const std::string& productId, std::string& paymentId) const {
  auto it = m_UnfulfilledPayments.find(productId);
  paymentId = it == m_UnfulfilledPayments.end() ? std::string() : it->second.PaymentId;
  return it != m_UnfulfilledPayments.end();
}

// The text given to PurchaseProduct is saved with the record, so a purchase resumed in a later run
// can still read it.
std::string IAPManager::GetUserData(const std::string& productId) const {
  auto it = m_UnfulfilledPayments.find(productId);
  return it == m_UnfulfilledPayments.end() ? std::string() : it->second.UserData;
}

// Gives a copy of the first marked record, which stays valid when the map changes afterwards.
std::optional<UnfulfilledPayment> IAPManager::CheckPendingPurchase() const {
  for (const auto& [pid, p] : m_UnfulfilledPayments)
    if (p.pending) return p;
  return std::nullopt;
}

// The lock is recursive, so a task that runs inside Update's drain can add another task on the
// same thread without blocking itself.
bool IAPManager::addTask(std::function<void()> task) {
  std::unique_lock<std::recursive_timed_mutex> lock(callbackLock, std::defer_lock);
  if (!lock.try_lock_for(std::chrono::milliseconds(kLockTryMs))) {
    // Dropping it would lose a confirmation or a restore answer: wait for the drain to end instead.
    LogError("add Task failed");
    lock.lock();
  }
  callbackActionQueue.push_back(std::move(task));
  return true;
}

// Drains the queue first, then advances two clocks: one starts the store again after a failure,
// the other reminds listeners of an open payment.
void IAPManager::Update(float deltaTime) {
  {
    std::unique_lock<std::recursive_timed_mutex> lock(callbackLock, std::defer_lock);
    if (!lock.try_lock_for(std::chrono::milliseconds(kLockTryMs))) {
      // The tasks stay in the queue for a later frame, and the clocks below still run.
      LogError("lock_failed_on_update");
    } else {
      // A throwing task stops the drain; the lock goes with the scope and the rest run in a later frame.
      while (!callbackActionQueue.empty()) {
        // The task is removed before it runs, so one that throws is not repeated. A task added by
        // another task is picked up by this same loop.
        auto task = std::move(callbackActionQueue.front());
        callbackActionQueue.pop_front();
        if (task) task();
      }
    }
  }
  retryInitClock += deltaTime;
  if (retryInitClock >= kRetryInitInterval) {
    retryInitClock = 0;
    // Without an API manager there is nobody to ask about the network, so the retry is allowed.
    const bool online = !Framework::Manager<APIManager>::HasInstance() || APIManager::Instance()->HasNetwork();
    // isInitializing keeps a start that still waits for the store's answer from being doubled.
    if (!IsInitialized() && !isInitializing && online) {
      Log("IAPManager: Re Init in IAPManager Coroutine");
      // Copies are passed because Init assigns its parameters to these same members.
      Init(std::vector<std::string>(consumableProductIds), std::vector<std::string>(nonconsumableProductIds),
           std::vector<std::string>(subProductIds));
    }
  }
  checkPendingPurchaseClock += deltaTime;
  if (checkPendingPurchaseClock >= checkPendingPurchaseInterval) {
    checkPendingPurchaseClock = 0;
    // One payment is announced per interval, and it is announced again until its grant is
    // confirmed, so a listener that was busy the first time gets another chance.
    if (auto pending = CheckPendingPurchase())
      EventManager::Instance()->Trigger<SDKEvents::UnfulfilledPaymentPending>()->Data(*pending).Trigger();
  }
}

}  // namespace QuenlowSDK
