// The home game's seasonal coin pass: seasons, rewards, level ladders, experience sources and one setting.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/tables/TableColumns.h"
#include "engine/core/Clock.h"
#include "engine/math/Color.h"
#include "framework/core/Manager.h"
#include "framework/utils/ResData.h"

namespace engine {
class Sprite;
}

namespace Quenlow {

enum class BattlePassExpType : int32_t { LevelWin = 1, Cost100Coin = 2, EasterEggSmash = 3 };

struct BattlePassControlDataJson {
  int32_t id = 0;
  std::string start_date;
  std::string end_date;
  int32_t open_level = 0;
  int32_t purchase_item = 0;
  std::string ui_time_color;
  std::string preview_ui;
  std::string preload_atlas;
  int32_t last_reward_free = 0;
  int32_t last_reward_paid = 0;
  int32_t last_reward_exp = 0;
  std::vector<int32_t> exp_source;
  TABLE_COLUMNS(BattlePassControlDataJson, id, start_date, end_date, open_level, purchase_item, ui_time_color,
                preview_ui, preload_atlas, last_reward_free, last_reward_paid, last_reward_exp, exp_source);

  // Computed at load, in local wall-clock time; a season runs while the local time lies between them.
  engine::WallClock::DateTime OpenTime{};
  engine::WallClock::DateTime EndTime{};
  engine::Color CountDownColor;

  bool HasFinalRecycleReward() const { return last_reward_free >= 1 || last_reward_paid > 0; }
};

struct BattlePassBonusDataJson {
  int32_t id = 0;
  int32_t rewardid = 0;
  int32_t num = 0;
  std::string icon_res;
  TABLE_COLUMNS(BattlePassBonusDataJson, id, rewardid, num, icon_res);

  // icon_res of "UICommonAtlas", else the resource's own icon from the main table; null when missing.
  std::shared_ptr<engine::Sprite> GetSprite() const;
  ResData ToResData() const;
};

struct BattlePassDataJson {
  int32_t battle_pass_id = 0;
  int32_t level = 0;
  std::vector<int32_t> free_bonus;
  std::vector<int32_t> pay_bonus;
  int32_t exp_require = 0;
  TABLE_COLUMNS(BattlePassDataJson, battle_pass_id, level, free_bonus, pay_bonus, exp_require);
};

struct BattlePassExpDataJson {
  int32_t id = 0;
  int32_t type = 0;  // BattlePassExpType
  int32_t exp = 0;
  TABLE_COLUMNS(BattlePassExpDataJson, id, type, exp);
};

struct BattlePassGlobalDataJson {
  int32_t PopUpInterval = 0;
  TABLE_COLUMNS(BattlePassGlobalDataJson, PopUpInterval);
};

struct BattlePassLevelData {
  int32_t level = 0;
  int32_t exp = 0;  // experience needed from the season's start up to and including this level
  std::vector<BattlePassBonusDataJson> free_rewards;
  std::vector<BattlePassBonusDataJson> paid_rewards;
};

struct BattlePassData {
  int32_t id = 0;
  std::vector<BattlePassLevelData> Levels;  // ascending level
  int32_t FullExp = 0;
};

class BattlePassConfigManager : public Framework::Singleton<BattlePassConfigManager> {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/battlepass";

  // Reads "Configs/Home/battlepass". A missing or empty asset logs "Load battlepass error!" and changes
  // nothing; bad JSON, a missing table, a repeated "bonus" or "battle_pass_exp" id or an empty "global"
  // throws and leaves the tables held before whole.
  void InitConfigs();
  void InitConfigsFromText(const std::string& text);

  // Lookups of an unknown id (or before a load) log a warning and give null.
  const BattlePassBonusDataJson* GetBonus(int32_t id) const;
  const BattlePassData* GetBattlePass(int32_t id) const;
  std::vector<BattlePassControlDataJson> GetBattlePassAllControl() const { return m_BattlePass; }
  const BattlePassControlDataJson* GetBattlePassControl(int32_t id) const;
  const BattlePassExpDataJson* GetExpData(int32_t id) const;
  // The global row; null before a load.
  const BattlePassGlobalDataJson* GlobalData() const { return m_GlobalData ? &*m_GlobalData : nullptr; }

 private:
  std::vector<BattlePassControlDataJson> m_BattlePass;
  std::unordered_map<int32_t, BattlePassBonusDataJson> m_Bonus;
  std::unordered_map<int32_t, BattlePassData> m_BattlePassData;
  std::unordered_map<int32_t, BattlePassExpDataJson> m_ExpData;
  std::optional<BattlePassGlobalDataJson> m_GlobalData;
};

}  // namespace Quenlow
