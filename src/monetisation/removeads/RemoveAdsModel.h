// The remove-ads offer: who may see it, its daily automatic pop-up, what a purchase grants, and its analytics.
// Once bought, interstitials and banners are refused; rewarded videos are not affected.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/hub/AdConfigManager.h"
#include "framework/core/Manager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/removeads/RemoveAdsConfigManager.h"

namespace QuenlowSDK::Storage {
class StorageRemoveAds;
}

namespace RemoveAds {

using ShopInfo = Quenlow::Config::RemoveAds::Base;

class Model : public Framework::Singleton<Model> {
 public:
  // What the offer shows, served by the window layer; with nothing served, nothing shows.
  struct Views {
    // Registers the two lobby entrances ("TMRemoveADS" and "TMRemoveDiscount").
    std::function<void()> registerEntrances;
    // Opens the offer window for offer `type` (0 plain, 1 discounted); false when it did not open.
    std::function<bool(int32_t type)> openWindow;
    // The confirmation after a purchase: localised title and text keys; `answered` runs once the player has
    // answered it (at once when it cannot show).
    std::function<void(const std::string& titleKey, const std::string& textKey, std::function<void()> answered)>
        confirm;
  };
  static Views& Served();
  // Makes this model the granter of the remove-ads product; the start-up calls it.
  static void RegisterGranter();

  static constexpr int32_t kDefaultGroup = 100;

  void Init();
  Quenlow::ConfigHub::Ad::RemoveAd GetConfig();
  int32_t GetUserGroup();
  int32_t TMUnlockLevel() { return GetConfig().TmUnlockLevel; }
  bool IsUnlock();
  // Either stored flag: the offer bought here, or the removal of ads bought as a wallet resource.
  bool IsRemoveAds();
  bool CanShow() { return !IsRemoveAds() && IsUnlock(); }
  // The automatic pop-up of the discounted offer; true when it opened the window.
  bool CheckTMAutoOpen();
  std::vector<ShopInfo> GetTmShopInfoList();
  std::optional<ShopInfo> FindBaseByGiftId(int32_t id);
  std::optional<ShopInfo> FindBase(int32_t shopId);
  std::optional<ShopInfo> GetRemoveAdsCfgByShopId(int32_t shopId) { return FindBase(shopId); }
  // The grant of a bought remove-ads product: the flag, the offer's items and the confirmation.
  void OnPurchase(const ::PurchaseItem& cfg);
  // Runs `then` once the purchase confirmation has been answered, at once when none is waiting: a view flies
  // the granted items to their counters where the player can see them land, not behind the confirmation.
  void AfterConfirmation(std::function<void()> then);
  // Sells offer `type` of the list through the store; `done(success)` once the store has answered. The grant
  // comes from the purchase flow (OnPurchase) before `done`.
  void Buy(int32_t type, std::function<void(bool success)> done);
  // The purchase item id of offer `type`, or none when the list has no such entry.
  std::optional<int32_t> ShopIdOf(int32_t type);

  void BINoAdShow(const std::string& data1, const std::string& data2);
  void BINoAdClick(const std::string& data1, int32_t type);
  void BINoAdBuy(const std::string& data1, const std::string& data2);
  void Debug_SetIsBuy(bool isBuy);

 private:
  static QuenlowSDK::Storage::StorageRemoveAds* Record();
  void ConfirmationAnswered();
  bool confirming_ = false;
  std::vector<std::function<void()>> afterConfirmation_;
};

}  // namespace RemoveAds
