// Offer strategies; their rules come with the monetisation area.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "economy/ResourceId.h"
#include "framework/core/SubSystem.h"

enum class BundleShowPos : int32_t { Lobby = 0, InGame = 1, Shop = 2 };

// One offer row of the strategy table.
struct BundleDiscountJson {
  int32_t id = 0;
  int32_t bundle_type = 0;  // 1 = real money
  int32_t cost = 0;
  std::vector<int32_t> rewards;
  int32_t discount = 0;
  int32_t along_bundle = 0;
  std::string ui_path;
  int32_t last_time = 0;  // hours
};

class StrategySubSystem : public Framework::GlobalSystem<StrategySubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
  // No bundle is offered until the strategies come.
  bool ShouldPopupBundle(BundleShowPos) const { return false; }
  // With no active offer at the position nothing opens and `cb` is not called.
  void PopupBundle(BundleShowPos, std::function<void()>, bool) {}
  const BundleDiscountJson* GetActiveBundle(BundleShowPos) const { return nullptr; }
  void UpdateBundle(BundleShowPos) {}
  int32_t GetCurBundleRound() const { return 0; }
  // No booster offer is shown without strategies, so `close_cb` runs at once.
  void CheckInGamePowerPopup(const std::function<void()>& close_cb) {
    if (close_cb) close_cb();
  }
  // Without a running booster strategy: the diamond buy window for the booster.
  void PopupInGamePowerBuy(ResourceId pid);
  void RecordInGamePowerUse(ResourceId id) { ++m_InGamePowerUse[static_cast<int32_t>(id)]; }
  int32_t InGamePowerUseCount(ResourceId id) const {
    auto it = m_InGamePowerUse.find(static_cast<int32_t>(id));
    return it == m_InGamePowerUse.end() ? 0 : it->second;
  }

 private:
  std::map<int32_t, int32_t> m_InGamePowerUse;
};
