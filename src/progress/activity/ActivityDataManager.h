// The seasonal events' design data "ActivityConfig/activitydata": named tables, with the bonus rows by id.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"
#include "progress/activity/ActivityControlDataJson.h"

class ActivityDataManager : public Framework::Manager<ActivityDataManager> {
 public:
  static constexpr const char* kAssetPath = "ActivityConfig/activitydata";

  void InitConfigs();
  // Replaces the tables with those of `text`; a malformed text is refused with one line and the earlier
  // tables stay. A missing "bonus" table reads as empty.
  bool InitConfigsFromText(const std::string& text);

  // The table's JSON text; empty, with a warning, when there is none.
  std::string GetActivityRawData(const std::string& activity_name) const;
  // The first row of the named table; a default row when the table is missing, empty or does not bind.
  template <typename T>
  T GetActivityData(const std::string& activity_name) const {
    auto it = m_ConfigHash.find(Lower(activity_name));
    if (it == m_ConfigHash.end() || !it->second.is_array() || it->second.empty()) return T{};
    try {
      return Quenlow::Config::BindRow<T>(it->second.front());
    } catch (const nlohmann::json::exception&) {
      return T{};
    }
  }
  std::optional<ActivityBonusJson> GetActivityBonus(int32_t id) const;

 private:
  static std::string Lower(const std::string& name);

  std::unordered_map<std::string, nlohmann::json> m_ConfigHash;
  std::map<int32_t, ActivityBonusJson> m_Bonus;
};
