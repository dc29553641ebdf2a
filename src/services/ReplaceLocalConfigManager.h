// Replacement texts: rows that give one key its text in every language, consulted before the locale tables.
#pragma once
#include <string>
#include <vector>

#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "services/LocaleConfigManager.h"

struct AddedI18nConfig {
  std::string Key, En, De, Fr, Kr, Jp, Pt, Es, It, Id, Ru, Vi, Tr, Th, Nl, Zh, Zht, Ms, Ar, Hi;
  TABLE_COLUMNS(AddedI18nConfig, Key, En, De, Fr, Kr, Jp, Pt, Es, It, Id, Ru, Vi, Tr, Th, Nl, Zh, Zht, Ms, Ar, Hi);
  // The row's text for a code: one of the 19 codes gives its column (empty or not), any other code `En`.
  const std::string& GetI18nString(const std::string& code) const;
};

class ReplaceLocalConfigManager : public Framework::Singleton<ReplaceLocalConfigManager> {
 public:
  const LocaleTables& GetLocaleConfigs() const { return localeConfigs; }
  // Each row's text for every supported code into that code's table (a later row wins); an empty text
  // adds nothing for its code and logs one line.
  void AddedI18nConfigs(const std::vector<AddedI18nConfig>& addedI18nConfigs);
  // The same from a JSON array of rows; a text that is not an array, or a row without a `Key`, is refused
  // with one line naming `where` (and the row), and the other rows are added.
  void AddedI18nConfigsFromText(const std::string& text, const std::string& where);

 private:
  friend class Framework::Singleton<ReplaceLocalConfigManager>;
  ReplaceLocalConfigManager() = default;
  LocaleTables localeConfigs;
};
