// The settings-and-wallet record: energy, masked coins and diamonds, prompts and sound switches.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageDictionary.h"
#include "storage/records/StorageSafeCount.h"

namespace QuenlowSDK::Storage {

// Combines prompt state and settings with a wallet that has two places for diamonds: a plain count
// and a masked counter. DiamondValue() and SetDiamondValue() both run MergeDiamond() first, which
// copies the plain count across once. Coins are shared masked counters under string keys, so a key
// has no counter until one is added.
class StorageTarvLikeUs : public StorageBase {
  bool isLiked = false;
  int64_t dt = 0;
  bool has_popuped = false;
  SAVE_FIELDS(StorageTarvLikeUs, (isLiked, IsLiked, Change), (dt, Dt, Change), (has_popuped, HasPopuped, Always))
};

class StorageTarvRateUs : public StorageBase {
  bool finished = false;
  int64_t lastPopUpTime = 0;
  int32_t popTimesiOS = 0;
  int64_t lastPopiOSTime = 0;
  SAVE_FIELDS(StorageTarvRateUs, (finished, Finished, Change), (lastPopUpTime, LastPopUpTime, Change),
              (popTimesiOS, PopTimesiOS, Change), (lastPopiOSTime, LastPopiOSTime, Change))
};

class StorageTarv : public StorageBase {
  StorageDictionary<std::string, int32_t> boostsData{true};
  StorageTarvRateUs rateUsData;
  StorageTarvLikeUs likeUsData;
  int32_t energy = 0;
  int64_t lastAddEnergyTime = 0;
  int32_t lastLoginDay = 0;
  int64_t unlimitEnergyEndUTCTimeInSeconds = 0;
  // Serves only as the source of the merge. Writing it after mergedDiamond is set does not change
  // what DiamondValue() returns.
  int32_t diamond = 0;
  StorageDictionary<std::string, std::shared_ptr<StorageTarvCoin>> coin{true};
  StorageTarvDiamond tarvelDiamond;
  // Has to be stored together with the counter: if it were lost, the next access would copy the
  // plain count over the current balance.
  bool mergedDiamond = false;
  NullableString resVersion;
  int64_t adEnterGameCoolDownTime = 0;
  int32_t adSettingWatchCount = 0;
  // Stored as an off switch, so the default false leaves music on.
  bool musicClose = false;
  bool soundEffectClose = false;
  bool vibrateClose = false;
  bool privacy_agreed = false;
  StorageDictionary<std::string, std::string> specialFlag;
  SAVE_FIELDS(StorageTarv, (boostsData, BoostsData, Nested), (rateUsData, RateUsData, Nested),
              (likeUsData, LikeUsData, Nested), (energy, Energy, ChangeSave),
              (lastAddEnergyTime, LastAddEnergyTime, Change), (lastLoginDay, LastLoginDay, Change),
              (unlimitEnergyEndUTCTimeInSeconds, UnlimitEnergyEndUTCTimeInSeconds, Change),
              (diamond, Diamond, ChangeSave), (coin, Coin, Nested), (tarvelDiamond, TarvelDiamond, Nested),
              (mergedDiamond, MergedDiamond, ChangeSave), (resVersion, ResVersion, Change),
              (adEnterGameCoolDownTime, AdEnterGameCoolDownTime, Change),
              (adSettingWatchCount, AdSettingWatchCount, Change), (musicClose, MusicClose, Change),
              (soundEffectClose, SoundEffectClose, Change), (vibrateClose, VibrateClose, Change),
              (privacy_agreed, Privacy_agreed, ChangeSave), (specialFlag, SpecialFlag, Nested))

  // The diamond count. The first read or write moves the plain count of older saves into the masked
  // counter once; from then on only the masked counter is used.
  int32_t DiamondValue();
  // Takes the new total, not a difference; a value below 1 is stored as 0.
  void SetDiamondValue(int32_t value);

 private:
  // Does nothing after the first run, so a new method that touches tarvelDiamond can call it first
  // at no risk to the balance.
  void MergeDiamond();
};

}  // namespace QuenlowSDK::Storage
