// The configuration hub: registry, requests, replies, the level-1 cache in the settings store, debug texts.
#include "config/hub/ConfigHubManager.h"

#include <nlohmann/json.hpp>

#include "config/UserGroupConfigManager.h"
#include "config/hub/ConfigManagerBase.h"
#include "engine/assets/JsonText.h"
#include "engine/platform/Prefs.h"
#include "framework/utils/TextFormat.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/util/DamagedSetting.h"
#include "storage/RijndaelManager.h"

using SGetSegmentationConfig = QuenlowSDK::Network::API::Protocol::SGetSegmentationConfig;

namespace {
// Keeps the registered modules supplied with the newest usable document for their group. Init
// loads them from the encrypted level-1 cache, or lets them use their own fallback, and then asks
// the server. A full reply names the group per module; accepted documents are cached and loaded,
// and a second, targeted request fetches groups that modules want but the cache lacks.
// cacheModules mirrors the settings store in memory, and modulesDebug_ keeps the registration
// order used by requests and debug indexes.
int32_t CurrentVersion(const MetaData& m) { return ConfigHubUtil::GetCurrentVersion(m.VersionIOS, m.VersionAndroid); }

// The field names must match those read by FromJson, or saved caches lose their values. Group ids
// become text because JSON object keys are strings: group 3 is stored under "3".
nlohmann::ordered_json ToJson(const ConfigHubManager::CacheModule& module) {
  nlohmann::ordered_json groups = nlohmann::ordered_json::object();
  for (auto& [id, g] : module.Groups)
    groups[std::to_string(id)] = {{"MetaData",
                                   {{"VersionIOS", g.MetaData.VersionIOS},
                                    {"VersionAndroid", g.MetaData.VersionAndroid},
                                    {"GroupId", g.MetaData.GroupId}}},
                                  {"JsonData", g.JsonData}};
  return {{"Guid", module.Guid}, {"GroupIdSpecified", module.GroupIdSpecified}, {"Groups", groups}};
}

// Throws for text that is not a cache entry.
std::shared_ptr<ConfigHubManager::CacheModule> FromJson(const std::string& text) {
  auto json = engine::ParseJsonText(text);
  if (!json.is_object()) throw std::runtime_error("not an object");
  auto module = std::make_shared<ConfigHubManager::CacheModule>();
  // Guid is required, as is MetaData in a group: at() throws without them. The other fields fall
  // back to 0 or an empty string.
  module->Guid = json.at("Guid").get<std::string>();
  module->GroupIdSpecified = json.value("GroupIdSpecified", 0);
  if (json.contains("Groups") && json["Groups"].is_object()) {
    for (auto& [key, value] : json["Groups"].items()) {
      ConfigHubManager::CacheGroup group;
      const auto& meta = value.at("MetaData");
      group.MetaData.VersionIOS = meta.value("VersionIOS", 0);
      group.MetaData.VersionAndroid = meta.value("VersionAndroid", 0);
      group.MetaData.GroupId = meta.value("GroupId", 0);
      group.JsonData = value.value("JsonData", "");
      // std::stoi throws for a key that does not start with a number, which makes the whole entry
      // unreadable, not just this group.
      module->Groups[std::stoi(key)] = std::move(group);
    }
  }
  return module;
}
}  // namespace

// ---- Records ----

std::string ConfigHubManager::CacheGroup::GetString(bool withJson) const {
  return TextFormat::Format("{0} {1}", MetaData.ToString(), withJson ? "json:\n" + JsonData : std::string());
}

// Points into Groups, so the result holds only while that group stays in the map.
const ConfigHubManager::CacheGroup* ConfigHubManager::CacheModule::GetCacheGroupSpecified() const {
  auto it = Groups.find(GroupIdSpecified);
  return it == Groups.end() ? nullptr : &it->second;
}

std::string ConfigHubManager::CacheModule::GetString(bool withJson) const {
  std::string out = "[" + Guid + "]\n";
  for (auto& [id, g] : Groups) out += g.GetString(withJson) + "\n";
  return out;
}

