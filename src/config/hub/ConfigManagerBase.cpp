// The level-2 pin of a module and the loading steps all modules share.
#include "config/hub/ConfigManagerBase.h"

#include <stdexcept>

#include "config/hub/ConfigHubManager.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "storage/CommonRecord.h"
#include "sdk/util/Utils.h"
#include "storage/records/StorageCommon.h"

using QuenlowSDK::Storage::StorageConfigHub;

namespace {
ConfigHubManager& Hub() { return *ConfigHubManager::Instance(); }
int64_t NowMs() { return QuenlowSDK::Utils::GetTimeStamp(); }
}  // namespace

MetaData ConfigManagerBase::GetMetaDataDefault() const { return ::MetaData{VersionMinIOS(), VersionMinAndroid(), 0}; }

void ConfigManagerBase::Init() {
  if (!Hub().IsRegistered(*this)) Hub().Register(*this);
  checkCache();
}

void ConfigManagerBase::Release() {
  if (Hub().IsRegistered(*this)) Hub().Unregister(*this);
}

// ---- Level-2 cache ----

std::shared_ptr<StorageConfigHub> ConfigManagerBase::getCache(bool log) {
  auto* common = QuenlowSDK::CommonRecord();
  if (!common) return nullptr;
  std::shared_ptr<StorageConfigHub> pin;
  if (!common->ConfigHub().TryGetValue(Guid(), pin) || !pin) return nullptr;
  int32_t version = ConfigHubUtil::GetCurrentVersion(pin->VersionIOS(), pin->VersionAndroid());
  int32_t minimum = ConfigHubUtil::GetCurrentVersion(VersionMinIOS(), VersionMinAndroid());
  if (version < minimum) {
    clearCache(TextFormat::Format("version out of date, remove it.(v{0} < v{1})", version, minimum));
    return nullptr;
  }
  if (pin->Duration() <= 0 || pin->CreateTime() + pin->Duration() >= NowMs()) {
    if (log) ConfigHubUtil::L("load cacheL2:" + getCacheString());
    return pin;
  }
  clearCache("version out of time, remove it.");
  return nullptr;
}

int32_t ConfigManagerBase::GetCacheGroupId(bool log) {
  auto pin = getCache(log);
  return pin ? pin->UserGroup() : -1;
}

std::optional<MetaData> ConfigManagerBase::GetMetaDataCached() {
  auto pin = getCache(true);
  if (!pin) return std::nullopt;
  return ::MetaData{pin->VersionIOS(), pin->VersionAndroid(), pin->UserGroup()};
}

void ConfigManagerBase::checkCache() {
  auto pin = getCache(false);
  if (!pin) return;
  int32_t group = pin->UserGroup();
  if (!Hub().CacheExist(Guid(), group) && !HasGroup(group))
    clearCache(TextFormat::Format("the group({0}) is not available, remove it.", group));
}

std::string ConfigManagerBase::clearCache(const std::string& reason) {
  auto* common = QuenlowSDK::CommonRecord();
  if (!common || !common->ConfigHub().ContainsKey(Guid())) return "the cacheL2 of " + Guid() + " is not exist";
  common->ConfigHub().Remove(Guid());
  std::string text = "remove cacheL2:[" + Guid() + "] - " + reason;
  ConfigHubUtil::L(text);
  return text;
}

bool ConfigManagerBase::IsGroupIdChanged(bool log) {
  int32_t cached = GetCacheGroupId(log);
  int32_t remote = Hub().GetGroupIdSpecified(Guid());
  if (cached < 0 || remote < 0) return false;
  if (log) ConfigHubUtil::L(TextFormat::Format("IsGroupIdChanged:groupIdCached({0})/groupIdRemote({1})", cached, remote));
  return cached != remote;
}

int64_t ConfigManagerBase::GetCacheCreateTime() {
  auto pin = getCache(false);
  return pin ? pin->CreateTime() : -1;
}

