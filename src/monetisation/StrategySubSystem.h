// Offer strategies: with no strategy rules, only the offers and buy windows callers ask for are shown.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "economy/ResourceId.h"
#include "framework/core/SubSystem.h"
#include "monetisation/BundleDiscountJson.h"

// One step of the energy-fill chain: `type` 0 is a rewarded video of row `item`.
struct EnergyFillStrategyJson {
  int32_t id = 0;
  int32_t type = 0;
  int32_t item = 0;
};

enum class BundleShowPos : int32_t { Lobby = 0, InGame = 1, Shop = 2 };

class StrategySubSystem : public Framework::GlobalSystem<StrategySubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
  // No bundle is offered: there are no strategy rules to offer one.
  bool ShouldPopupBundle(BundleShowPos) const { return false; }

  // With no pre-level item strategy running, the item's diamond buy window.
  // The buy window of a pre-level item or booster, which the windows register.
  static void SetPropsBuyWindow(std::function<void(int32_t itemId)> show);
  void PopupPreGameItemBuy(ResourceId pid);
  void RecordPreGameItemUse(ResourceId id) { preGameItemUse[static_cast<int32_t>(id)] += 1; }
  std::unordered_map<int32_t, int32_t> preGameItemUse;
  // The more-lives window; with no energy-fill strategy there is nothing else to offer.
  void Ask4MoreEnergy(std::function<void()> callback = nullptr);
  // A step of the energy-fill chain was watched: the saved chain position moves on by one.
  void EnergyFillStraMakeProgress();

  // Opens the position's active offer at its row's window path, hands it the row and the close handler;
  // with none active, a path that is not a registered offer window (logged) or a window that does not open,
  // nothing opens and `cb` runs at once.
  void PopupBundle(BundleShowPos pos, std::function<void()> cb, bool record_time);
  // The offer windows, by window path, that rows may name; the window layer registers them.
  static void RegisterBundleWindow(const std::string& path);

  // The strategies' active offers by show position; without the strategy rules nothing sets them but the
  // caller that holds an offer.
  std::map<BundleShowPos, std::shared_ptr<BundleDiscountJson>> activeBundles;
  std::shared_ptr<BundleDiscountJson> GetActiveBundle(BundleShowPos pos) const;
  void BundleBought(BundleShowPos pos) { activeBundles.erase(pos); }
  int32_t GetCurBundleRound() const { return curBundleRound; }
  // The active bundle's time left, from its start time in the strategy record and its `last_time` hours:
  // "{0:D2}:{1:D2}:{2:D2}", or "--:--:--" when none is active or its start is not known.
  std::string GetBundleLeftTime(BundleShowPos pos) const;
  int32_t GetBundleLeftTimeInMinute(BundleShowPos pos) const;
  int32_t curBundleRound = 0;

  void UpdateBundle(BundleShowPos) {}
  // No booster offer is shown without strategies, so `close_cb` runs at once.
  void CheckInGamePowerPopup(const std::function<void()>& close_cb) {
    if (close_cb) close_cb();
  }
  // The pre-level item trial offer needs a ready video, which an offline desktop never has: `close_cb` runs at once.
  void CheckPreGameItemPopup(const std::function<void()>& close_cb) {
    if (close_cb) close_cb();
  }
  // Without a running booster strategy: the diamond buy window for the booster.
  void PopupInGamePowerBuy(ResourceId pid);
  // Uses counted per booster and per pre-level item; kept for this run only, as no save record holds them.
  void RecordInGamePowerUse(ResourceId id) { ++m_InGamePowerUse[static_cast<int32_t>(id)]; }
  int32_t InGamePowerUseCount(ResourceId id) const {
    auto it = m_InGamePowerUse.find(static_cast<int32_t>(id));
    return it == m_InGamePowerUse.end() ? 0 : it->second;
  }

 private:
  static void ShowPropsBuy(ResourceId pid);
  std::map<int32_t, int32_t> m_InGamePowerUse;
};
