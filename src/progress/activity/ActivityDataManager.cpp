// Loading the seasonal design data and looking up its tables and bonus rows.
#include "progress/activity/ActivityDataManager.h"

#include <exception>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"

// Reads one JSON asset into named tables kept as raw JSON, plus an id-ordered map of its bonus
// rows. A load parses and binds first and replaces both stores last, and the lookups then answer
// from memory. Names asked for are lowered while keys are stored as written, so tables need
// lower-case keys.
std::string ActivityDataManager::Lower(const std::string& name) { return Quenlow::Config::detail::LowerAscii(name); }

void ActivityDataManager::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(kAssetPath);
  if (!asset || asset->text.empty()) {
    engine::Debug::LogError("Load activity error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

bool ActivityDataManager::InitConfigsFromText(const std::string& text) {
  // Both stores are built in locals, so an exception from parsing, binding or a repeated id leaves
  // the members as they were.
  std::unordered_map<std::string, nlohmann::json> tables;
  std::map<int32_t, ActivityBonusJson> bonus;
  try {
    auto root = engine::ParseJsonText(text);
    if (!root.is_object()) throw std::invalid_argument(std::string("the data must be an object, not ") + root.type_name());
    for (auto it = root.begin(); it != root.end(); ++it) tables[it.key()] = *it;
    if (auto rows = tables.find("bonus"); rows != tables.end())
      for (auto& row : Quenlow::Config::BindTable<ActivityBonusJson>(rows->second)) {
        // Copied out before the row is moved from, because the map key and the error message both
        // need it.
        int32_t id = row.id;
        if (!bonus.emplace(id, std::move(row)).second)
          throw std::invalid_argument(TextFormat::Format("bonus {0} is listed twice", id));
      }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Load activity error! ") + kAssetPath + ": " + e.what());
    return false;
  }
  // Reached only when every row was accepted, so tables and bonus rows always come from the same
  // text.
  m_ConfigHash = std::move(tables);
  m_Bonus = std::move(bonus);
  return true;
}

std::string ActivityDataManager::GetActivityRawData(const std::string& activity_name) const {
  std::string name = Lower(activity_name);
  auto it = m_ConfigHash.find(name);
  if (it == m_ConfigHash.end()) {
    CommonUtils::LogError("Activity Raw has no " + name, false);
    return {};
  }
  return it->second.dump();
}

std::optional<ActivityBonusJson> ActivityDataManager::GetActivityBonus(int32_t id) const {
  auto it = m_Bonus.find(id);
  if (it == m_Bonus.end()) {
    CommonUtils::LogError(TextFormat::Format("Can't find Activity Bonus {0}", id), false);
    return std::nullopt;
  }
  return it->second;
}
