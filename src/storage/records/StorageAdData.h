// Monetisation records: ad counters, purchase history, endless shop, remove-ads offer, offer strategies, shop packs.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageList.h"

namespace QuenlowSDK::Storage {

// Keeps the saved counters, times and positions behind ads, purchases and timed offers.
// StorageAdData, StorageIAP and StorageShopPack are parents that hold child records through shared
// pointers, so a copied pointer still refers to the same record; the other top classes stand
// alone. No class enforces a rule between its fields, so code that advances an index, a count or a
// time has to update the companion fields itself. SAVE_FIELDS gives each field its own policy, and
// policies can differ inside one record.
class StorageAdPlayRecord : public StorageBase {
  int32_t play_count = 0;
  int64_t last_play_time = 0;
  SAVE_FIELDS(StorageAdPlayRecord, (play_count, PlayCount, AlwaysSave), (last_play_time, LastPlayTime, AlwaysSave))
};

class StorageAdData : public StorageBase {
  int32_t layer_order = 0;
  int32_t user_layer = 0;
  bool server_layer = false;
  StorageDictionary<std::string, std::shared_ptr<StorageAdPlayRecord>> ad_play_records{true};
  // The one plain value in this record listed as Quiet; the others are AlwaysSave or Always. Keep
  // that in mind when copying an entry for a new field.
  int64_t login_time = 0;
  int32_t rv_shop_open_count = 0;
  // The position in this shop is spread over the chain id, the list index and the claim index.
  // Changing the chain while leaving the two indexes would apply the old position to the new
  // chain.
  int32_t cur_rv_shop_chain_id = 0;
  int32_t cur_rv_shop_list_index = 0;
  int64_t rv_shop_list_open_time = 0;
  int32_t cur_rv_shop_list_claim_index = 0;
  int64_t last_rv_shop_popup_time = 0;
  // Has meaning only together with interstital_day_timestamp. A new day has to reset the count and
  // move the stamp in one go: if only the stamp moved, 5 plays from the day before would count for
  // the new day.
  int32_t played_interstital_today = 0;
  int64_t interstital_day_timestamp = 0;
  // An end point and not a length of time. With the start value 0, a test that the present time
  // lies before it fails, so a fresh record gives no ad-free period.
  int64_t no_ad_end_time = 0;
  // This field and the two after it are listed as Always, not AlwaysSave like most of the record.
  int32_t resurrection_ad_watch_count = 0;
  int64_t resurrection_ad_first_watch_time = 0;
  int32_t resurrection_discount_index = 0;
  SAVE_FIELDS(StorageAdData, (layer_order, LayerOrder, AlwaysSave), (user_layer, UserLayer, AlwaysSave),
              (server_layer, ServerLayer, AlwaysSave), (ad_play_records, AdPlayRecords, Nested),
              (login_time, LoginTime, Quiet), (rv_shop_open_count, RVShopOpenCount, AlwaysSave),
              (cur_rv_shop_chain_id, CurRVShopChainID, AlwaysSave),
              (cur_rv_shop_list_index, CurRVShopListIndex, AlwaysSave),
              (rv_shop_list_open_time, RVShopListOpenTime, AlwaysSave),
              (cur_rv_shop_list_claim_index, CurRVShopListClaimIndex, AlwaysSave),
              (last_rv_shop_popup_time, LastRVShopPopupTime, AlwaysSave),
              (played_interstital_today, PlayedInterstitalToday, AlwaysSave),
              (interstital_day_timestamp, InterstitalDayTimestamp, AlwaysSave),
              (no_ad_end_time, NoADEndTime, AlwaysSave), (resurrection_ad_watch_count, ResurrectionAdWatchCount, Always),
              (resurrection_ad_first_watch_time, ResurrectionAdFirstWatchTime, Always),
              (resurrection_discount_index, ResurrectionAdDiscountIndex, Always))
};

class StorageAd : public StorageBase {
  int64_t adResetTime = 0;  // seconds, UTC
  int32_t adSettingWatchCount = 0;
  // Counts and times sit in two dictionaries with the same key type. Nothing links them, so
  // removing a key from one leaves its partner behind in the other.
  StorageDictionary<std::string, int32_t> adVideoWatchCount;
  StorageDictionary<std::string, int64_t> adVideoWatchTime;
  // A bool dictionary has three states per key: true, false and no entry. A lookup has to decide
  // what a missing key means.
  StorageDictionary<int32_t, bool> unlockAdModule;
  StorageDictionary<std::string, int32_t> newMapAdVideoWatchCount;
  SAVE_FIELDS(StorageAd, (adResetTime, AdResetTime, Change), (adSettingWatchCount, AdSettingWatchCount, Change),
              (adVideoWatchCount, AdVideoWatchCount, Nested), (adVideoWatchTime, AdVideoWatchTime, Nested),
              (unlockAdModule, UnlockAdModule, Nested), (newMapAdVideoWatchCount, NewMapAdVideoWatchCount, Nested))
};

class StoragePurchaseRecord : public StorageBase {
  // Has no initial std::string(), so it starts in the default state of NullableString. Do not take
  // it for granted that a fresh record holds an empty string.
  NullableString product_id;
  int64_t time = 0;
  SAVE_FIELDS(StoragePurchaseRecord, (product_id, ProductID, Quiet), (time, Time, Quiet))
};

class StorageIAP : public StorageBase {
  // A list and not a dictionary by product, so buying the same product twice can give two entries,
  // each with its own time.
  StorageList<std::shared_ptr<StoragePurchaseRecord>> iap_records{true};
  int64_t mastercard_end_time = 0;
  StorageList<int64_t> shop_coupons{true};
  // Stored on its own, so it does not turn false when mastercard_end_time passes. Code that needs
  // the present state has to compare the time; a difference between the two shows that the state
  // changed since this was written.
  bool last_master_card_state = false;
  int64_t last_begin_mastercard_level_coin_time = 0;
  int32_t mastercard_level_coin_count = 0;
  int64_t last_tip_coupon_expire_in_lobby = 0;
  int64_t last_mastercard_expire_tip_at_lobby_time = 0;
  SAVE_FIELDS(StorageIAP, (iap_records, IAPRecords, Nested), (mastercard_end_time, MastercardEndTime, AlwaysSave),
              (shop_coupons, ShopCoupons, Nested), (last_master_card_state, LastMasterCardState, AlwaysSave),
              (last_begin_mastercard_level_coin_time, LastBeginMasterCardLevelCoinTime, AlwaysSave),
              (mastercard_level_coin_count, MasterCardLevelCoinCount, AlwaysSave),
              (last_tip_coupon_expire_in_lobby, LastTipCouponExpireInLobby, AlwaysSave),
              (last_mastercard_expire_tip_at_lobby_time, LastMastercardExpireTipAtLobbyTime, AlwaysSave))
};

// The endless shop.
class StoragePurchaseShop : public StorageBase {
  int64_t curOpenTime = 0;
  int64_t lastEndTime = 0;
  int64_t nextOpenTime = 0;
  // Starts at -1 while the indexes and the discount id start at 0. A test for 0 would therefore
  // not recognise a fresh record, and -1 must not be used as an index.
  int32_t curShopChainID = -1;
  // The leading underscore belongs to the member only: SAVE_FIELDS lists it as CurShopListIndex.
  // The same holds for _curGotRewardIndex, a second position that does not follow this one by
  // itself.
  int32_t _curShopListIndex = 0;
  int32_t curShopDiscountID = 0;
  bool isSellOut = false;
  int32_t _curGotRewardIndex = 0;
  int32_t endless_shop_open_count = 0;
  bool isClickShopEntrance = false;
  SAVE_FIELDS(StoragePurchaseShop, (curOpenTime, CurOpenTime, AlwaysSave), (lastEndTime, LastEndTime, AlwaysSave),
              (nextOpenTime, NextOpenTime, AlwaysSave), (curShopChainID, CurShopChainID, AlwaysSave),
              (_curShopListIndex, CurShopListIndex, AlwaysSave), (curShopDiscountID, CurShopDiscountID, AlwaysSave),
              (isSellOut, IsSellOut, AlwaysSave), (_curGotRewardIndex, CurGotRewardIndex, AlwaysSave),
              (endless_shop_open_count, EndlessShopOpenCount, AlwaysSave),
              (isClickShopEntrance, IsClickShopEntrance, AlwaysSave))
};

class StorageRemoveAds : public StorageBase {
  bool isBuy = false;
  // The hp and tm pairs are independent, each a last time with a count for the day, so restarting
  // one count must look at its own time. Both times are unsigned: if the clock was set back, now
  // minus the stored time wraps to a huge value instead of going negative.
  uint64_t hpLastPopTime = 0;
  int32_t hpDayPopNum = 0;
  uint64_t tmLastPopTime = 0;
  int32_t tmDayPopNum = 0;
  SAVE_FIELDS(StorageRemoveAds, (isBuy, IsBuy, Change), (hpLastPopTime, HpLastPopTime, Change),
              (hpDayPopNum, HpDayPopNum, Change), (tmLastPopTime, TmLastPopTime, Change),
              (tmDayPopNum, TmDayPopNum, Change))
};

class StorageStrategy : public StorageBase {
  // The record has two mirrored halves, ingame_power and pregame_item, with the same six fields
  // each. They share nothing, so a try or a failure in one half must leave the counters of the
  // other alone.
  int32_t ingame_power_strategy = 0;
  int32_t ingame_power_try_count = 0;
  int32_t ingame_power_last_try_level = 0;
  StorageDictionary<int32_t, int32_t> ingame_power_usage_stat{true};
  int32_t ingame_power_fail_count = 0;
  int64_t last_ingame_power_fail_time = 0;
  int32_t pregame_item_strategy = 0;
  int32_t pregame_item_try_count = 0;
  int32_t pregame_item_last_try_level = 0;
  StorageDictionary<int32_t, int32_t> pregame_item_usage_stat{true};
  int32_t pregame_item_fail_count = 0;
  int64_t last_pregame_item_fail_time = 0;
  // What is known of a bundle is spread over three dictionaries with int32_t keys. Nothing keeps
  // their keys in step, so dropping a bundle here leaves its start time and its flag in the next
  // two.
  StorageDictionary<int32_t, int32_t> active_bundles{true};
  StorageDictionary<int32_t, int64_t> bundle_start_time{true};
  StorageDictionary<int32_t, bool> bundle_is_along{true};
  int64_t next_bundle_time = 0;
  int32_t cur_bundle_index = 0;
  int64_t last_bundle_popup_time = 0;
  int32_t coin_bundle_trigger_count = 0;
  int64_t last_trigger_energy_fill_time = 0;
  int32_t cur_energy_fill_stra_index = 0;
  SAVE_FIELDS(StorageStrategy, (ingame_power_strategy, IngamePowerStrategy, Always),
              (ingame_power_try_count, IngamePowerTryCount, Always),
              (ingame_power_last_try_level, IngamePowerLastTryLevel, Always),
              (ingame_power_usage_stat, IngamePowerUsageStat, Nested),
              (ingame_power_fail_count, IngamePowerFailCount, Always),
              (last_ingame_power_fail_time, LastInGamePowerFailTime, Always),
              (pregame_item_strategy, PregameItemStrategy, Always),
              (pregame_item_try_count, PregameItemTryCount, Always),
              (pregame_item_last_try_level, PregameItemLastTryLevel, Always),
              (pregame_item_usage_stat, PregameItemUsageStat, Nested),
              (pregame_item_fail_count, PregameItemFailCount, Always),
              (last_pregame_item_fail_time, LastPreGameItemFailTime, Always), (active_bundles, ActiveBundles, Nested),
              (bundle_start_time, BundleStartTime, Nested), (bundle_is_along, BundleIsAlong, Nested),
              (next_bundle_time, NextBundleTime, Always), (cur_bundle_index, CurBundleIndex, Always),
              (last_bundle_popup_time, LastBundlePopupTime, Always),
              (coin_bundle_trigger_count, CoinBundleTriggerCount, Always),
              (last_trigger_energy_fill_time, LastTriggerEnergyFillTime, Always),
              (cur_energy_fill_stra_index, CurEnergyFillStraIndex, Always))
};

class StorageOpeningPackGroup : public StorageBase {
  int64_t open_time = 0;
  // The only AlwaysSave field of this record; its times and rv_count are Quiet.
  int32_t cur_pack_index = 0;
  int64_t show_time = 0;
  int64_t popup_time = 0;
  int32_t rv_count = 0;
  SAVE_FIELDS(StorageOpeningPackGroup, (open_time, OpenTime, Quiet), (cur_pack_index, CurPackIndex, AlwaysSave),
              (show_time, ShowedTime, Quiet), (popup_time, PopupTime, Quiet), (rv_count, RVCount, Quiet))
};

class StorageOpenedPackGroup : public StorageBase {
  int32_t bought_count = 0;
  int64_t end_time = 0;
  int64_t last_open_time = 0;
  SAVE_FIELDS(StorageOpenedPackGroup, (bought_count, BoughtCount, Quiet), (end_time, EndTime, Quiet),
              (last_open_time, LastOpenTime, Quiet))
};

// The two dictionaries hold different record types, so a group cannot pass from opening to opened
// by moving its pointer. A new StorageOpenedPackGroup has to be filled, and cur_pack_index,
// show_time, popup_time and rv_count have no place in it. The types also allow one key to be
// present in both dictionaries.
class StorageShopPack : public StorageBase {
  StorageDictionary<int32_t, std::shared_ptr<StorageOpeningPackGroup>> opening_packgroup{true};
  StorageDictionary<int32_t, std::shared_ptr<StorageOpenedPackGroup>> opened_packgroup{true};
  SAVE_FIELDS(StorageShopPack, (opening_packgroup, OpeningPackGroup, Nested),
              (opened_packgroup, OpenedPackgroup, Nested))
};

}  // namespace QuenlowSDK::Storage
