// The outside-service plug-in layer as far as the analytics and configuration need it: the entry
// object with its analytics and attribution plug-ins (absent on the desktop), and the service state.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/Manager.h"

namespace QuenlowSDK::Plugins {

// Event parameters by name (an object); JSON so the attribution info text is its serialisation.
using TrackParams = nlohmann::ordered_json;

// The outside analytics service (with crash reporting beside it).
class FirebasePlugin {
 public:
  virtual ~FirebasePlugin() = default;
  virtual void TrackEvent(const std::string& eventName, const TrackParams& params) = 0;
  virtual void LogException(const std::string& typeName, const std::string& message) = 0;
};

// The attribution service.
// The last attribution data the attribution service sent.
struct AdjustAttribution {
  std::string trackerName, network, campaign, adgroup, creative, clickLabel;
};

class AdjustPlugin {
 public:
  virtual ~AdjustPlugin() = default;
  virtual void TrackEvent(const std::string& eventName, int64_t secondsInUTC, const std::string& info) = 0;
  virtual void SetPartnerParameter(const std::string& key, const std::string& value) = 0;
  virtual std::string GetTrackeeID() { return ""; }
  virtual std::string GetInviteCode() { return ""; }
  virtual std::string GetIdfa() { return ""; }
  virtual void SetSessionParameter(const std::string& /*key*/, const std::string& /*value*/) {}
  // Ignores an empty token.
  virtual void SetPushToken(const std::string& /*token*/) {}
  virtual std::optional<AdjustAttribution> GetAdjustAttribution() { return std::nullopt; }
};

// Whether the outside analytics and remote-configuration service has started; never on the desktop.
class FirebaseState : public Framework::Singleton<FirebaseState> {
 public:
  bool Initialized = false;
};

class SDK : public Framework::Singleton<SDK> {
 public:
  static SDK* GetInstance() { return Instance(); }
  // Starts the plug-ins in their order; the desktop build has none, so both stay absent.
  void Initialize(bool isLowPowerDevice);
  bool initialized() const { return initialized_; }

  std::shared_ptr<FirebasePlugin> firebasePlugin;
  std::shared_ptr<AdjustPlugin> adjustPlugin;

 private:
  bool initialized_ = false;
};

class iOSATTManager {
 public:
  static constexpr const char* kForbidKey = "ATTFORBIDKeyVersion2";
  // Stores the flag as 1 or 0; nothing else.
  static void SetForbidAutoModeState(bool state);
};

}  // namespace QuenlowSDK::Plugins
