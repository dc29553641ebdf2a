// The match-3 level data "Configs/Home/leveldata": levels, level order, difficulty profiles, mission chains.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/tables/TableColumns.h"
#include "framework/core/Manager.h"

namespace engine {
class Sprite;
}

namespace MatchGame {

struct LevelConfigJson {
  int32_t id = 0;
  int32_t layout = 0;
  int32_t failure_count = 0;
  int32_t layout_failure = 0;
  std::string difficulty;
  std::string diff_change_step;
  int32_t level_type = 0;
  int32_t ignore_diff_mul = 0;
  float custom_diff_add = 0;
  float custom_diff_minus = 0;
  int32_t fallback_step = 0;
  TABLE_COLUMNS(LevelConfigJson, id, layout, failure_count, layout_failure, difficulty, diff_change_step, level_type,
                ignore_diff_mul, custom_diff_add, custom_diff_minus, fallback_step);
  std::vector<int32_t> LevelDiff;

  // Throws std::invalid_argument for an empty or non-integer difficulty list.
  void Parse();
  // Throws std::invalid_argument for an empty or malformed diff_change_step.
  void GetDiffChangeData(int32_t& factor, int32_t& step) const;
  bool IsIgnoreDifficultyMul() const { return ignore_diff_mul == 1; }
};

struct LevelCountJson {
  int32_t level_count = 0;
  int32_t level_id = 0;
  TABLE_COLUMNS(LevelCountJson, level_count, level_id);
};

struct LevelDiffcultyJson {
  int32_t id = 0;
  int32_t order = 0;
  int32_t type = 0;
  std::string ratio;
  int32_t upscale = 0;
  int32_t threshold = 0;
  int32_t loop = 0;
  std::string fallback_ratio;
  int32_t fallback_upscale = 0;
  int32_t fallback_threshold = 0;
  TABLE_COLUMNS(LevelDiffcultyJson, id, order, type, ratio, upscale, threshold, loop, fallback_ratio, fallback_upscale,
                fallback_threshold);
  std::vector<int32_t> Ratios;
  std::vector<int32_t> FallBackRatios;

  // Colours of a type code (0..4 give 4, 3, 2, 5, 1); 0 for an unknown code.
  static int32_t ColorCountOf(int32_t type);
  // Throws std::invalid_argument for an unknown type, a ratio count that does not fit it, or a non-integer.
  void Parse();
};

struct MissionChainJson {
  int32_t chain_id = 0;
  int32_t order = 0;
  std::vector<int32_t> conds;
  int32_t cond_num = 0;
  std::vector<int32_t> reward;
  std::string image;
  TABLE_COLUMNS(MissionChainJson, chain_id, order, conds, cond_num, reward, image);
  // The icon of the first target piece.
  std::shared_ptr<engine::Sprite> GetCondSprite() const;
  // "image" as "atlas#sprite" or a sprite of "UICommonAtlas"; empty: the first reward's icon.
  std::shared_ptr<engine::Sprite> GetRewardSprite() const;
  bool IsCoinReward() const;
  bool IsEnergyReward() const;
};

struct LevelGlobalJson {
  std::string DiamondForAddFiveStep;
  std::string ExtraForAddFiveStep;
  int32_t MissionChainStartLevel = 0;
  std::vector<int32_t> MissionChainLastDay;
  std::vector<int32_t> MissionChains;
  std::string MissionChainHelpStr;
  std::string MissionChainNormalStr;
  std::string MissionChainLoseStr;
  int32_t WinChallengeStartLevel = 0;
  std::vector<int32_t> WinChallengeLevel1;
  std::vector<int32_t> WinChallengeLevel2;
  std::vector<int32_t> WinChallengeLevel3;
  float AdjustFactorByUnlimitEnergy = 0;
  int32_t HardLevelCoin = 0;
  int32_t SuperHardLevelCoin = 0;
  int32_t HardLevelMissionChainMulti = 0;
  int32_t SuperHardLevelMissionChainMulti = 0;
  int32_t NormalLevelCoin = 0;
  int32_t BonusStepDiamondFlyValue = 0;
  int32_t BonusStepDiamondRocketValue = 0;
  int32_t BonusStepDiamondBombValue = 0;
  int32_t BonusStepDiamondLightBallValue = 0;
  std::string BonusStepRatio;
  std::string TMatchStartLevel;
  TABLE_COLUMNS(LevelGlobalJson, DiamondForAddFiveStep, ExtraForAddFiveStep, MissionChainStartLevel, MissionChainLastDay,
                MissionChains, MissionChainHelpStr, MissionChainNormalStr, MissionChainLoseStr, WinChallengeStartLevel,
                WinChallengeLevel1, WinChallengeLevel2, WinChallengeLevel3, AdjustFactorByUnlimitEnergy, HardLevelCoin,
                SuperHardLevelCoin, HardLevelMissionChainMulti, SuperHardLevelMissionChainMulti, NormalLevelCoin,
                BonusStepDiamondFlyValue, BonusStepDiamondRocketValue, BonusStepDiamondBombValue,
                BonusStepDiamondLightBallValue, BonusStepRatio, TMatchStartLevel);
  // Built by Parse from the texts above (never read from the file).
  std::unordered_map<int32_t, std::string> _missionStr, _missionHelpStr, _missionLoseStr;
  std::map<int32_t, int32_t> _bonusStepRatio;
  std::vector<int32_t> AddFiveStepCosts;
  std::vector<std::vector<int32_t>> AddFiveExtraItem;

