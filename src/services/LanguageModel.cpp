// The language list and the profile's locale keys.
#include "services/LanguageModel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

namespace {
// Offers a fixed list of languages, marks those the localisation data supports, and reads and
// writes the chosen locale in the common storage record. Init has to fetch that record first;
// before it, reads give "en" and writes are dropped. Each toggle row takes its label from the same
// list and reports changes through a callback.
const std::pair<const char*, const char*> kLanguages[] = {
    {"en", "English"},        {"fr", "Français"},   {"de", "Deutsch"},    {"pt", "Português"},
    {"es", "Español"},        {"it", "Italiano"},   {"id", "Bahasa Indonesia"}, {"ru", "Русский"},
    {"vi", "Tiếng Việt"},     {"tr", "Türkçe"},     {"th", "ภาษาไทย"},    {"jp", "日本語"},
    {"kr", "한국어"},          {"zh", "简体中文"},    {"zht", "繁體中文"},   {"hi", "हिन्दी"},
    {"nl", "荷兰语"},          {"ms", "马来西亚语"},  {"ar", "阿拉伯语"},
};
}  // namespace

void LanguageModel::Init() {
  storageCommon = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
}

tsl::ordered_map<std::string, Language> LanguageModel::GetCfg() const {
  tsl::ordered_map<std::string, Language> table;
  for (const auto& [key, name] : kLanguages) table[key] = Language{key, name, false};
  for (const auto& key : LocalizationManager::Instance()->supportedLocale) {
    // find, not operator[], so that a supported code missing from the list adds no nameless row.
    auto it = table.find(key);
    // The ordered map's iterator gives only const access through second; value() is the way to
    // change an entry.
    if (it != table.end()) it.value().IsEnabled = true;
  }
  return table;
}

void LanguageModel::SetLocale(const std::string& language) {
  if (storageCommon) storageCommon->SetLocale(language);
}

std::string LanguageModel::GetLocale() {
  if (!storageCommon) return "en";
  // A missing and an empty locale are treated alike, and the default is saved, so the dereference
  // below has a value.
  if (storageCommon->Locale().value_or("").empty()) {
    storageCommon->SetLocale(std::string("en"));
    storageCommon->SetOrigLocale(std::string("en"));
  }
  return *storageCommon->Locale();
}

std::string LanguageModel::GetOrigLLocale() {
  if (!storageCommon) return "en";
  // Fills in only the first locale; the chosen one is left as it is.
  if (storageCommon->OrigLocale().value_or("").empty()) storageCommon->SetOrigLocale(std::string("en"));
  return *storageCommon->OrigLocale();
}

void LanguageItem::Init(engine::GameObject* gameObject, std::function<void(const std::string&, bool)> sel_cb,
                        const std::string& l) {
  locale = l;
  cb = std::move(sel_cb);
  if (!gameObject) return;
  t = gameObject->GetComponent<engine::Toggle>();
  // The listener holds this, so the item must stay alive at the same address for as long as the
  // toggle can fire.
  if (t) t->onValueChanged.AddListener([this](bool on) {
      if (cb) cb(locale, on);
    });
  auto table = LanguageModel::Instance()->GetCfg();
  auto it = table.find(l);
  if (auto* label = gameObject->transform()->Find("Label"))
    if (auto text = label->gameObject()->GetComponent<engine::Text>())
      text->SetText(it != table.end() ? it->second.DisStr : l);
}

void LanguageItem::Sel(bool s) {
  // Skipping the notification keeps a selection made by code from running the callback as if the
  // player had tapped.
  if (t) t->SetIsOnWithoutNotify(s);
}
