// Triple-match design tables: global constants, items, layouts, level assignment, generation ranges, revives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/tables/ConfigTableLoader.h"

namespace Quenlow::Config::TMatch {

// Declares one plain struct per triple-match table and a manager that hands each table out as a
// typed list. TABLE_COLUMNS turns a struct's member names into the JSON keys, matched without
// regard to letter case, so the spelling of a member is part of the data format. Renaming a member
// on one side only loses its values silently: BindRow ignores unknown keys and a missing key
// leaves the default written here. A member left out of the macro's list is neither read nor
// written.
struct Global {
  int32_t NameLength = 0;
  std::vector<int32_t> MatchLevelWinStartRate;
  std::vector<int32_t> MatchLevelWinStartCnt;
  int32_t MatchLevelWarningTime = 0;
  int32_t MatchLevelBoosterLightningUnlock = 0;
  int32_t MatchLevelBoosterClockUnlock = 0;
  int32_t MatchLevelGoldenHatterUnlock = 0;
  int32_t MatchLevelBoosterUnlock1 = 0;
  int32_t MatchLevelBoosterUnlock2 = 0;
  int32_t MatchLevelBoosterUnlock3 = 0;
  int32_t MatchLevelBoosterUnlock4 = 0;
  int32_t MatchLeveReduceGradeThreshold = 0;
  int32_t BoosterBuyLimit = 0;
  int32_t TicketNumToStart = 0;
  int32_t TicketDropMax = 0;
  int32_t TicketDropBegin = 0;
  int32_t DailyTicktRecover = 0;
  int32_t StarChestUnlcok = 0;
  int32_t LevelChestUnlcok = 0;
  int32_t WeeklyChallengeUnlcok = 0;
  int32_t WinStreakPopCd = 0;
  int32_t LowerRevivePackNotBuyTime = 0;
  TABLE_COLUMNS(Global, NameLength, MatchLevelWinStartRate, MatchLevelWinStartCnt, MatchLevelWarningTime,
                MatchLevelBoosterLightningUnlock, MatchLevelBoosterClockUnlock, MatchLevelGoldenHatterUnlock,
                MatchLevelBoosterUnlock1, MatchLevelBoosterUnlock2, MatchLevelBoosterUnlock3,
                MatchLevelBoosterUnlock4, MatchLeveReduceGradeThreshold, BoosterBuyLimit, TicketNumToStart,
                TicketDropMax, TicketDropBegin, DailyTicktRecover, StarChestUnlcok, LevelChestUnlcok,
                WeeklyChallengeUnlcok, WinStreakPopCd, LowerRevivePackNotBuyTime);
};

// LayoutId and EasierLayoutId are plain numbers after binding; nothing here checks that a Layout
// row with that Id exists, so a lookup has to handle a miss.
struct Level {
  int32_t Id = 0;
  int32_t LevelId = 0;
  int32_t LevelUserGroup = 0;
  int32_t LayoutId = 0;
  int32_t ReduceGradeThreshold = 0;
  int32_t EasierLayoutId = 0;
  TABLE_COLUMNS(Level, Id, LevelId, LevelUserGroup, LayoutId, ReduceGradeThreshold, EasierLayoutId);
};

struct Item {
  int32_t Id = 0;
  // A bool column also takes numbers: 0 gives false and 1 gives true, while the text "1" is
  // refused with a type error.
  bool Forbid = false;
  int32_t Layer = 0;
  std::string PrefabName;
  // Text columns accept a bare number or boolean too and keep its JSON spelling, so 90 in the data
  // arrives as "90".
  std::string LayRot;
  int32_t BoosterId = 0;
  std::string ScalingRatio;
  std::string EffectName;
  int32_t ThemeId = 0;
  // These are integer columns, not booleans: the JSON has to hold a number such as 1, because
  // ReadInteger refuses true. Several members may share one declaration, but each still needs its
  // own entry in TABLE_COLUMNS.
  int32_t IsRed = 0, IsPurple = 0, IsWhite = 0, IsOrange = 0, IsYellow = 0;
  int32_t IsGreen = 0, IsBrown = 0, IsBlue = 0, IsBlack = 0, IsPink = 0;
  TABLE_COLUMNS(Item, Id, Forbid, Layer, PrefabName, LayRot, BoosterId, ScalingRatio, EffectName, ThemeId, IsRed,
                IsPurple, IsWhite, IsOrange, IsYellow, IsGreen, IsBrown, IsBlue, IsBlack, IsPink);
};

struct Layout {
  int32_t Id = 0;
  int32_t LevelType = 0;
  int32_t LevelTimes = 0;
  int32_t DesignDifficulty = 0;
  int32_t DifficultyMark = 0;
  int32_t SpecialType = 0;
  // A list column needs a JSON array even for a single value: [3] binds, a bare 3 throws. A
  // missing or null member leaves the list empty.
  std::vector<int32_t> SpecialUserGroup;
  int32_t SpecialEasierLayoutId = 0;
  // The Id and Cnt columns bind as separate lists and their lengths are not compared. With ids [5,
  // 8] and counts [3] the row still loads, so code that pairs them by index must check both sizes
  // first.
  std::vector<int32_t> TargetItemId;
  std::vector<int32_t> TargetItemCnt;
  std::vector<int32_t> NormalItemId;
  std::vector<int32_t> NormalItemCnt;
  std::vector<int32_t> RandomItemId;
  std::vector<int32_t> RandomItemCnt;
  std::vector<int32_t> RandomItemCntRange;
  std::vector<int32_t> RandomItemMustHold;
  // The two bounds are read independently, so a row whose minimum exceeds its maximum binds
  // without an error.
  int32_t RandomItemIdCntMin = 0;
  int32_t RandomItemIdCntMax = 0;
  TABLE_COLUMNS(Layout, Id, LevelType, LevelTimes, DesignDifficulty, DifficultyMark, SpecialType, SpecialUserGroup,
                SpecialEasierLayoutId, TargetItemId, TargetItemCnt, NormalItemId, NormalItemCnt, RandomItemId,
                RandomItemCnt, RandomItemCntRange, RandomItemMustHold, RandomItemIdCntMin, RandomItemIdCntMax);
};

struct LayoutDesign {
  // Binding keeps the rows in file order and does not compare their level ranges, so overlaps or
  // gaps between rows reach the caller as they are.
  int32_t LevelMin = 0;
  int32_t LevelMax = 0;
  int32_t SpecialRatio = 0;
  std::vector<int32_t> DifficultyValue;
  int32_t TargetCntMin = 0;
  int32_t TargetCntMax = 0;
  // The Normal, Hard and Demon variants are separate columns rather than one indexed list, so
  // another variant needs a new member, a new macro entry and a new branch wherever one is picked.
  std::vector<int32_t> TargetTypeNormal, TargetTypeHard, TargetTypeDemon;
  std::vector<int32_t> UntargetTypeNormal, UntargetTypeHard, UntargetTypeDemon;
  std::vector<int32_t> UntargetCntNormal, UntargetCntHard, UntargetCntDemon;
  // Float columns accept whole numbers as well, so 3 reads as 3.0. A value such as 0.1 is rounded
  // to the nearest float and does not compare equal to the double 0.1.
  float UntargetNormalLower = 0, UntargetHardLower = 0, UntargetDemonLower = 0;
  float TimeNormal = 0, TimeHard = 0, TimeDemon = 0;
  TABLE_COLUMNS(LayoutDesign, LevelMin, LevelMax, SpecialRatio, DifficultyValue, TargetCntMin, TargetCntMax,
                TargetTypeNormal, TargetTypeHard, TargetTypeDemon, UntargetTypeNormal, UntargetTypeHard,
                UntargetTypeDemon, UntargetCntNormal, UntargetCntHard, UntargetCntDemon, UntargetNormalLower,
                UntargetHardLower, UntargetDemonLower, TimeNormal, TimeHard, TimeDemon);
};

struct LayoutGroupDesign {
  int32_t LevelUserGroup = 0;
  float UntargetCntValue = 0;
  float GarbleNormalValue = 0, GarbleHardValue = 0, GarbleDemonValue = 0;
  TABLE_COLUMNS(LayoutGroupDesign, LevelUserGroup, UntargetCntValue, GarbleNormalValue, GarbleHardValue,
                GarbleDemonValue);
};

struct TargetDesign {
  int32_t Difficulty = 0;
  // The elements keep their order from the JSON array, and one that is not a whole number in the
  // 32-bit range fails the whole column.
  std::vector<int32_t> FirstTargetLayer;
  TABLE_COLUMNS(TargetDesign, Difficulty, FirstTargetLayer);
};

struct Revive {
  int32_t Id = 0;
  int32_t Type = 0;
  int32_t Times = 0;
  int32_t ReviveCost = 0;
  // Two id and count pairs that bind on their own: a row may fill RewardID and leave AdRewardID
  // empty.
  std::vector<int32_t> RewardID, RewardCnt, AdRewardID, AdRewardCnt;
  TABLE_COLUMNS(Revive, Id, Type, Times, ReviveCost, RewardID, RewardCnt, AdRewardID, AdRewardCnt);
};

struct ReviveGiftPack {
  int32_t Id = 0;
  int32_t Level = 0;
  int32_t ShopId = 0;
  int32_t Discount = 0;
  std::vector<int32_t> ItemIds, ItemNums;
  TABLE_COLUMNS(ReviveGiftPack, Id, Level, ShopId, Discount, ItemIds, ItemNums);
};

struct RevivePriority {
  int32_t Id = 0;
  // The array's order survives binding, so position in this list can carry meaning.
  std::vector<int32_t> Priority;
  TABLE_COLUMNS(RevivePriority, Id, Priority);
};

// The row type alone selects the table, so each accessor is just getConfig with a different type.
// A further table needs its row type in this list and its name at the matching place in the
// constructor's list.
class TMatchConfigManager
    : public LazyConfigManager<TMatchConfigManager, Global, Level, Item, Layout, LayoutDesign, LayoutGroupDesign,
                               TargetDesign, Revive, ReviveGiftPack, RevivePriority> {
 public:
  TMatchConfigManager();

  // The first row of the "global" table; throws std::out_of_range when that table is empty or absent.
  const Global& GlobalConfig();
  // Gives the whole list, so an empty table comes back as an empty vector here where GlobalConfig
  // throws.
  const std::vector<Global>& GetGlobalRows() { return getConfig<Global>(); }
  const std::vector<Level>& LevelList() { return getConfig<Level>(); }
  const std::vector<Item>& ItemList() { return getConfig<Item>(); }
  const std::vector<Layout>& LayoutList() { return getConfig<Layout>(); }
  const std::vector<LayoutDesign>& LayoutDesignList() { return getConfig<LayoutDesign>(); }
  const std::vector<LayoutGroupDesign>& LayoutGroupDesignList() { return getConfig<LayoutGroupDesign>(); }
  const std::vector<TargetDesign>& TargetDesignList() { return getConfig<TargetDesign>(); }
  const std::vector<Revive>& ReviveList() { return getConfig<Revive>(); }
  const std::vector<ReviveGiftPack>& ReviveGiftPackList() { return getConfig<ReviveGiftPack>(); }
  const std::vector<RevivePriority>& RevivePriorityList() { return getConfig<RevivePriority>(); }
};

}  // namespace Quenlow::Config::TMatch
