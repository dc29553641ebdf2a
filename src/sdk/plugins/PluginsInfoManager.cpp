// Reading and writing the plug-in configuration.
#include "sdk/plugins/PluginsInfoManager.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/EncryptDecrypt.h"

namespace Pluvex {

namespace {

using nlohmann::json;

// Turns the encrypted JSON configuration into one record per plug-in, and records back into JSON.
// The constructor loads the text resource, and ReadPluginConfig decrypts and parses it, then looks
// under "m_Map" for the names in kEntries. Each table row leads to a ReadEntry for its record
// type, which fills the fields by reflection through the ReadValue overloads. A value of the wrong
// kind throws with its path in the message; that is caught per entry, so one bad entry does not
// cost the others. ToJson walks the same table the other way.
void ReadValue(const json& v, std::string& out, const std::string& where) {
  if (!v.is_string()) throw std::invalid_argument(where + ": not a text");
  out = v.get<std::string>();
}
void ReadValue(const json& v, int32_t& out, const std::string& where) {
  // The parser stores non-negative whole numbers as unsigned, and these are compared unsigned:
  // 18446744073709551615 read as int64_t would become -1 and pass the range check. A number
  // written as 2.0 is a floating-point value and is refused.
  bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                      : v.is_number_integer() && v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
  if (!fits)
    throw std::invalid_argument(where + ": not a 32-bit whole number");
  out = v.get<int32_t>();
}
void ReadValue(const json& v, bool& out, const std::string& where) {
  if (!v.is_boolean()) throw std::invalid_argument(where + ": not true or false");
  out = v.get<bool>();
}
// Declared ahead because the list overload below calls ReadFields, which itself calls ReadValue
// for every field it finds.
template <typename T>
void ReadFields(const json& object, T& record, const std::string& where);
void ReadValue(const json& v, std::vector<KVPair>& out, const std::string& where) {
  if (!v.is_array()) throw std::invalid_argument(where + ": not a list");
  out.clear();
  for (size_t i = 0; i < v.size(); ++i) {
    // The index counts from 0 and becomes part of the path, so an error in the third pair names
    // "[2]" and the field.
    std::string at = where + "[" + std::to_string(i) + "]";
    if (!v[i].is_object()) throw std::invalid_argument(at + ": not an object");
    KVPair pair;
    ReadFields(v[i], pair, at);
    out.push_back(std::move(pair));
  }
}

template <typename T>
void ReadFields(const json& object, T& record, const std::string& where) {
  Reflection::ForEachField(record, [&](const auto& field, auto& value) {
    auto it = object.find(field.name);
    // An absent or null member leaves the field at the record's default, so a configuration needs
    // to name only what differs.
    if (it == object.end() || it->is_null()) return;
    ReadValue(*it, value, where + "." + field.name);
  });
}

// Fills a record level by level: the common base fields, then the shared ads fields where T
// derives from them, then T's own. The casts to the base types select which level's field list is
// walked.
template <typename T>
std::shared_ptr<PluginsInfoBase> ReadEntry(const json& object, const std::string& where) {
  if (!object.is_object()) throw std::invalid_argument(where + ": not an object");
  auto record = std::make_shared<T>();
  ReadFields(object, static_cast<PluginsInfoBase&>(*record), where);
  using BaseFields = decltype(PluginsInfoBase::ReflectFields());
  using AdsFields = decltype(AdsPluginInfoBase::ReflectFields());
  if constexpr (std::is_base_of_v<AdsPluginInfoBase, T>) ReadFields(object, static_cast<AdsPluginInfoBase&>(*record), where);
  using OwnFields = decltype(T::ReflectFields());
  // A T that declares no field list inherits one from a base, so OwnFields is then the same type
  // as that base's list. The comparison skips a pass that would only read those fields again.
  if constexpr (!std::is_same_v<OwnFields, BaseFields> && !std::is_same_v<OwnFields, AdsFields>)
    ReadFields(object, *record, where);
  return record;
}

template <typename T>
void WriteFields(json& out, const T& record) {
  Reflection::ForEachField(record, [&](const auto& field, const auto& value) {
    using V = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<V, std::vector<KVPair>>) {
      // Starting from array() makes an empty list come out as [] and not as null.
      json list = json::array();
      for (const auto& p : value) list.push_back({{"key", p.key}, {"value", p.value}});
      out[field.name] = list;
    } else {
      out[field.name] = value;
    }
  });
}

// Mirrors ReadEntry's levels, so what it writes can be read back. A record that is not a T gives
// an empty object.
template <typename T>
json WriteEntry(const PluginsInfoBase& entry) {
  json out = json::object();
  const auto* record = dynamic_cast<const T*>(&entry);
  if (!record) return out;
  WriteFields(out, static_cast<const PluginsInfoBase&>(*record));
  if constexpr (std::is_base_of_v<AdsPluginInfoBase, T>) WriteFields(out, static_cast<const AdsPluginInfoBase&>(*record));
  using OwnFields = decltype(T::ReflectFields());
  if constexpr (!std::is_same_v<OwnFields, decltype(PluginsInfoBase::ReflectFields())> &&
                !std::is_same_v<OwnFields, decltype(AdsPluginInfoBase::ReflectFields())>)
    WriteFields(out, *record);
  return out;
}

// Ties a member name to the reader and writer of one record type. Both pointers in a row must use
// the same T, since the writer casts the stored record to it; a mismatch would write {}.
struct EntryKind {
  const char* name;
  std::shared_ptr<PluginsInfoBase> (*read)(const json&, const std::string&);
  json (*write)(const PluginsInfoBase&);
};

// The names read, in this order; other members are ignored.
const EntryKind kEntries[] = {
    {"Admob", &ReadEntry<AdmobConfigInfo>, &WriteEntry<AdmobConfigInfo>},
    {"Adjust", &ReadEntry<AdjustConfigInfo>, &WriteEntry<AdjustConfigInfo>},
    {"AdColony", &ReadEntry<AdColonyConfigInfo>, &WriteEntry<AdColonyConfigInfo>},
    {"AudienceNetWork", &ReadEntry<AudienceConfigInfo>, &WriteEntry<AudienceConfigInfo>},
    {"FireBase", &ReadEntry<FirebaseConfigInfo>, &WriteEntry<FirebaseConfigInfo>},
    {"FaceBook", &ReadEntry<FacebookConfigInfo>, &WriteEntry<FacebookConfigInfo>},
    {"Chartboost", &ReadEntry<ChartboostConfigInfo>, &WriteEntry<ChartboostConfigInfo>},
    {"IronSource", &ReadEntry<IronSourceConfigInfo>, &WriteEntry<IronSourceConfigInfo>},
    {"HostAds", &ReadEntry<HostAdsConfigInfo>, &WriteEntry<HostAdsConfigInfo>},
    {"OneSignal", &ReadEntry<OneSignalConfigInfo>, &WriteEntry<OneSignalConfigInfo>},
    {"AppLovin", &ReadEntry<AppLovinConfigInfo>, &WriteEntry<AppLovinConfigInfo>},
    {"MAX", &ReadEntry<MAXConfigInfo>, &WriteEntry<MAXConfigInfo>},
    {"Tapjoy", &ReadEntry<TapjoyConfigInfo>, &WriteEntry<TapjoyConfigInfo>},
    {"AndroidPerformanceTuner", &ReadEntry<APTPluginInfo>, &WriteEntry<APTPluginInfo>},
};

}  // namespace

