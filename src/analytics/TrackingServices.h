// The three outside services that tracked names are forwarded to (the analytics service, the attribution
// service and the social network's app-event log), and their desktop forms, which record what they are
// given and send nothing.
#pragma once
#include <string>
#include <vector>

#include "sdk/plugins/SDK.h"

namespace QuenlowSDK::Network::BI {

using Plugins::TrackParams;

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

// One call a desktop service was given.
struct TrackedCall {
  std::string eventName;
  std::string info;   // the parameters' JSON text
  std::string token;  // the attribution token used (attribution service only)
};

class DesktopAnalyticsEventService : public IAnalyticsEventService {
 public:
  void TrackEvent(const std::string& eventName, const TrackParams& params) override;
  std::vector<TrackedCall> calls;
};

// Takes the event's token from the forwarding table (it has no configuration of its own).
class DesktopAttributionEventService : public IAttributionEventService {
 public:
  void TrackEvent(const std::string& eventName, const std::string& info) override;
  std::vector<TrackedCall> calls;
};

class DesktopAppEventLog : public IAppEventLog {
 public:
  bool IsInitialized() const override { return true; }
  void LogAppEvent(const std::string& eventName, const TrackParams* params) override;
  std::vector<TrackedCall> calls;
};

}  // namespace QuenlowSDK::Network::BI
