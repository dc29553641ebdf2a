// Save records: JSON keys and defaults of every record, counting collections, write styles, Clear, masked counters.
#include "storage/StorageTestSupport.h"

using namespace storage_testing;

namespace {

// Every test here starts from a live manager at version 0 with the sync flag down, so a test can
// compare the version and the flag with plain numbers instead of taking a difference first.
class StorageRecordsTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    // These two come after InitManager(), so whatever the start itself counted or flagged is wiped
    // before the test body runs.
    Manager()->SetLocalVersion(0);
    Manager()->SetSyncForce(false);
  }
  // The local version works as a change counter: record setters and collections raise it, so after
  // SetLocalVersion(0) it reads as the number of counted writes.
  uint64_t L() { return Manager()->LocalVersion(); }
};

// Gives the text of a default-constructed record, which pins both its key names and its default
// values. T needs only a default constructor and JsonText().
template <typename T>
std::string FreshJson() {
  return T().JsonText(true);
}

// Records reached only through collections; the top-level ones below include all others.
TEST_F(StorageRecordsTest, KeysAndDefaultsOfEveryRecord) {
  // Each row pairs a fresh record's text with the text expected. They are compared as strings, so
  // key order, spelling, null against "" and 0 against 0.0 all matter. Renaming a key to tidy its
  // spelling changes the stored format and fails its row. The battle pass row that calls FreshJson
  // on both sides demands that two record types share one format. A few defaults are not zero,
  // such as the -1 of "curShopChainID".
  const std::vector<std::pair<std::string, std::string>> table = {
      {FreshJson<StorageConfigHub>(), R"({"module":"","versionIOS":0,"versionAndroid":0,"userGroup":0,"createTime":0,"duration":0})"},
      {FreshJson<StorageRoom>(), R"({"id":0,"unlocked":false,"nodes":{},"room_rewards":[],"node_order":[],"room_res_id":0})"},
      {FreshJson<StorageNode>(), R"({"id":0,"status":0,"selectedItemId":null,"items":[]})"},
      {FreshJson<StorageItem>(), R"({"id":null,"status":0,"locked":false,"newStatus":false})"},
      {FreshJson<StorageActivityOpenData>(), R"({"open_date":"","is_finished":false,"end_date":""})"},
      {FreshJson<StorageActivityCustomItem>(), R"({"id":0,"activityType":"","activityId":"","userData":"","startTime":0,"naturalEnd":false,"naturalEndTime":0,"manualEnd":false,"manualEndTime":0})"},
      {FreshJson<StorageActivityMain>(), R"({"id":"","endtime":0,"activityMode":0,"isTest":false})"},
      {FreshJson<StorageTMWinStreak>(), R"({"turn":0,"challengeTimes":0,"autoOpenDay":0,"cdOpenTime":"","inChallenge":false,"startChallengeTime":0,"levelDifficult":0,"useBoost":0,"reviveCount":0,"endChallengeTime":0,"level":0,"enterLevel":0,"enterLevelResult":false,"challengeResult":false,"robotCount":0,"robotHeadList":[],"rewardGranted":false})"},
      {FreshJson<StorageTMBattlePass>(), R"({"collectPoint":0,"isBuy":false,"freeRecord":[],"payRecord":[],"cyclicPointRecord":0,"lastShowPoint":0,"lastPopupTime":"","canAddPoint":false,"gameDifficult":0,"firstGetActitityTime":"","lastReviveShowTime":0,"loopRewardCount":0,"isJoinGame":false})"},
      {FreshJson<StorageHalvoryBattlePass>(), FreshJson<StorageTMBattlePass>()},
      {FreshJson<StorageTMRechargeGiftPack>(), R"({"buyIndex":0,"lastPopTime":0,"userGroup":0})"},
      {FreshJson<StorageOneBattlePass>(), R"({"id":0,"exp":0,"claimed_free_levels":[],"claimed_paid_levels":[],"is_paid":false,"acc_coin":0,"unclaimed_final_reward":0})"},
      {FreshJson<StorageAdPlayRecord>(), R"({"play_count":0,"last_play_time":0})"},
      {FreshJson<StoragePurchaseRecord>(), R"({"product_id":null,"time":0})"},
      {FreshJson<StorageOpeningPackGroup>(), R"({"open_time":0,"cur_pack_index":0,"show_time":0,"popup_time":0,"rv_count":0})"},
      {FreshJson<StorageOpenedPackGroup>(), R"({"bought_count":0,"end_time":0,"last_open_time":0})"},
      {FreshJson<StorageTarvCoin>(), R"({"_vc0":0.0,"_vc1":0})"},
      {FreshJson<StorageSafeCount>(), R"({"_vc0":0.0,"_vc1":0})"},
      {FreshJson<StorageItemData>(), R"({"id":0,"count":0,"timestamp":0})"},
      {FreshJson<StorageAutoClaimItem>(), R"({"id":0,"timestamp":0,"isCD":false})"},
      {FreshJson<StorageCommon>(), R"({"playerId":0,"deviceId":"","email":"","facebookId":"","facebookName":"","facebookEmail":"","name":"","revenueCount":0,"revenueUSDCents":0,"lastRevenueTime":0,"installedAt":0,"updatedAt":0,"adjustId":"","adid":"","idfa":"","idfv":"","gaid":"","platform":0,"locale":"","origLocale":"","country":"","region":"","timeZone":"","resVersion":"","naviveVersion":"","deviceModel":"","deviceType":"","deviceMemory":"","inviteCode":"","abtests":{},"firebaseInstanceId":"","appleAccountId":"","adsPredictUserGroup":0,"marketing":{"tracker":"","network":"","campaign":"","adGroup":"","creative":"","clickLabel":""},"adsUserGroupMarketingOverride":false,"activeData":{"lastActiveTime":0,"totalActiveDays":0,"continuousActiveDays":0,"activeRevenueUSDCents":0},"adCountResetTime":0,"adCountStageState":0,"adRewardWatchedCount":0,"remoteGroupIdDatas":{},"configHub":{},"campaignTypeCode":0,"extensions":{}})"},
      {FreshJson<StorageMain>(), R"({"mailData":{"room_rewards":[],"claimed_mail_reward":[]},"guide":{"finished_guide_trigger":[]},"bi":{"funnel_gameevent_bi":[]},"iap_data":{"iap_records":[],"mastercard_end_time":0,"shop_coupons":[],"last_master_card_state":false,"last_begin_mastercard_level_coin_time":0,"mastercard_level_coin_count":0,"last_tip_coupon_expire_in_lobby":0,"last_mastercard_expire_tip_at_lobby_time":0},"commonData":{"id":0,"needGuide":false,"likeUs":false,"rateUs":false,"connectFacebook":false,"lastPopupLikeUs":null,"lastPopupRateUs":null,"lastPopupConnectFacebook":null,"acceptPrivacy":false,"interstialLastShowDay":null,"interstitialTodayCounter":0,"rewardLastShowDay":null,"rewardTodayCounter":0,"starterPackShowTime":null,"shouldShowStarterPack":0,"notifitionOn":false,"musicOn":false,"soundOn":false,"playCG":false,"gotFacebookAward":false,"gotAppleAward":false},"notFirstPlay":false,"homeData":{"currentChapter":0,"currentRoom":0,"rooms":{},"node_items":[],"node_item_room":{},"new_items":[],"new_room_list":[],"node_ad_counts":{},"activity_room_list":[]},"storyData":{"finishedStoryTrigger":[],"finishedStoryGroup":[],"dueStoryTrigger":[]},"removeAd":false,"adData":{"layer_order":0,"user_layer":0,"server_layer":false,"ad_play_records":{},"login_time":0,"rv_shop_open_count":0,"cur_rv_shop_chain_id":0,"cur_rv_shop_list_index":0,"rv_shop_list_open_time":0,"cur_rv_shop_list_claim_index":0,"last_rv_shop_popup_time":0,"played_interstital_today":0,"interstital_day_timestamp":0,"no_ad_end_time":0,"resurrection_ad_watch_count":0,"resurrection_ad_first_watch_time":0,"resurrection_discount_index":0},"ad":{"adResetTime":0,"adSettingWatchCount":0,"adVideoWatchCount":{},"adVideoWatchTime":{},"unlockAdModule":{},"newMapAdVideoWatchCount":{}},"shopPack":{"opening_packgroup":{},"opened_packgroup":{}},"activityData":{"activity_open_states":{},"activity_last_show_time":{},"custom":{"status":0,"lastLoginTime":0,"loginTime":0,"customList":[],"mainActivity":{}},"activityTMWinStreak":{},"activityTMBattlePass":{},"activityTMRechargeGiftPack":{},"activityHalvoryBattlePass":{}},"inventoryData":{"chest_gain_nodes":{}},"local_first_run_timestamp":0,"daily_login_time":{},"last_active_timestamp":0,"last_active_day":0,"first_login_time_per_day":0,"last_idfa_popup_time":0,"has_taken_idfa_first_reward":false,"last_pause_idfa_state":-1,"last_record_announcement_pop_time":0,"battle_pass_data":{"battle_pass_data":{},"cur_battle_pass_id":0,"last_battle_pass_id":0,"last_popup_time":0},"strategy_data":{"ingame_power_strategy":0,"ingame_power_try_count":0,"ingame_power_last_try_level":0,"ingame_power_usage_stat":{},"ingame_power_fail_count":0,"last_ingame_power_fail_time":0,"pregame_item_strategy":0,"pregame_item_try_count":0,"pregame_item_last_try_level":0,"pregame_item_usage_stat":{},"pregame_item_fail_count":0,"last_pregame_item_fail_time":0,"active_bundles":{},"bundle_start_time":{},"bundle_is_along":{},"next_bundle_time":0,"cur_bundle_index":0,"last_bundle_popup_time":0,"coin_bundle_trigger_count":0,"last_trigger_energy_fill_time":0,"cur_energy_fill_stra_index":0},"purcahse":{"curOpenTime":0,"lastEndTime":0,"nextOpenTime":0,"curShopChainID":-1,"_curShopListIndex":0,"curShopDiscountID":0,"isSellOut":false,"_curGotRewardIndex":0,"endless_shop_open_count":0,"isClickShopEntrance":false},"removeAds":{"isBuy":false,"hpLastPopTime":0,"hpDayPopNum":0,"tmLastPopTime":0,"tmDayPopNum":0}})"},
      {FreshJson<StorageTarv>(), R"({"boostsData":{},"rateUsData":{"finished":false,"lastPopUpTime":0,"popTimesiOS":0,"lastPopiOSTime":0},"likeUsData":{"isLiked":false,"dt":0,"has_popuped":false},"energy":0,"lastAddEnergyTime":0,"lastLoginDay":0,"unlimitEnergyEndUTCTimeInSeconds":0,"diamond":0,"coin":{},"tarvelDiamond":{"_vc0":0.0,"_vc1":0},"mergedDiamond":false,"resVersion":null,"adEnterGameCoolDownTime":0,"adSettingWatchCount":0,"musicClose":false,"soundEffectClose":false,"vibrateClose":false,"privacy_agreed":false,"specialFlag":{}})"},
      {FreshJson<StorageM3Game>(), R"({"played_level_count":0,"last_played_level":0,"last_level_ret":0,"last_level_diff":0,"boost_item_use_state":{},"pre_item_inf_end_time":{},"played_level_ids":[],"cur_difficulty":0,"difficulty_adjust":0.0,"cur_mission_chain_index":0,"cur_mission_chain_id":0,"cur_mission_chain_order":0,"cur_mission_chain_uncleared_count":0,"cur_mission_chain_progress":0,"cur_mission_chain_start_time":0,"cur_mission_chain_finished":false,"win_challenge_count":0,"win_challenge_first_opened":false,"fail_challenge_count":0,"isFirstPaiedToChangeDiff":false,"firstPaidChangeDiffPassed":false})"},
      {FreshJson<StorageActivity>(), R"({"activity_open_states":{},"activity_last_show_time":{},"custom":{"status":0,"lastLoginTime":0,"loginTime":0,"customList":[],"mainActivity":{}},"activityTMWinStreak":{},"activityTMBattlePass":{},"activityTMRechargeGiftPack":{},"activityHalvoryBattlePass":{}})"},
      {FreshJson<StorageCurrency>(), R"({"removeAd":false,"userResourceDic":{},"unlimitBuffEndUTCTimeInSecondsDict":{},"energy":0,"lastAddEnergyTime":0,"unlimitEnergyEndUTCTimeInSeconds":0,"isInit":false,"items":{},"autoClaimItems":{},"resetedStorage":false,"sid":0})"},
      {FreshJson<StorageTMatchShop>(), R"({"purchasedTimes":{}})"},
      {FreshJson<StorageTMatch>(), R"({"mainLevel":0,"mainLevelFailCnt":0,"levelBoost":{"useLighting":false,"useClock":false},"hpGameSuccessTime":0,"dailyTicketGetCount":0,"dailyRecord":0,"dailyRecoverFlag":false,"glodenHatter":{"winningStreakCnt":0,"glodenHatterGuid":false},"starChest":{"totalStars":0,"curIndex":0,"lastShowedStars":0},"levelChest":{"totalLevel":0,"curIndex":0,"lastShowedLevel":0},"tMShop":{"purchasedTimes":{}},"guide":{"guideFinished":{},"guidingId":0,"worldIntroFinished":{}},"weeklyChallenge":{"curWeekId":0,"curLevel":0,"curCollectItemNum":0,"curClaimCnt":0,"popup":false},"reviveGiftPack":{"level":0,"notBuyTimes":0,"lastBuyTime":0,"lastShowTime":0}})"},
  };
  // EXPECT rather than ASSERT lets one run report every record that differs. Rows count from 0, so
  // "row 2" is StorageNode.
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].first, table[i].second) << "row " << i;
}

