// The match-3 level record: progress counters, boosters, difficulty, mission chain and win challenge.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageList.h"

namespace QuenlowSDK::Storage {

// Holds the saved state of match-3 play as plain data and computes nothing itself. The field list
// at the end of the class ties each member to the name callers use for it and to a change kind.
// Scalars start at zero or false, so a fresh record reads as no level played and no chain started.
class StorageM3Game : public StorageBase {
  int32_t played_level_count = 0;
  int32_t last_played_level = 0;
  int32_t last_level_ret = 0;
  int32_t last_level_diff = 0;
  StorageDictionary<int32_t, bool> boost_item_use_state{true};
  // The record neither converts nor checks these times, so writers and readers have to agree on
  // the unit.
  StorageDictionary<int32_t, int64_t> pre_item_inf_end_time{true};
  StorageList<int32_t> played_level_ids{true};
  int32_t cur_difficulty = 0;
  float difficulty_adjust = 0;
  // The seven chain members are stored separately. Setting a new id does not reset the index,
  // progress or finished flag, so code that starts another chain has to write each of them.
  int32_t cur_mission_chain_index = 0;
  int32_t cur_mission_chain_id = 0;
  int32_t cur_mission_chain_order = 0;
  int32_t cur_mission_chain_uncleared_count = 0;
  int32_t cur_mission_chain_progress = 0;
  int64_t cur_mission_chain_start_time = 0;
  bool cur_mission_chain_finished = false;
  int32_t win_challenge_count = 0;
  bool win_challenge_first_opened = false;
  int32_t fail_challenge_count = 0;
  bool isFirstPaiedToChangeDiff = false;
  bool firstPaidChangeDiffPassed = false;
  // The accessor name need not match the member: isFirstPaiedToChangeDiff is reached as
  // IsFirstPaid, and boost_item_use_state as BoostUseState.
  SAVE_FIELDS(StorageM3Game, (played_level_count, PlayedLevelCount, Quiet), (last_played_level, LastPlayedLevel, Quiet),
              (last_level_ret, LastLevelRet, Quiet), (last_level_diff, LastLevelDiff, Quiet),
              (boost_item_use_state, BoostUseState, Nested), (pre_item_inf_end_time, PreItemINFEndTime, Nested),
              (played_level_ids, PlayedLevelIDs, Nested), (cur_difficulty, CurDifficulty, Always),
              (difficulty_adjust, DifficultyAdjust, Always), (cur_mission_chain_index, CurMissionChainIndex, Always),
              (cur_mission_chain_id, CurMissionChainID, Always),
              (cur_mission_chain_order, CurMissionChainOrder, Always),
              (cur_mission_chain_uncleared_count, CurMissionChainUnClearedCount, Always),
              (cur_mission_chain_progress, CurMissionChainProgress, Always),
              (cur_mission_chain_start_time, CurMissionChainStartTime, Always),
              (cur_mission_chain_finished, CurMissionChainFinished, Always),
              (win_challenge_count, WinChallengeCount, Always),
              (win_challenge_first_opened, WinChallengeFirstOpened, Always),
              (fail_challenge_count, FailChallengeCount, Always), (isFirstPaiedToChangeDiff, IsFirstPaid, Always),
              (firstPaidChangeDiffPassed, FirstPaidChangeDiffPassed, Always))
};

}  // namespace QuenlowSDK::Storage