// Searches in list order, so the first of two pairs with the same key wins. An empty answer means
// either a missing key or an empty value.
std::string AdjustConfigInfo::GetValue(const std::string& key) const {
  for (const auto& p : events)
    if (p.key == key) return p.value;
  return "";
}

std::string AdjustConfigInfo::GetTrackerToken(const std::string& name) const {
  for (const auto& p : trackers)
    if (p.key == name) return p.value;
  return "";
}

// LoadPluginConfig returns null only when the resource is missing; a text that does not read gives
// an empty configuration instead. Either way m_ConfigInfo is set after construction.
PluginsInfoManager::PluginsInfoManager() {
  m_ConfigInfo = LoadPluginConfig(true);
  if (!m_ConfigInfo) {
    QuenlowSDK::DebugUtil::LogWarning("Load Plugin Config Failed!!");
    // Without a configuration every plug-in is off and the other services start all the same.
    m_ConfigInfo = std::make_shared<PluginConfigInfo>();
  }
}

std::shared_ptr<PluginConfigInfo> PluginsInfoManager::LoadPluginConfig(bool autoDecrypt) {
  auto asset = engine::Resources::Load<engine::TextAsset>(kResource);
  if (!asset) {
    QuenlowSDK::DebugUtil::LogError("the PluginConfig.txt file is not exist!!");
    return nullptr;
  }
  return ReadPluginConfig(asset->text, autoDecrypt);
}

