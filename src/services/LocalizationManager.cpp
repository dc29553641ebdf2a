// Localised text lookup.
#include "services/LocalizationManager.h"

#include "sdk/util/DebugUtil.h"

std::string LocalizationManager::GetLocalizedString(const std::string& raw) {
  size_t begin = raw.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = raw.find_last_not_of(" \t\r\n");
  std::string key = raw.substr(begin, end - begin + 1);
  if (key.rfind("&key", 0) == 0) key = key.size() > 5 ? key.substr(5) : "";
  if (key.empty()) return "";
  if (showKeys) return key;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    QuenlowSDK::DebugUtil::LogError("GetLocalString error, key = " + key + ", locale = " + locale);
    return key;
  }
  std::string text = it->second;
  for (size_t pos; (pos = text.find("\\n")) != std::string::npos;) text.replace(pos, 2, "\n");
  return text;
}