// Metadata needs both a group id and a version for the same guid. A guid with a document but no
// version gets jsonData alone, and onRemoteResponse, which walks metaData, passes it by.
ConfigHubManager::ConfigHubData::ConfigHubData(const SGetSegmentationConfig& reply) {
  for (auto& [guid, json] : reply.config_data()) jsonData[guid] = json;
  for (auto& [guid, group] : reply.group_id_data()) {
    auto v = reply.version_code().find(guid);
    if (v == reply.version_code().end()) continue;
    metaData[guid] = ::MetaData{static_cast<int32_t>(v->second.ios_version()),
                                static_cast<int32_t>(v->second.android_version()), static_cast<int32_t>(group)};
  }
}

// An empty string stands for no document; cacheUpdate turns it down.
std::string ConfigHubManager::ConfigHubData::GetData(const std::string& guid) const {
  auto it = jsonData.find(guid);
  return it == jsonData.end() ? std::string() : it->second;
}

std::optional<MetaData> ConfigHubManager::ConfigHubData::GetMetaData(const std::string& guid) const {
  auto it = metaData.find(guid);
  if (it == metaData.end()) return std::nullopt;
  return it->second;
}

// ---- Registry ----

ConfigManagerBase* ConfigHubManager::getModule(const std::string& guid) const {
  auto it = modules.find(guid);
  return it == modules.end() ? nullptr : it->second;
}

bool ConfigHubManager::IsRegistered(const ConfigManagerBase& module) const { return modules.count(module.Guid()) > 0; }

// Stores a plain pointer and takes no ownership, so a module must be unregistered before it is
// destroyed. For a repeated guid the first module stays.
void ConfigHubManager::Register(ConfigManagerBase& module) {
  std::string guid = module.Guid();
  if (modules.count(guid)) {
    ConfigHubUtil::E("register " + guid + " to config hub repeated.");
    return;
  }
  modules[guid] = &module;
  modulesDebug_.push_back(guid);
}

void ConfigHubManager::Unregister(ConfigManagerBase& module) {
  std::string guid = module.Guid();
  if (!modules.count(guid)) {
    ConfigHubUtil::E("unregister " + guid + " from config hub cannot be found.");
    return;
  }
  modules.erase(guid);
  // Later modules move down one debug index. Both containers must change together, since several
  // loops use getModule's result for these guids without a null check.
  std::erase(modulesDebug_, guid);
}

// ---- Loading and requests ----

void ConfigHubManager::Init() {
  // Walks a copy, so a module that registers or unregisters another while loading does not break
  // the loop; one that has gone meanwhile is skipped.
  for (auto& guid : std::vector<std::string>(modulesDebug_))
    if (auto* module = getModule(guid)) loadConfig(*module, true);
  // Sent after the local load, so modules have a configuration to work with while the server
  // answers.
  getRemoteConfig(true);
}

void ConfigHubManager::LoadConfig(const std::string& guid) {
  if (auto* module = getModule(guid)) loadConfig(*module, true);
}

// Prefers the cached group the module asks for, with a negative id meaning the server's choice.
// Without a usable entry the module gets two empty values and falls back to its local asset.
void ConfigHubManager::loadConfig(ConfigManagerBase& module, bool log) {
  const CacheGroup* group =
      cacheGet(module.Guid(), module.VersionMinIOS(), module.VersionMinAndroid(), module.GetCacheGroupId(log), log);
  if (group) {
    CacheGroup copy = *group;  // the module may cause the cache to change while it loads
    module.InitConfig(copy.MetaData, copy.JsonData);
  } else {
    module.InitConfig(std::nullopt, std::nullopt);
  }
}

void ConfigHubManager::OnLoginSuccess() {
  if (AutoSync) getRemoteConfig(true);
}

