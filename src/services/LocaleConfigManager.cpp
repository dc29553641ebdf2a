// Reading the locale tables and answering look-ups from the replacement, full and loading tables.
#include "services/LocaleConfigManager.h"

#include <exception>

#include "config/hub/ChangeableConfig.h"
#include "config/tables/ConfigTableLoader.h"
#include "engine/assets/JsonText.h"
#include "framework/utils/CommonUtilsLog.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"
#include "services/ReplaceLocalConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

// Parses locale tables row by row and keeps them per locale in two layers: full tables from the
// configuration and loading tables built into the app. A look-up asks the replacement tables
// first, then the full layer, then the loading layer, and expands references inside the text it
// finds by looking them up in the same way. Full tables are merged key by key, while a loading
// table is stored whole. Bad input is logged and skipped, so one broken row or table does not stop
// the rest.
bool ReadTableRowsJson(std::string_view text, const std::string& where,
                       const std::function<void(size_t, const nlohmann::json&)>& visit) {
  std::string why;
  auto json = engine::TryParseJsonText(text, why);
  if (!json || !json->is_array()) {
    QuenlowSDK::DebugUtil::LogError("{0}", where + ": cannot be read (not an array of rows)" + (why.empty() ? "" : " (" + why + ")"));
    return false;
  }
  for (size_t i = 0; i < json->size(); ++i) {
    // The try sits inside the loop, so a row that cannot be bound costs only itself.
    try {
      visit(i, (*json)[i]);
    } catch (const std::exception& e) {
      QuenlowSDK::DebugUtil::LogError("{0}", where + " row " + std::to_string(i) + ": " + e.what());
    }
  }
  // True means the text was an array, even if every row in it failed.
  return true;
}

std::string LocaleConfigManager::TablePath(const std::string& locale) { return "Configs/LocaleConfig/locale_" + locale; }

std::string LocaleConfigManager::LoadingTablePath(const std::string& locale) {
  return "Export/Configs/LocaleConfig/locale_loading_" + locale;
}

void LocaleConfigManager::LoadBakLocale() {
  if (loadedFromApp) return;
  for (const auto& code : LocalizationManager::Instance()->supportedLocale) {
    const std::string path = LoadingTablePath(code);
    auto builtIn = Quenlow::Config::LoadTableText(path);
    if (!builtIn || builtIn->empty()) continue;
    // The remote text, when there is one, takes the place of the built-in text before parsing; the
    // two are not merged.
    std::string text = ChangeableConfig::Instance()->AddChangeableConfig("locale_" + code, *builtIn).value_or(*builtIn);
    LocaleTable table;
    ReadTableRows<LocaleItemConfig>(text, path, [&](size_t, const LocaleItemConfig& row) {
      if (!row.Key.empty()) table[row.Key] = row.Value;
    });
    if (!table.empty()) bakLocaleConfigs[code] = std::move(table);
  }
  // Set even when no table was found, so a second call does not try again.
  loadedFromApp = true;
}

void LocaleConfigManager::InitConfigs() {
  for (const auto& code : LocalizationManager::Instance()->supportedLocale) {
    const std::string path = TablePath(code);
    auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(path);
    // A missing asset becomes an empty text, which AddLocaleConfig answers with a warning and no
    // change.
    AddLocaleConfig(code, asset ? asset->text : std::string(), path);
  }
  // Must follow the loop: the name is written only into tables that already exist, and a "NAME"
  // row loaded later would overwrite it.
  ReadPlayerName();
}

void LocaleConfigManager::ReadPlayerName() {
  using QuenlowSDK::Storage::StorageManager;
  // HasInstance comes first so that asking for the name does not create the storage manager.
  if (Framework::Manager<StorageManager>::HasInstance() && StorageManager::Instance()->Inited())
    if (auto* common = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>()) {
      const std::string name = common->Name().value_or("");
      if (!name.empty()) AddOrChangeKeyString("NAME", name);
    }
}

