// Offer strategies; their rules come with the monetisation area.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/core/SubSystem.h"

enum class BundleShowPos : int32_t { Lobby = 0 };

class StrategySubSystem : public Framework::GlobalSystem<StrategySubSystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
  // No bundle is offered until the strategies come.
  bool ShouldPopupBundle(BundleShowPos) const { return false; }
  void PopupBundle(BundleShowPos, std::function<void()>, bool) {}
};
