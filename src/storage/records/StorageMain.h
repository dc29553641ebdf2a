// The main save record and its home, story, guide, mail, inventory, analytics and common-flag records.
#pragma once
#include "storage/StorageBase.h"
#include "storage/StorageList.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageBattlePass.h"

namespace QuenlowSDK::Storage {

// Forms the tree of records under StorageMain, which holds its child records by value, so they
// exist with their defaults as soon as it does. In the home branch, rooms hold nodes and nodes
// hold items through shared pointers in containers, so those levels exist only where an entry was
// added. Access goes through the names in each field list, and the one hand-written getter is the
// item's status. No record here resets or synchronises another, so rules that span several fields
// are up to the callers.
class StorageItem : public StorageBase {
  NullableString id;
  // The stored number survives locking: an item with 2 here reads as -1 while locked and as 2
  // again once the lock is cleared.
  int32_t status = 0;
  bool locked = false;
  bool newStatus = false;
  // The status entry has a custom-get kind because Status() is written by hand below; a plain
  // getter would return the raw number and ignore the lock.
  SAVE_FIELDS(StorageItem, (id, Id, Change), (status, Status, ChangeSaveCustomGet), (locked, Locked, ChangeSave),
              (newStatus, NewStatus, ChangeSave))
  // 2 = bought; read as -1 while locked.
  int32_t Status() const { return locked ? -1 : status; }
};

class StorageNode : public StorageBase {
  int64_t id = 0;
  int32_t status = 0;
  // A string like the item's own id, not a position in items. The record does not check that items
  // holds a match, so a reader has to cope with a selection that finds nothing.
  NullableString selectedItemId;
  StorageList<std::shared_ptr<StorageItem>> items{true};
  SAVE_FIELDS(StorageNode, (id, Id, Change), (status, Status, ChangeSave), (selectedItemId, SelectedItemId, ChangeSave),
              (items, Items, Nested))
};

class StorageRoom : public StorageBase {
  int32_t id = 0;
  bool unlocked = false;
  // Keyed by the same 64-bit type as the node's own id. Narrowing the key to 32 bits, as the room
  // dictionary uses, would merge ids that differ only in the upper half.
  StorageDictionary<int64_t, std::shared_ptr<StorageNode>> nodes{true};
  StorageList<int32_t> room_rewards{true};
  // Callers see this as NodeInstallOrder. The sequence of the entries is the information, so
  // sorting the list would lose it.
  StorageList<int32_t> node_order{true};
  int32_t room_res_id = 0;
  SAVE_FIELDS(StorageRoom, (id, Id, Change), (unlocked, Unlocked, ChangeSave), (nodes, Nodes, Nested),
              (room_rewards, RoomRewards, Nested), (node_order, NodeInstallOrder, Nested),
              (room_res_id, RoomResID, Always))
};

class StorageHome : public StorageBase {
  int32_t currentChapter = 0;
  int32_t currentRoom = 0;
  StorageDictionary<int32_t, std::shared_ptr<StorageRoom>> rooms;
  StorageList<std::string> node_items{true};
  // Kept beside node_items but not tied to it: adding a string to one container does not add it to
  // the other, so code that needs both has to update both.
  StorageDictionary<std::string, int32_t> node_item_room;
  StorageList<std::string> new_items{true};
  StorageList<int32_t> new_room_list{true};
  StorageDictionary<int32_t, int32_t> node_ad_counts{true};
  StorageList<int32_t> activity_room_list{true};
  SAVE_FIELDS(StorageHome, (currentChapter, CurrentChapter, Change), (currentRoom, CurrentRoom, Change),
              (rooms, Rooms, Nested), (node_items, GainedNodeItems, Nested), (node_item_room, NodeItemRoom, Nested),
              (new_items, NewItems, Nested), (new_room_list, NewRoomList, Nested),
              (node_ad_counts, NodeADCounts, Nested), (activity_room_list, ActivityRoomList, Nested))
};

// Nothing here moves a trigger from the due list to the finished list. Code that plays a due story
// has to take it out of the one and record it in the other.
class StorageStory : public StorageBase {
  StorageList<int32_t> finishedStoryTrigger{true};
  StorageList<int32_t> finishedStoryGroup{true};
  // Stories a purchase made due, kept until they play: a run that ends first plays them at the next visit home.
  StorageList<int32_t> dueStoryTrigger{true};
  SAVE_FIELDS(StorageStory, (finishedStoryTrigger, FinishedStoryTrigger, Nested),
              (finishedStoryGroup, FinishedStoryGroup, Nested), (dueStoryTrigger, DueStoryTrigger, Nested))
};

class StorageGuide : public StorageBase {
  StorageList<int32_t> finished_guide_trigger{true};
  // The accessor says step where the member says trigger; both names mean this one list.
  SAVE_FIELDS(StorageGuide, (finished_guide_trigger, FinishedGuideStep, Nested))
};

class StorageMailData : public StorageBase {
  // Separate from the list of the same name in StorageRoom; a change to one leaves the other as it
  // was.
  StorageList<int32_t> room_rewards{true};
  StorageList<std::string> claimed_mail_reward{true};
  SAVE_FIELDS(StorageMailData, (room_rewards, RoomRewards, Nested), (claimed_mail_reward, ClaimedMailReward, Nested))
};

class StorageInventory : public StorageBase {
  StorageDictionary<int32_t, bool> chest_gain_nodes{true};
  SAVE_FIELDS(StorageInventory, (chest_gain_nodes, ChestGainNodes, Nested))
};

class StorageBI : public StorageBase {
  StorageList<int32_t> funnel_gameevent_bi{true};
  SAVE_FIELDS(StorageBI, (funnel_gameevent_bi, FunnelGameEventRecords, Nested))
};

// Game-wide flags; strings stay unset (absent from the stored JSON) until written.
class StorageCommonData : public StorageBase {
  int32_t id = 0;
  bool needGuide = false;
  bool likeUs = false;
  bool rateUs = false;
  bool connectFacebook = false;
  NullableString lastPopupLikeUs;
  NullableString lastPopupRateUs;
  NullableString lastPopupConnectFacebook;
  bool acceptPrivacy = false;
  // Works as a pair with the counter below. Writing a new day does not clear that counter, so the
  // code that changes the day has to reset the count as well.
  NullableString interstialLastShowDay;
  int32_t interstitialTodayCounter = 0;
  NullableString rewardLastShowDay;
  int32_t rewardTodayCounter = 0;
  NullableString starterPackShowTime;
  int32_t shouldShowStarterPack = 0;
  bool notifitionOn = false;
  // Sound switches here are stored as "on" flags and start false, while StorageTarv stores "close"
  // flags that also start false. The two defaults therefore mean opposite things, and a value
  // copied across must be negated.
  bool musicOn = false;
  bool soundOn = false;
  bool playCG = false;
  bool gotFacebookAward = false;
  bool gotAppleAward = false;
  SAVE_FIELDS(StorageCommonData, (id, Id, ChangeSave), (needGuide, NeedGuide, ChangeSave),
              (likeUs, LikeUs, ChangeSave), (rateUs, RateUs, ChangeSave), (connectFacebook, ConnectFacebook, ChangeSave),
              (lastPopupLikeUs, LastPopupLikeUs, ChangeSave), (lastPopupRateUs, LastPopupRateUs, ChangeSave),
              (lastPopupConnectFacebook, LastPopupConnectFacebook, ChangeSave),
              (acceptPrivacy, AcceptPrivacy, ChangeSave), (interstialLastShowDay, InterstialLastShowDay, ChangeSave),
              (interstitialTodayCounter, InterstitialTodayCounter, ChangeSave),
              (rewardLastShowDay, RewardLastShowDay, ChangeSave), (rewardTodayCounter, RewardTodayCounter, ChangeSave),
              (starterPackShowTime, StarterPackShowTime, ChangeSave),
              (shouldShowStarterPack, ShouldShowStarterPack, ChangeSave), (notifitionOn, NotifitionOn, ChangeSave),
              (musicOn, MusicOn, ChangeSave), (soundOn, SoundOn, ChangeSave), (playCG, PlayCG, ChangeSave),
              (gotFacebookAward, GotFacebookAward, ChangeSave), (gotAppleAward, GotAppleAward, ChangeSave))
};

class StorageMain : public StorageBase {
  StorageMailData mailData;
  StorageGuide guide;
  StorageBI bi;
  StorageIAP iap_data;
  StorageCommonData commonData;
  bool notFirstPlay = false;
  StorageHome homeData;
  StorageStory storyData;
  // A plain flag, independent of the removeAds record further down and of the flag of the same
  // name in StorageCurrency.
  bool removeAd = false;
  StorageAdData adData;
  StorageAd ad;
  StorageShopPack shopPack;
  StorageActivity activityData;
  StorageInventory inventoryData;
  // Local wall-clock ms (CommonUtils::GetCurTime), the convention GetDayCountsFromInstallInLocal reads.
  int64_t local_first_run_timestamp = 0;
  StorageDictionary<int32_t, int64_t> daily_login_time{true};
  int64_t last_active_timestamp = 0;
  // Not derived from the timestamp above, so both have to be written when activity is recorded or
  // they will disagree.
  int32_t last_active_day = 0;
  int64_t first_login_time_per_day = 0;
  int64_t last_idfa_popup_time = 0;
  bool has_taken_idfa_first_reward = false;
  // Starts at -1 so that a recorded state of 0 can be told from no state recorded yet.
  int32_t last_pause_idfa_state = -1;
  int64_t last_record_announcement_pop_time = 0;
  StorageBattlePass battle_pass_data;
  StorageStrategy strategy_data;
  StoragePurchaseShop purcahse;
  StorageRemoveAds removeAds;
  // Several accessor names differ from their members, such as PurchaseShopData for purcahse. The
  // time fields also differ in kind: the first-run and first-login times are Quiet, while the
  // last-active and popup times are Always.
  SAVE_FIELDS(StorageMain, (mailData, MailData, Nested), (guide, Guide, Nested), (bi, Bi, Nested),
              (iap_data, IAPData, Nested), (commonData, CommonData, Nested), (notFirstPlay, NotFirstPlay, ChangeSave),
              (homeData, HomeData, Nested), (storyData, StoryData, Nested), (removeAd, RemoveAd, Change),
              (adData, AdData, Nested), (ad, Ad, Nested), (shopPack, ShopPack, Nested),
              (activityData, ActivityData, Nested), (inventoryData, InventoryData, Nested),
              (local_first_run_timestamp, LocalFirstRunTimeStamp, Quiet), (daily_login_time, DailyLoginTime, Nested),
              (last_active_timestamp, LastActiveTimeStamp, Always), (last_active_day, LastActiveDay, Always),
              (first_login_time_per_day, FirstLoginTimePerDay, Quiet),
              (last_idfa_popup_time, LastIDFAPopupTime, Always),
              (has_taken_idfa_first_reward, HasTakenIDFAFirstReward, Always),
              (last_pause_idfa_state, LastPauseIDFAState, Always),
              (last_record_announcement_pop_time, LastRecordAnnouncementPopTime, Always),
              (battle_pass_data, BattlePassData, Nested), (strategy_data, StrategyData, Nested),
              (purcahse, PurchaseShopData, Nested), (removeAds, RemoveAds, Nested))
};

}  // namespace QuenlowSDK::Storage
