// Offer strategies: the booster and pre-level item offer ladders, the daily energy-fill chain and the timed
// bundles of the home screen, the level and the shop. All lasting state is the save's strategy record.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/ResourceId.h"
#include "framework/core/SubSystem.h"
#include "framework/utils/ResData.h"
#include "monetisation/BundleDiscountJson.h"

namespace QuenlowSDK::Storage {
class StorageStrategy;
}

// One step of the energy-fill chain: `type` 0 is a rewarded video of row `item`.
struct EnergyFillStrategyJson {
  int32_t id = 0;
  int32_t type = 0;
  int32_t item = 0;
};

enum class BundleShowPos : int32_t { Lobby = 0, InGame = 1, Shop = 2 };
enum class BundleType : int32_t { Pay = 1, Coin = 2 };

class StrategySubSystem : public Framework::GlobalSystem<StrategySubSystem> {
 public:
  // The windows the strategies open, which the window layer serves. Unset ones open nothing; a caller's
  // continuation still runs.
  struct Windows {
    // The video offer of rewarded video `rv_id`: `close_cb(true)` when watched, `close_cb(false)` when closed.
    std::function<void(int32_t rv_id, std::function<void(bool)> close_cb, bool with_limit)> propsAds;
    // The diamond buy window of a booster or pre-level item: `close_cb(true)` after a purchase.
    std::function<void(int32_t id, std::function<void(bool)> close_cb)> propsBuy;
    // The energy-fill video window of one chain step.
    std::function<void(const EnergyFillStrategyJson& step, std::function<void()> suc, std::function<void()> fail)>
        energyFill;
  };
  static void ServeWindows(Windows windows);

  void Init() {}
  void Release() {}

  // ---- booster ladders ----
  // At level start: may show an in-level booster test offer; `close_cb` runs exactly once on every path.
  void CheckInGamePowerPopup(const std::function<void()>& close_cb);
  // Plus button of an in-level booster: its video offer or its buy window.
  void PopupInGamePowerBuy(ResourceId pid);
  void RecordInGamePowerUse(ResourceId id);
  int32_t InGamePowerUseCount(ResourceId id) const;
  // Level button of the home screen: may show a pre-level item test offer, else runs `close_cb`.
  void CheckPreGameItemPopup(const std::function<void()>& close_cb);
  void PopupPreGameItemBuy(ResourceId pid);
  void RecordPreGameItemUse(ResourceId id);
  int32_t PreGameItemUseCount(ResourceId id) const;

  // ---- energy ----
  // No energy left: the day's next energy-fill video step, or the plain more-lives window.
  void Ask4MoreEnergy(std::function<void()> callback = nullptr);
  // A step of the energy-fill chain was watched: the saved chain position moves on by one.
  void EnergyFillStraMakeProgress();

  // ---- timed bundles ----
  // Expires the place's bundle when its time is up and activates the strategy's next one when due.
  void UpdateBundle(BundleShowPos pos);
  // The place's active row; none when idle (an expired one is kept until its place updates).
  std::shared_ptr<BundleDiscountJson> GetActiveBundle(BundleShowPos pos) const;
  // An active bundle and the automatic pop-up interval passed.
  bool ShouldPopupBundle(BundleShowPos pos) const;
  // Opens the place's active offer at its row's window path, hands it the row and `cb` as its close handler;
  // with none active, a path that is not a registered offer window (logged) or a window that does not open,
  // nothing opens and `cb` runs at once, so a paused caller goes on.
  void PopupBundle(BundleShowPos pos, std::function<void()> cb, bool record_time);
  // The offer windows, by window path, that rows may name; the window layer registers them.
  static void RegisterBundleWindow(const std::string& path);
  void BundleBought(BundleShowPos pos) { RemoveBundleAtPos(pos); }
  // The money bundles' catalogue rows name no items: the bundle on offer at the row's place (or, once it has
  // gone, the first bundle row of that price) is granted by the purchase itself and leaves its place, whether
  // or not its window waits. Registered by the wiring.
  static void RegisterGranter();
  // The bundle a money row of catalogue id `purchaseItemId` grants, and the place it is on offer (none: not
  // on offer now).
  struct PaidBundle {
    std::shared_ptr<BundleDiscountJson> bundle;
    std::optional<BundleShowPos> pos;
  };
  PaidBundle BundleOfPurchase(int32_t purchaseItemId) const;
  // Runs once, just before the next money bundle is granted, so that the selling window's analytics see the
  // offer as it was; an empty one clears it.
  void BeforeBundleGrant(std::function<void(const std::string& productId)> hook) { m_BeforeGrant = std::move(hook); }
  // The bonus rows of a bundle as rewards.
  static std::vector<ResData> BundleRewards(const BundleDiscountJson& bundle);
  // A diamond bundle offered at `pos`: its price spent (reason `reason`), its rewards granted and its place freed
  // in one commit, on disk before it returns. False, nothing spent, when the diamonds are too few.
  bool BuyBundleWithDiamonds(const BundleDiscountJson& bundle, BundleShowPos pos, int32_t reason);
  void RemoveBundleAtPos(BundleShowPos pos);
  int32_t GetCurBundleRound() const;
  // "{0:D2}:{1:D2}:{2:D2}" of the time left, or "--:--:--" when none is active or it has ended.
  std::string GetBundleLeftTime(BundleShowPos pos) const;
  // Whole minutes left, rounded half to even; 0 in the same cases.
  int32_t GetBundleLeftTimeInMinute(BundleShowPos pos) const;

 private:
  static QuenlowSDK::Storage::StorageStrategy* Record();
  std::function<void(const std::string&)> m_BeforeGrant;
};