// One way of writing a value. Writing the same value twice tells the styles apart: a count of 1
// means only a change counts, 2 means every write counts, 0 means the write is never counted.
struct StyleCase {
  const char* name;
  std::function<void()> write;  // run twice with the same value
  // Local version after both writes, starting from 0.
  uint64_t versionAfterTwo;
  // Whether the two writes together left the manager's sync flag raised.
  bool syncForce;
};

// Pins, for one setter or collection of each style, how repeated writes are counted and whether
// they raise the sync flag. A setter moved to another style shows up here by its row name.
TEST_F(StorageRecordsTest, WriteStylesCountAsDeclared) {
  auto* main = Get<StorageMain>();
  auto* tarv = Get<StorageTarv>();
  auto* tm = Get<StorageTMatch>();
  auto* bp = &main->BattlePassData();
  // The "change" rows write something other than the default, or the first write would not count
  // either. The "always, save" row does the opposite: it writes 0 over the default 0 and must
  // still reach 2. The string row builds a new string each time, so equality has to go by content.
  // The "k" row stores a new object on each run, which counts twice, while setting key 1 to 5
  // again counts once.
  const std::vector<StyleCase> cases = {
      {"change", [&] { tarv->LikeUsData().SetIsLiked(true); }, 1, false},
      {"change, save", [&] { main->SetNotFirstPlay(true); }, 1, true},
      {"always", [&] { tarv->LikeUsData().SetHasPopuped(true); }, 2, false},
      {"always, save", [&] { bp->SetCurBattlePassID(0); }, 2, true},
      {"quiet", [&] { main->SetLocalFirstRunTimeStamp(5); }, 0, false},
      {"quiet m3", [&] { Get<StorageM3Game>()->SetPlayedLevelCount(3); }, 0, false},
      {"quiet ad login time", [&] { main->AdData().SetLoginTime(7); }, 0, false},
      {"string by content", [&] { Get<StorageCommon>()->SetName(std::string("a")); }, 1, false},
      {"list save-now", [&] { main->Guide().FinishedGuideStep().Add(1); }, 2, true},
      {"list no flag", [&] { Get<StorageActivity>()->ActivityTMBattlePass().Set("k", std::make_shared<StorageTMBattlePass>()); }, 2, false},
      {"set same item", [&] { tm->TMShop().PurchasedTimes().Set(1, 5); }, 1, false},
  };
  for (auto& c : cases) {
    // Both are reset for each row. A flag left up by "change, save" would otherwise be read by the
    // "always" row, which expects it down.
    Manager()->SetLocalVersion(0);
    Manager()->SetSyncForce(false);
    c.write();
    c.write();
    EXPECT_EQ(L(), c.versionAfterTwo) << c.name;
    EXPECT_EQ(Manager()->SyncForce(), c.syncForce) << c.name;
  }
  // Reading a main level below 1 stores 1, as a saving change.
  Manager()->SetLocalVersion(0);
  // This getter writes. A fresh record holds 0, so the call returns 1, stores it and counts one
  // change; the two checks below depend on this line having run first.
  EXPECT_EQ(tm->MainLevel(), 1);
  EXPECT_EQ(L(), 1u);
  // The last row of the table ended with the flag down, so the read alone has raised it.
  EXPECT_TRUE(Manager()->SyncForce());
  // A locked choice reads -1.
  StorageItem item;
  item.SetStatus(2);
  item.SetLocked(true);
  // The lock takes precedence over the status of 2 that was set before it.
  EXPECT_EQ(item.Status(), -1);
}

