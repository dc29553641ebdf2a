// The offers the strategies fall back on while none of their own is running.
#include "monetisation/StrategySubSystem.h"

#include "sdk/util/DebugUtil.h"
#include "ui/UIManager.h"
#include "ui/UINameConst.h"
#include "ui/match3/UIMatchBuyPropsController.h"

void StrategySubSystem::PopupPreGameItemBuy(ResourceId pid) {
  UIMatchBuyPropsController::Show(static_cast<int32_t>(pid), nullptr);
}

void StrategySubSystem::Ask4MoreEnergy(std::function<void()> callback) {
  UIWindow* window = UIManager::Instance()->OpenWindow(UINameConst::UIBuyEnergy);
  if (window) {
    window->UIcloseAction = std::move(callback);
    return;
  }
  QuenlowSDK::DebugUtil::LogWarning("Ask4MoreEnergy: no more-lives window to open");
  if (callback) callback();
}
