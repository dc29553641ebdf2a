// Battle-pass records: the two activity passes and the coin pass of the home mode.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageList.h"

namespace QuenlowSDK::Storage {

// The fields shared by the triple-match pass and the home-mode pass.
#define HV_ACTIVITY_PASS_RECORD(T)                                                                                    \
  class T : public StorageBase {                                                                                      \
    int32_t collectPoint = 0;                                                                                         \
    bool isBuy = false;                                                                                               \
    StorageList<int32_t> freeRecord;                                                                                  \
    StorageList<int32_t> payRecord;                                                                                   \
    int32_t cyclicPointRecord = 0;                                                                                    \
    int32_t lastShowPoint = 0;                                                                                        \
    NullableString lastPopupTime = std::string();                                                                     \
    bool canAddPoint = false;                                                                                         \
    int32_t gameDifficult = 0;                                                                                        \
    NullableString firstGetActitityTime = std::string();                                                              \
    uint64_t lastReviveShowTime = 0;                                                                                  \
    int32_t loopRewardCount = 0;                                                                                      \
    bool isJoinGame = false;                                                                                          \
    SAVE_FIELDS(T, (collectPoint, CollectPoint, Change), (isBuy, IsBuy, Change), (freeRecord, FreeRecord, Nested),    \
                (payRecord, PayRecord, Nested), (cyclicPointRecord, CyclicPointRecord, Change),                       \
                (lastShowPoint, LastShowPoint, Change), (lastPopupTime, LastPopupTime, Change),                       \
                (canAddPoint, CanAddPoint, Change), (gameDifficult, GameDifficult, Change),                           \
                (firstGetActitityTime, FirstGetActitityTime, Change), (lastReviveShowTime, LastReviveShowTime, Change), \
                (loopRewardCount, LoopRewardCount, Change), (isJoinGame, IsJoinGame, Change))                         \
  };
// These two lines create two separate classes with the same fields, so an edit to the macro
// changes the saved form of both passes. Apart from StorageBase the classes are unrelated: a
// pointer to one cannot go into a dictionary of the other. The macro body ends with its own
// semicolon, so none follows here.
HV_ACTIVITY_PASS_RECORD(StorageTMBattlePass)
HV_ACTIVITY_PASS_RECORD(StorageHalvoryBattlePass)
#undef HV_ACTIVITY_PASS_RECORD

class StorageOneBattlePass : public StorageBase {
  // Kept in the record although StorageBattlePass already keys its dictionary by int32_t. Neither
  // class checks that the key and this value agree.
  int32_t id = 0;
  int32_t exp = 0;
  // A level counts as claimed by being in the list, separately for each track: with free {1, 2}
  // and paid {1}, level 2 is claimed on the free track only. Nothing here rejects a level added
  // twice, so look before appending.
  StorageList<int32_t> claimed_free_levels{true};
  StorageList<int32_t> claimed_paid_levels{true};
  // Setting this does not touch claimed_paid_levels, so levels reached before the purchase stay
  // open on the paid track until they are added there.
  bool is_paid = false;
  int32_t acc_coin = 0;
  // A number and not a flag, so more than one reward can be waiting. It counts what is still open,
  // whereas the two lists hold what is already done.
  int32_t unclaimed_final_reward = 0;
  SAVE_FIELDS(StorageOneBattlePass, (id, ID, Quiet), (exp, Exp, AlwaysSave),
              (claimed_free_levels, ClaimedFreeLevels, Nested), (claimed_paid_levels, ClaimedPaidLevels, Nested),
              (is_paid, IsPaid, AlwaysSave), (acc_coin, AccCoin, AlwaysSave),
              (unclaimed_final_reward, UnclaimedFinalReward, Quiet))
};

class StorageBattlePass : public StorageBase {
  // Can hold several passes at once, so the data of an earlier pass stays readable after the
  // current id moves on.
  StorageDictionary<int32_t, std::shared_ptr<StorageOneBattlePass>> battle_pass_data{true};
  // This id and the next select a pass by key and own nothing. Both start at 0 while the
  // dictionary starts empty, so a lookup on a fresh record finds no pass and has to be handled.
  int32_t cur_battle_pass_id = 0;
  int32_t last_battle_pass_id = 0;
  int64_t last_popup_time = 0;
  SAVE_FIELDS(StorageBattlePass, (battle_pass_data, BattlePassData, Nested),
              (cur_battle_pass_id, CurBattlePassID, AlwaysSave), (last_battle_pass_id, LastBattlePassID, AlwaysSave),
              (last_popup_time, LastPopupTime, Quiet))
};

}  // namespace QuenlowSDK::Storage