// For most operations a collection counts calls, not effects: removing something absent still
// counts. Calls that throw, reads, and a Set() of an equal value do not. The steps share one list
// and one dictionary, so their order matters.
TEST_F(StorageRecordsTest, CollectionsCountEveryCallingOperationAndOnlyThose) {
  // Neither collection belongs to a record, yet both report their changes to the manager's
  // version.
  StorageList<int32_t> list;
  StorageDictionary<int32_t, int32_t> dict(false, true);
  // Runs one operation from version 0 and returns how far it moved the version.
  auto count = [&](const std::function<void()>& op) {
    Manager()->SetLocalVersion(0);
    op();
    return L();
  };
  // The list is empty, so nothing is removed here, matched by the predicate below or added by the
  // empty range, and each of those calls still counts 1.
  EXPECT_EQ(count([&] { list.Remove(9); }), 1u);
  EXPECT_EQ(count([&] { list.RemoveAll([](int v) { return v > 100; }); }), 1u);
  EXPECT_EQ(count([&] { list.Clear(); }), 1u);
  EXPECT_EQ(count([&] { list.AddRange({}); }), 1u);
  // Index 3 lies past the end of an empty list. The range check comes before the counting, so a
  // refused call leaves the version at 0.
  EXPECT_EQ(count([&] { EXPECT_THROW(list.Insert(3, 1), std::out_of_range); }), 0u);
  EXPECT_EQ(count([&] { EXPECT_THROW(list.RemoveAt(0), std::out_of_range); }), 0u);
  EXPECT_EQ(count([&] { dict.Remove(4); }), 1u);
  EXPECT_EQ(count([&] { dict.Add(1, 2); }), 1u);
  // Key 1 already exists, so Add() throws, where Set() would replace the value.
  EXPECT_EQ(count([&] { EXPECT_THROW(dict.Add(1, 3), std::invalid_argument); }), 0u);
  // This also shows that the refused Add() left the 2 in place: had it stored 3, setting 2 would
  // count as a change.
  EXPECT_EQ(count([&] { dict.Set(1, 2); }), 0u);
  EXPECT_EQ(count([&] { dict.Set(20, 2); }), 1u);
  EXPECT_EQ(count([&] { (void)dict.ContainsKey(1); }), 0u);
  EXPECT_TRUE(Manager()->SyncForceRemote());
  std::string j;
  SaveJsonWriter out(&j, nullptr);
  QuenlowSDK::Storage::detail::WriteValue(dict, out);
  out.Finish();
  // Integer keys become JSON strings. Both sides are parsed, so spacing and key order play no part
  // in this comparison.
  EXPECT_EQ(nlohmann::json::parse(j), nlohmann::json::parse(R"({"1":2,"20":2})"));
}

