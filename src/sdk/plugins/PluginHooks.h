// What the plug-ins need of the layers above them (analytics, save data, remote configuration, purchases, ads),
// registered by the start-up wiring; an unset hook answers as "nothing there".
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Pluvex {

struct PluginHooks {
  // The analytics sender's common game event (its type number) with its parameters.
  std::function<void(int32_t commonGameEventType, std::vector<std::string> args)> sendCommonGameEvent;
  // The analytics error event of an engine exception.
  std::function<void(const std::string& errmsg, const std::string& logType, std::vector<std::string> stacks)>
      sendErrorEvent;
  // The attribution token the outside-service tracking table gives an event, or empty.
  std::function<std::string(const std::string& eventName)> trackingEventToken;
  // The save data is loaded.
  std::function<bool()> saveLoaded;
  // The player's id from the common save record; 0 when unknown.
  std::function<uint64_t()> playerId;
  // Keeps the push token in the common save record when that exists; reads it back.
  std::function<void(const std::string& token)> storePushToken;
  std::function<std::string()> pushToken;
  // The daily ad-revenue thresholds of the player's country, or none.
  std::function<std::optional<std::vector<float>>()> dailyRevenueThresholds;
  // Starts the remote configuration's fetch.
  std::function<void()> fetchRemoteConfig;
  // The ads manager's and the purchase manager's starts (the ads' notice hub is made just before).
  std::function<void(bool isLowPowerDevice)> startAds;
  std::function<void()> startPurchases;

  // The hooks in use (the start-up's after a test reset).
  static PluginHooks& Current();
};

}  // namespace Pluvex
