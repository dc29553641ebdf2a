// The forwarding services: the SDK's analytics and attribution plug-ins, and the desktop app-event log.
#include "analytics/TrackingServices.h"

#include "sdk/plugins/AdjustPlugin.h"
#include "sdk/plugins/FirebasePlugin.h"

namespace QuenlowSDK::Network::BI {

void PluginAnalyticsEventService::TrackEvent(const std::string& eventName, const TrackParams& params) {
  if (auto& plugin = Pluvex::SDK::GetInstance()->firebasePlugin) plugin->TrackEvent(eventName, params);
}

void PluginAttributionEventService::TrackEvent(const std::string& eventName, const std::string& info) {
  if (auto& plugin = Pluvex::SDK::GetInstance()->adjustPlugin) plugin->TrackEvent(eventName, 0, info);
}

void DesktopAppEventLog::LogAppEvent(const std::string& eventName, const TrackParams* params) {
  events.push_back({eventName, params ? params->dump() : std::string()});
}

}  // namespace QuenlowSDK::Network::BI