// Clear() does not bring back the freshly built state: optional strings end as "" where a new
// record has null. It also counts its changes like ordinary writes.
TEST_F(StorageRecordsTest, ClearResetsThroughTheSettersAndClearsNestedRecords) {
  auto* node = new StorageNode();
  std::unique_ptr<StorageNode> owner(node);
  node->SetSelectedItemId(std::string("text"));
  node->SetStatus(5);
  for (int i = 0; i < 3; ++i) node->Items().Add(std::make_shared<StorageItem>());
  // The setup writes above are counted too, so the version is zeroed to leave only what Clear()
  // adds.
  Manager()->SetLocalVersion(0);
  node->Clear();
  EXPECT_EQ(*node->SelectedItemId(), "");
  EXPECT_EQ(node->Status(), 0);
  EXPECT_EQ(node->Items().Count(), 0);
  // The id was 0 all along and adds nothing, and the three items go in a single list clear: 1 + 1
  // + 1 = 3.
  EXPECT_EQ(L(), 3u);  // string, int, list
  StorageMain main;
  main.CommonData().SetLastPopupRateUs(std::string("x"));
  main.Clear();
  // The dereference relies on Clear() leaving an empty string rather than null. The nested record
  // was reached through its parent's Clear().
  EXPECT_EQ(*main.CommonData().LastPopupRateUs(), "");
}

