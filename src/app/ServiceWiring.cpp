// What the start-up tells the lower layers of the ones above them: the framework's helpers read their texts
// and play their sounds through the game's services, a label that is a key shows its text, the device id is
// kept in the common profile record, analytics events carry the wallet's balances and name items by the item model's kinds, and the analytics queue and
// then the player properties start with the SDK pack.
#include <string>

#include <algorithm>

#include "analytics/BIManager.h"
#include "analytics/HalvoryBiReflection.h"
#include "analytics/QLBI.h"
#include "config/PlayerPropertiesManager.h"
#include "config/hub/ChangeableConfig.h"
#include "economy/ItemModel.h"
#include "economy/UserData.h"
#include "engine/ui/Text.h"
#include "framework/core/ServiceHooks.h"
#include "monetisation/IAPManager.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/plugins/PluginHooks.h"
#include "services/AudioManager.h"
#include "services/ContactUsModel.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/LocalizationManager.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"

namespace {

[[maybe_unused]] const bool kWired = [] {
  Framework::ServiceHooks::SetLocalizer(
      [](const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); });
  // Written with the "&key" marker.
  engine::Text::SetTextResolver(
      "&key", [](const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); });
  Framework::ServiceHooks::SetSoundPlayer(
      [](const std::string& sound, float volume) { Quenlow::AudioManager::PlaySound(sound, volume); });
  QuenlowSDK::DeviceHelper::SetDeviceIdStore({
      [] {
        auto* common = QuenlowSDK::CommonRecord();
        return common ? QuenlowSDK::Text(common->DeviceId()) : std::string();
      },
      [](const std::string& id) {
        if (auto* common = QuenlowSDK::CommonRecord()) common->SetDeviceId(id);
      },
  });
  QLBI::SetBalanceSource([] {
    auto* wallet = UserData::Instance();
    return QLBI::Balances{wallet->GetRes(ResourceId::Diamond), wallet->GetRes(ResourceId::Energy),
                          wallet->GetRes(ResourceId::Coin)};
  });
  // The plug-ins reach the analytics sender, the save's common record, the remote configuration and the store.
  auto& plugins = Pluvex::PluginHooks::Current();
  plugins.sendCommonGameEvent = [](int32_t type, std::vector<std::string> args) {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        static_cast<QuenlowSDK::Network::BI::CommonGameEventType>(type), std::move(args));
  };
  plugins.sendErrorEvent = [](const std::string& errmsg, const std::string& logType, std::vector<std::string> stacks) {
    QuenlowSDK::Network::BI::ErrorEvent event;
    event.set_errmsg(errmsg);
    event.set_log_type(logType);
    for (auto& line : stacks) event.add_stacks(std::move(line));
    QuenlowSDK::Network::BI::BIManager::Instance()->SendErrorEvent(event);
  };
  plugins.trackingEventToken = [](const std::string& eventName) {
    auto* row = QuenlowSDK::Network::BI::BIManager::Instance()->GetThirdPartyTrackingConfig(eventName);
    return row ? row->adjustEventToken : std::string();
  };
  plugins.saveLoaded = [] {
    return QuenlowSDK::Storage::StorageManager::HasInstance() && QuenlowSDK::Storage::StorageManager::Instance()->Inited();
  };
  plugins.playerId = []() -> uint64_t {
    auto* common = QuenlowSDK::CommonRecord();
    return common ? common->PlayerId() : 0;
  };
  plugins.storePushToken = [](const std::string& token) {
    if (auto* common = QuenlowSDK::CommonRecord()) common->SetFirebaseInstanceId(token);
  };
  plugins.pushToken = [] {
    auto* common = QuenlowSDK::CommonRecord();
    return common ? QuenlowSDK::Text(common->FirebaseInstanceId()) : std::string();
  };
  plugins.dailyRevenueThresholds = []() -> std::optional<std::vector<float>> {
    auto config = ChangeableConfig::Instance()->GetTaichiAC25Config();
    if (config.thresholds.empty()) return std::nullopt;
    return config.thresholds;
  };
  plugins.fetchRemoteConfig = [] { ChangeableConfig::Instance()->FetchDataAsync(false); };
  plugins.startPurchases = [] { IAPManager::Current(); };
  // A timed item counts as the item it times.
  QLBI::SetItemKindSource([](int32_t id) {
    auto* items = ItemModel::Instance();
    if (items->IsTMatchItem(id)) return QLBI::ItemKind::TMBooster;
    const auto* row = items->GetConfigById(id);
    if (row && row->Type == static_cast<int32_t>(ItemType::AddDuration))
      row = row->Param.empty() ? nullptr : items->GetConfigById(row->Param[0]);
    return row && row->Type == static_cast<int32_t>(ItemType::TMTicket) ? QLBI::ItemKind::TMTicket
                                                                         : QLBI::ItemKind::Other;
  });
  // Once the save data is loaded; the end of the SDK's start-up also reads the game's analytics descriptor,
  // which registers its forwarding rows.
  Framework::SDKManagerPack::AddStartStep(0, [] {
    QuenlowSDK::Network::BI::BIManager::Instance()->Start();
    HalvoryBiReflection::Descriptor();
  });
  Framework::SDKManagerPack::AddStartStep(1, [] { PlayerPropertiesManager::Instance()->Init(nullptr); });
  ContactUsModel::PassedLevels = [] {
    return static_cast<uint32_t>(std::max(0, InGameLevelSubSystem::Instance()->GetPassedLevelCount()));
  };
  return true;
}();

}  // namespace
