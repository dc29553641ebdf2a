// Reading a locale table into the localisation texts.
#include "services/LocaleConfigManager.h"

#include "config/tables/ConfigTableLoader.h"
#include "services/LocalizationManager.h"

std::string LocaleConfigManager::TablePath(const std::string& locale) { return "Configs/LocaleConfig/locale_" + locale; }

void LocaleConfigManager::InitConfigs() {
  auto text = Quenlow::Config::LoadTableText(TablePath(LocalizationManager::Instance()->locale));
  if (text) InitConfigsFromText(*text);
}

void LocaleConfigManager::InitConfigsFromText(const std::string& text) {
  auto rows = Quenlow::Config::ParseArrayFile<LocaleRow>(text);
  auto* texts = LocalizationManager::Instance();
  for (const auto& row : rows)
    if (!row.Key.empty()) texts->SetText(row.Key, row.Value);
}