// An amount must come back exactly, both from the live counter and after a trip through its JSON
// text.
TEST_F(StorageRecordsTest, MaskedCountersAreExactForEveryAmountAndKeepTheirStoredForm) {
  StorageTarvDiamond d;
  // 16777217 is the first whole number a 32-bit float cannot hold; it would come back as 16777216.
  // The list ends at the largest int32_t.
  for (int32_t v : {1, 3, 255, 16777216, 16777217, 123456789, 2147483646, 2147483647}) {
    for (int rep = 0; rep < 20; ++rep) {
      // Going through 0 makes the next SetValue() a real change in every round. Without it, rounds
      // after the first would write an equal value, which the checks below show is not counted.
      d.SetValue(0);
      d.SetValue(v);
      ASSERT_EQ(d.GetValue(), v) << v;
      std::string j = d.JsonText(false);
      StorageTarvDiamond back;
      back.FillJson(nlohmann::ordered_json::parse(j));
      ASSERT_EQ(back.GetValue(), v) << j;
    }
  }
  // The rounds above have moved the version and may have raised the flag, so both start again
  // here.
  Manager()->SetLocalVersion(0);
  Manager()->SetSyncForce(false);
  d.SetValue(3);
  d.SetValue(3);
  EXPECT_EQ(L(), 1u);
  d.SetValue(-5);
  // Negative amounts are stored as 0. Going from 3 to 0 is a change, hence version 2 below.
  EXPECT_EQ(d.GetValue(), 0);
  EXPECT_EQ(L(), 2u);
  EXPECT_TRUE(Manager()->SyncForce());
  StorageSafeCount s;
  // The diamond counter left the flag up. It has to come down first to show that this counter,
  // with the same stored keys, does not raise it.
  Manager()->SetSyncForce(false);
  s.SetValue(7);
  EXPECT_FALSE(Manager()->SyncForce());
}

