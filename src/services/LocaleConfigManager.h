// The locale tables: one JSON array of {"Key", "Value"} rows per locale, read into the localisation texts.
#pragma once
#include <string>
#include <vector>

#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

struct LocaleRow {
  std::string Key;
  std::string Value;
  TABLE_COLUMNS(LocaleRow, Key, Value);
};

class LocaleConfigManager : public Framework::Singleton<LocaleConfigManager> {
 public:
  // "Configs/LocaleConfig/locale_" followed by the locale code.
  static std::string TablePath(const std::string& locale);
  // Reads the table of the current locale; a missing or empty one logs "Load <path> error!" and changes nothing.
  void InitConfigs();
  // Throws for a text that is not an array of rows; nothing is changed then. A row without a key is skipped.
  void InitConfigsFromText(const std::string& text);
  // "Export/Configs/LocaleConfig/locale_loading_" followed by the locale code: the built-in texts of the
  // loading screen, which the remote configuration key "locale_" + code may replace whole.
  static std::string LoadingTablePath(const std::string& locale);
  // Once a run, for the current locale: the loading texts, consulted after the full table. A missing or
  // malformed table is skipped with one line.
  void LoadBakLocale();

 private:
  bool loadedFromApp_ = false;
};
