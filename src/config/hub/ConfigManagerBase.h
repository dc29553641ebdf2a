// The base of every remotely configured module: the level-2 pin in the save data, and the common
// loading steps (hub configuration, else the packaged asset cut down to the module's group).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/hub/ConfigHubUtil.h"

namespace QuenlowSDK::Storage {
class StorageConfigHub;
}

enum class CacheOperate : int32_t { None = 0, UseCache = 1, UpdateCache = 2 };

class ConfigManagerBase {
 public:
  virtual ~ConfigManagerBase() = default;

  std::optional<::MetaData> MetaData;  // of the configuration now loaded
  bool IsRemote = false;
  bool IsLoaded = false;

  virtual std::string Guid() const = 0;
  virtual int32_t VersionMinIOS() const = 0;
  virtual int32_t VersionMinAndroid() const = 0;
  virtual const std::vector<std::string>& SubModules() const = 0;
  virtual bool CheckTable(const nlohmann::json& table) const = 0;
  virtual bool HasGroup(int32_t groupId) = 0;
  virtual void InitConfig(const std::optional<::MetaData>& metaData, const std::optional<std::string>& jsonData) = 0;
  virtual ::MetaData GetMetaDataDefault() const;

  void Init();
  void Release();

  // Level-2 cache
  std::shared_ptr<QuenlowSDK::Storage::StorageConfigHub> getCache(bool log);
  int32_t GetCacheGroupId(bool log);
  std::optional<::MetaData> GetMetaDataCached();
  void checkCache();
  std::string clearCache(const std::string& reason);
  bool IsGroupIdChanged(bool log);
  int64_t GetCacheCreateTime();
  // Throws std::out_of_range naming "op" for a value outside the enumeration.
  void processCache(CacheOperate op, int64_t cacheDuration);

  std::string getModuleInfoString(int32_t vi, int32_t va, int32_t gc, int32_t gr, int32_t gCache,
                                  const std::string& leftTime) const;
  std::string getModuleString();
  std::string getCacheString();
  std::string DebugCacheClear() { return clearCache("from debug"); }

 protected:
  // The first steps of GetConfig: load when not loaded, then apply the cache operation.
  void BeforeGetConfig(CacheOperate cacheOp, int64_t cacheDuration);
  // The common InitConfig. `parse(text, local)` reads a configuration into the module's staged rows and
  // says whether it could; `commit(local)` makes the staged rows current (cutting them to MetaData's group
  // when local). The packaged asset is "Configs/UserGroup/" + assetName.
  void InitConfigCommon(const std::optional<::MetaData>& metaData, const std::optional<std::string>& jsonData,
                        const std::string& assetName, const std::function<bool(const std::string&)>& parse,
                        const std::function<void(bool local)>& commit);
  // The sub-modules of a configuration text: false for an empty text or a table without them,
  // false with "Error when parse json:{0}" for a failure.
  bool ParseTable(const std::string& text, const std::function<void(const nlohmann::json& table)>& read) const;
  static std::optional<std::string> LoadAssetText(const std::string& assetName);
};
