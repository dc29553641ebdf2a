// Values changeable without a release: remote strings with local defaults, the player's test group and
// every group seen, and the daily ad-revenue threshold tables by country.
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/hub/RemoteConfigService.h"

class ChangeableConfig {
 public:
  struct TaichiAC25Config {
    std::string app_name;
    std::string platform;
    std::string country;
    std::vector<float> thresholds;
  };

  static constexpr const char* KEY_GROUP = "group";
  static constexpr const char* KEY_GROUPAll = "groupAll";
  static constexpr const char* DEFAULT_GROUP = "";
  static constexpr const char* REMOTE_CONFIG_PREDICT_KEY = "purchase_probability_most_likely";
  static constexpr const char* REMOTE_CONFIG_PREDICT_KEY_FOR_MARKETING = "marketing_purchase_probability_most_likely";
  static constexpr const char* REMOTE_CONFIG_TAICHI_CONFIGS = "taichi_configs";
  static const TaichiAC25Config DEFAULT_TAICHI_AC_25_CONFIG;

  // Any thread may ask; created once under a lock.
  static ChangeableConfig* Instance();

  // The outside service; the offline desktop service until one is installed.
  void SetRemoteService(std::shared_ptr<IRemoteConfigService> service);
  IRemoteConfigService& RemoteService() const { return *service_; }
  // Whether the outside service has started (the plug-in layer's state).
  static bool RemoteReady();

  // False (nothing started) when the service is not ready. The completion is handed to the main
  // thread before it reads or writes anything.
  bool FetchDataAsync(bool fetchImmediately);
  std::optional<std::string> GetRemoteStringValue(const std::string& key);
  std::optional<std::string> AddChangeableConfig(const std::string& key, const std::string& value);
  std::string GetGroups();
  std::string GetServerAdjustedGroup() const { return m_groupId; }
  bool IsTargetPlayer() const;
  void SetGroupId(const std::string& groupId);
  void UpdateGroupsAll(const std::string& groupId);
  std::string GetGroupsAll() const;
  void SetDataTrakerGroupId(const std::string& groupId);
  TaichiAC25Config GetTaichiAC25Config();
  bool EnableDefaultConfig() const { return true; }
  bool HasNewRemoteData() const { return m_hasNewRemoteData; }
  void SetHasNewRemoteData(bool v) { m_hasNewRemoteData = v; }
  // The cache expiration of the last fetch asked (ms), for checks.
  int64_t lastFetchExpirationMs() const { return lastFetchExpirationMs_; }

  ChangeableConfig();

 private:
  void FetchComplete(const RemoteFetchResult& result);
  void onFetchSuccess();
  void MergeTaichiConfigs(const std::string& json);

  std::string m_groupId;
  bool m_isTarget = false;
  std::unordered_map<std::string, std::string> defaults;
  std::unordered_map<std::string, std::unordered_map<std::string, TaichiAC25Config>> taichiAC25Configs;
  std::shared_timed_mutex taichiConfigsLock;
  bool m_hasNewRemoteData = false;
  std::shared_ptr<IRemoteConfigService> service_;
  int64_t lastFetchExpirationMs_ = -1;
  std::atomic<uint64_t> fetchCount_{0};
};
