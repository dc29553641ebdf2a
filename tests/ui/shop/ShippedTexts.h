// The shipped English texts, put in place as loading does.
#pragma once
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "services/LocalizationManager.h"

namespace shop_testing {
inline void LoadEnglishTexts() {
  std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/Configs/LocaleConfig/locale_en.json");
  for (const auto& row : nlohmann::json::parse(in))
    LocalizationManager::Instance()->SetText(row.at("Key").get<std::string>(), row.at("Value").get<std::string>());
}
}  // namespace shop_testing
