// The shipped locale tables for tests that show windows: loaded as the loading scene loads them, so that labels
// keyed in prefabs show their texts in the current locale rather than their bare keys.
#pragma once
#include <string>

#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"

namespace halvory::testing {

// The loading tables and the full tables of every supported locale.
inline void LoadShippedLocaleTables() {
  auto* tables = LocaleConfigManager::Instance();
  tables->LoadBakLocale();
  tables->InitConfigs();
}

// A text that reads as a localisation key: one with the "&key." marker, or "UI_…" without a blank (what a key
// missing from the tables shows).
inline bool LooksLikeRawKey(const std::string& text) {
  return (text.rfind("UI_", 0) == 0 && text.find(' ') == std::string::npos) || text.find("&key.") != std::string::npos;
}

}  // namespace halvory::testing
