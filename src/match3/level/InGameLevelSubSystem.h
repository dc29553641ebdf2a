// The player's place in the match-3 levels: the next level and its layout, how each level ended, the dynamic
// difficulty, the win challenge and the timed mission chain, all kept in the match-3 save record.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/ConstDefine.h"
#include "framework/core/SubSystem.h"

namespace MatchGame {
struct LevelDiffcultyJson;
struct LevelConfigJson;
struct LevelGlobalJson;
struct MissionChainJson;
}

namespace QuenlowSDK::Storage {
class StorageM3Game;
}

// What a layout's "diff_change_step" counts: moves left, targets left, or run-outs of moves.
enum class DiffTriggerType : int32_t { Step = 1, Targets = 2, Failure = 3 };

class InGameLevelSubSystem : public Framework::GlobalSystem<InGameLevelSubSystem> {
 public:
  // Raised when the current chain ends (all missions done on a claim, or its time is up), for the home
  // screen to remove its panel.
  engine::Event<> MissionChainFinished;
  // Dispatched at once on the game's event bus when a level is failed, after its attempt is stored.
  static constexpr const char* EventLevelFailed = "InGameLevelFailed";

  // The profile in force now.
  int32_t diffId = 0;
  // The profile the player's difficulty index selects in the layout's list.
  int32_t curDiffIdent = 0;
  // The profile a level starts with.
  int32_t startDiffID = 0;
  // An in-level difficulty change may still fire.
  bool isCanChangeDiff = false;
  // An in-level change fired (or the board eased the level after a first purchase).
  bool TriggerDynamicDiff = false;
  // Per layout row id: the in-level change already fired in this level.
  std::unordered_map<int32_t, bool> dynamicDiffState;

  // Binds the save record; called while loading, after the level tables are read.
  void Init();
  void InitOnce() { m_Inited = true; }
  bool IsInited() const { return m_Inited; }

  // One-shot: reading it answers the value set and clears it. Setting it logs "Set Skip Level Fail {0}".
  bool SkipLevelFailOnce();
  void SetSkipLevelFailOnce(bool value);

  // ---- progress
  int32_t GetPassedLevelCount() const;
  int32_t GetCurLevelCount() const { return GetPassedLevelCount() + 1; }
  std::string GetLevelCountText() const { return std::to_string(GetCurLevelCount()); }
  // The level id of the "levelcount" row of that count; 0 when the table has none.
  int32_t GetCurLevelID() const;
  int32_t GetPassedLevelID() const;
  const MatchGame::LevelConfigJson* GetCurLevelConfig() const;
  const MatchGame::LevelConfigJson* GetPassedLevelConfig() const;
  // The layout to play for the current level: its continuous-fail layout once the player has run out of
  // moves often enough, else its layout; 0 without a row.
  int32_t GetCurLevelLayout() const;
  bool UseContinousFailLayout() const;
  // The passed-level count is at the game's highest.
  bool ReachMaxLimit() const;
  bool IsLastLevelTryWin() const;
  // The gold of the last won level, as the level-end settlement wrote it.
  int32_t GetLastLevelGainCoin() const { return ConstantUtil::EarnGoldCoinNumber; }

  // A won level (once per win), a given-up level, a quit level, and one running out of moves.
  void LevelComplete();
  void LevelFail();
  void LevelQuit();
  void OnFail();
  // "GAME_EVENT_PASS_LV{n}" to the outside analytics services at the milestone counts.
  static void LevelPlayedBI(int32_t passed_count);
  void DebugJumpLevel(int32_t jindex);
  void SetLevelRecordNew();

