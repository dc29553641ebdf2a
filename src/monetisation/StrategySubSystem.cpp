// The active offers and the offers the strategies fall back on while none of their own is running.
#include "monetisation/StrategySubSystem.h"

#include "engine/assets/Resources.h"
#include "framework/utils/CommonUtilsLog.h"
#include "monetisation/UIBundleBase.h"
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

std::shared_ptr<BundleDiscountJson> StrategySubSystem::GetActiveBundle(BundleShowPos pos) const {
  auto it = activeBundles.find(pos);
  return it == activeBundles.end() ? nullptr : it->second;
}

void StrategySubSystem::PopupBundle(BundleShowPos pos, std::function<void()> cb, bool) {
  auto bundle = GetActiveBundle(pos);
  if (!bundle) return;
  // The window path is design data: it may only name an asset of the game.
  if (!engine::Resources::IsSafePath(bundle->ui_path)) {
    CommonUtils::LogError("Bundle " + std::to_string(bundle->id) + " refuses ui_path \"" + bundle->ui_path + "\"");
    return;
  }
  auto* window = dynamic_cast<UIBundleBase*>(UIManager::Instance()->OpenWindow(bundle->ui_path));
  if (!window) return;
  window->SetBundleData(bundle);
  window->CloseHandler = std::move(cb);
}

void StrategySubSystem::PopupInGamePowerBuy(ResourceId pid) {
  UIMatchBuyPropsController::Show(static_cast<int32_t>(pid), nullptr);
}
