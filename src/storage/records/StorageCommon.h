// The common profile record: identity, device, attribution, revenue and shared caches; and its nested records.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageDictionary.h"

namespace QuenlowSDK::Storage {

// Install attribution; the first non-empty value of each field stays.
class StorageMarketing : public StorageBase {
  // Empty means still open, and each field is judged alone: once tracker is "a", a later "b" is
  // dropped, yet an empty network can still be filled. The members do not enforce this, so code
  // that writes them has to test for empty first.
  NullableString tracker = std::string();
  NullableString network = std::string();
  NullableString campaign = std::string();
  NullableString adGroup = std::string();
  NullableString creative = std::string();
  NullableString clickLabel = std::string();
  SAVE_FIELDS(StorageMarketing, (tracker, Tracker, Change), (network, Network, Change), (campaign, Campaign, Change),
              (adGroup, AdGroup, Change), (creative, Creative, Change), (clickLabel, ClickLabel, Change))
};

// Mixes two units: the stored time is in seconds, while RefreshActiveDay takes milliseconds. With
// 86399 stored, a call with 86400000 is one second later but on the next UTC day, so it counts a
// day and the run goes on. A call with 172800000 instead skips a whole day: it counts one day and
// the run is broken.
class StorageActiveData : public StorageBase {
  uint64_t lastActiveTime = 0;  // seconds, UTC
  uint32_t totalActiveDays = 0;
  // Cannot exceed totalActiveDays as long as both change only when a new day is counted, because a
  // broken run lowers this one and not the total.
  uint32_t continuousActiveDays = 0;
  // Whole cents, so 4.99 dollars is 499. Convert before adding, since a fraction of a cent would
  // be cut off.
  uint64_t activeRevenueUSDCents = 0;
  SAVE_FIELDS(StorageActiveData, (lastActiveTime, LastActiveTime, Change), (totalActiveDays, TotalActiveDays, Change),
              (continuousActiveDays, ContinuousActiveDays, Change),
              (activeRevenueUSDCents, ActiveRevenueUSDCents, Change))

