// Triple-match records: main level, boosters, golden hatter, chests, shop, guides, weekly challenge, revive pack.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageDictionary.h"

namespace QuenlowSDK::Storage {

// Keeps triple-match progress in one StorageTMatch record whose child records are embedded by
// value, so each child exists with its defaults without being created. The children do not know
// their parent or each other, and rules that span them belong to the callers. The main level is
// the exception to plain storage: its getter corrects the value and may write.
class StorageLevelBoost : public StorageBase {
  bool useLighting = false;
  bool useClock = false;
  SAVE_FIELDS(StorageLevelBoost, (useLighting, UseLighting, ChangeSave), (useClock, UseClock, ChangeSave))
};

class StorageGlodenHatter : public StorageBase {
  int32_t winningStreakCnt = 0;
  bool glodenHatterGuid = false;
  SAVE_FIELDS(StorageGlodenHatter, (winningStreakCnt, WinningStreakCnt, ChangeSave),
              (glodenHatterGuid, GlodenHatterGuid, Change))
};

class StorageStarChest : public StorageBase {
  int32_t totalStars = 0;
  int32_t curIndex = 0;
  // Kept apart from totalStars so that the two can differ: a total of 12 with 9 here leaves 3
  // stars not yet shown.
  int32_t lastShowedStars = 0;
  SAVE_FIELDS(StorageStarChest, (totalStars, TotalStars, Change), (curIndex, CurIndex, Change),
              (lastShowedStars, LastShowedStars, Change))
};

// Has the same shape as the star chest but its own index, so progress in one chest does not move
// the other.
class StorageLevelChest : public StorageBase {
  int32_t totalLevel = 0;
  int32_t curIndex = 0;
  int32_t lastShowedLevel = 0;
  SAVE_FIELDS(StorageLevelChest, (totalLevel, TotalLevel, Change), (curIndex, CurIndex, Change),
              (lastShowedLevel, LastShowedLevel, Change))
};

// Held twice: top-level and in StorageTMatch.tMShop, as two independent instances.
class StorageTMatchShop : public StorageBase {
  StorageDictionary<int32_t, int32_t> purchasedTimes;
  SAVE_FIELDS(StorageTMatchShop, (purchasedTimes, PurchasedTimes, Nested))
};

class StorageTMatchGuide : public StorageBase {
  // The values are strings, not bools as in worldIntroFinished, so the two dictionaries need
  // different tests for a finished entry.
  StorageDictionary<std::string, std::string> guideFinished;
  int32_t guidingId = 0;
  StorageDictionary<int32_t, bool> worldIntroFinished;
  SAVE_FIELDS(StorageTMatchGuide, (guideFinished, GuideFinished, Nested), (guidingId, GuidingId, Change),
              (worldIntroFinished, WorldIntroFinished, Nested))
};

class StorageWeeklyChallenge : public StorageBase {
  // Changing the week does not clear the level, item count, claim count or popup flag; code that
  // starts a new week has to reset them.
  int32_t curWeekId = 0;
  int32_t curLevel = 0;
  int32_t curCollectItemNum = 0;
  int32_t curClaimCnt = 0;
  bool popup = false;
  SAVE_FIELDS(StorageWeeklyChallenge, (curWeekId, CurWeekId, Change), (curLevel, CurLevel, Change),
              (curCollectItemNum, CurCollectItemNum, Change), (curClaimCnt, CurClaimCnt, Change),
              (popup, Popup, Change))
};

class StorageReviveGiftPack : public StorageBase {
  int32_t level = 0;
  int32_t notBuyTimes = 0;
  // Both times are unsigned and start at 0. Subtracting a later time from an earlier one wraps to
  // a huge number, so compare before taking a difference.
  uint64_t lastBuyTime = 0;
  uint64_t lastShowTime = 0;
  SAVE_FIELDS(StorageReviveGiftPack, (level, Level, Change), (notBuyTimes, NotBuyTimes, Change),
              (lastBuyTime, LastBuyTime, Change), (lastShowTime, LastShowTime, Change))
};

class StorageTMatch : public StorageBase {
  // A new record holds 0 until MainLevel() is first called, so code that looks at the stored data
  // without that getter can still meet a 0.
  int32_t mainLevel = 0;
  // TMatchBuyProps reports this count with a booster purchase when no level data is present.
  int32_t mainLevelFailCnt = 0;
  StorageLevelBoost levelBoost;
  int32_t hpGameSuccessTime = 0;
  int32_t dailyTicketGetCount = 0;
  uint64_t dailyRecord = 0;
  bool dailyRecoverFlag = false;
  StorageGlodenHatter glodenHatter;
  StorageStarChest starChest;
  StorageLevelChest levelChest;
  StorageTMatchShop tMShop;
  StorageTMatchGuide guide;
  StorageWeeklyChallenge weeklyChallenge;
  StorageReviveGiftPack reviveGiftPack;
  // Only the main level has a custom-get kind, matching the hand-written MainLevel() below.
  SAVE_FIELDS(StorageTMatch, (mainLevel, MainLevel, ChangeSaveCustomGet),
              (mainLevelFailCnt, MainLevelFailCnt, ChangeSave), (levelBoost, LevelBoost, Nested),
              (hpGameSuccessTime, HpGameSuccessTime, Change), (dailyTicketGetCount, DailyTicketGetCount, Change),
              (dailyRecord, DailyRecord, Change), (dailyRecoverFlag, DailyRecoverFlag, Change),
              (glodenHatter, GlodenHatter, Nested), (starChest, StarChest, Nested), (levelChest, LevelChest, Nested),
              (tMShop, TMShop, Nested), (guide, Guide, Nested), (weeklyChallenge, WeeklyChallenge, Nested),
              (reviveGiftPack, ReviveGiftPack, Nested))
  // A value below 1 reads as 1 and is stored as 1 on that read.
  int32_t MainLevel();
};

}  // namespace QuenlowSDK::Storage
