// The nineteen selectable languages with their display names, which of them the localisation data supports,
// and the chosen and first locale of the profile.
#pragma once
#include <string>
#include <functional>

#include <tsl/ordered_map.h>

#include "engine/core/Object.h"
#include "framework/core/Manager.h"

namespace QuenlowSDK::Storage {
class StorageCommon;
}
namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

class Language {
 public:
  std::string LKey;
  std::string DisStr;
  bool IsEnabled = false;
};

// The shape of one row of a locale text table.
struct LocaleConfig {
  std::string Key;
  std::string Value;
};

class LanguageModel : public Framework::Manager<LanguageModel> {
 public:
  void Init();
  // A new table in the list's order, keyed by locale; a supported key outside the list is left out.
  tsl::ordered_map<std::string, Language> GetCfg() const;
  void SetLocale(const std::string& language);
  // "en" before Init; an empty saved locale is saved as "en", with the first locale too.
  std::string GetLocale();
  std::string GetOrigLLocale();

 private:
  QuenlowSDK::Storage::StorageCommon* storageCommon = nullptr;
};

// One toggle of the language choice window, bound to one locale.
class LanguageItem {
 public:
  // Labels the row's child "Label" with the locale's display name; a change of the toggle calls `sel_cb`.
  void Init(engine::GameObject* gameObject, std::function<void(const std::string&, bool)> sel_cb, const std::string& l);
  // Sets the toggle without calling back.
  void Sel(bool s);

 private:
  engine::Ref<engine::Toggle> t;
  std::string locale;
  std::function<void(const std::string&, bool)> cb;
};
