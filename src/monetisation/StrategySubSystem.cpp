// Offer strategies: the item buy and more-lives entries the level windows call.
#include "monetisation/StrategySubSystem.h"

#include "sdk/util/DebugUtil.h"
#include "ui/UIManager.h"
#include "ui/UINameConst.h"

void StrategySubSystem::PopupPreGameItemBuy(ResourceId pid) {
  if (!UIManager::Instance()->OpenWindow(UINameConst::UIPowerBuy, {std::any(static_cast<int32_t>(pid))}))
    QuenlowSDK::DebugUtil::Log("Item buy window is not available for {0}", static_cast<int32_t>(pid));
}

void StrategySubSystem::Ask4MoreEnergy(std::function<void()> callback) {
  if (UIManager::Instance()->OpenWindow(UINameConst::UIBuyEnergy)) return;
  QuenlowSDK::DebugUtil::Log("More-lives window is not available");
  if (callback) callback();
}
