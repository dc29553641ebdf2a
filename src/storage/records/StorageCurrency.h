// The currency record: masked resource amounts, buffs, energy, items with expiry and auto-claim timers.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageDictionary.h"
#include "storage/records/StorageSafeCount.h"

namespace QuenlowSDK::Storage {

class StorageItemData : public StorageBase {
  int32_t id = 0;
  int32_t count = 0;
  uint64_t timestamp = 0;  // server ms at which the timed effect ends; 0 = none
  SAVE_FIELDS(StorageItemData, (id, Id, ChangeSave), (count, Count, ChangeSave), (timestamp, Timestamp, ChangeSave))
};

class StorageAutoClaimItem : public StorageBase {
  int32_t id = 0;
  uint64_t timestamp = 0;
  bool isCD = false;
  SAVE_FIELDS(StorageAutoClaimItem, (id, Id, Change), (timestamp, Timestamp, Change), (isCD, IsCD, Change))
};

class StorageCurrency : public StorageBase {
  bool removeAd = false;
  StorageDictionary<int32_t, std::shared_ptr<StorageSafeCount>> userResourceDic;
  StorageDictionary<int32_t, int64_t> unlimitBuffEndUTCTimeInSecondsDict;
  int32_t energy = 0;
  int64_t lastAddEnergyTime = 0;
  int64_t unlimitEnergyEndUTCTimeInSeconds = 0;
  bool isInit = false;
  StorageDictionary<int32_t, std::shared_ptr<StorageItemData>> items;
  StorageDictionary<int32_t, std::shared_ptr<StorageAutoClaimItem>> autoClaimItems;
  bool resetedStorage = false;
  int32_t sid = 0;
  SAVE_FIELDS(StorageCurrency, (removeAd, RemoveAd, Change), (userResourceDic, UserResourceDic, Nested),
              (unlimitBuffEndUTCTimeInSecondsDict, UnlimitBuffEndUTCTimeInSecondsDict, Nested),
              (energy, Energy, Change), (lastAddEnergyTime, LastAddEnergyTime, Change),
              (unlimitEnergyEndUTCTimeInSeconds, UnlimitEnergyEndUTCTimeInSeconds, Change), (isInit, IsInit, Change),
              (items, Items, Nested), (autoClaimItems, AutoClaimItems, Nested),
              (resetedStorage, ResetedStorage, Change), (sid, Sid, Change))

  // Hands out the next serial id; ids live above 1,000,000, so a fresh profile's first is 1,000,001.
  int32_t NextSid();
};

}  // namespace QuenlowSDK::Storage