void ConfigManagerBase::processCache(CacheOperate op, int64_t cacheDuration) {
  auto pin = getCache(false);
  std::optional<::MetaData> chosen;
  switch (op) {
    case CacheOperate::None: return;
    case CacheOperate::UpdateCache:
      if (pin) clearCache("remove cache when update it manually.");
      if (cacheDuration == 0) return;
      chosen = Hub().GetMetaDataCached(Guid());
      if (!chosen) chosen = GetMetaDataDefault();
      break;
    case CacheOperate::UseCache:
      if (cacheDuration == 0 || pin) return;
      // Nothing loaded means nothing to pin.
      if (!MetaData) return;
      chosen = MetaData;
      break;
    default: throw std::out_of_range("op");
  }
  auto* common = QuenlowSDK::CommonRecord();
  if (!common) return;
  auto record = std::make_shared<StorageConfigHub>();
  record->SetModule(Guid());
  record->SetVersionIOS(chosen->VersionIOS);
  record->SetVersionAndroid(chosen->VersionAndroid);
  record->SetUserGroup(chosen->GroupId);
  record->SetCreateTime(NowMs());
  record->SetDuration(cacheDuration);
  common->ConfigHub().Set(Guid(), record);
  ConfigHubUtil::L("save cacheL2:" + getCacheString());
  if (op == CacheOperate::UpdateCache) Hub().LoadConfig(Guid());
}

// ---- Descriptions ----

std::string ConfigManagerBase::getModuleInfoString(int32_t vi, int32_t va, int32_t gc, int32_t gr, int32_t gCache,
                                                   const std::string& leftTime) const {
  return TextFormat::Format("[{0} - version<i({1})/a({2})> group<current({3})/remote({4})/cache({5})>{6}]", Guid(), vi,
                            va, gc, gr, gCache, leftTime.empty() ? std::string() : " left<" + leftTime + ">");
}

std::string ConfigManagerBase::getModuleString() {
  ::MetaData m = MetaData.value_or(::MetaData{});
  return getModuleInfoString(m.VersionIOS, m.VersionAndroid, m.GroupId, Hub().GetGroupIdSpecified(Guid()),
                             GetCacheGroupId(false), "");
}

std::string ConfigManagerBase::getCacheString() {
  auto* common = QuenlowSDK::CommonRecord();
  std::shared_ptr<StorageConfigHub> pin;
  // Reads the record as it stands (the validity steps call this while logging).
  if (!common || !common->ConfigHub().TryGetValue(Guid(), pin) || !pin) return "cache:[null]";
  std::string left = pin->Duration() < 0 ? "permanent" : std::to_string(pin->CreateTime() + pin->Duration() - NowMs());
  return "cache:" + getModuleInfoString(pin->VersionIOS(), pin->VersionAndroid(), MetaData ? MetaData->GroupId : -1,
                                        Hub().GetGroupIdSpecified(Guid()), pin->UserGroup(), left);
}

// ---- Loading ----

void ConfigManagerBase::BeforeGetConfig(CacheOperate cacheOp, int64_t cacheDuration) {
  if (!IsLoaded) Hub().LoadConfig(Guid());
  processCache(cacheOp, cacheDuration);
}

std::optional<std::string> ConfigManagerBase::LoadAssetText(const std::string& assetName) {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>("Configs/UserGroup/" + assetName);
  if (!asset) return std::nullopt;
  return asset->text;
}

bool ConfigManagerBase::ParseTable(const std::string& text,
                                   const std::function<void(const nlohmann::json& table)>& read) const {
  if (text.empty()) return false;
  try {
    auto table = engine::ParseJsonText(text);
    if (!table.is_object() || !CheckTable(table)) return false;
    read(table);
    return true;
  } catch (const std::exception& e) {
    ConfigHubUtil::E(TextFormat::Format("Error when parse json:{0}", e.what()));
    return false;
  }
}

void ConfigManagerBase::InitConfigCommon(const std::optional<::MetaData>& metaData,
                                         const std::optional<std::string>& jsonData, const std::string& assetName,
                                         const std::function<bool(const std::string&)>& parse,
                                         const std::function<void(bool local)>& commit) {
  std::optional<::MetaData> chosen = metaData;
  bool remote = metaData && jsonData && parse(*jsonData);
  if (!remote) {
    auto text = LoadAssetText(assetName);
    if (!text || !parse(*text)) {
      ConfigHubUtil::E("Load Configs/UserGroup/" + assetName + " error!");
      return;
    }
    chosen = GetMetaDataCached();
    if (!chosen) chosen = GetMetaDataDefault();
  }
  MetaData = chosen;
  commit(!remote);
  // Only a load that succeeded says where the rows came from.
  IsRemote = remote;
  IsLoaded = true;
  ConfigHubUtil::L("InitConfig:" + getModuleString());
}
