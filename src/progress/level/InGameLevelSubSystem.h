// Level progress: which difficulty profile the current match-3 level runs with and how the board may change it.
#pragma once
#include <cstdint>

#include "framework/core/SubSystem.h"

namespace MatchGame {
struct LevelDiffcultyJson;
struct LevelConfigJson;
}

class InGameLevelSubSystem : public Framework::GlobalSystem<InGameLevelSubSystem> {
 public:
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

  // Called by the boot sequence's configuration load; the level tables are read by then.
  void Init() {}
  // The played-level count of the match-3 progress record; 0 while no save is loaded.
  int32_t GetPassedLevelCount() const;

  // Logs "更新当前难度:  {id}" and makes id the profile in force.
  void UpdateDiff(int32_t id);
  // Makes the last (easiest) profile of the layout's row the one in force and returns it; null with an error
  // line when the row or the profile is missing.
  const MatchGame::LevelDiffcultyJson* GetSimpleDiffculty();
  // The profile in force; the flag is not used.
  const MatchGame::LevelDiffcultyJson* GetCurDifficulty(bool isFlag) const;
  // The row of the level in play, or null.
  const MatchGame::LevelConfigJson* GetCurLevelConfig() const;
  // The in-level difficulty change; its triggers come with the level's difficulty rules, until then it never fires.
  bool TriggerDiffcultChange() { return false; }
};
