// Offer strategies; their rules come with the monetisation area.
#pragma once
#include <cstdint>
#include <functional>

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
  // With no item strategy yet, the diamond buy window of the item ("Match/UIMatchBuyProps", the item id as its
  // argument); a window that cannot open is logged.
  void PopupPreGameItemBuy(ResourceId pid);
  // Offers more lives through the more-lives window; when it cannot open, `callback` runs at once.
  void Ask4MoreEnergy(std::function<void()> callback = nullptr);
};
