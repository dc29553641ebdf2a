// Loads the shipped global design table with some of its fields changed.
#pragma once
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "config/tables/MainDataConfigManager.h"

namespace engine::testing {

// Parses globaldata.json from the assets folder, sets the given fields as strings on its "global"
// object (the first element when that is an array) and passes the whole document on as text. A
// missing file throws, since empty text does not parse.
inline void LoadGlobalConfigWith(std::initializer_list<std::pair<const char*, std::string>> fields) {
  std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/Configs/Home/globaldata.json");
  std::stringstream text;
  text << in.rdbuf();
  auto doc = nlohmann::json::parse(text.str());
  auto& global = doc["global"].is_array() ? doc["global"][0] : doc["global"];
  for (const auto& [field, value] : fields) global[field] = value;
  Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(doc.dump());
}

}  // namespace engine::testing
