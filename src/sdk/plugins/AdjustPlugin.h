// The attribution plug-in: starts the attribution client, sends the game's named events as token events, reports
// ad revenue and keeps the install attribution and invite code the service reports back.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sdk/plugins/OutsideServices.h"
#include "sdk/plugins/PluginsInfoManager.h"
#include "sdk/plugins/ServiceProviders.h"

namespace Pluvex {

class AdjustPlugin : public IDataStatProvider {
 public:
  // The environment setting of the attribution service's tracker-link base address; empty when unset.
  static constexpr const char* kTrackerUrlVariable = "HALVORY_TRACKER_URL_BASE";

  void Initialize() override;
  // Sends nothing (with a warning) for a name without a token, or for info that is not a JSON object with what
  // the event needs; a "purchase" carries revenue only when it is not a test.
  void TrackEvent(const std::string& eventName, int64_t secondsInUTC, const std::string& info) override;
  void TrackEventWithToken(const std::string& eventToken);
  // A negative revenue is ignored.
  void TrackAdRevenue(double revenue, const std::string& network, const std::string& adUnit,
                      const std::string& placement);
  // The event token: the configuration's, else the tracking table's, else empty.
  std::string GetTrackerToken(const std::string& trackerName);
  std::string GetTrackerUrl(const std::string& name) override;
  std::string GetTrackeeID() override;
  std::string GetIdfa();
  std::string GetInviteCode() const { return inviteCode.value_or(""); }
  std::optional<AdjustAttribution> GetAdjustAttribution() const { return attributionData; }
  void SetPartnerParameter(const std::string& key, const std::string& value);
  void SetSessionParameter(const std::string& key, const std::string& value);
  // An empty token is ignored.
  void SetPushToken(const std::string& token);
  void DisposePlugin(const std::string& pluginId) override;

  // The client's attribution notice.
  void OnAttributionChanged(const AdjustAttribution& attribution);

  std::optional<std::string> inviteCode;
  std::optional<AdjustAttribution> attributionData;
  float m_LastTimeScale = 1.0f;
  std::optional<PluginDefine> m_MyDefine;
  std::shared_ptr<AdjustConfigInfo> m_ConfigInfo;

 private:
  void OnGameHidden(bool hidden);
};

}  // namespace Pluvex
