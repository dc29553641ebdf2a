// Level progress: which difficulty profile the current match-3 level runs with and how the board may change it.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "framework/core/SubSystem.h"

namespace MatchGame {
struct LevelDiffcultyJson;
struct LevelConfigJson;
struct MissionChainJson;
}

namespace QuenlowSDK::Storage {
class StorageM3Game;
}

// What a layout's "diff_change_step" counts: moves left, targets left, or run-outs of moves.
enum class DiffTriggerType : int32_t { Step = 1, Targets = 2, Failure = 3 };

class InGameLevelSubSystem : public Framework::GlobalSystem<InGameLevelSubSystem> {
 public:
  // Raised when the last mission of the current chain is done, for the home screen to show.
  engine::Event<> MissionChainFinished;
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

  // Called by the boot sequence's configuration load; the level tables are read by then.
  void Init() {}
  // The last level's result and the mission chain: none is kept yet, so no win, no coins and no chain.
  bool IsLastLevelTryWin() const { return false; }
  int32_t GetLastLevelGainCoin() const { return 0; }
  // The running mission chain, kept in memory until the chain's save record comes with the progress area.
  struct MissionChainState {
    int32_t chainId = 0;  // 0: no chain runs
    int32_t order = 0;
    int32_t progress = 0;
    int32_t waiting = 0;  // collected in won levels, times their multiplier, not yet applied
    int64_t endMs = 0;    // UTC milliseconds
    int32_t rawProgress = 0;
    int32_t rawMulti = 0;
  } missionChain;
  bool HasMissionChain() const { return missionChain.chainId != 0; }
  bool IsCurMissionChainFinished() const { return HasMissionChain() && GetCurMissionQuiet() == nullptr; }
  int32_t GetCurMissionChainID() const { return missionChain.chainId; }
  int32_t GetCurMissionOrder() const { return missionChain.order; }
  int32_t GetCurMissionProgress() const { return missionChain.progress; }
  int32_t GetUnClearedMissionProgress() const { return missionChain.waiting; }
  int32_t GetRawMissionProgress() const { return missionChain.rawProgress; }
  int32_t GetRawMissionMulti() const { return missionChain.rawMulti; }
  // Null with "Can't find cur mission order {0} in mission chain {1}" when the order has no row.
  const MatchGame::MissionChainJson* GetCurMission() const;
  // The time to the chain's end, or "--:--" with no chain or once it is over.
  std::string GetCurMissionChainLeftTimeString() const;
  // Applies the waiting progress, paying every mission it completes, then removes the home widget when the
  // chain is done or introduces the next mission.
  void TryFinishCurMission();
  bool CheckMissionChainExpired() const { return false; }
  // The played-level count of the match-3 progress record; 0 while no save is loaded.
  int32_t GetPassedLevelCount() const;
  // The number of the level to play: levels passed + 1.
  int32_t GetCurLevelCount() const { return GetPassedLevelCount() + 1; }
  // The level id of that number in the level-count table (its layout has the same id); 0 when the table has none.
  int32_t GetCurLevelID() const;
  // The layout of that level's row; 0 without a row.
  int32_t GetCurLevelLayout() const;

  // The win streak is open once WinChallengeStartLevel levels are passed; the first true is noted in the save.
  bool IsWinChallengeOpen();
  // 0 to 3.
  int32_t GetCurWinChallengeLevel() const;
  // The design list of streak 1, 2 or 3; null for 0 or without the global row.
  const std::vector<int32_t>* GetCurWinChallengeItems() const;

  // A won level: the level count advances (up to the game's level limit when it has one) and a life spent on
  // the level is given back. The streak and the mission chain come with level progress.
  void LevelComplete();
  // A level run out of steps: counted for this run.
  void OnFail() { ++failCount; }
  int32_t failCount = 0;
  // The attempt is stored as lost (result 0) or quit (result 2) with the level and the profile in force; the
  // win streak goes back to 0 when the win challenge is open.
  void LevelFail();
  void LevelQuit();

  // Logs "更新当前难度:  {id}" and makes id the profile in force.
  void UpdateDiff(int32_t id);
  // Makes the last (easiest) profile of the layout's row the one in force and returns it; null with an error
  // line when the row or the profile is missing.
  const MatchGame::LevelDiffcultyJson* GetSimpleDiffculty();
  // The profile in force; the flag is not used.
  const MatchGame::LevelDiffcultyJson* GetCurDifficulty(bool isFlag) const;
  // The row of the level in play, or null.
  const MatchGame::LevelConfigJson* GetCurLevelConfig() const;

  // The profile a colour bag of the level starts with; asked once per bag. Resets the level's change state,
  // eases the level after the player's first purchase, and starts on the changed profile when the layout's
  // trigger is already met. Null (quietly) when no level was handed over.
  const MatchGame::LevelDiffcultyJson* GetStartDiffculty();
  // curDiffIdent from the player's difficulty index, startDiffID from the head of the layout's list.
  void InitStartDifficultyID();
  // The layout's change point lies at or before the level's start (by its total moves, then total targets).
  bool IsStartDiff();
  bool StartDiffculty(DiffTriggerType dtType, int32_t step);
  // The in-level change: at most once per level, and only while a bag allows it; switches every bag of the
  // board to the changed profile when it fires.
  bool TriggerDiffcultChange();

 private:
  const MatchGame::MissionChainJson* GetCurMissionQuiet() const;
  // The row whose id is the layout in play; null when no level was handed over.
  const MatchGame::LevelConfigJson* LayoutRow() const;
  // The trigger of the layout's row; a row without one is logged and never triggers.
  bool DiffChangeData(const MatchGame::LevelConfigJson*& row, int32_t& type, int32_t& value) const;
  // Null while no save is loaded.
  static QuenlowSDK::Storage::StorageM3Game* M3();
};
