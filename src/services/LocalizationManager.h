// Localised texts by key; keys without a text read as the bare key.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"
#include "framework/utils/TextFormat.h"

class LocalizationManager : public Framework::Singleton<LocalizationManager> {
 public:
  // Trims the key, drops a leading "&key" and the character after it, then looks the text up.
  std::string GetLocalizedString(const std::string& key);
  // The same look-up with no line logged: false (and the bare key) when no table has the key.
  bool TryGetLocalizedString(const std::string& key, std::string& result) const;
  // The text of the key with "{0}" filled in.
  std::string GetLocalizedStringWithFormat(const std::string& key, const TextFormat::Arg& content);
  void SetText(const std::string& key, const std::string& text) { texts_[key] = text; }
  // The built-in loading-screen texts, consulted after the full table.
  void SetLoadingText(const std::string& key, const std::string& text) { loadingTexts_[key] = text; }
  // The stored choice when it is a supported locale; else the device's language as a supported one
  // ("en" otherwise), stored as both the choice and the original locale.
  void MatchLanguage();
  // False, changing nothing, for an empty, unsupported or unchanged code.
  bool SetCurrentLocale(const std::string& code);
  bool showKeys = false;
  std::string locale = "en";
  // The locale keys the localisation data has texts for.
  std::vector<std::string> supportedLocale = {"en"};

 private:
  friend class Framework::Singleton<LocalizationManager>;
  LocalizationManager() = default;
  // The key without blanks and marker; empty when nothing is left.
  static std::string BareKey(const std::string& rawKey);
  const std::string* Find(const std::string& key) const;
  std::unordered_map<std::string, std::string> texts_;
  std::unordered_map<std::string, std::string> loadingTexts_;
};
