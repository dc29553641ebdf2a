// Localised text lookup.
#include "services/LocalizationManager.h"

#include "framework/core/ServiceHooks.h"
#include "sdk/util/DebugUtil.h"

namespace {
// The framework's helpers read their texts through the game's localisation.
[[maybe_unused]] const bool kTextsHooked = (Framework::ServiceHooks::SetLocalizer([](const std::string& key) {
  return LocalizationManager::Instance()->GetLocalizedString(key);
}), true);
}  // namespace

std::string LocalizationManager::GetLocalizedString(const std::string& rawKey) {
  size_t begin = rawKey.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = rawKey.find_last_not_of(" \t\r\n");
  std::string key = rawKey.substr(begin, end - begin + 1);
  if (key.rfind("&key", 0) == 0) key = key.size() > 5 ? key.substr(5) : "";
  if (key.empty()) return "";
  if (showKeys) return key;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    QuenlowSDK::DebugUtil::LogError("GetLocalString error, key = " + key + ", locale = " + locale);
    return key;
  }
  std::string text;
  const std::string& raw = it->second;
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

std::string LocalizationManager::GetLocalizedStringWithFormat(const std::string& key, const TextFormat::Arg& content) {
  return TextFormat::FormatList(GetLocalizedString(key), {content});
}
