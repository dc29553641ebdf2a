// Desktop forms of the outside tracking services: each keeps the calls it gets.
#include "analytics/TrackingServices.h"

#include "analytics/BIManager.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Network::BI {

void DesktopAnalyticsEventService::TrackEvent(const std::string& eventName, const TrackParams& params) {
  calls.push_back({eventName, params.dump(), ""});
}

void DesktopAttributionEventService::TrackEvent(const std::string& eventName, const std::string& info) {
  const ThirdPartyTrackingConfig* row = BIManager::Instance()->GetThirdPartyTrackingConfig(eventName);
  if (!row || row->adjustEventToken.empty()) {
    DebugUtil::LogWarning("config not contain the event : {0}", eventName);
    return;
  }
  calls.push_back({eventName, info, row->adjustEventToken});
}

void DesktopAppEventLog::LogAppEvent(const std::string& eventName, const TrackParams* params) {
  calls.push_back({eventName, params ? params->dump() : std::string(), ""});
}

}  // namespace QuenlowSDK::Network::BI
