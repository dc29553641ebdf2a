// Localised text look-up, formatting and the choice of locale.
#include "services/LocalizationManager.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Resources.h"
#include "engine/assets/Asset.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Text.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocaleConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

namespace {
// Backslash-n pairs of a stored text become line breaks.
std::string WithLineBreaks(std::string text) {
  // Searches for two characters, a backslash and an n, not for a real line break. Texts without
  // the pair return early, uncopied into a second buffer.
  size_t at = text.find("\\n");
  if (at == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (; at != std::string::npos; at = text.find("\\n", from)) {
    out.append(text, from, at - from);
    out.push_back('\n');
    // Steps over both characters of the pair. For a\nb the pair is at 1, so "a" and a line break
    // are written and copying resumes at 3 with "b".
    from = at + 2;
  }
  out.append(text, from, std::string::npos);
  return out;
}

// Null while storage is absent or not yet initialised, so each caller has to test the result.
QuenlowSDK::Storage::StorageCommon* CommonRecord() {
  using QuenlowSDK::Storage::StorageManager;
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
}
}  // namespace

std::mutex LocalizationManager::m_lock;

// These suffixes agree with what Suffix() builds by capitalising the code, for example "zht" and
// "Zht"; keep the two in step when adding a locale.
const std::map<std::string, std::string> LocalizationManager::Local2Suffix = {
    {"en", ENGLISH},    {"de", GERMAN},  {"fr", FRENCH},  {"pt", PORTUGUESE}, {"es", SPANISH},
    {"it", ITALIAN},    {"id", INDONESIAN}, {"ru", RUSSIAN}, {"vi", VIETNAMESE}, {"tr", TURKISH},
    {"th", THAI},       {"nl", Dutch},   {"jp", JAPANESE}, {"kr", KOREA},     {"zh", CHINESE_SIMPLIFIED},
    {"zht", CHINESE_TRADITION}};

std::string LocalizationManager::BareKey(const std::string& rawKey) {
  size_t begin = rawKey.find_first_not_of(" \t\r\n\v\f");
  if (begin == std::string::npos) return "";
  size_t end = rawKey.find_last_not_of(" \t\r\n\v\f");
  std::string key = rawKey.substr(begin, end - begin + 1);
  // rfind with position 0 is a prefix test. "&key.ok" becomes "ok", while "&key" alone, or with
  // just one character after it, becomes empty.
  if (key.rfind("&key", 0) == 0) key = key.size() > 5 ? key.substr(5) : "";
  return key;
}

std::string LocalizationManager::Lookup(const std::string& rawKey, const std::string& locale) {
  std::string key = BareKey(rawKey);
  if (key.empty()) return "";
  if (isForceShowKey) return key;
  std::string text;
  // On a miss text already holds the bare key, so the error is only logged and the key is shown to
  // the player.
  if (!LocaleConfigManager::Instance()->TryGetLocalString(key, locale, text))
    QuenlowSDK::DebugUtil::LogError("{0}", "GetLocalString error, key = " + rawKey + ", locale = " + locale);
  return WithLineBreaks(std::move(text));
}

std::string LocalizationManager::GetLocalizedString(const std::string& key) { return Lookup(key, current_locale); }

std::string LocalizationManager::GetLocalizedString(const std::string& key, const std::string& givenLocale) {
  return Lookup(key, givenLocale);
}

bool LocalizationManager::TryGetLocalizedString(const std::string& rawKey, std::string& result) const {
  result = BareKey(rawKey);
  // Empty and forced keys count as found, so callers do not treat them as missing texts.
  if (result.empty() || isForceShowKey) return true;
  // The look-up writes into result while reading the key, so the key needs its own copy.
  const std::string key = result;
  bool found = LocaleConfigManager::Instance()->TryGetLocalString(key, current_locale, result);
  result = WithLineBreaks(std::move(result));
  return found;
}

void LocalizationManager::SetText(const std::string& key, const std::string& text) {
  // Creates the table when the locale has none. A replacement text for the same key still wins in
  // look-ups.
  LocaleConfigManager::Instance()->FullTable(current_locale)[key] = text;
}

std::string LocalizationManager::Format(const std::string& s, const std::vector<TextFormat::Arg>& values) {
  if (s.empty() || values.empty()) return s;
  std::lock_guard<std::mutex> lock(m_lock);
  std::string out;
  out.reserve(s.size() + 16);
  size_t copied = 0, next = 0, i = 0;
  // Needs a character after the current one, so a trailing "%" is never read past the end. The
  // loop also stops when the values run out, and the rest is copied as it stands.
  while (i + 1 < s.size() && next < values.size()) {
    if (s[i] != '%') {
      ++i;
      continue;
    }
    if (s[i + 1] == 's' || s[i + 1] == 'S') {
      out.append(s, copied, i - copied);
      out += TextFormat::ToText(values[next++]);
      i += 2;
      // Marks where unwritten text begins; ordinary characters are copied in runs, not one at a
      // time. "%s has %d of %s" with "Ann" and 3 gives "Ann has %d of 3".
      copied = i;
    } else {
      // Skips both characters, so in "%%s" the second "%" does not start a placeholder and the
      // text stays as written.
      i += 2;
    }
  }
  out.append(s, copied, std::string::npos);
  return out;
}

std::string LocalizationManager::GetLocalizedStringWithFormats(const std::string& key,
                                                                const std::vector<TextFormat::Arg>& values) {
  std::string text = GetLocalizedString(key);
  // A text equal to its key is taken as not found and returned without formatting.
  if (text.empty() || text == key) return text;
  // A single "%s" or "%S" selects the ordered form for the whole text; numbered placeholders in it
  // are then left alone.
  if (text.find("%s") != std::string::npos || text.find("%S") != std::string::npos) return Format(text, values);
  // The tables' numbered form.
  switch (values.size()) {
    case 0: return text;
    case 1: return TextFormat::FormatList(text, {values[0]});
    case 2: return TextFormat::FormatList(text, {values[0], values[1]});
    case 3: return TextFormat::FormatList(text, {values[0], values[1], values[2]});
    // Only the first four values are passed on, however many are given.
    default: return TextFormat::FormatList(text, {values[0], values[1], values[2], values[3]});
  }
}

std::string LocalizationManager::GetLocalizedStringWithFormats(const std::string& key,
                                                                std::initializer_list<TextFormat::Arg> values) {
  return GetLocalizedStringWithFormats(key, std::vector<TextFormat::Arg>(values));
}

std::string LocalizationManager::GetLocalizedStringWithFormat(const std::string& key, const TextFormat::Arg& content) {
  return GetLocalizedStringWithFormats(key, std::vector<TextFormat::Arg>{content});
}

bool LocalizationManager::IsSupported(const std::string& code) const {
  return std::find(supportedLocale.begin(), supportedLocale.end(), code) != supportedLocale.end();
}

std::string LocalizationManager::GetLocal(const std::string& code) const { return IsSupported(code) ? code : "en"; }

std::string LocalizationManager::GetSystemLanguage() const {
  // Two steps: the device's language name becomes a code, then the code is checked for support.
  // "German" gives "de"; "Korean" gives "kr", which is not in the supported list and so ends as
  // "en".
  return GetLocal(GetSystemLanguage(engine::SystemInfo::systemLanguage()));
}

std::string LocalizationManager::GetSystemLanguage(const std::string& language) {
  // Japanese, Korean and Chinese use "jp", "kr", "zh" and "zht", the same codes as the suffix
  // table. Plain "Chinese" counts as simplified.
  static const std::map<std::string, std::string> kCodes = {
      {"Afrikaans", "af"},  {"Arabic", "ar"},     {"Basque", "eu"},     {"Belarusian", "be"},
      {"Bulgarian", "bg"},  {"Catalan", "ca"},    {"Czech", "cs"},      {"Danish", "da"},
      {"Dutch", "nl"},      {"Estonian", "et"},   {"Faroese", "fo"},    {"Finnish", "fi"},
      {"French", "fr"},     {"German", "de"},     {"Greek", "el"},      {"Hebrew", "he"},
      {"Hungarian", "hu"},  {"Icelandic", "is"},  {"Indonesian", "id"}, {"Italian", "it"},
      {"Latvian", "lv"},    {"Lithuanian", "lt"}, {"Norwegian", "no"},  {"Polish", "pl"},
      {"Portuguese", "pt"}, {"Romanian", "ro"},   {"Russian", "ru"},    {"Slovak", "sk"},
      {"Slovenian", "sl"},  {"Spanish", "es"},    {"Swedish", "sv"},    {"Thai", "th"},
      {"Turkish", "tr"},    {"Ukrainian", "uk"},  {"Vietnamese", "vi"}, {"Japanese", "jp"},
      {"Korean", "kr"},     {"Chinese", "zh"},    {"ChineseSimplified", "zh"}, {"ChineseTraditional", "zht"},
      {"SerboCroatian", "hr"}};
  auto it = kCodes.find(language);
  return it == kCodes.end() ? "en" : it->second;
}

bool LocalizationManager::SetCurrentLocale(const std::string& code) {
  // The unchanged code is refused too, so false does not always mean that the code is unsupported.
  if (code.empty() || code == current_locale || !IsSupported(code)) return false;
  current_locale = code;
  if (auto* common = CommonRecord()) common->SetLocale(code);
  return true;
}

void LocalizationManager::MatchLanguage() {
  auto* common = CommonRecord();
  const std::string stored = common ? common->Locale().value_or("") : std::string();
  // A stored locale that is no longer supported is treated like none and overwritten with the
  // device's choice.
  if (!stored.empty() && IsSupported(stored)) {
    SetCurrentLocale(stored);
    return;
  }
  const std::string code = GetSystemLanguage();
  if (common) {
    // Stored here directly because SetCurrentLocale does nothing when the code is already current:
    // on an English device the code equals the initial "en" and would not be saved.
    common->SetLocale(code);
    common->SetOrigLocale(code);
  }
  SetCurrentLocale(code);
}

std::string LocalizationManager::Suffix() const {
  std::string n = current_locale;
  // The cast to unsigned char matters, since std::toupper is undefined for negative values other
  // than EOF.
  if (!n.empty()) n[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  return n;
}

std::optional<std::string> LocalizationManager::GetLocaleFont() {
  const std::string n = Suffix();
  // For "en" the name is "LocaleFont_En SDF" and the path "Export/Fonts/En/LocaleFont_En SDF".
  const std::string name = TextFormat::Format(STR_FONT_ASSET_NAME, n);
  // The cached value may itself be empty, meaning a known miss, so the entry's presence is tested
  // and not its content.
  if (auto it = m_CacheFont.find(name); it != m_CacheFont.end()) return it->second;
  // A locale's font asset holds the name of the face it draws with.
  std::optional<std::string> font;
  if (auto asset = engine::Resources::Load<engine::TextAsset>(TextFormat::Format(STR_TMP_FONT_ASSET_PATH, n, name))) {
    std::string face = asset->text;
    while (!face.empty() && std::isspace(static_cast<unsigned char>(face.back()))) face.pop_back();
    // An asset holding nothing but blanks counts as no font.
    if (!face.empty()) font = face;
  }
  // Stored for hits and misses alike, so each name is loaded at most once per manager.
  m_CacheFont[name] = font;
  return font;
}

std::shared_ptr<engine::Material> LocalizationManager::GetLocaleMaterial(const std::string& suffix) {
  const std::string name = TextFormat::Format(STR_MATERIAL_ASSET_NAME, Suffix(), suffix);
  // A null entry counts as a hit here, which is what makes the remembered miss work.
  if (auto it = m_CacheMaterial.find(name); it != m_CacheMaterial.end()) return it->second;
  // The game ships no per-locale materials; the miss is remembered for the run.
  m_CacheMaterial[name] = nullptr;
  return nullptr;
}
