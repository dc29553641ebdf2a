// Loading of the coin-pass tables: season dates, reward lookups and the level ladders with their running sums.
#include "config/tables/BattlePassConfigManager.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "config/tables/LocalDateText.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/Log.h"
#include "engine/math/ColorUtility.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"

namespace Quenlow {

namespace {
// Turns the battle pass JSON into the tables the manager holds: seasons with parsed dates and
// colours, rewards and experience rows by id, and one level ladder per pass. InitConfigs fetches
// the text and InitConfigsFromText does the rest in a fixed order, because ladder rows are
// resolved against the reward map stored just before them. The lookups at the end return pointers
// into these tables, so a pointer must not be kept across another load.
const nlohmann::json& Member(const nlohmann::json& root, const char* name) {
  auto it = root.find(name);
  if (it == root.end()) throw std::out_of_range(std::string("battlepass: the table \"") + name + "\" is missing");
  return *it;
}

std::string DateText(const engine::WallClock::DateTime& dt) { return engine::WallClock::FormatDefault(dt); }
}  // namespace

// The row's own icon wins over the resource's. Without one, both an atlas and an image name are
// needed; if either is empty the result is null and no sprite is looked up.
std::shared_ptr<engine::Sprite> BattlePassBonusDataJson::GetSprite() const {
  if (!icon_res.empty()) return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UICommonAtlas", icon_res);
  auto res = MainDataConfigManager::Instance()->GetResourceImage(rewardid);
  if (res.atlas.empty() || res.image.empty()) return nullptr;
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(res.atlas, res.image);
}

ResData BattlePassBonusDataJson::ToResData() const {
  ResData data;
  data.id = rewardid;
  data.num.Init(std::to_string(num));
  return data;
}

void BattlePassConfigManager::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(kAssetPath);
  if (!asset || asset->text.empty()) {
    engine::Debug::LogError("Load battlepass error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

void BattlePassConfigManager::InitConfigsFromText(const std::string& text) {
  auto root = engine::ParseJsonText(text);
  // Without this check an array or a bare null would be reported as a missing table, since find on
  // a non-object simply finds nothing.
  if (!root.is_object()) throw nlohmann::json::type_error::create(302, "battlepass must be an object", &root);

  auto seasons = Config::BindTable<BattlePassControlDataJson>(Member(root, "battle_pass_control"));
  for (auto& season : seasons) {
    // The try covers a single season, so a bad date costs that season its dates while the load
    // goes on with the next one.
    try {
      season.OpenTime = Config::ParseLocalDate(season.start_date, "start_date");
      season.EndTime = Config::ParseLocalDate(season.end_date, "end_date");
      CommonUtils::Log(TextFormat::Format("battlepass {0} open from {1} to {2}", season.id, DateText(season.OpenTime),
                                          DateText(season.EndTime)));
    } catch (const std::exception& e) {
      CommonUtils::LogWarning(TextFormat::Format("battlepass {0} date error: {1}", season.id, e.what()));
      // Both ends get the same moment, even if start_date did parse, which leaves the season no
      // running time.
      season.OpenTime = season.EndTime = engine::WallClock::LocalNow();
    }
    // A colour that does not parse leaves the count-down white.
    engine::Color color(1, 1, 1, 1);
    // The table stores the colour without its hash sign: "FF8800" is parsed as "#FF8800".
    if (engine::ColorUtility::TryParseHtmlString("#" + season.ui_time_color, color)) season.CountDownColor = color;
    else season.CountDownColor = engine::Color(1, 1, 1, 1);
  }

  // Each table is kept as soon as it has read, so an error later in the file leaves the earlier ones set.
  m_BattlePass = std::move(seasons);

  std::unordered_map<int32_t, BattlePassBonusDataJson> bonus;
  for (auto& row : Config::BindTable<BattlePassBonusDataJson>(Member(root, "bonus"))) {
    // Taken before the move, so the error text below need not read a row that has been moved from.
    int32_t id = row.id;
    if (!bonus.emplace(id, std::move(row)).second)
      throw std::invalid_argument(TextFormat::Format("battlepass: bonus {0} is listed twice", id));
  }
  // Must be stored before the ladders are built: GetBonus searches m_Bonus, so it would otherwise
  // miss the new rewards or find those of an earlier load.
  m_Bonus = std::move(bonus);

  // The running sums follow the file's order; each ladder is put in level order after them.
  std::unordered_map<int32_t, BattlePassData> ladders;
  for (const auto& row : Config::BindTable<BattlePassDataJson>(Member(root, "battle_pass"))) {
    // Rows of different passes may be mixed in the file; each finds its own ladder, created by the
    // first row that names it.
    auto [it, added] = ladders.try_emplace(row.battle_pass_id);
    auto& pass = it->second;
    if (added) pass.id = row.battle_pass_id;
    // Rows needing 10, 20 and 30 give their levels exp 10, 30 and 60, and FullExp ends at 60. The
    // sums rise with the level only when the file lists a pass's levels in ascending order.
    pass.FullExp += row.exp_require;
    BattlePassLevelData level;
    level.level = row.level;
    level.exp = pass.FullExp;
    // An unknown reward id is skipped with GetBonus's warning and the level is kept. Rewards are
    // copied in, so a ladder holds no pointers into m_Bonus.
    for (int32_t id : row.free_bonus)
      if (auto* b = GetBonus(id)) level.free_rewards.push_back(*b);
    for (int32_t id : row.pay_bonus)
      if (auto* b = GetBonus(id)) level.paid_rewards.push_back(*b);
    pass.Levels.push_back(std::move(level));
  }
  // The sort is stable, so rows repeating a level number stay in file order.
  for (auto& [id, pass] : ladders)
    std::stable_sort(pass.Levels.begin(), pass.Levels.end(),
                     [](const BattlePassLevelData& a, const BattlePassLevelData& b) { return a.level < b.level; });
  m_BattlePassData = std::move(ladders);

  std::unordered_map<int32_t, BattlePassExpDataJson> exps;
  for (auto& row : Config::BindTable<BattlePassExpDataJson>(Member(root, "battle_pass_exp"))) {
    int32_t id = row.id;
    if (!exps.emplace(id, std::move(row)).second)
      throw std::invalid_argument(TextFormat::Format("battlepass: battle_pass_exp {0} is listed twice", id));
  }
  m_ExpData = std::move(exps);

  auto globals = Config::BindTable<BattlePassGlobalDataJson>(Member(root, "global"));
  if (globals.empty()) throw std::out_of_range("battlepass: the \"global\" table has no row");
  // The first row is the one used; further rows are ignored.
  m_GlobalData = globals.front();
  CommonUtils::Log("battlepass init suc!!!");
}

const BattlePassBonusDataJson* BattlePassConfigManager::GetBonus(int32_t id) const {
  auto it = m_Bonus.find(id);
  if (it != m_Bonus.end()) return &it->second;
  CommonUtils::LogWarning(TextFormat::Format("Can't find BattlePass Bonus {0}", id));
  return nullptr;
}

const BattlePassData* BattlePassConfigManager::GetBattlePass(int32_t id) const {
  auto it = m_BattlePassData.find(id);
  if (it != m_BattlePassData.end()) return &it->second;
  CommonUtils::LogWarning(TextFormat::Format("Can't find data for battle pass {0}", id));
  return nullptr;
}

// Seasons stay in a list in file order and repeated ids are not refused, so the first match wins.
const BattlePassControlDataJson* BattlePassConfigManager::GetBattlePassControl(int32_t id) const {
  for (const auto& season : m_BattlePass)
    if (season.id == id) return &season;
  CommonUtils::LogWarning(TextFormat::Format("Can't find Battle Pass {0}'s control data", id));
  return nullptr;
}

const BattlePassExpDataJson* BattlePassConfigManager::GetExpData(int32_t id) const {
  auto it = m_ExpData.find(id);
  if (it != m_ExpData.end()) return &it->second;
  CommonUtils::LogWarning(TextFormat::Format("Can't find BattlePass Exp {0}", id));
  return nullptr;
}

}  // namespace Quenlow
