// Stand-in for the triple-match buy-props window: nothing is shown and nothing is bought; each request is
// recorded and its close action runs at once.
#pragma once
#include <functional>

#include "config/tables/GameConfigManager.h"
#include "framework/core/StandInCalls.h"

struct UITMatchBuyPropsData {
  const Quenlow::Config::Game::ItemConfig* inItem = nullptr;
};

class UIBuyPropsController {
 public:
  static void Open(const UITMatchBuyPropsData& data, std::function<void()> onClose) {
    Framework::StandInCalls::Note("UIBuyPropsController.Open " + std::to_string(data.inItem ? data.inItem->Id : 0));
    if (onClose) onClose();
  }
};
