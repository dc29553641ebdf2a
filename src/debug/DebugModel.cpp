// The debug window's model, its two tab builders and the save reset.
#include "debug/DebugModel.h"

#include <charconv>

#include "config/hub/ConfigHubManager.h"
#include "config/hub/ConfigHubUtil.h"
#include "engine/platform/Prefs.h"
#include "framework/core/ToolHooks.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/scene/SceneNavigator.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "framework/utils/CommonUtilsLog.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

using QuenlowSDK::Storage::StorageCommon;
using QuenlowSDK::Storage::StorageManager;

namespace {
constexpr const char* kUseLocalTime = "useLocalTime";

// The whole text as a decimal int, else -1 (the hub's "every module").
int ParseIndex(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : -1;
}

// The hub's answer in the common confirm window, where the tester reads it at leisure; the debug window closes.
void Show(const std::string& text) {
  CommonUtils::Log(text, ColorOfLog::magenta);
  Framework::ToolHooks::Run("ShowConfirmText", text);
  Framework::WindowPort::Close(UINameConst::UITMatchDebugUI, true);
}
}  // namespace

void DebugModel::Init() {
  if (cfgSet) return;
  Cfg = GetCfg();
  cfgSet = true;
}

std::vector<DebugCfg> DebugModel::GetHospitelCfgs() {
  std::vector<DebugCfg> v;
  v.emplace_back("删除存档", [](const std::string&, const std::string&) { ResetStorage(""); }, "Kill yourself yes?");
  v.emplace_back("去广告恢复为未购买",
                 [](const std::string&, const std::string&) { RemoveAds::Model::Instance()->Debug_SetIsBuy(false); });
  v.emplace_back("（增/减）充值金额", [](const std::string& first, const std::string&) {
    uint64_t add = 0;
    auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), add);
    if (first.empty() || ec != std::errc() || end != first.data() + first.size()) return;
    auto* common = StorageManager::Instance()->GetStorage<StorageCommon>();
    common->SetRevenueUSDCents(common->RevenueUSDCents() + add);  // wraps modulo 2^64
  });
  v.emplace_back("清除充值次数", [](const std::string&, const std::string&) {
    StorageManager::Instance()->GetStorage<StorageCommon>()->SetRevenueCount(0);
  });
  return v;
}

std::vector<DebugCfg> DebugModel::GetConfigHubCfg() {
  auto hub = [] { return ConfigHubManager::Instance(); };
  std::vector<DebugCfg> v;
  v.emplace_back("从服务器更新", [hub](const std::string&, const std::string&) { Show(hub()->DebugCacheGetRemote()); });
  v.emplace_back("查看分组", [hub](const std::string&, const std::string&) { Show(hub()->DebugGroupList()); });
  v.emplace_back("查看L1缓存", [hub](const std::string& a, const std::string&) { Show(hub()->DebugCacheL1Get(ParseIndex(a))); });
  v.emplace_back("清除L1缓存", [hub](const std::string& a, const std::string&) { Show(hub()->DebugCacheL1Clear(ParseIndex(a))); });
  v.emplace_back("查看L2缓存", [hub](const std::string& a, const std::string&) { Show(hub()->DebugCacheL2Get(ParseIndex(a))); });
  v.emplace_back("清除L2缓存", [hub](const std::string& a, const std::string&) { Show(hub()->DebugCacheL2Clear(ParseIndex(a))); });
  // Fixed when the list is built: pressed twice without a rebuild, it makes the same change twice.
  const bool local = engine::Prefs::GetInt(kUseLocalTime, 0) == 1;
  v.emplace_back(local ? "默认本地时间" : "默认服务器时间", [local](const std::string&, const std::string&) {
    if (local)
      engine::Prefs::DeleteKey(kUseLocalTime);
    else
      engine::Prefs::SetInt(kUseLocalTime, 1);
  });
  return v;
}

void DebugModel::ResetStorage(const std::string& /*key*/) {
  // Wiping the save is a tester's tool: never in a player's build.
  if (!ClientBuild::isDebug || !StorageManager::HasInstance()) return;
  auto* storage = StorageManager::Instance();
  const uint64_t playerId = storage->GetStorage<StorageCommon>()->PlayerId();
  engine::Prefs::DeleteAll();
  storage->Clear();
  storage->CreateProfile(nullptr);
  storage->UploadProfile();
  storage->GetStorage<StorageCommon>()->SetPlayerId(playerId);
  // Back in through the loading scene: the login state alone only closes the home windows and starts nothing,
  // which would leave the tester on an empty screen with the fresh save unread.
  Framework::SceneNavigator::BackToLogin();
}