  // Counts a new active day when `nowMs` (device clock, UTC ms) falls on a later UTC day than the last one
  // counted; the run of consecutive days goes on only when it is the very next day.
  void RefreshActiveDay(int64_t nowMs);
};

// One cache entry of the configuration hub, keyed by module id.
class StorageConfigHub : public StorageBase {
  // Repeats the key under which StorageCommon.configHub holds the entry; a writer has to keep the
  // two equal.
  NullableString module = std::string();
  int32_t versionIOS = 0;
  int32_t versionAndroid = 0;
  int32_t userGroup = 0;
  // An entry ends at createTime plus duration: 1000 and 500 give 1500. Test duration first,
  // because with 0 the sum equals createTime and the entry would look expired at once instead of
  // lasting.
  int64_t createTime = 0;  // Unix ms
  int64_t duration = 0;    // ms; below 1 = no expiry
  SAVE_FIELDS(StorageConfigHub, (module, Module, Change), (versionIOS, VersionIOS, Change),
              (versionAndroid, VersionAndroid, Change), (userGroup, UserGroup, Change),
              (createTime, CreateTime, Change), (duration, Duration, Change))
};

class StorageCommon : public StorageBase {
  uint64_t playerId = 0;
  NullableString deviceId = std::string();
  NullableString email = std::string();
  NullableString facebookId = std::string();
  NullableString facebookName = std::string();
  NullableString facebookEmail = std::string();
  NullableString name = std::string();
  // The count, the sum in cents and the time describe the same payments, so a new payment has to
  // update all three. They are listed as ChangeSave, like the player, device and account ids,
  // while most of the record is Change.
  uint32_t revenueCount = 0;
  uint64_t revenueUSDCents = 0;
  uint64_t lastRevenueTime = 0;
  uint64_t installedAt = 0;
  // StampUpdatedAt assigns this member directly and bypasses the UpdatedAt entry of SAVE_FIELDS.
  // Going through that entry while saving would mark the record as changed by the save itself.
  uint64_t updatedAt = 0;  // UTC ms of the last local save
  NullableString adjustId = std::string();
  NullableString adid = std::string();
  NullableString idfa = std::string();
  NullableString idfv = std::string();
  NullableString gaid = std::string();
  int32_t platform = 0;
  NullableString locale = std::string();
  NullableString origLocale = std::string();
  NullableString country = std::string();
  NullableString region = std::string();
  NullableString timeZone = std::string();
  NullableString resVersion = std::string();
  NullableString naviveVersion = std::string();
  NullableString deviceModel = std::string();
  NullableString deviceType = std::string();
  NullableString deviceMemory = std::string();
  NullableString inviteCode = std::string();
  StorageDictionary<std::string, std::string> abtests;
  NullableString firebaseInstanceId = std::string();
  NullableString appleAccountId = std::string();
  int32_t adsPredictUserGroup = 0;
  // Embedded by value like activeData, so both exist from the start and live exactly as long as
  // this record. The configHub entries are shared pointers and exist only once added.
  StorageMarketing marketing;
  bool adsUserGroupMarketingOverride = false;
  StorageActiveData activeData;
  int64_t adCountResetTime = 0;
  int32_t adCountStageState = 0;
  int32_t adRewardWatchedCount = 0;
  StorageDictionary<std::string, uint32_t> remoteGroupIdDatas;
  StorageDictionary<std::string, std::shared_ptr<StorageConfigHub>> configHub;
  int32_t campaignTypeCode = 0;
  // The only container in this record constructed with flags, two of them, so do not copy this
  // line as the pattern for a plain dictionary like abtests.
  StorageDictionary<std::string, std::string> extensions{true, true};
  // Every member above appears here once. Records and containers are Nested, and a new plain field
  // needs a choice between Change and ChangeSave.
  SAVE_FIELDS(StorageCommon, (playerId, PlayerId, ChangeSave), (deviceId, DeviceId, ChangeSave),
              (email, Email, ChangeSave), (facebookId, FacebookId, ChangeSave), (facebookName, FacebookName, Change),
              (facebookEmail, FacebookEmail, Change), (name, Name, Change), (revenueCount, RevenueCount, ChangeSave),
              (revenueUSDCents, RevenueUSDCents, ChangeSave), (lastRevenueTime, LastRevenueTime, ChangeSave),
              (installedAt, InstalledAt, Change), (updatedAt, UpdatedAt, Change), (adjustId, AdjustId, ChangeSave),
              (adid, Adid, Change), (idfa, Idfa, Change), (idfv, Idfv, Change), (gaid, Gaid, Change),
              (platform, Platform, Change), (locale, Locale, Change), (origLocale, OrigLocale, Change),
              (country, Country, Change), (region, Region, Change), (timeZone, TimeZone, Change),
              (resVersion, ResVersion, Change), (naviveVersion, NaviveVersion, Change),
              (deviceModel, DeviceModel, Change), (deviceType, DeviceType, Change),
              (deviceMemory, DeviceMemory, Change), (inviteCode, InviteCode, Change), (abtests, Abtests, Nested),
              (firebaseInstanceId, FirebaseInstanceId, Change), (appleAccountId, AppleAccountId, Change),
              (adsPredictUserGroup, AdsPredictUserGroup, Change), (marketing, Marketing, Nested),
              (adsUserGroupMarketingOverride, AdsUserGroupMarketingOverride, Change),
              (activeData, ActiveData, Nested), (adCountResetTime, AdCountResetTime, Change),
              (adCountStageState, AdCountStageState, Change), (adRewardWatchedCount, AdRewardWatchedCount, Change),
              (remoteGroupIdDatas, RemoteGroupIdDatas, Nested), (configHub, ConfigHub, Nested),
              (campaignTypeCode, CampaignTypeCode, Change), (extensions, Extensions, Nested))

  // The local save's time stamp, which is not a change of the save.
  void StampUpdatedAt(uint64_t utcMs) { updatedAt = utcMs; }
};

}  // namespace QuenlowSDK::Storage
