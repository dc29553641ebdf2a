// Watches every live text a frame shows for raw localisation keys: a text equal to a key of the shipped
// tables or shaped like one ("UI_…" without a blank, "&key."). Texts that stay English are noted apart.
#pragma once
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "config/tables/ConfigTableLoader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "services/LocaleConfigManager.h"
#include "support/LocaleTesting.h"

namespace halvory::testing {

class RawKeyWatch {
 public:
  RawKeyWatch() {
    for (const char* code : {"en", "de"}) {
      auto text = Quenlow::Config::LoadTableText(LocaleConfigManager::TablePath(code));
      if (!text) continue;
      for (const auto& row : nlohmann::json::parse(*text)) {
        const std::string key = row.at("Key").get<std::string>();
        keys_.insert(key);
        if (std::string(code) == "en") english_[row.at("Value").get<std::string>()] = key;
        else german_.insert(row.at("Value").get<std::string>());
      }
    }
  }
  // One look at every active text.
  void Look() {
    for (const auto& label : engine::FindObjectsOfType<engine::Text>()) {
      if (!label || !label->enabled() || !label->gameObject()->activeInHierarchy()) continue;
      const std::string& text = label->text();
      if (text.empty()) continue;
      if (keys_.count(text) || LooksLikeRawKey(text)) raw[text] = label->gameObject()->name;
      auto en = english_.find(text);
      if (en != english_.end() && !german_.count(text)) english[text] = label->gameObject()->name;
    }
  }
  std::map<std::string, std::string> raw;      // text -> the object that showed it
  std::map<std::string, std::string> english;  // English texts with a German one of their own

 private:
  std::set<std::string> keys_;
  std::map<std::string, std::string> english_;
  std::set<std::string> german_;
};

inline std::string Describe(const std::map<std::string, std::string>& texts) {
  std::string out;
  for (const auto& [text, where] : texts) out += "\"" + text + "\" on " + where + "\n";
  return out;
}

}  // namespace halvory::testing