  // ---- difficulty
  // Logs "更新当前难度:  {id}" and makes id the profile in force.
  void UpdateDiff(int32_t id);
  // Makes the last (easiest) profile of the layout's row the one in force and returns it.
  const MatchGame::LevelDiffcultyJson* GetSimpleDiffculty();
  // The profile in force; the flag is not used.
  const MatchGame::LevelDiffcultyJson* GetCurDifficulty(bool isFlag) const;
  // The profile a colour bag of the level starts with; asked once per bag.
  const MatchGame::LevelDiffcultyJson* GetStartDiffculty();
  void InitStartDifficultyID();
  bool IsStartDiff();
  bool StartDiffculty(DiffTriggerType dtType, int32_t step);
  // The in-level change: at most once per level and layout row, only while a bag allows it.
  bool TriggerDiffcultChange();
  // The weight of one win (true) or one loss.
  float GetAdjustFactor(bool add_diff) const;
  // Moves the difficulty index: +1 for a win (toward the hardest profile), -1 for a loss.
  void AdjustLevelDifficulty(float fa);

  // ---- win challenge
  // Open once WinChallengeStartLevel levels are passed; the first true is noted in the save.
  bool IsWinChallengeOpen();
  int32_t GetCurWinChallengeLevel() const;
  // The design list of streak 1, 2 or 3; null for any other streak or without the global row.
  const std::vector<int32_t>* GetCurWinChallengeItems() const;

  // ---- mission chain
  bool HasMissionChain() const;
  // Starts the next chain of the rotation when it is due.
  void CheckNewMissionChain();
  bool IsCurMissionChainFinished() const;
  // Ends the running chain once its time is up; true when it did so.
  bool CheckMissionChainExpired();
  // The chain's time left, or "--:--" without a chain or once it is over.
  std::string GetCurMissionChainLeftTimeString() const;
  // Null with "Can't find cur mission order {0} in mission chain {1}" when the order has no row.
  const MatchGame::MissionChainJson* GetCurMission() const;
  // The row `gap` places after the current one; null with a warning when there is none.
  const MatchGame::MissionChainJson* GetMissionNextToCurrent(int32_t gap) const;
  bool IsMissionChainAbsolutelyNoProgress() const;
  int32_t GetCurMissionProgress() const;
  int32_t GetUnClearedMissionProgress() const;
  int32_t GetCurMissionChainID() const;
  int32_t GetCurMissionOrder() const;
  int32_t GetRawMissionProgress() const { return m_RawCollectTargetCount; }
  int32_t GetRawMissionMulti() const { return m_RawMulti; }
  // How many missions the shown and uncleared amounts complete now; 0 with nothing uncleared.
  int32_t GetAvalibleFinishMissionCount() const;
  // Adds the pieces collected in the won level, times the level's multiplier, to the uncleared amount.
  void TryFinishMissionChain();
  // Moves the uncleared amount into the shown progress.
  void UseMissionChainXP();
  // Completes every mission the available amount covers and returns their reward bonus ids in row order.
  std::vector<int32_t> ClearMissionChainXP();
  // Completes the covered missions and grants their rewards in one save commit, then raises the next-mission
  // or the finished event.
  void TryFinishCurMission();
  // Grants the bonus rows `bonusIds` with the chain's reason and commits them together with the chain's
  // state; the granted resources, in order.
  std::vector<std::pair<int32_t, int32_t>> GrantMissionRewards(const std::vector<int32_t>& bonusIds);
  // Debug options: adds p x multi to the uncleared amount.
  void AddMissionChainProgress(int32_t p, int32_t multi);

 private:
  // The chain's position in the rotation, and its length in days; false without a usable global row.
  bool ChainDays(const MatchGame::LevelGlobalJson*& global, double& days) const;
  int64_t ChainEndMs() const;
  const std::vector<MatchGame::MissionChainJson>* CurChainRows() const;
  void SendChainClose(int32_t finishType);
  // The row whose id is the layout in play; null when no level was handed over.
  const MatchGame::LevelConfigJson* LayoutRow() const;
  bool DiffChangeData(const MatchGame::LevelConfigJson*& row, int32_t& type, int32_t& value) const;
  static QuenlowSDK::Storage::StorageM3Game* M3();

  bool m_Inited = false;
  bool __skip_fail = false;
  int32_t m_RawCollectTargetCount = 0;
  int32_t m_RawMulti = 0;
};