// The full request lets the server choose the groups; the targeted one asks for the particular
// groups in getRequestArg. The last callback argument records which kind of request a reply
// belongs to.
void ConfigHubManager::getRemoteConfig(bool all) {
  if (all) {
    UserGroupConfigManager::Instance()->Request(
        modulesDebug_, [](bool ok, const SGetSegmentationConfig* reply) { Instance()->onRemoteResponse(ok, reply, true); },
        false);
  } else {
    UserGroupConfigManager::Request(
        getRequestArg(),
        [](bool ok, const SGetSegmentationConfig* reply) { Instance()->onRemoteResponse(ok, reply, false); }, false);
  }
}

std::unordered_map<std::string, uint32_t> ConfigHubManager::getRequestArg() {
  std::unordered_map<std::string, uint32_t> args;
  for (auto& guid : modulesDebug_) {
    auto* module = getModule(guid);
    int32_t group = module->GetCacheGroupId(false);
    // A negative id means the module wants no particular group. If config_ad wants group 5 and the
    // cache holds only group 3, the result has config_ad with 5; once 5 is cached, it is left out.
    if (group >= 0 && !CacheExist(guid, group)) args[guid] = static_cast<uint32_t>(group);
  }
  return args;
}

// A failed request changes nothing: no cache entry, no event, no follow-up.
void ConfigHubManager::onRemoteResponse(bool success, const SGetSegmentationConfig* reply, bool isRemoteSpecify) {
  if (!success || !reply) return;
  ConfigHubData data(*reply);
  for (auto& [guid, meta] : data.metaData) {
    // The module may have been unregistered while the request was under way.
    auto* module = getModule(guid);
    if (!module) {
      ConfigHubUtil::E("the " + guid + " is unregister when initial from server.");
      continue;
    }
    // Reloads only modules whose cache took the document; a refused one keeps what it has loaded.
    if (cacheUpdate(guid, module->VersionMinIOS(), module->VersionMinAndroid(), meta, data.GetData(guid),
                    isRemoteSpecify))
      loadConfig(*module, false);
  }
  // Fires after the loop, so listeners see the modules already reloaded. It fires for a successful
  // reply even if no module changed.
  QuenlowSDK::EventManager::Instance()->Trigger<QuenlowSDK::SDKEvents::ConfigHubUpdatedEvent>()->Trigger();
  // Runs after the caches are updated, so groups just delivered are not asked for again. The
  // targeted reply arrives with false, which ends the chain after two requests.
  if (isRemoteSpecify) getRemoteConfig(false);
}

// ---- Level-1 cache ----

ConfigHubManager::CacheModule* ConfigHubManager::cacheModuleGet(const std::string& guid) {
  std::string key = ConfigHubUtil::GetCacheModuleKey(guid);
  auto it = cacheModules.find(key);
  if (it != cacheModules.end()) return it->second.get();
  if (!engine::Prefs::HasKey(key)) return nullptr;
  try {
    std::string text = QuenlowSDK::Util::RijndaelManager::Instance()->DecryptFromBase64(engine::Prefs::GetString(key));
    auto module = FromJson(text);
    return (cacheModules[key] = std::move(module)).get();
  } catch (const std::exception& e) {
    // Kept aside, not lost; the module goes on from its local asset until the server answers again.
    QuenlowSDK::MoveAsideDamagedSetting(key, e.what(), "the module loads without a cached configuration");
    ConfigHubUtil::E("cacheL1 of " + guid + " cannot be read");
    return nullptr;
  }
}

// Checks that an entry is there without decrypting it, so a damaged one still counts until
// cacheModuleGet tries to read it.
bool ConfigHubManager::cacheModuleExist(const std::string& guid) {
  std::string key = ConfigHubUtil::GetCacheModuleKey(guid);
  return cacheModules.count(key) > 0 || engine::Prefs::HasKey(key);
}

