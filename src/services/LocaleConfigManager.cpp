// Reading a locale table into the localisation texts.
#include "services/LocaleConfigManager.h"

#include <exception>

#include "config/hub/ChangeableConfig.h"
#include "config/tables/ConfigTableLoader.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocalizationManager.h"

std::string LocaleConfigManager::TablePath(const std::string& locale) { return "Configs/LocaleConfig/locale_" + locale; }

void LocaleConfigManager::InitConfigs() {
  auto text = Quenlow::Config::LoadTableText(TablePath(LocalizationManager::Instance()->locale));
  if (text) InitConfigsFromText(*text);
}

std::string LocaleConfigManager::LoadingTablePath(const std::string& locale) {
  return "Export/Configs/LocaleConfig/locale_loading_" + locale;
}

void LocaleConfigManager::LoadBakLocale() {
  if (loadedFromApp_) return;
  loadedFromApp_ = true;
  auto* texts = LocalizationManager::Instance();
  // One set of texts is held: the current locale's.
  const std::string code = texts->locale;
  auto builtIn = Quenlow::Config::LoadTableText(LoadingTablePath(code));
  if (!builtIn || builtIn->empty()) return;
  std::string text = ChangeableConfig::Instance()->AddChangeableConfig("locale_" + code, *builtIn).value_or(*builtIn);
  try {
    for (const auto& row : Quenlow::Config::ParseArrayFile<LocaleRow>(text))
      if (!row.Key.empty()) texts->SetLoadingText(row.Key, row.Value);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError(LoadingTablePath(code) + ": " + e.what());
  }
}

void LocaleConfigManager::InitConfigsFromText(const std::string& text) {
  auto rows = Quenlow::Config::ParseArrayFile<LocaleRow>(text);
  auto* texts = LocalizationManager::Instance();
  for (const auto& row : rows)
    if (!row.Key.empty()) texts->SetText(row.Key, row.Value);
}
