// The three outside services that tracked names are forwarded to: the analytics and the attribution
// service (through their plug-ins, when present) and the social network's app-event log, which has no
// plug-in here: its desktop form records what it is given and sends nothing.
#pragma once
#include <string>
#include <vector>

#include "sdk/plugins/SDK.h"

namespace QuenlowSDK::Network::BI {

using Pluvex::TrackParams;

class IAnalyticsEventService {
 public:
  virtual ~IAnalyticsEventService() = default;
  virtual void TrackEvent(const std::string& eventName, const TrackParams& params) = 0;
};

class IAttributionEventService {
 public:
  virtual ~IAttributionEventService() = default;
  // `info` is the parameters as a JSON object text ("{}" for none); the service finds the event's token.
  virtual void TrackEvent(const std::string& eventName, const std::string& info) = 0;
};

class IAppEventLog {
 public:
  virtual ~IAppEventLog() = default;
  virtual bool IsInitialized() const = 0;
  // `params` is null for an event without parameters.
  virtual void LogAppEvent(const std::string& eventName, const TrackParams* params) = 0;
};

// The analytics plug-in of the SDK, when it is there.
class PluginAnalyticsEventService : public IAnalyticsEventService {
 public:
  void TrackEvent(const std::string& eventName, const TrackParams& params) override;
};

// The attribution plug-in of the SDK, when it is there; it takes the token from the forwarding table.
class PluginAttributionEventService : public IAttributionEventService {
 public:
  void TrackEvent(const std::string& eventName, const std::string& info) override;
};

// One app event the desktop log was given.
struct LoggedAppEvent {
  std::string eventName;
  std::string params;  // their JSON text; empty for none
};

class DesktopAppEventLog : public IAppEventLog {
 public:
  bool IsInitialized() const override { return true; }
  void LogAppEvent(const std::string& eventName, const TrackParams* params) override;
  std::vector<LoggedAppEvent> events;
};

}  // namespace QuenlowSDK::Network::BI
