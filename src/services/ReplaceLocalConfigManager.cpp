// Replacement texts from rows of added texts.
#include "services/ReplaceLocalConfigManager.h"

#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"

// Turns rows that hold one text per language into one table per locale code, ready for lookup by
// key. Rows come in directly or are parsed from text first, and both ways end in AddedI18nConfigs,
// which asks each row for its text through this method. The supported codes come from
// LocalizationManager, so its list must be filled before rows are added.
const std::string& AddedI18nConfig::GetI18nString(const std::string& code) const {
  static const std::unordered_map<std::string, std::string AddedI18nConfig::*> kColumns = {
      {"en", &AddedI18nConfig::En}, {"de", &AddedI18nConfig::De}, {"fr", &AddedI18nConfig::Fr},
      {"kr", &AddedI18nConfig::Kr}, {"jp", &AddedI18nConfig::Jp}, {"pt", &AddedI18nConfig::Pt},
      {"es", &AddedI18nConfig::Es}, {"it", &AddedI18nConfig::It}, {"id", &AddedI18nConfig::Id},
      {"ru", &AddedI18nConfig::Ru}, {"vi", &AddedI18nConfig::Vi}, {"tr", &AddedI18nConfig::Tr},
      {"th", &AddedI18nConfig::Th}, {"nl", &AddedI18nConfig::Nl}, {"zh", &AddedI18nConfig::Zh},
      {"zht", &AddedI18nConfig::Zht}, {"ms", &AddedI18nConfig::Ms}, {"ar", &AddedI18nConfig::Ar},
      {"hi", &AddedI18nConfig::Hi}};
  auto it = kColumns.find(code);
  // The map stores pointers to members, so the chosen column is read from this row. The English
  // fallback is for unknown codes only: "de" with an empty De gives the empty text.
  return it == kColumns.end() ? En : this->*(it->second);
}

void ReplaceLocalConfigManager::AddedI18nConfigs(const std::vector<AddedI18nConfig>& addedI18nConfigs) {
  for (const auto& row : addedI18nConfigs) {
    for (const auto& code : LocalizationManager::Instance()->supportedLocale) {
      // Indexing creates the table when it is absent, so a supported code gets one even if its
      // texts are all empty.
      LocaleTable& table = localeConfigs[code];
      const std::string& s = row.GetI18nString(code);
      if (s.empty()) {
        QuenlowSDK::DebugUtil::Log("{0}", "新增多语言 错误: " + code + "," + row.Key);
        continue;
      }
      QuenlowSDK::DebugUtil::Log("{0}", "新增多语言: " + code + "," + row.Key + "," + s);
      // Assignment, unlike emplace, replaces an earlier text for the same key.
      table[row.Key] = s;
    }
  }
}

void ReplaceLocalConfigManager::AddedI18nConfigsFromText(const std::string& text, const std::string& where) {
  std::vector<AddedI18nConfig> rows;
  ReadTableRows<AddedI18nConfig>(text, where, [&](size_t index, const AddedI18nConfig& row) {
    if (row.Key.empty()) {
      QuenlowSDK::DebugUtil::LogError("{0}", where + " row " + std::to_string(index) + ": no Key");
      // Leaves only the callback, so just this row is skipped.
      return;
    }
    rows.push_back(row);
  });
  // Rows are gathered first and added in one pass, in their order in the text; with no usable row
  // this does nothing.
  AddedI18nConfigs(rows);
}