  // Builds the maps and lists; a price or extra piece that is not a whole number reads 0 (or is skipped) and is
  // logged when a purchase reads it. A rotation that cannot run (MissionChains empty, or MissionChainLastDay shorter than
  // it) is logged naming the row, and the chains without a duration are dropped, so no chain starts from it.
  void Parse();
  // "BonusStepRatio" as block type -> weight: entries split by ",", each "type#weight"; a later entry for a type
  // replaces an earlier one; an entry that is not two whole numbers is logged with its text and skipped.
  std::map<int32_t, int32_t> GetBonusRatio() const;
  // The chain's text key aligned with MissionChains; a chain without one logs and gives "".
  std::string GetMissionChainStr(int32_t chain_id) const;
  std::string GetMissionChainHelpStr(int32_t chain_id) const;
  std::string GetMissionChainLoseStr(int32_t chain_id) const;
  // Entry `index` of the continue prices ("DiamondForAddFiveStep", comma-separated) or of their extras
  // ("ExtraForAddFiveStep", comma-separated entries of "#"-separated block types; an empty entry has none);
  // an index past the end reads the last entry. A price that is not a whole number is logged and reads 0.
  int32_t GetAddFiveStepCost(int32_t index) const;
  std::vector<int32_t> GetAddFiveStepExtra(int32_t index) const;

 private:
  bool parsed_ = false;
  std::vector<bool> badCost_, badExtra_;
};

class MatchConfigManager : public Framework::Singleton<MatchConfigManager> {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/leveldata";

  // A missing asset logs "Load htlevel error!", an empty one "Load htlevel str error!"; either changes nothing.
  void InitConfigs();
  // Bad JSON, a missing, empty or malformed "global", a non-array table or a repeated level_count throws and
  // keeps the tables held before. Any other malformed row (a column of the wrong kind, a bad level or
  // difficulty text, a mission whose cond_num is not above 0) is logged in one line naming the table, the row
  // and the column, and skipped.
  void InitConfigsFromText(const std::string& text);

  std::optional<LevelGlobalJson>& GlobalData() { return m_GlobalData; }

  // Null with an error line for an unknown key.
  const LevelConfigJson* GetLevelConfig(int32_t lid) const;
  const LevelDiffcultyJson* GetDifficultyConfig(int32_t lid) const;
  const LevelCountJson* GetLevelCountData(int32_t count) const;
  // Whether the level ladder has been read (a board built on its own has none).
  bool HasLevelCounts() const { return !m_LevelCounts.empty(); }
  const std::vector<MissionChainJson>* GetMissionChain(int32_t id) const;
  static int32_t SortMissionChain(const MissionChainJson& left, const MissionChainJson& right);
  void CheckData() {}

  // Every level id, ascending (for checks of the shipped data).
  std::vector<int32_t> LevelIds() const;

 private:
  std::optional<LevelGlobalJson> m_GlobalData;
  std::unordered_map<int32_t, LevelConfigJson> m_Levels;
  std::unordered_map<int32_t, LevelCountJson> m_LevelCounts;
  std::unordered_map<int32_t, LevelDiffcultyJson> m_Difficulty;
  std::unordered_map<int32_t, std::vector<MissionChainJson>> m_MissionChains;
};

}  // namespace MatchGame
