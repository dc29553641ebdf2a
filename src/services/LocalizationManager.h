// Localised texts by key in the current locale, the player's choice of locale and the per-locale font.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"
#include "framework/utils/TextFormat.h"

namespace engine {
class Material;
}

class LocalizationManager : public Framework::Singleton<LocalizationManager> {
 public:
  static constexpr const char* ENGLISH = "En";
  static constexpr const char* GERMAN = "De";
  static constexpr const char* FRENCH = "Fr";
  static constexpr const char* PORTUGUESE = "Pt";
  static constexpr const char* SPANISH = "Es";
  static constexpr const char* ITALIAN = "It";
  static constexpr const char* INDONESIAN = "Id";
  static constexpr const char* RUSSIAN = "Ru";
  static constexpr const char* VIETNAMESE = "Vi";
  static constexpr const char* TURKISH = "Tr";
  static constexpr const char* THAI = "Th";
  static constexpr const char* Dutch = "Nl";
  static constexpr const char* JAPANESE = "Jp";
  static constexpr const char* KOREA = "Kr";
  static constexpr const char* CHINESE_SIMPLIFIED = "Zh";
  static constexpr const char* CHINESE_TRADITION = "Zht";
  static constexpr const char* HINDI = "Hi";
  static constexpr const char* STR_FONT_ASSET_NAME = "LocaleFont_{0} SDF";
  static constexpr const char* STR_MATERIAL_ASSET_NAME = "LocaleFont_{0} SDF {1}";
  static constexpr const char* STR_TMP_FONT_ASSET_PATH = "Export/Fonts/{0}/{1}";
  // Code to the suffix of its font and text-settings assets.
  static const std::map<std::string, std::string> Local2Suffix;

  // Trims the key, drops a leading "&key" and the character after it, then looks the text up in the current
  // locale; a key found nowhere logs one error line and reads as the bare key. "\n" pairs become line breaks.
  std::string GetLocalizedString(const std::string& key);
  std::string GetLocalizedString(const std::string& key, const std::string& givenLocale);
  // The same look-up with no line logged: false (and the bare key) when no table has the key.
  bool TryGetLocalizedString(const std::string& key, std::string& result) const;
  // The text with its placeholders filled: "%s" in order (`Format`), or the tables' numbered "{0}" form.
  // A key not found, given without its marker, comes back unformatted.
  std::string GetLocalizedStringWithFormat(const std::string& key, const TextFormat::Arg& content);
  std::string GetLocalizedStringWithFormats(const std::string& key, std::initializer_list<TextFormat::Arg> values);
  std::string GetLocalizedStringWithFormats(const std::string& key, const std::vector<TextFormat::Arg>& values);
  // Fills "%s" (or "%S") placeholders in order; other "%" pairs and a trailing "%" stay as written; placeholders
  // beyond the values stay, values beyond the placeholders are ignored.
  static std::string Format(const std::string& s, const std::vector<TextFormat::Arg>& values);

  // The stored choice when it is a supported locale; else the device's language as a supported one
  // ("en" otherwise), stored as both the choice and the original locale.
  void MatchLanguage();
  // False, changing nothing, for an empty, unsupported or unchanged code; else the code is current and stored.
  bool SetCurrentLocale(const std::string& code);
  const std::string& GetCurrentLocale() const { return current_locale; }
  // The device's language as a supported code.
  std::string GetSystemLanguage() const;
  // A device language name ("German", "Japanese") as its code: ISO 639-1 with a few of the game's own.
  static std::string GetSystemLanguage(const std::string& language);
  // The code when it is supported, else "en".
  std::string GetLocal(const std::string& code) const;
  bool IsSupported(const std::string& code) const;

  // The current locale's font, by name, when the game ships one; missing ones are remembered too.
  std::optional<std::string> GetLocaleFont();
  std::shared_ptr<engine::Material> GetLocaleMaterial(const std::string& suffix);
  // Every look-up hands out the key from now on (a debug aid with no way back).
  void ForceShowKey() { isForceShowKey = true; }

  // Sets a text of the current locale's full table (the name window and tests).
  void SetText(const std::string& key, const std::string& text);

  bool isForceShowKey = false;
  std::string current_locale = "en";
  const std::vector<std::string> supportedLocale = {"en", "de", "fr", "pt", "es"};

 private:
  friend class Framework::Singleton<LocalizationManager>;
  LocalizationManager() = default;
  // The key without blanks and marker; empty when nothing is left.
  static std::string BareKey(const std::string& rawKey);
  std::string Lookup(const std::string& rawKey, const std::string& locale);
  std::string Suffix() const;
  std::unordered_map<std::string, std::optional<std::string>> m_CacheFont;
  std::unordered_map<std::string, std::shared_ptr<engine::Material>> m_CacheMaterial;
  static std::mutex m_lock;
};