TEST_F(StorageRecordsTest, FloatsAreWrittenShortestAndStoredJsonFillsInPlace) {
  Get<StorageM3Game>()->SetDifficultyAdjust(0.1f);
  // As a double, 0.1f is 0.10000000149..., so the number must be written from the float itself.
  // The comma in the search text marks the end of the number and rules out a longer one.
  EXPECT_NE(Manager()->ToJson().find("\"difficulty_adjust\":0.1,"), std::string::npos);
  Get<StorageMain>()->HomeData().NewRoomList().Add(4);
  // Loading fills the records as they stand: the 4 stays and the 5 goes after it. A caller that
  // wants the loaded save alone has to clear first.
  Manager()->FromJson(R"({"StorageMain":{"homeData":{"new_room_list":[5]}}})");
  EXPECT_EQ(Get<StorageMain>()->HomeData().NewRoomList().Count(), 2);  // appended
  // Rooms are keyed by integers, so "x" cannot be a key and the load throws.
  EXPECT_THROW(Manager()->FromJson(R"({"StorageMain":{"homeData":{"rooms":{"x":{}}}}})"), StorageFormatError);
  EXPECT_EQ(Get<StorageMain>()->HomeData().NewRoomList().Count(), 2);  // nothing changed
}

// The next id is one more than the larger of the stored id and 1000000. So 999999 gives 1000001,
// not 1000000, and 1000500 gives 1000501.
TEST_F(StorageRecordsTest, SerialIdsStartAboveAMillion) {
  struct Case {
    int32_t stored, next;
  };
  for (auto c : {Case{0, 1000001}, Case{42, 1000001}, Case{999999, 1000001}, Case{1000000, 1000001},
                 Case{1000500, 1000501}}) {
    StorageCurrency currency;
    currency.SetSid(c.stored);
    EXPECT_EQ(currency.NextSid(), c.next) << c.stored;
    EXPECT_EQ(currency.Sid(), c.next) << c.stored;  // kept, so the next call moves on
    // With 42 stored, the first call gives 1000001 and this one 1000002.
    EXPECT_EQ(currency.NextSid(), c.next + 1) << c.stored;
  }
}

