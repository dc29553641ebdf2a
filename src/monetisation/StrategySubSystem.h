// Offer strategies; their rules come with the monetisation area.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "economy/ResourceId.h"
#include "framework/core/SubSystem.h"

enum class BundleShowPos : int32_t { Lobby = 0 };

class StrategySubSystem : public Framework::GlobalSystem<StrategySubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
  // No bundle is offered until the strategies come.
  bool ShouldPopupBundle(BundleShowPos) const { return false; }
  void PopupBundle(BundleShowPos, std::function<void()>, bool) {}

  // With no pre-level item strategy running, the item's diamond buy window.
  void PopupPreGameItemBuy(ResourceId pid);
  // Uses counted per item; kept for this run only until the strategies' save record comes.
  void RecordPreGameItemUse(ResourceId id) { preGameItemUse[static_cast<int32_t>(id)] += 1; }
  std::unordered_map<int32_t, int32_t> preGameItemUse;
  // The more-lives window; with no energy-fill strategy there is nothing else to offer.
  void Ask4MoreEnergy(std::function<void()> callback = nullptr);
};
