// What the start-up gives the server API client and the account: the server settings, the route table's
// configured sub-configuration, the user group header, exception reports, and the cipher of stored tokens.
#include "analytics/BIManager.h"
#include "app/ConfigurationController.h"
#include "network/APIConfig.h"
#include "network/APIManager.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/account/AccountManager.h"
#include "storage/CommonRecord.h"
#include "storage/RijndaelManager.h"

namespace {

using QuenlowSDK::Network::API::APIManager;

[[maybe_unused]] const bool kWired = [] {
  APIManager::SetSettingsSource([] {
    auto* config = ConfigurationController::Instance();
    QuenlowSDK::Network::API::APISettings settings;
    settings.host = config->APIServerURL();
    settings.secret = config->APIServerSecret();
    settings.timeout = config->APIServerTimeout();
    settings.release = !config->IsBeta();
    settings.socketIOEnabled = config->SocketIOEnabled();
    settings.serverNotificationEnabled = config->ServerNotificationEnabled();
    return settings;
  });
  QuenlowSDK::Network::API::APIConfig::SetConfigClassNameSource(
      [] { return ConfigurationController::Instance()->APIConfigClassName(); });
  APIManager::SetUserGroupSource([]() -> std::optional<int32_t> {
    auto* common = QuenlowSDK::CommonRecord();
    if (!common) return std::nullopt;
    return common->AdsPredictUserGroup();
  });
  APIManager::SetExceptionReporter([](const std::exception& e, int depth, const std::string& name) {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendException(e, depth, name);
  });
  APIManager::SetCommonGameEventReporter([](int32_t type) {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        static_cast<QuenlowSDK::Network::BI::CommonGameEventType>(type));
  });
  QuenlowSDK::Account::AccountManager::SetStoredValueCipher({
      [](const std::string& text) { return QuenlowSDK::Util::RijndaelManager::Instance()->EncryptToBase64(text); },
      [](const std::string& text) { return QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(text); },
  });
  // The downloads' milestones, the network the offline watcher waits for, and the resource version of the save.
  QuenlowSDK::Asset::DownloadManager::Analytics = [](int32_t type, std::vector<std::string> params) {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        static_cast<QuenlowSDK::Network::BI::CommonGameEventType>(type), std::move(params));
  };
  QuenlowSDK::Asset::VersionManager::NetworkCheck = [] { return APIManager::Instance()->HasNetwork(); };
  QuenlowSDK::Asset::VersionManager::OnRemoteVersionLoaded = [](const std::string& version) {
    if (auto* common = QuenlowSDK::CommonRecord()) common->SetResVersion(version);
  };
  QuenlowSDK::Account::AccountManager::SetLoginOtherDeviceReporter([] {
    QuenlowSDK::Network::BI::BIManager::Instance()->SendCommonGameEvent(
        QuenlowSDK::Network::BI::CommonGameEventType::AccountLoginOtherDevice);
  });
  return true;
}();

}  // namespace
