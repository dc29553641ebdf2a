// The offer strategies' least form: the buy window stands in for every booster offer.
#include "monetisation/StrategySubSystem.h"

#include <functional>

#include "ui/UIManager.h"
#include "ui/UINameConst.h"

void StrategySubSystem::PopupInGamePowerBuy(ResourceId pid) {
  UIManager::Instance()->OpenWindow(UINameConst::UIPowerBuy, WindowArgs{pid, std::function<void(bool)>{}});
}
