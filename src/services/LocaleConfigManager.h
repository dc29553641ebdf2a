// The locale tables: per locale a full table from the game's configuration and a loading table built into
// the app, answering look-ups after the replacement tables.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <tsl/ordered_map.h>
#include <unordered_map>

#include "config/tables/TableColumns.h"
#include <nlohmann/json.hpp>
#include "framework/core/Manager.h"

struct LocaleItemConfig {
  std::string Key;
  std::string Value;
  TABLE_COLUMNS(LocaleItemConfig, Key, Value);
};

// Key to text, in the order the rows came.
using LocaleTable = tsl::ordered_map<std::string, std::string>;
using LocaleTables = std::unordered_map<std::string, LocaleTable>;

class LocaleConfigManager : public Framework::Singleton<LocaleConfigManager> {
 public:
  // References nest at most this deep; a deeper one (a cycle) stays unexpanded.
  static constexpr int kMaxReferenceDepth = 10;

  // "Configs/LocaleConfig/locale_" followed by the locale code.
  static std::string TablePath(const std::string& locale);
  // "Export/Configs/LocaleConfig/locale_loading_" followed by the locale code.
  static std::string LoadingTablePath(const std::string& locale);

  // Once a run: every supported locale's loading table, which the remote configuration key "locale_" + code
  // may replace whole. A missing, empty or malformed table is skipped (with one line when malformed).
  void LoadBakLocale();
  // Every supported locale's full table, merged over what is held; then the stored player name as "NAME".
  void InitConfigs();
  // The stored player name as "NAME" in every full table held (nothing when there is none).
  void ReadPlayerName();
  // Merges a table text into the full table of `locale`. A text that is not an array of rows changes nothing,
  // and a row without a `Key` is skipped, each with one line naming `where` (and the row).
  void AddLocaleConfig(const std::string& locale, const std::string& content, const std::string& where = "");
  // Sets `key` in every full table held.
  void AddOrChangeKeyString(const std::string& key, const std::string& s);
  // Replacement, then full, then loading table of `locale`; the text with its "%{key}" references expanded.
  bool TryGetLocalString(const std::string& key, const std::string& locale, std::string& result) const;
  std::string ReplaceKeyVlaue(const LocaleTables& tables, const std::string& locale, const std::string& key,
                              int depth = 0) const;
  // The full table of `locale` (an empty one, with a warning, when there is none).
  const LocaleTable& GetAllByLocale(const std::string& locale);
  // The full table of `locale`, made when missing.
  LocaleTable& FullTable(const std::string& locale) { return localeConfigs[locale]; }

 private:
  friend class Framework::Singleton<LocaleConfigManager>;
  LocaleConfigManager() = default;
  bool TryGet(const std::string& key, const std::string& locale, std::string& result, int depth) const;
  LocaleTables localeConfigs;
  LocaleTables bakLocaleConfigs;
  bool loadedFromApp = false;
};

// Reads a JSON array of rows, handing each row and its index to `visit`. A text that is not an array gives one
// line naming `where` and false, changing nothing; a row that is no object gives one line naming `where` and
// the row, and the others are still read.
bool ReadTableRowsJson(std::string_view text, const std::string& where,
                       const std::function<void(size_t, const nlohmann::json&)>& visit);

template <typename Row, typename Visit>
bool ReadTableRows(std::string_view text, const std::string& where, Visit&& visit) {
  return ReadTableRowsJson(text, where, [&](size_t index, const nlohmann::json& object) {
    Row row{};
    Quenlow::Config::BindRow(object, row);
    visit(index, row);
  });
}
