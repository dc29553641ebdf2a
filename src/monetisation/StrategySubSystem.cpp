// The active offers and the offers the strategies fall back on while none of their own is running.
#include "monetisation/StrategySubSystem.h"

#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "monetisation/IBundleWindow.h"
#include "sdk/util/DebugUtil.h"

namespace {
std::function<void(int32_t)>& PropsBuyWindow() {
  static std::function<void(int32_t)> show;
  return show;
}
}  // namespace

void StrategySubSystem::SetPropsBuyWindow(std::function<void(int32_t itemId)> show) { PropsBuyWindow() = std::move(show); }

void StrategySubSystem::ShowPropsBuy(ResourceId pid) {
  if (PropsBuyWindow()) PropsBuyWindow()(static_cast<int32_t>(pid));
}

void StrategySubSystem::PopupPreGameItemBuy(ResourceId pid) { ShowPropsBuy(pid); }

void StrategySubSystem::Ask4MoreEnergy(std::function<void()> callback) {
  if (engine::Behaviour* window = Framework::WindowPort::Open(UINameConst::UIBuyEnergy)) {
    Framework::WindowPort::SetCloseAction(window, std::move(callback));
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
  auto* window = dynamic_cast<IBundleWindow*>(Framework::WindowPort::Open(bundle->ui_path));
  if (!window) return;
  window->SetBundleData(bundle);
  window->CloseHandler = std::move(cb);
}

void StrategySubSystem::PopupInGamePowerBuy(ResourceId pid) { ShowPropsBuy(pid); }
