// The derived operations of every save record, the custom getters and the masked counter arithmetic.
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "storage/StorageJson.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageBattlePass.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageCurrency.h"
#include "storage/records/StorageIAPGrants.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageSafeCount.h"
#include "storage/records/StorageTMatch.h"
#include "storage/records/StorageTarv.h"

namespace QuenlowSDK::Storage {

// Defines the out-of-line part of each listed record through one macro line, followed by the few
// record methods that hold real logic. Those methods first check the stored state, repair or
// migrate it through setters, and then answer, so even some getters write to the save. The masked
// counters all rest on MaskedGet and MaskedSplit at the end, whose factor of 8 and 0.125 must stay
// matched.
SAVE_RECORD_DEFINE(StorageMarketing)
SAVE_RECORD_DEFINE(StorageActiveData)
SAVE_RECORD_DEFINE(StorageConfigHub)
SAVE_RECORD_DEFINE(StorageCommon)
SAVE_RECORD_DEFINE(StorageActivityOpenData)
SAVE_RECORD_DEFINE(StorageActivityCustomItem)
SAVE_RECORD_DEFINE(StorageActivityMain)
SAVE_RECORD_DEFINE(StorageActivityCustom)
SAVE_RECORD_DEFINE(StorageTMWinStreak)
SAVE_RECORD_DEFINE(StorageTMRechargeGiftPack)
SAVE_RECORD_DEFINE(StorageActivity)
SAVE_RECORD_DEFINE(StorageTMBattlePass)
SAVE_RECORD_DEFINE(StorageHalvoryBattlePass)
SAVE_RECORD_DEFINE(StorageOneBattlePass)
SAVE_RECORD_DEFINE(StorageBattlePass)
SAVE_RECORD_DEFINE(StorageAdPlayRecord)
SAVE_RECORD_DEFINE(StorageAdData)
SAVE_RECORD_DEFINE(StorageAd)
SAVE_RECORD_DEFINE(StoragePurchaseRecord)
SAVE_RECORD_DEFINE(StorageIAP)
SAVE_RECORD_DEFINE(StoragePurchaseShop)
SAVE_RECORD_DEFINE(StorageRemoveAds)
SAVE_RECORD_DEFINE(StorageStrategy)
SAVE_RECORD_DEFINE(StorageOpeningPackGroup)
SAVE_RECORD_DEFINE(StorageOpenedPackGroup)
SAVE_RECORD_DEFINE(StorageShopPack)
SAVE_RECORD_DEFINE(StorageItem)
SAVE_RECORD_DEFINE(StorageNode)
SAVE_RECORD_DEFINE(StorageRoom)
SAVE_RECORD_DEFINE(StorageHome)
SAVE_RECORD_DEFINE(StorageStory)
SAVE_RECORD_DEFINE(StorageGuide)
SAVE_RECORD_DEFINE(StorageMailData)
SAVE_RECORD_DEFINE(StorageInventory)
SAVE_RECORD_DEFINE(StorageBI)
SAVE_RECORD_DEFINE(StorageCommonData)
SAVE_RECORD_DEFINE(StorageMain)
SAVE_RECORD_DEFINE(StorageM3Game)
SAVE_RECORD_DEFINE(StorageLevelBoost)
SAVE_RECORD_DEFINE(StorageGlodenHatter)
SAVE_RECORD_DEFINE(StorageStarChest)
SAVE_RECORD_DEFINE(StorageLevelChest)
SAVE_RECORD_DEFINE(StorageTMatchShop)
SAVE_RECORD_DEFINE(StorageTMatchGuide)
SAVE_RECORD_DEFINE(StorageWeeklyChallenge)
SAVE_RECORD_DEFINE(StorageReviveGiftPack)
SAVE_RECORD_DEFINE(StorageTMatch)
SAVE_RECORD_DEFINE(StorageIAPGrants)
SAVE_RECORD_DEFINE(StorageTarvCoin)
SAVE_RECORD_DEFINE(StorageTarvDiamond)
SAVE_RECORD_DEFINE(StorageSafeCount)
SAVE_RECORD_DEFINE(StorageTarvLikeUs)
SAVE_RECORD_DEFINE(StorageTarvRateUs)
SAVE_RECORD_DEFINE(StorageTarv)
SAVE_RECORD_DEFINE(StorageItemData)
SAVE_RECORD_DEFINE(StorageAutoClaimItem)
SAVE_RECORD_DEFINE(StorageCurrency)

int32_t StorageTMatch::MainLevel() {
  // The correction goes through the setter, so it gets the same change handling as an ordinary
  // write; this is also why the getter cannot be const.
  if (mainLevel < 1) SetMainLevel(1);
  return mainLevel;
}

int32_t StorageCurrency::NextSid() {
  constexpr int32_t kFloor = 1000000;
  // The floor itself is never handed out: a stored 5 is raised to 1,000,000 and the call returns
  // 1,000,001. A sid already at or above the floor just moves up by one.
  if (sid < kFloor) SetSid(kFloor);
  SetSid(sid + 1);
  return sid;
}

void StorageTarv::MergeDiamond() {
  // The plain count is not cleared by the merge, so this flag alone protects the balance. With a
  // plain count of 120 and 20 spent after the merge, a second merge would bring the 100 back to
  // 120.
  if (mergedDiamond) return;
  tarvelDiamond.SetValue(diamond);
  SetMergedDiamond(true);
}

int32_t StorageTarv::DiamondValue() {
  MergeDiamond();
  return tarvelDiamond.GetValue();
}

void StorageTarv::SetDiamondValue(int32_t value) {
  // Merging comes before the write; otherwise the next read would still find the merge pending and
  // replace the new value with the plain count.
  MergeDiamond();
  tarvelDiamond.SetValue(value);
}

void StorageActiveData::RefreshActiveDay(int64_t nowMs) {
  // Whole UTC days on both sides; a clock set before 1970 counts as day 0.
  uint64_t today = nowMs > 0 ? static_cast<uint64_t>(nowMs) / 86400000ULL : 0;
  // This time is stored in seconds while the argument is in milliseconds, hence the different
  // divisors.
  uint64_t last = lastActiveTime / 86400ULL;
  // Covers a second call on the same day and a clock that was turned back; neither changes a
  // counter.
  if (last >= today) return;
  SetTotalActiveDays(totalActiveDays + 1);
  SetLastActiveTime(static_cast<uint64_t>(nowMs) / 1000ULL);
  // With last at day 1 and today at day 2 the streak grows by one; at day 4 it restarts at 1. The
  // local copy of last is needed because the stored time has already been overwritten.
  SetContinuousActiveDays(today == last + 1 ? continuousActiveDays + 1 : 1);
}

namespace detail {

// In double, so every 32-bit amount reads back exactly (single precision loses amounts above 2^24).
int32_t MaskedGet(float vc0, int32_t vc1) {
  double v = std::nearbyint(static_cast<double>(vc0) * 8.0 + static_cast<double>(vc1));
  // The negated comparison also catches NaN, which fails every ordering test and would be
  // undefined to cast; it reads as 0, while a sum that is too low is clamped.
  if (!(v >= std::numeric_limits<int32_t>::min())) return v != v ? 0 : std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

void MaskedSplit(int32_t value, float& vc0, int32_t& vc1) {
  if (value < 1) {
    vc0 = 0;
    vc1 = 0;
    return;
  }
  // For 100 and a draw of 0.3, the int part is 30 and the rest 70, stored as 8.75; reading gives
  // 8.75 * 8 + 30 = 100.
  double r = engine::Random::value();
  auto a = static_cast<int64_t>(std::floor(r * value));
  // The float part must hold the remainder exactly: round it to a float, then let the
  // int part take whatever the rounding moved.
  auto rest = static_cast<float>(value - a);
  // For 16,777,217 and a draw of 0, the rest rounds to 16,777,216 and the int part becomes 1, so
  // the sum still fits. The int part can even be -1, when 2,147,483,647 rounds up to
  // 2,147,483,648.
  a = static_cast<int64_t>(value) - static_cast<int64_t>(rest);
  vc1 = static_cast<int32_t>(a);
  // Scaling by a power of two changes only the exponent, so no digits of the rest are lost.
  vc0 = rest * 0.125f;
}

}  // namespace detail
}  // namespace QuenlowSDK::Storage
