// The segmentation request (which user group the player is in per configuration module, and its
// configuration), and the locally stored test-group values.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"
#include "network/proto/remote_config.pb.h"

class UserGroupConfigManager : public Framework::Manager<UserGroupConfigManager> {
 public:
  using SGetSegmentationConfig = QuenlowSDK::Network::API::Protocol::SGetSegmentationConfig;
  // success, reply (null on failure)
  using Callback = std::function<void(bool, const SGetSegmentationConfig*)>;

  // Full form: always sends; an empty list sends no keys.
  void Request(const std::vector<std::string>& configNames, Callback callback, bool onlyGroupConfig);
  // Targeted form: an empty map sends nothing and never calls back.
  static void Request(const std::unordered_map<std::string, uint32_t>& configs, Callback callback,
                      bool onlyGroupConfig);

 private:
  static void Send(const QuenlowSDK::Network::API::Protocol::CGetSegmentationConfig& request, Callback callback,
                   bool fullForm);
};

class ABTestManager : public Framework::Manager<ABTestManager> {
 public:
  static constexpr const char* kKeyPrefix = "ABTEST_";
  void Init() {}
  // The deciphered value under "ABTEST_" + key, or the empty string.
  std::string GetConfig(const std::string& key) const;
};