// The old plain count moves into the masked counter at the first read or write of DiamondValue,
// and the merged flag keeps that from happening twice. Each block uses its own record, so no merge
// carries over.
TEST_F(StorageRecordsTest, OldDiamondsMergeOnceIntoTheMaskedCounter) {
  {
    // The first read moves the plain count; the plain field is never read again.
    StorageTarv tarv;
    tarv.SetDiamond(40);
    // Reading does the merge: it copies the 40 and sets the flag checked on the next line.
    EXPECT_EQ(tarv.DiamondValue(), 40);
    EXPECT_TRUE(tarv.MergedDiamond());
    EXPECT_EQ(tarv.TarvelDiamond().GetValue(), 40);
    tarv.SetDiamond(99);
    // Still 40: once the flag is set, the plain field's 99 is ignored.
    EXPECT_EQ(tarv.DiamondValue(), 40);
  }
  {
    // A write before any read merges first, then the written value wins.
    StorageTarv tarv;
    tarv.SetDiamond(40);
    Manager()->SetSyncForce(false);
    // The merge has to happen before the 5 is stored. If it were left for the next read, the old
    // 40 would come in on top of the written value.
    tarv.SetDiamondValue(5);
    EXPECT_TRUE(tarv.MergedDiamond());
    EXPECT_EQ(tarv.DiamondValue(), 5);
    EXPECT_TRUE(Manager()->SyncForce());
  }
  {
    // An already merged save keeps its masked count.
    StorageTarv tarv;
    tarv.FillJson(nlohmann::json::parse(R"({"diamond":40,"mergedDiamond":true,"tarvelDiamond":{"_vc0":1.5,"_vc1":2}})"));
    // The masked pair reads as 14. A second merge would have brought in the plain 40.
    EXPECT_EQ(tarv.DiamondValue(), 14);
  }
  {
    // Taking a save without the masked counter (clear, then fill) must not keep this device's diamonds.
    StorageTarv tarv;
    tarv.SetDiamondValue(25);
    // The JSON below has no masked counter, and filling leaves absent keys alone, so without this
    // Clear() the 25 would survive the load.
    tarv.Clear();
    tarv.FillJson(nlohmann::json::parse(R"({"mergedDiamond":true})"));
    EXPECT_EQ(tarv.DiamondValue(), 0);
  }
}

