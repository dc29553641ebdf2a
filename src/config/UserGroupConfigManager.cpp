// Sending the segmentation request and recording every assignment in the profile and in analytics.
#include "config/UserGroupConfigManager.h"

#include "analytics/BIManager.h"
#include "engine/platform/Prefs.h"
#include "network/APIManager.h"
#include "storage/CommonRecord.h"
#include "sdk/util/DebugUtil.h"
#include "storage/RijndaelManager.h"

namespace Protocol = QuenlowSDK::Network::API::Protocol;
using QuenlowSDK::Network::BI::BIManager;
using QuenlowSDK::Network::BI::CommonGameEventType;

// Sends segmentation requests and records each group assignment of the reply in the common record
// and as an analytics event. One Request overload builds the message from config names, the other
// from a map of guids to groups, and both hand it to Send, whose fullForm flag tells them apart
// when the reply arrives. ABTestManager separately reads enciphered settings from the preferences
// and returns an empty string when a value is missing or cannot be deciphered.
void UserGroupConfigManager::Request(const std::vector<std::string>& configNames, Callback callback,
                                     bool onlyGroupConfig) {
  Protocol::CGetSegmentationConfig request;
  for (auto& name : configNames) request.add_config_key(name);
  request.set_only_group_config(onlyGroupConfig);
  Send(request, std::move(callback), true);
}

void UserGroupConfigManager::Request(const std::unordered_map<std::string, uint32_t>& configs, Callback callback,
                                     bool onlyGroupConfig) {
  // With an empty map nothing is sent and the callback is not called, so a caller must not wait
  // for it.
  if (configs.empty()) return;
  Protocol::CGetSegmentationConfig request;
  for (auto& [guid, group] : configs) {
    request.add_config_key(guid);
    (*request.mutable_config_group_id())[guid] = group;
  }
  request.set_only_group_config(onlyGroupConfig);
  Send(request, std::move(callback), false);
}

void UserGroupConfigManager::Send(const Protocol::CGetSegmentationConfig& request, Callback callback, bool fullForm) {
  QuenlowSDK::Network::API::APIManager::Instance()->Send<Protocol::CGetSegmentationConfig, SGetSegmentationConfig>(
      request,
      [callback, fullForm](const SGetSegmentationConfig& reply) {
        // The pointer refers to the handler's own argument, so a callback that needs the reply
        // later has to copy it.
        if (callback) callback(true, &reply);
        // The profile is written after the caller has seen the reply.
        auto* common = QuenlowSDK::CommonRecord();
        // Only the form with config names updates the campaign type code; the map form passes
        // false and leaves the recorded one alone.
        if (fullForm && common) common->SetCampaignTypeCode(reply.campaign_type_code());
        for (auto& [guid, group] : reply.group_id_data()) {
          // Without a common record the assignment is not stored, but its event is still sent.
          if (common) common->RemoteGroupIdDatas().Set(guid, group);
          BIManager::Instance()->SendCommonGameEvent(CommonGameEventType::UserGroupConfigSuccess,
                                                     {guid, std::to_string(group)});
        }
      },
      [callback](Protocol::ErrorCode, const std::string& message, const SGetSegmentationConfig*) {
        BIManager::Instance()->SendCommonGameEvent(CommonGameEventType::UserGroupConfigFailure, {message});
        QuenlowSDK::Network::API::APIManager::LogRequestError("### SGetSegmentationConfig response Error ###" + message);
        if (callback) callback(false, nullptr);
      });
}

std::string ABTestManager::GetConfig(const std::string& key) const {
  if (key.empty()) return {};
  std::string settingsKey = kKeyPrefix + key;
  if (!engine::Prefs::HasKey(settingsKey)) return {};
  std::string stored = engine::Prefs::GetString(settingsKey);
  if (stored.empty()) return {};
  try {
    return QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(stored);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(e);
    return {};
  }
}
