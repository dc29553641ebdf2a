// What the start-up tells the lower layers of the ones above them: the framework's helpers read their texts
// and play their sounds through the game's services, a label that is a key shows its text, the device id is
// kept in the common profile record, analytics events carry the wallet's balances and name items by the item model's kinds, and the analytics queue and
// then the player properties start with the SDK pack.
#include <string>

#include <algorithm>

#include "analytics/BIManager.h"
#include "analytics/HalvoryBiReflection.h"
#include "analytics/QLBI.h"
#include "app/ClientMgr.h"
#include "app/GamePauseManager.h"
#include "app/Global.h"
#include "app/SceneFsm.h"
#include "economy/CurrencyUtils.h"
#include "economy/EnergyModel.h"
#include "home/RoomManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "monetisation/AdSubSystem.h"
#include "services/RateUsModel.h"
#include "services/SocialSubSystem.h"
#include "config/PlayerPropertiesManager.h"
#include "config/ResUtil.h"
#include "config/hub/ChangeableConfig.h"
#include "economy/ItemModel.h"
#include "economy/ResourceId.h"
#include "economy/UserData.h"
#include "engine/ui/Text.h"
#include "framework/core/ServiceHooks.h"
#include "monetisation/IAPManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "sdk/SDKManagerPack.h"
#include "sdk/ads/AdsManager.h"
#include "sdk/ads/DesktopAdNetwork.h"
#include "sdk/store/DesktopTestStore.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/plugins/PluginHooks.h"
#include "sdk/plugins/ShareUtils.h"
#include "sdk/plugins/SDK.h"
#include "services/AudioManager.h"
#include "services/ContactUsModel.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/LocalizationManager.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"
#include "ui/ads/UIDesktopAdController.h"
#include "ui/store/UITestStoreController.h"

namespace {

[[maybe_unused]] const bool kWired = [] {
  ResUtil::IdName = [](int32_t id) { return ResourceIdName(static_cast<ResourceId>(id)); };
  Framework::ServiceHooks::SetLocalizer(
      [](const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); });
  // Written with the "&key" marker.
  engine::Text::SetTextResolver(
      "&key", [](const std::string& key) { return LocalizationManager::Instance()->GetLocalizedString(key); });
  Framework::ServiceHooks::SetTextWriter([](engine::Text* text, const std::string& value) {
    if (auto localize = text->gameObject()->GetComponent<LocalizeTextMeshProUGUI>())
      localize->SetText(value, true);
    else
      text->SetText(value);
  });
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
  QLBI::SetSnapshotSource([] {
    auto* wallet = UserData::Instance();
    QLBI::Snapshot s;
    s.diamond = wallet->GetRes(ResourceId::Diamond);
    s.energy = wallet->GetRes(ResourceId::Energy);
    s.star = wallet->GetRes(ResourceId::Coin);
    auto* ads = AdSubSystem::Instance();
    s.adInited = ads->Inited;
    if (!s.adInited) return s;
    if (Room* room = RoomManager::Instance()->MaxUnlockedRoom()) {
      s.room = room->ResId();
      s.nodeCount = room->Data() ? room->Data()->GetFinishedNodeCount() : 0;
    }
    s.passedLevelCount = InGameLevelSubSystem::Instance()->GetPassedLevelCount();
    s.userLayer = ads->CurUserLayer();
    s.layerOrder = ads->CurLayerOrder();
    s.retainDayLocal = ads->RetainDayLocal();
    s.activeDayLocal = ads->ActiveDayLocal();
    s.infinityEnergy = EnergyModel::Instance()->IsEnergyUnlimited();
    return s;
  });
  RateUsModel::SetHooks({
      [] { return ClientMgr::Instance()->EnterScene == SceneType::MatchGame; },
      [] { return InGameLevelSubSystem::Instance()->GetPassedLevelCount(); },
      [] { Global::OpenAppStore(); },
  });
  ShareUtils::SetOnShareStarted([] { GamePauseManager::Instance()->RegisterPauseReason(GamePauseManager::Share); });
  SocialSubSystem::SetHooks({
      [] { return InGameLevelSubSystem::Instance()->GetPassedLevelCount(); },
      // Minutes since the day's first start (the ad record's login time), as the like-us wait counts them.
      [] { return AdSubSystem::Instance()->TimeAfterFirstLogin() / 60000; },
      [] {
        if (SceneFsm::mInstance && SceneFsm::mInstance->GetCurrSceneType() == SceneType::Home &&
            CurrencyUtils::InsUi)
          CurrencyUtils::InsUi->CheckLikeUSShow();
      },
      [] { AdSubSystem::Instance()->SkipAPauseInt(); },
      [](const std::string& url, const std::string& what) { return Global::OpenWebLink(url, what); },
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
  plugins.startAds = [](bool isLowPowerDevice) {
    auto* sdk = Pluvex::SDK::GetInstance();
    sdk->m_AdsManager = Pluvex::AdsManager::Instance();
    sdk->m_AdsManager->Initialize(isLowPowerDevice);
  };
  plugins.startPurchases = [] { QuenlowSDK::IAPManager::Instance(); };
  // A desktop ad on screen is the placeholder window.
  Pluvex::DesktopAdNetwork::SetPresenter([] { UIDesktopAdController::Present(); });
  // The test store sells the catalogue at its US-dollar prices and asks the player on its panel.
  QuenlowSDK::DesktopTestStore::SetPresenter([] { UITestStoreController::Present(); });
  QuenlowSDK::DesktopTestStore::SetPriceSource([](const std::string& productId) -> std::optional<double> {
    auto row = IapDataConfigManager::Instance()->GetPurchaseItem(productId);
    if (!row) return std::nullopt;
    return row->priceInUSD();
  });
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
    QuenlowSDK::Network::BI::BIManager::Instance()->SetCommonExtraFiller(&QLBI::CommonExtraWriter);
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
