// Purchases: the catalogue's products at the store, their prices, one purchase at a time, granting by product
// type, the purchase records, restoring, payments left unconfirmed by an earlier run, and the shop window.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/SubSystem.h"
#include "framework/utils/ResData.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"

namespace QuenlowSDK::Storage {
class StorageIAP;
}

namespace engine {
class Behaviour;
}

namespace QuenlowSDK::Network::API::Protocol {
class SListUnfulfilledPayments;
}

class PurchaseSubSystem : public Framework::GlobalSystem<PurchaseSubSystem> {
 public:
  enum class eProductType : int32_t {
    None = 0,
    HVBP = 4,
    TMBundle = 51,
    TMCash = 52,
    TMRechargeGiftPack = 53,
    TMBP = 54,
    TMRevive = 55,
    RevemoAds = 57,
  };
  using PurchaseResult = std::function<void(bool success, const std::string& product_id)>;

  // What a purchase shows, served by the window layer. With nothing served nothing shows: rewards are granted
  // at once and the flow goes on.
  struct Screens {
    std::function<void(float timeOut)> openWaiting;
    std::function<void()> closeWaiting;
    // Localised texts; an empty title leaves the notice's own.
    std::function<void(const std::string& desc, const std::string& title, const std::string& button)> notice;
    // Grants the rewards and shows them; `onClose` runs once the window is gone (at once when none opened).
    std::function<void(const std::vector<ResData>& rewards, int32_t reason, const std::string& data1,
                       const std::string& data2, std::function<void()> onClose)>
        showReward;
  };
  static void Serve(Screens screens);
  // The feature that grants a product of this type (the passes, the triple-match shop, remove-ads, ...).
  static void RegisterProductGranter(eProductType type, std::function<void(const ::PurchaseItem&)> grant);

  static constexpr float kWaitingTimeOut = 50.0f;
  // Digests of the latest granted payments, committed with the save that holds their grant, so that a payment
  // the store offers again (its confirmation was lost) is not granted twice.
  static constexpr const char* kGrantedPaymentsKey = "IAPGrantedPayments";
  static constexpr size_t kGrantedPaymentsKept = 32;
  // The stored list of digests (comma separated); malformed entries are dropped and named in `error`.
  static std::vector<std::string> ParseGrantedPayments(const std::string& text, std::string* error);

  void Init();
  void initIapSdk();
  // Takes the store's product records once the store is ready (a cache, so a const lookup may fill it).
  void InitProducts() const;
  std::optional<IAPProductInfo> GetProduct(const std::string& pid) const;
  std::string GetLocalizePrice(const std::string& pid);
  // `reverse_discount` is a percent, taken as 0 to 99.
  std::string GetLocalizedPriceString(const std::string& pid, int32_t reverse_discount) const;

  // While another purchase is in progress this one answers false at once and starts nothing.
  void PurchaseItem(const std::string& product_id, PurchaseResult ret_cb, bool reward_outside);
  // The core's answer. A failure answers the caller false (the store or the server not reached, a cancel or a
  // declined payment also tell the player so); a success grants, records and commits, then lets the core confirm it.
  void OnPurchased(bool success, const std::string& productId, std::optional<IAPProductInfo> product,
                   PurchaseFailureReason failureReason);
  // The notice a failure of this kind tells the player (null: none, the caller says what it needs).
  static const char* FailureNoticeKey(PurchaseFailureReason reason);
  // Whether the last purchase's failure was told in a notice already, so a window need not say it again.
  bool LastFailureTold() const { return m_LastFailureTold; }
  // Why the last purchase failed (Unknown before any failure).
  PurchaseFailureReason LastFailureReason() const { return m_LastFailureReason; }
  void GetIAPReward(const std::string& productId, const std::optional<IAPProductInfo>& product);
  // Answers the waiting caller when it waits on `pid`.
  void PurchaseRet(bool suc, const std::string& pid);
  bool IsPurchasing() const { return m_InProgress.has_value(); }

  bool HasBoughtProduct(const std::string& pid) const;
  bool IsPlayerPaid() const;
  bool isPalyerFirstPay() const;
  void RestorePurchaseItems();
  // Resumes, one after the other, the payments the store charged but the game never granted (an earlier run
  // ended, or the store delivered one while none was under way); with a game server its list of unfulfilled
  // payments first brings their ids up to date. Accepted payments whose fulfilment failed are fulfilled again.
  void CheckUnfulfilledPayments();

  // The core's open payments by product id (kept enciphered under "unfulfilled_payments").
  const QuenlowSDK::UnfulfilledPayments& UnfulfilledPayments() const;
  void LoadUnfulfilledPayments();
  // Takes the server's id for a product's open payment when it differs; true when that changed (and was saved).
  bool SetUnfulfilledPaymentId(const std::string& productId, const std::string& paymentId);
  // The server's list, entry by entry in order; the number of saves it caused.
  int32_t ApplyUnfulfilledPayments(const QuenlowSDK::Network::API::Protocol::SListUnfulfilledPayments& reply);

  // The notice shown when the shop window cannot open.
  static constexpr const char* kShopClosedKey = "&key.UI_shop_closed";
  // Opens the shop window; `onClose` (may be empty) runs with the shop window once it closes. A shop that
  // cannot open is logged, the player is told so in a notice, and `onClose` runs at once with none, so that
  // the caller's flow goes on.
  void OpenShopPanel(std::function<void(engine::Behaviour*)> onClose);
  // The purchase save record inside the main record; null while no save is loaded.
  QuenlowSDK::Storage::StorageIAP* IAPData() const;

 private:
  void Fulfil(const std::string& productId, const std::optional<IAPProductInfo>& product);
  void ResumeNext();
  void ListenToStore();
  static bool PaymentsOnServer();
  // False when no window layer serves notices (nothing was shown).
  bool Notice(const std::string& descKey, const std::string& titleKey);

  std::unordered_map<std::string, ::PurchaseItem> m_Items;
  mutable std::unordered_map<std::string, IAPProductInfo> m_ProductInfo;
  bool m_SdkInited = false;
  PurchaseResult PurchaseCB;
  bool m_SendRewardOutside = false;
  // The product of the purchase in progress, from the tap until its answer.
  std::optional<std::string> m_InProgress;
  bool m_Listening = false;
  bool m_Resuming = false;
  bool m_LastFailureTold = false;
  PurchaseFailureReason m_LastFailureReason = PurchaseFailureReason::Unknown;
  std::shared_ptr<void> m_StoreHandlers;
};
