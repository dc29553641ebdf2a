// The configuration hub: the registry of remotely configured modules, the segmentation requests, the
// enciphered level-1 cache of delivered group configurations, status and debug operations.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/hub/ConfigHubUtil.h"
#include "framework/core/Manager.h"
#include "network/proto/remote_config.pb.h"

class ConfigManagerBase;

class ConfigHubManager : public Framework::Manager<ConfigHubManager> {
 public:
  struct CacheGroup {
    ::MetaData MetaData;
    std::string JsonData;
    std::string GetString(bool withJson) const;
    std::string ToString() const { return GetString(false); }
  };

  struct CacheModule {
    std::string Guid;
    int32_t GroupIdSpecified = 0;
    std::map<int32_t, CacheGroup> Groups;
    const CacheGroup* GetCacheGroupSpecified() const;
    std::string GetString(bool withJson) const;
    std::string ToString() const { return GetString(false); }
  };

  struct ConfigHubData {
    std::unordered_map<std::string, std::string> jsonData;
    std::unordered_map<std::string, ::MetaData> metaData;
    explicit ConfigHubData(const QuenlowSDK::Network::API::Protocol::SGetSegmentationConfig& reply);
    std::string GetData(const std::string& guid) const;
    std::optional<::MetaData> GetMetaData(const std::string& guid) const;
  };

  bool AutoSync = false;

  // Registry
  ConfigManagerBase* getModule(const std::string& guid) const;
  bool IsRegistered(const ConfigManagerBase& module) const;
  void Register(ConfigManagerBase& module);
  void Unregister(ConfigManagerBase& module);

  // Loading
  void Init();
  void LoadConfig(const std::string& guid);
  void CheckRemoteConfig() { getRemoteConfig(false); }
  void OnLoginSuccess();

  // Level-1 cache
  bool CacheExist(const std::string& guid, int32_t groupId);
  int32_t GetGroupIdSpecified(const std::string& guid);
  std::optional<::MetaData> GetMetaDataCached(const std::string& guid);
  const CacheGroup* cacheGet(const std::string& guid, int32_t minVersionIOS, int32_t minVersionAndroid,
                             int32_t groupId, bool log);
  bool cacheUpdate(const std::string& guid, int32_t minVersionIOS, int32_t minVersionAndroid,
                   const std::optional<::MetaData>& metaData, const std::string& jsonDataRemote, bool isRemoteSpecify);
  CacheModule* cacheModuleGet(const std::string& guid);
  bool cacheModuleExist(const std::string& guid);
  void cacheModuleClear(const std::string& guid, const std::string& reason);

  // Status: module guid to its loaded group id.
  std::unordered_map<std::string, std::string> GetStatusInfo() const;

  // Debug operations
  std::string DebugCacheGetRemote();
  std::string DebugGroupList();
  std::string DebugCacheL1List(bool cacheStatus);
  std::string DebugCacheL1Get(int idx);
  std::string DebugCacheL1ClearAll();
  std::string DebugCacheL1Clear(int idx);
  std::string DebugCacheL2Get(int idx);
  std::string DebugCacheL2Clear(int idx);

  const std::vector<std::string>& modulesDebug() const { return modulesDebug_; }

 private:
  void loadConfig(ConfigManagerBase& module, bool log);
  void getRemoteConfig(bool all);
  std::unordered_map<std::string, uint32_t> getRequestArg();
  void onRemoteResponse(bool success, const QuenlowSDK::Network::API::Protocol::SGetSegmentationConfig* reply,
                        bool isRemoteSpecify);
  bool ValidIndex(int idx) const { return idx >= 0 && idx < static_cast<int>(modulesDebug_.size()); }

  std::unordered_map<std::string, ConfigManagerBase*> modules;
  std::unordered_map<std::string, std::shared_ptr<CacheModule>> cacheModules;
  std::vector<std::string> modulesDebug_;
};
