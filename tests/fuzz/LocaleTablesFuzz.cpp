// A locale table or a list of added texts as a download or the remote configuration hands it over: any bytes
// are read or refused, and every key that landed is then looked up (references expanded) without a fault.
#include "FuzzSupport.h"

#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "services/ReplaceLocalConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const std::string text(fuzzing::Text(data + 1, size - 1));
  auto* tables = LocaleConfigManager::Instance();
  if (data[0] & 1)
    ReplaceLocalConfigManager::Instance()->AddedI18nConfigsFromText(text, "fuzz");
  else
    tables->AddLocaleConfig("de", text, "fuzz");
  auto* texts = LocalizationManager::Instance();
  std::string out;
  for (const auto& [key, value] : tables->GetAllByLocale("de")) tables->TryGetLocalString(key, "de", out);
  const auto& replaced = ReplaceLocalConfigManager::Instance()->GetLocaleConfigs();
  if (auto it = replaced.find("de"); it != replaced.end())
    for (const auto& [key, value] : it->second) texts->GetLocalizedString(key, "de");
  LocalizationManager::Format(text, {1, "x"});
  return 0;
}
