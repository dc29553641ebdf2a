// The main design table of the home game: global settings, resource icons, power-ups, rewards, sounds, notifications.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <tsl/ordered_map.h>

#include "config/tables/MainDataRows.h"
#include "framework/core/Manager.h"
#include "config/tables/SoundDataJson.h"

namespace Quenlow {

class MainDataConfigManager : public Framework::Singleton<MainDataConfigManager> {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/globaldata";

  // Reads "Configs/Home/globaldata". A missing or empty asset logs "Load globaldata error!" and changes
  // nothing. Bad JSON, an empty "global", a missing table or a repeated "bonus" or "pushnotification" id
  // throws, and the tables held before stay as they were.
  void InitConfigs();
  // Loads from a text instead of the asset (the same checks).
  void InitConfigsFromText(const std::string& text);

  // The global row; null before a load.
  const GlobalDataJson* GlobalConfig() const { return m_GlobalData ? &*m_GlobalData : nullptr; }
  // Lookups of an unknown id (or before a load) log a warning and give an empty result.
  ResImage GetResourceImage(int32_t id) const;
  const MainBonusDataJson* GetBonus(int32_t id) const;
  const BoostDataJson* GetBoost(int32_t id) const;
  std::vector<BoostDataJson> GetAllBoosts() const;
  std::vector<SoundDataJson> GetAllSoundData() const { return m_SoundData; }
  // Null when no file had notification rows; in the table's order. A row that does not read is left out
  // with one line naming it.
  const tsl::ordered_map<int32_t, Config::NotificationConfig>* GetAllNotification() const {
    return m_NotificationConfigs ? &*m_NotificationConfigs : nullptr;
  }

 private:
  std::optional<GlobalDataJson> m_GlobalData;
  std::unordered_map<int32_t, ResourceDataJson> m_ResourceConfig;
  tsl::ordered_map<int32_t, BoostDataJson> m_BoostCfg;  // file order, for GetAllBoosts
  std::optional<tsl::ordered_map<int32_t, Config::NotificationConfig>> m_NotificationConfigs;
  std::unordered_map<int32_t, MainBonusDataJson> m_Bonuses;
  std::vector<SoundDataJson> m_SoundData;
};

}  // namespace Quenlow