// Returns a configuration in every case, with an empty map when the text is refused. Here `where`
// only labels the log lines and the paths in them.
std::shared_ptr<PluginConfigInfo> PluginsInfoManager::ReadPluginConfig(const std::string& text, bool autoDecrypt,
                                                                       const std::string& where) {
  auto info = std::make_shared<PluginConfigInfo>();
  json root;
  try {
    std::string plain = text;
    if (autoDecrypt) plain = QuenlowSDK::Asset::EncryptDecrypt::Decrypt(text).value_or("");
    root = engine::ParseJsonText(plain);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError("{0}: refused, the configuration does not read: {1}", where, e.what());
    return info;
  }
  if (!root.is_object()) {
    QuenlowSDK::DebugUtil::LogError("{0}: refused, not a JSON object", where);
    return info;
  }
  auto map = root.find("m_Map");
  // A missing "m_Map", or one that is not an object, counts as no plug-ins and ends without an
  // error line.
  if (map == root.end() || !map->is_object()) return info;
  for (const auto& kind : kEntries) {
    auto member = map->find(kind.name);
    if (member == map->end()) continue;
    try {
      // The right side of an assignment is evaluated first, so a reader that throws leaves no
      // empty slot in the map. UsePlugin relies on this, because it looks only at whether the name
      // is present.
      info->m_Map[kind.name] = kind.read(*member, where + ": m_Map." + kind.name);
    } catch (const std::exception& e) {
      QuenlowSDK::DebugUtil::LogError("{0}; the entry is left out", e.what());
    }
  }
  QuenlowSDK::DebugUtil::Log("Load PluginConfig.txt from Resources Complete!");
  return info;
}

// Presence alone switches a plug-in on: an entry of {} counts, with all its fields at their
// defaults.
bool PluginsInfoManager::UsePlugin(std::string_view pluginName) const {
  return m_ConfigInfo && m_ConfigInfo->m_Map.count(std::string(pluginName)) > 0;
}

// Hands out the stored record itself, not a copy, so a change made through it is seen by later
// callers. A missing name is logged as an error; UsePlugin asks the same question without a log
// line.
std::shared_ptr<PluginsInfoBase> PluginsInfoManager::Find(std::string_view pluginName) const {
  std::string name(pluginName);
  if (m_ConfigInfo) {
    auto it = m_ConfigInfo->m_Map.find(name);
    if (it != m_ConfigInfo->m_Map.end()) return it->second;
  }
  QuenlowSDK::DebugUtil::LogError("Don't contain the plugin config : {0}", name);
  return nullptr;
}

// Names outside kEntries and null records are dropped. The members come out sorted by name, not in
// table order, because the library's plain json object keeps its keys sorted.
std::string PluginsInfoManager::ToJson(const PluginConfigInfo& info) {
  json map = json::object();
  for (const auto& kind : kEntries) {
    auto it = info.m_Map.find(kind.name);
    if (it != info.m_Map.end() && it->second) map[kind.name] = kind.write(*it->second);
  }
  return json{{"m_Map", map}}.dump();
}

void PluginsInfoManager::SaveToResourceJson(const PluginConfigInfo& info) {
  // The text is encrypted to match what ReadPluginConfig expects when autoDecrypt is on.
  auto sealed = QuenlowSDK::Asset::EncryptDecrypt::Encrypt(ToJson(info));
  std::filesystem::path folder = std::filesystem::path(engine::Application::persistentDataPath()) / "Resources";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::ofstream out(folder / "PluginsConfig.txt", std::ios::binary | std::ios::trunc);
  if (sealed) out << *sealed;
}

}  // namespace Pluvex