void LocaleConfigManager::AddLocaleConfig(const std::string& locale, const std::string& content, const std::string& where) {
  if (content.empty()) {
    CommonUtils::LogWarning("AddLocaleConfig a empty string");
    return;
  }
  const std::string source = where.empty() ? "locale table " + locale : where;
  // Rows land only when the text is a table, so a refused text leaves the held one as it was.
  LocaleTable rows;
  bool isTable = ReadTableRows<LocaleItemConfig>(content, source, [&](size_t index, const LocaleItemConfig& row) {
    if (row.Key.empty()) {
      QuenlowSDK::DebugUtil::LogError("{0}", "key is " + row.Key + "  value is " + row.Value + " (" + source + " row " +
                                      std::to_string(index) + ")");
      return;
    }
    rows[row.Key] = row.Value;
  });
  if (!isTable) return;
  LocaleTable& table = localeConfigs[locale];
  // New texts win over held ones, and held keys absent from the new text stay. Within one text the
  // last duplicate of a key wins.
  for (auto& [key, value] : rows) table[key] = value;
}

void LocaleConfigManager::AddOrChangeKeyString(const std::string& key, const std::string& s) {
  for (auto& entry : localeConfigs) entry.second[key] = s;
}

const LocaleTable& LocaleConfigManager::GetAllByLocale(const std::string& locale) {
  auto it = localeConfigs.find(locale);
  if (it != localeConfigs.end()) return it->second;
  CommonUtils::LogWarning("Can't find locale string for " + locale);
  // Static because the function returns a reference, which must outlive the call.
  static const LocaleTable kEmpty;
  return kEmpty;
}

namespace {
bool Holds(const LocaleTables& tables, const std::string& locale, const std::string& key) {
  auto it = tables.find(locale);
  // An empty text counts as held, so an empty replacement hides the full table's text.
  return it != tables.end() && it->second.find(key) != it->second.end();
}
}  // namespace

bool LocaleConfigManager::TryGetLocalString(const std::string& key, const std::string& locale, std::string& result) const {
  return TryGet(key, locale, result, 0);
}

bool LocaleConfigManager::TryGet(const std::string& key, const std::string& locale, std::string& result, int depth) const {
  const LocaleTables& replaced = ReplaceLocalConfigManager::Instance()->GetLocaleConfigs();
  // The layer is chosen per key, so one locale can draw its texts from all three.
  const LocaleTables* source = Holds(replaced, locale, key)             ? &replaced
                               : Holds(localeConfigs, locale, key)     ? &localeConfigs
                               : Holds(bakLocaleConfigs, locale, key) ? &bakLocaleConfigs
                                                                      : nullptr;
  if (!source) {
    // The result is written on a miss too; callers rely on getting the key back.
    result = key;
    return false;
  }
  result = ReplaceKeyVlaue(*source, locale, key, depth);
  return true;
}

std::string LocaleConfigManager::ReplaceKeyVlaue(const LocaleTables& tables, const std::string& locale,
                                                 const std::string& key, int depth) const {
  auto table = tables.find(locale);
  if (table == tables.end()) return "";
  auto found = table->second.find(key);
  if (found == table->second.end()) return "";
  std::string text = found->second;
  // The outer text has depth 0, and a text at depth 10 is returned raw. This ends cycles: with a =
  // "%{a}" the look-up of a comes back as "%{a}".
  if (text.empty() || depth >= kMaxReferenceDepth) return text;
  // Each "%{name}" of the stored text, first to last; every occurrence of a name is replaced at once.
  const std::string stored = text;
  // Scans the untouched copy, so positions stay valid while text changes length and inserted
  // values are not searched for new references.
  for (size_t at = stored.find("%{"); at != std::string::npos; at = stored.find("%{", at + 2)) {
    // Starting at + 3 demands a name of at least one character. In "Hi %{NAME}!" at is 3 and close
    // is 9, giving the reference "%{NAME}" and the name "NAME".
    size_t close = stored.find('}', at + 3);
    if (close == std::string::npos) break;
    const std::string reference = stored.substr(at, close - at + 1);
    const std::string name = stored.substr(at + 2, close - at - 2);
    std::string value;
    // The return value can be ignored: an unknown name yields itself, so "%{foo}" turns into
    // "foo".
    TryGet(name, locale, value, depth + 1);
    // Continues behind the inserted value; otherwise a value containing its own reference would be
    // replaced forever.
    for (size_t pos = text.find(reference); pos != std::string::npos; pos = text.find(reference, pos + value.size())) {
      text.replace(pos, reference.size(), value);
    }
  }
  return text;
}