// Days are UTC calendar days, not spans of 24 hours. The calls build on each other, so each
// expectation depends on the time passed just before it.
TEST_F(StorageRecordsTest, ActiveDaysCountUtcDaysAndRunsOfConsecutiveDays) {
  const int64_t day = 86400000;
  const int64_t t0 = 19800LL * day + 5 * 3600 * 1000;  // 05:00 UTC on some day
  StorageActiveData data;
  data.RefreshActiveDay(t0);
  EXPECT_EQ(data.TotalActiveDays(), 1u);
  EXPECT_EQ(data.ContinuousActiveDays(), 1u);
  // The time goes in as milliseconds and is kept as seconds.
  EXPECT_EQ(data.LastActiveTime(), static_cast<uint64_t>(t0 / 1000));

  // Later the same UTC day: nothing changes, not even the version.
  uint64_t before = L();
  // 05:00 plus 18 hours is 23:00, still the same UTC day.
  data.RefreshActiveDay(t0 + 18 * 3600 * 1000);
  EXPECT_EQ(L(), before);
  EXPECT_EQ(data.TotalActiveDays(), 1u);

  // Only 20 hours after the first call, but past midnight UTC, so both the total and the run go to
  // 2.
  data.RefreshActiveDay(t0 + day - 4 * 3600 * 1000);  // 01:00 the next day
  EXPECT_EQ(data.TotalActiveDays(), 2u);
  EXPECT_EQ(data.ContinuousActiveDays(), 2u);

  // The last active day was day 1 and this is day 3. The total rises by one, not by the days
  // between, and the run starts again at 1.
  data.RefreshActiveDay(t0 + 3 * day);  // a day skipped
  EXPECT_EQ(data.TotalActiveDays(), 3u);
  EXPECT_EQ(data.ContinuousActiveDays(), 1u);

  // A clock set back never counts.
  data.RefreshActiveDay(t0);
  // The time passed is back on day 0, before the last active day, so the total stays at 3.
  EXPECT_EQ(data.TotalActiveDays(), 3u);
}

TEST_F(StorageRecordsTest, DictionariesKeepTheOrderEntriesWereAddedInThroughSaveAndLoad) {
  auto& rooms = Get<StorageMain>()->HomeData().Rooms();
  // The ids are deliberately out of numeric order, so a container that sorts its keys would fail.
  for (int32_t id : {30, 4, 200, 1}) rooms.Add(id, std::make_shared<StorageRoom>());
  rooms.Remove(200);
  rooms.Set(7, std::make_shared<StorageRoom>());
  // Removing 200 closes the gap without moving the others, and Set() with a new key appends: 30,
  // 4, 1, then 7.
  EXPECT_EQ(rooms.Keys(), (std::vector<int32_t>{30, 4, 1, 7}));
  std::vector<int32_t> looped;
  for (auto& [id, room] : rooms) looped.push_back(id);
  // Looping and Keys() must agree on the order.
  EXPECT_EQ(looped, rooms.Keys());

  // A save from before, its entries in whatever order it holds them: read and written back in that order.
  Manager()->Clear();
  Manager()->FromJson(R"({"StorageCommon":{"abtests":{"zeta":"b","alpha":"a","mid":"c"}}})");
  // Sorted keys would read alpha, mid, zeta.
  EXPECT_EQ(Get<StorageCommon>()->Abtests().Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
  // The raw text is searched because parsing it into a plain nlohmann::json would sort the keys
  // and hide a wrong order.
  EXPECT_NE(Manager()->ToJson().find(R"("abtests":{"zeta":"b","alpha":"a","mid":"c"})"), std::string::npos);
  Manager()->SaveToLocal();
  ReopenAsNewRun();
  // The order also has to survive the local store and a new run, not just the JSON text in memory.
  EXPECT_EQ(Get<StorageCommon>()->Abtests().Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

}  // namespace
