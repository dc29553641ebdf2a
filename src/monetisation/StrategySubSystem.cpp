// The active offers and the offers the strategies fall back on while none of their own is running.
#include "monetisation/StrategySubSystem.h"

#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "monetisation/IBundleWindow.h"
#include "sdk/util/DebugUtil.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include <algorithm>
#include <set>
#include <utility>
#include "engine/core/Installed.h"
#include <optional>
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageMain.h"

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

void StrategySubSystem::EnergyFillStraMakeProgress() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance()) return;
  auto& strategy = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->StrategyData();
  strategy.SetCurEnergyFillStraIndex(strategy.CurEnergyFillStraIndex() + 1);
}

namespace {
// Milliseconds left of the active bundle at `pos`; none when there is none or its start is unknown.
std::optional<int64_t> BundleLeftMs(const std::shared_ptr<BundleDiscountJson>& bundle, BundleShowPos pos) {
  using QuenlowSDK::Storage::StorageManager;
  if (!bundle || !StorageManager::HasInstance()) return std::nullopt;
  int64_t start = 0;
  auto& strategy = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->StrategyData();
  if (!strategy.BundleStartTime().TryGetValue(static_cast<int32_t>(pos), start) || start <= 0) return std::nullopt;
  return std::max<int64_t>(start + int64_t{bundle->last_time} * 3600000 - CommonUtils::GetTimeStamp(), 0);
}
}  // namespace

std::string StrategySubSystem::GetBundleLeftTime(BundleShowPos pos) const {
  auto left = BundleLeftMs(GetActiveBundle(pos), pos);
  if (!left) return "--:--:--";
  const int64_t s = *left / 1000;
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", s / 3600, s / 60 % 60, s % 60);
}

int32_t StrategySubSystem::GetBundleLeftTimeInMinute(BundleShowPos pos) const {
  auto left = BundleLeftMs(GetActiveBundle(pos), pos);
  return left ? static_cast<int32_t>(*left / 60000) : 0;
}

std::shared_ptr<BundleDiscountJson> StrategySubSystem::GetActiveBundle(BundleShowPos pos) const {
  auto it = activeBundles.find(pos);
  return it == activeBundles.end() ? nullptr : it->second;
}

namespace {
// The windows an offer row may name: a row's path picks a window class, so only the offer windows may open.
std::set<std::string>& BundleWindows() {
  static engine::Installed<std::set<std::string>> paths;
  return paths.Get();
}
}  // namespace

void StrategySubSystem::RegisterBundleWindow(const std::string& path) { BundleWindows().insert(path); }

void StrategySubSystem::PopupBundle(BundleShowPos pos, std::function<void()> cb, bool) {
  // Whatever keeps the offer from showing, the caller's flow goes on: a level paused for it resumes.
  auto goOn = [&cb] {
    if (auto run = std::exchange(cb, nullptr)) run();
  };
  auto bundle = GetActiveBundle(pos);
  if (!bundle) {
    goOn();
    return;
  }
  // The window path is design data: it may only name an asset of the game that is an offer window.
  if (!engine::Resources::IsSafePath(bundle->ui_path) || !BundleWindows().count(bundle->ui_path)) {
    CommonUtils::LogError("Bundle " + std::to_string(bundle->id) + " refuses ui_path \"" + bundle->ui_path +
                          "\": not an offer window");
    goOn();
    return;
  }
  auto* window = dynamic_cast<IBundleWindow*>(Framework::WindowPort::Open(bundle->ui_path));
  if (!window) {
    goOn();
    return;
  }
  window->SetBundleData(bundle);
  window->CloseHandler = std::move(cb);
}

void StrategySubSystem::PopupInGamePowerBuy(ResourceId pid) { ShowPropsBuy(pid); }
