// Live-activity records: open states, the custom-activity proxy, win streak, recharge gift pack and the two activity passes.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageList.h"
#include "storage/records/StorageBattlePass.h"

namespace QuenlowSDK::Storage {

// Holds the saved state of live activities as a tree with StorageActivity at its root. The root
// embeds one StorageActivityCustom by value and keeps its other child records in dictionaries of
// shared pointers. The classes hold data only, and no method here checks one field against
// another. Each field is declared as a private member and listed again in SAVE_FIELDS with a
// second name and a policy word, so a member left out of that list stays private with nothing to
// reach it.
class StorageActivityOpenData : public StorageBase {
  // Both dates are text, so they cannot be subtracted, and comparing them as text gives date order
  // only for a fixed-width format that starts with the year.
  NullableString open_date = std::string();
  bool is_finished = false;
  NullableString end_date = std::string();
  SAVE_FIELDS(StorageActivityOpenData, (open_date, OpenDate, Quiet), (is_finished, IsFinished, Quiet),
              (end_date, EndDate, Quiet))
};

class StorageActivityCustomItem : public StorageBase {
  int32_t id = 0;
  NullableString activityType = std::string();
  NullableString activityId = std::string();
  NullableString userData = std::string();
  // The times in this record are unsigned. Subtracting a later one from an earlier one wraps: 5 -
  // 8 gives 18446744073709551613, so compare before subtracting.
  uint64_t startTime = 0;
  bool naturalEnd = false;
  uint64_t naturalEndTime = 0;
  bool manualEnd = false;
  uint64_t manualEndTime = 0;
  SAVE_FIELDS(StorageActivityCustomItem, (id, Id, Change), (activityType, ActivityType, Change),
              (activityId, ActivityId, Change), (userData, UserData, Change), (startTime, StartTime, Change),
              (naturalEnd, NaturalEnd, Change), (naturalEndTime, NaturalEndTime, Change),
              (manualEnd, ManualEnd, Change), (manualEndTime, ManualEndTime, Change))
};

class StorageActivityMain : public StorageBase {
  NullableString id = std::string();
  // Signed, unlike the item times above. A direct comparison with one of those converts this value
  // to unsigned, and -1 would become the largest time there is.
  int64_t endtime = 0;
  int32_t activityMode = 0;
  bool isTest = false;
  SAVE_FIELDS(StorageActivityMain, (id, Id, Change), (endtime, Endtime, Change), (activityMode, ActivityMode, Change),
              (isTest, IsTest, Change))
};

class StorageActivityCustom : public StorageBase {
  int32_t status = 0;
  uint64_t lastLoginTime = 0;
  // Only 32 bits wide next to the 64-bit lastLoginTime: values above 2147483647 do not fit, so a
  // present-day time stamp in milliseconds cannot be stored here.
  int32_t loginTime = 0;
  // A list has no key, so its type does not stop two items with the same id, while mainActivity
  // below holds one record per string.
  StorageList<std::shared_ptr<StorageActivityCustomItem>> customList;
  StorageDictionary<std::string, std::shared_ptr<StorageActivityMain>> mainActivity;
  SAVE_FIELDS(StorageActivityCustom, (status, Status, Change), (lastLoginTime, LastLoginTime, Change),
              (loginTime, LoginTime, Change), (customList, CustomList, Nested), (mainActivity, MainActivity, Nested))
};

class StorageTMWinStreak : public StorageBase {
  int32_t turn = 0;
  int32_t challengeTimes = 0;
  int32_t autoOpenDay = 0;
  NullableString cdOpenTime = std::string();
  bool inChallenge = false;
  uint64_t startChallengeTime = 0;
  int32_t levelDifficult = 0;
  int32_t useBoost = 0;
  int32_t reviveCount = 0;
  uint64_t endChallengeTime = 0;
  int32_t level = 0;
  int32_t enterLevel = 0;
  // Both this and challengeResult start as false, so false alone does not tell a recorded negative
  // result from one that was never recorded.
  bool enterLevelResult = false;
  bool challengeResult = false;
  // Stored apart from the length of robotHeadList. Code that uses this count to index the list
  // depends on both being written together.
  int32_t robotCount = 0;
  StorageList<int32_t> robotHeadList;
  // The prize of the won challenge was granted, in the same commit as the coins.
  bool rewardGranted = false;
  SAVE_FIELDS(StorageTMWinStreak, (turn, Turn, Change), (challengeTimes, ChallengeTimes, Change),
              (autoOpenDay, AutoOpenDay, Change), (cdOpenTime, CdOpenTime, Change), (inChallenge, InChallenge, Change),
              (startChallengeTime, StartChallengeTime, Change), (levelDifficult, LevelDifficult, Change),
              (useBoost, UseBoost, Change), (reviveCount, ReviveCount, Change),
              (endChallengeTime, EndChallengeTime, Change), (level, Level, Change), (enterLevel, EnterLevel, Change),
              (enterLevelResult, EnterLevelResult, Change), (challengeResult, ChallengeResult, Change),
              (robotCount, RobotCount, Change), (robotHeadList, RobotHeadList, Nested),
              (rewardGranted, RewardGranted, Change))
};

class StorageTMRechargeGiftPack : public StorageBase {
  int32_t buyIndex = 0;
  uint64_t lastPopTime = 0;
  int32_t userGroup = 0;
  SAVE_FIELDS(StorageTMRechargeGiftPack, (buyIndex, BuyIndex, Change), (lastPopTime, LastPopTime, Change),
              (userGroup, UserGroup, Change))
};

// Held twice: top-level and in StorageMain.activityData, as two independent instances.
class StorageActivity : public StorageBase {
  StorageDictionary<int32_t, std::shared_ptr<StorageActivityOpenData>> activity_open_states{true};
  StorageDictionary<int32_t, int64_t> activity_last_show_time{true};
  // Embedded by value, so it exists as soon as the root does and needs no lookup or null check,
  // unlike the records in the dictionaries around it.
  StorageActivityCustom custom;
  StorageDictionary<std::string, std::shared_ptr<StorageTMWinStreak>> activityTMWinStreak;
  StorageDictionary<std::string, std::shared_ptr<StorageTMBattlePass>> activityTMBattlePass;
  StorageDictionary<std::string, std::shared_ptr<StorageTMRechargeGiftPack>> activityTMRechargeGiftPack;
  StorageDictionary<std::string, std::shared_ptr<StorageHalvoryBattlePass>> activityHalvoryBattlePass;
  SAVE_FIELDS(StorageActivity, (activity_open_states, ActivityOpenStates, Nested),
              (activity_last_show_time, ActivityLastShowTime, Nested), (custom, Custom, Nested),
              (activityTMWinStreak, ActivityTMWinStreak, Nested), (activityTMBattlePass, ActivityTMBattlePass, Nested),
              (activityTMRechargeGiftPack, ActivityTMRechargeGiftPack, Nested),
              (activityHalvoryBattlePass, ActivityHalvoryBattlePass, Nested))
};

}  // namespace QuenlowSDK::Storage
