// Localised text lookup.
#include "services/LocalizationManager.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "framework/core/ServiceHooks.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

namespace {
// Backslash-n pairs of a stored text become line breaks.
std::string WithLineBreaks(const std::string& raw) {
  std::string text;
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
      text.push_back('\n');
      ++i;
    } else {
      text.push_back(raw[i]);
    }
  }
  return text;
}
}  // namespace

std::string LocalizationManager::BareKey(const std::string& rawKey) {
  size_t begin = rawKey.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = rawKey.find_last_not_of(" \t\r\n");
  std::string key = rawKey.substr(begin, end - begin + 1);
  if (key.rfind("&key", 0) == 0) key = key.size() > 5 ? key.substr(5) : "";
  return key;
}

const std::string* LocalizationManager::Find(const std::string& key) const {
  if (auto it = texts_.find(key); it != texts_.end()) return &it->second;
  if (auto it = loadingTexts_.find(key); it != loadingTexts_.end()) return &it->second;
  return nullptr;
}

std::string LocalizationManager::GetLocalizedString(const std::string& rawKey) {
  std::string key = BareKey(rawKey);
  if (key.empty()) return "";
  if (showKeys) return key;
  const std::string* text = Find(key);
  if (!text) {
    QuenlowSDK::DebugUtil::LogError("GetLocalString error, key = " + key + ", locale = " + locale);
    return key;
  }
  return WithLineBreaks(*text);
}

bool LocalizationManager::TryGetLocalizedString(const std::string& rawKey, std::string& result) const {
  result = BareKey(rawKey);
  if (result.empty() || showKeys) return true;
  const std::string* text = Find(result);
  if (!text) return false;
  result = WithLineBreaks(*text);
  return true;
}

namespace {
QuenlowSDK::Storage::StorageCommon* CommonRecord() {
  using QuenlowSDK::Storage::StorageManager;
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
}
}  // namespace

bool LocalizationManager::SetCurrentLocale(const std::string& code) {
  if (code.empty() || code == locale ||
      std::find(supportedLocale.begin(), supportedLocale.end(), code) == supportedLocale.end())
    return false;
  locale = code;
  if (auto* common = CommonRecord()) common->SetLocale(code);
  return true;
}

void LocalizationManager::MatchLanguage() {
  auto* common = CommonRecord();
  const std::string stored = common ? common->Locale().value_or("") : std::string();
  if (!stored.empty() && std::find(supportedLocale.begin(), supportedLocale.end(), stored) != supportedLocale.end()) {
    SetCurrentLocale(stored);
    return;
  }
  // The desktop reports no device language of its own: the default locale serves.
  const std::string code = "en";
  if (common) {
    common->SetLocale(code);
    common->SetOrigLocale(code);
  }
  SetCurrentLocale(code);
}

std::string LocalizationManager::GetLocalizedStringWithFormat(const std::string& key, const TextFormat::Arg& content) {
  return TextFormat::FormatList(GetLocalizedString(key), {content});
}
