// The endless shop: a timed shop that opens for some days with a chain of lists of items taken strictly in order
// (free, for money or for diamonds), pauses when its time is over or everything was taken, and opens again from
// the start some days later. Days are local calendar days.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "framework/core/SubSystem.h"
#include "framework/utils/ResData.h"
#include "monetisation/ShopRows.h"

namespace QuenlowSDK::Storage {
class StoragePurchaseShop;
}
namespace Quenlow {
struct StrategyGlobalJson;
}

class PurchaseShopSubSystem : public Framework::GlobalSystem<PurchaseShopSubSystem> {
 public:
  // How a taken item's rewards are shown, served by the window layer. The model has granted them already; the
  // window only shows them and runs `onClose` once it is gone. With nothing served, `onClose` runs at once.
  struct Screens {
    std::function<void(const std::vector<ResData>& rewards, std::function<void()> onClose)> showReward;
    std::function<void()> closeReward;
  };
  static void Serve(Screens screens);
  // Who serves now (a test puts its own in and this one back).
  static Screens Current();

  static constexpr int64_t kMaxDay = 36524;  // the day before 2070-01-01

  void Init();
  bool IsShopCanOpen() const;
  // Unlocked, within a running (or not yet started) cycle and not sold out.
  bool IsShowEntrance();
  // The cycle check, which ends a cycle whose time is over and opens a new one after the pause.
  bool IsTimeRewamingStart();
  // "{0}d {1}h" from one day up, else "{0:D2}:{1:D2}:{2:D2}"; empty once the cycle is over (which ends it).
  std::string GetRemainTimeStr();

  int32_t GetCurChainID();
  std::vector<int32_t> GetCurChainList();
  int32_t GetCurChainShopIndex() const;
  // The current list of the chain; a position past the end gives the last list.
  std::shared_ptr<const EndlessShopListJson> GetCurShopListData();
  // The rewards of item `i` of the current list, from the main table's bonus rows.
  std::vector<ResData> GetCurResDatas(int32_t i);
  std::optional<EndlessShopDiscountJson> GetShopItemPurchaseInfo(int32_t i);
  bool IsBgPurple(int32_t i);
  std::optional<EndlessShopDiscountJson> GetShopDicountDataByID(int32_t id) const;
  std::vector<int32_t> GetRewardsInGift(int32_t id) const;
  // Every item's rewards of the next list, in item order; none when the current list is the last.
  std::optional<std::vector<ResData>> GetNextEndlessShopListRewards();
  // None, with a warning, when the current list is the last; otherwise an empty map of item id to count.
  std::optional<std::unordered_map<int32_t, int32_t>> GetNextListRewards();
  // Takes the current item: a diamond item spends its price first (false, nothing taken, when it cannot);
  // the rewards are granted and the progress moves on in one save commit, then shown. `callback` gets whether
  // the list was finished, once the rewards window has closed. A step bought for money (`paidStepId`) that is
  // no longer the current one (its cycle ended while it was paid for) is granted all the same, moving nothing.
  bool EndlessShopRewardOnCurrentList(GiftBuyType buyType, std::function<void(bool finished)> callback,
                                      int32_t paidStepId = 0);
  // The steps bought for money are granted by the purchase (their catalogue rows name no items): the current
  // step of that price, or the first one of that price once the shop has moved on. Registered by the wiring.
  static void RegisterGranter();
  // Who hears the next step granted by a purchase, once its rewards window has closed (the window that sold it).
  void ExpectPaidStep(std::function<void(bool finished)> callback) { paidCallback = std::move(callback); }
  bool IsAllRewardGot() const;
  void SetStart();
  int32_t CurShopListIndex() const;
  int32_t CurShopDiscountID() const;
  bool IsClickShopEntrance() const;
  void SetIsClickShopEntrance(bool clicked);

  // Local wall-clock milliseconds at the start of day `day` (clamped to 0 .. kMaxDay with a log line).
  static int64_t TimeStampToDateTime(int64_t day);
  // Seconds since 1970-01-01 on the local clock to a day number.
  static int64_t formatOpenTime(int64_t seconds);

 private:
  QuenlowSDK::Storage::StoragePurchaseShop* Data() const;
  static std::shared_ptr<const Quenlow::StrategyGlobalJson> Global();
  static int64_t Today();
  void ResetProgress(QuenlowSDK::Storage::StoragePurchaseShop& d);
  std::vector<ResData> RewardsOf(const EndlessShopDiscountJson& step) const;
  void Grant(const EndlessShopDiscountJson& step, GiftBuyType buyType, bool finished, std::function<void(bool)> callback);

  bool inited = false;
  // The rewards window of the last taken item is open.
  bool rewardPanel = false;
  std::function<void(bool finished)> paidCallback;
};