// Removes every cached group of the module, in memory and in the settings, and ends the life of
// pointers got from cacheGet. Rows the module has already loaded are not touched.
void ConfigHubManager::cacheModuleClear(const std::string& guid, const std::string& reason) {
  std::string key = ConfigHubUtil::GetCacheModuleKey(guid);
  cacheModules.erase(key);
  if (engine::Prefs::HasKey(key)) {
    engine::Prefs::DeleteKey(key);
    engine::Prefs::Save();
  }
  ConfigHubUtil::L("remove cacheL1:[" + guid + "] - " + reason);
}

bool ConfigHubManager::CacheExist(const std::string& guid, int32_t groupId) {
  auto* module = cacheModuleGet(guid);
  return module && module->Groups.count(groupId) > 0;
}

int32_t ConfigHubManager::GetGroupIdSpecified(const std::string& guid) {
  auto* module = cacheModuleGet(guid);
  // The -1 means no readable cache; given to cacheGet, it would again select the group the server
  // specified.
  return module ? module->GroupIdSpecified : -1;
}

// Answers for registered modules only, and gives the group the server specified, which may differ
// from the one the module has loaded.
std::optional<MetaData> ConfigHubManager::GetMetaDataCached(const std::string& guid) {
  if (!modules.count(guid)) return std::nullopt;
  auto* module = cacheModuleGet(guid);
  if (!module) return std::nullopt;
  const CacheGroup* group = module->GetCacheGroupSpecified();
  if (!group) return std::nullopt;
  return group->MetaData;
}

const ConfigHubManager::CacheGroup* ConfigHubManager::cacheGet(const std::string& guid, int32_t minVersionIOS,
                                                               int32_t minVersionAndroid, int32_t groupId, bool log) {
  auto* module = cacheModuleGet(guid);
  if (!module) return nullptr;
  // A negative id asks for the group the server specified in its last accepted full reply.
  if (groupId < 0) groupId = module->GroupIdSpecified;
  auto it = module->Groups.find(groupId);
  if (it == module->Groups.end()) return nullptr;
  int32_t version = CurrentVersion(it->second.MetaData);
  int32_t minimum = ConfigHubUtil::GetCurrentVersion(minVersionIOS, minVersionAndroid);
  // One group below the minimum clears the whole module: at version 14 against a minimum of 15,
  // its other cached groups go too.
  if (version < minimum) {
    cacheModuleClear(guid, TextFormat::Format("version out of date.(v{0} < v{1})", version, minimum));
    return nullptr;
  }
  if (log) ConfigHubUtil::L("load cacheL1:[" + guid + "] - " + it->second.GetString(true));
  return &it->second;
}

bool ConfigHubManager::cacheUpdate(const std::string& guid, int32_t minVersionIOS, int32_t minVersionAndroid,
                                   const std::optional<MetaData>& metaData, const std::string& jsonDataRemote,
                                   bool isRemoteSpecify) {
  if (!metaData || jsonDataRemote.empty()) return false;
  int32_t delivered = CurrentVersion(*metaData);
  if (delivered < ConfigHubUtil::GetCurrentVersion(minVersionIOS, minVersionAndroid)) return false;
  // Equal versions pass, so changed content under the same number still gets in. With minimum 15
  // and version 16 cached, 15 is refused while 16 and 17 are stored.
  if (const CacheGroup* cached = cacheGet(guid, minVersionIOS, minVersionAndroid, metaData->GroupId, false))
    if (delivered < CurrentVersion(cached->MetaData)) return false;
  std::string key = ConfigHubUtil::GetCacheModuleKey(guid);
  // Looked up after cacheGet, which may have erased the entry; a reference taken earlier could be
  // dangling.
  auto& module = cacheModules[key];
  if (!module) {
    module = std::make_shared<CacheModule>();
    module->Guid = guid;
  }
  module->Groups[metaData->GroupId] = CacheGroup{*metaData, jsonDataRemote};
  // A targeted reply adds its group without changing the server's choice. If the full reply said 3
  // and the targeted one brings 5, both are cached and GroupIdSpecified stays 3.
  if (isRemoteSpecify) module->GroupIdSpecified = metaData->GroupId;
  // Writes the whole module, with its other groups, as one encrypted Base64 text under a single
  // key.
  engine::Prefs::SetString(key, QuenlowSDK::Util::RijndaelManager::Instance()->EncryptToBase64(ToJson(*module).dump()));
  engine::Prefs::Save();
  ConfigHubUtil::L(TextFormat::Format("save cacheL1:[{0}] - groupIdSpecified:{1}, group:{2}", guid,
                                      module->GroupIdSpecified, module->Groups[metaData->GroupId].GetString(true)));
  return true;
}

// ---- Status and debug ----

std::unordered_map<std::string, std::string> ConfigHubManager::GetStatusInfo() const {
  std::unordered_map<std::string, std::string> out;
  for (auto& [guid, module] : modules)
    if (module->MetaData) out[guid] = std::to_string(module->MetaData->GroupId);
  return out;
}

std::string ConfigHubManager::DebugCacheGetRemote() {
  getRemoteConfig(true);
  // Says that the request was handed over, not that it succeeded; the reply comes later.
  return "ok";
}

std::string ConfigHubManager::DebugGroupList() {
  std::string out = "Modules:\n";
  for (size_t i = 0; i < modulesDebug_.size(); ++i) {
    auto* module = getModule(modulesDebug_[i]);
    out += TextFormat::Format("{0} - [{1}]:{2}\n", static_cast<int>(i), modulesDebug_[i],
                              module && module->MetaData ? module->MetaData->ToString() : std::string());
  }
  return out;
}

// With cacheStatus the list also shows which modules have a stored entry. The printed numbers are
// the indexes that the other debug calls take.
std::string ConfigHubManager::DebugCacheL1List(bool cacheStatus) {
  std::string out = "Modules:\n";
  for (size_t i = 0; i < modulesDebug_.size(); ++i) {
    if (cacheStatus)
      out += TextFormat::Format("{0} - [{1}]:{2}\n", static_cast<int>(i), modulesDebug_[i],
                                cacheModuleExist(modulesDebug_[i]) ? "cached" : "null");
    else
      out += TextFormat::Format("{0} - [{1}]\n", static_cast<int>(i), modulesDebug_[i]);
  }
  return out;
}

std::string ConfigHubManager::DebugCacheL1Get(int idx) {
  // An index out of range prints the list, so the caller can see which numbers are valid.
  if (!ValidIndex(idx)) return DebugCacheL1List(true);
  const std::string& guid = modulesDebug_[idx];
  auto* module = cacheModuleGet(guid);
  if (!module) return "[" + guid + "] - null";
  std::string text = module->GetString(true);
  ConfigHubUtil::L(text);
  return ConfigHubUtil::DebugString(text);
}

std::string ConfigHubManager::DebugCacheL1ClearAll() {
  for (auto& guid : modulesDebug_) cacheModuleClear(guid, "debug clear all");
  return "L1 all cleared";
}

std::string ConfigHubManager::DebugCacheL1Clear(int idx) {
  // An index out of range clears the level-1 cache of all modules, not none.
  if (!ValidIndex(idx)) return DebugCacheL1ClearAll();
  cacheModuleClear(modulesDebug_[idx], "debug clear " + std::to_string(idx));
  return "[" + modulesDebug_[idx] + "] cleared!";
}

std::string ConfigHubManager::DebugCacheL2Get(int idx) {
  if (!ValidIndex(idx)) return DebugCacheL1List(false);
  // The level-2 cache belongs to the module itself, so the hub only passes the question on.
  return getModule(modulesDebug_[idx])->getCacheString();
}

// A valid index clears one module; any other value clears them all and joins their answers, one
// per line.
std::string ConfigHubManager::DebugCacheL2Clear(int idx) {
  if (ValidIndex(idx)) return getModule(modulesDebug_[idx])->DebugCacheClear();
  std::string out;
  for (auto& guid : modulesDebug_) out += getModule(guid)->DebugCacheClear() + "\n";
  return out;
}
