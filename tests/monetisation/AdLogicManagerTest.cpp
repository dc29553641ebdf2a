// The ad placement rules on one test clock: the registry's order, refusal events and their debouncing, the
// one-shot suppression, the interstitial positions' cool-downs and daily counts, banners, remove-ads and the
// daily rewarded-video milestones.
#include <gtest/gtest.h>

#include "config/hub/AdConfigManager.h"
#include "engine/platform/Prefs.h"
#include "monetisation/AdLogicManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageCommon.h"
#include "storage/records/StorageMain.h"
#include "storage/records/StorageTMatch.h"

using Bi = QuenlowSDK::Network::API::Protocol::BiEventCommon;
using QuenlowSDK::Storage::StorageCommon;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageTMatch;

namespace {

constexpr int64_t kDay = 86400000;
// 20000 whole days put the base at UTC midnight, so adding 10 hours leaves 14 hours before the
// daily counts roll over.
constexpr int64_t k10h = 20000 * kDay + 10 * 3600000;  // some day at 10:00:00 UTC

// Holds the test clock's time at which the event reached the sink, so that a delay can be measured
// from the moment of the decision.
struct Event {
  CommonMonetizationAdEventType type;
  std::string placement;
  CommonMonetizationAdEventFailedReason reason;
  int64_t at;
};

// The two sinks collect what the rules would report, and the tests steer decisions through stored
// levels, flags and the clock. Frames must be run for delayed events and answers to arrive.
class AdLogicManagerTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    clock->SetUtcMs(k10h);
    // Level 20 is above both unlock levels in Config, 10 for interstitials and 15 for banners, so
    // level checks pass unless a test lowers it.
    Get<StorageTMatch>()->SetMainLevel(20);
    Config(180, 10);
    Rules()->adEventSink = [this](CommonMonetizationAdEventType t, const std::string& p,
                                  CommonMonetizationAdEventFailedReason r) {
      events.push_back({t, p, r, clock->NowUtcMs()});
    };
    Rules()->appEventSink = [this](const std::string& name) { appEvents.push_back(name); };
  }
  AdLogicManager* Rules() { return AdLogicManager::Instance(); }
  // Interstitial positions 1 and 2 of group 1 and banner position 1 of group 100.
  void Config(int showInterval, int limitPerDay) {
    auto doc = nlohmann::json::object();
    // Every list is present, if only as an empty array, and the ones the rules need are filled in
    // below.
    for (const char* key : {"version", "mailclaimreward", "global", "control", "rvad", "bonus", "removead",
                            "rvshoplist", "rvshopchain", "activitycontrol"})
      doc[key] = nlohmann::json::array();
    doc["mapping"] = {{{"Id", 1}, {"UserGroup", 0}, {"AdInterstitial", 1}}};
    doc["adinterstitial"] = nlohmann::json::array();
    // Both positions get the same limits and the same group, so differences between them in a test
    // come from what was shown and not from the config.
    for (int place : {1, 2})
      doc["adinterstitial"].push_back({{"Id", place}, {"PlaceId", place}, {"GroupId", 1}, {"UnlockTMLevel", 10},
                                       {"ShowInterval", showInterval}, {"LimitPerDay", limitPerDay}});
    // The second row has the same place in another group and unlocks at 99. If the group were
    // ignored and that row picked, the banner would stay locked at level 15.
    doc["adbanner"] = {{{"Id", 1}, {"PlaceId", 1}, {"GroupId", 100}, {"UnlockLevel", 15}},
                       {{"Id", 2}, {"PlaceId", 1}, {"GroupId", 7}, {"UnlockLevel", 99}}};
    auto* module = Quenlow::ConfigHub::Ad::AdConfigManager::Instance();
    ASSERT_TRUE(module->TryParseJsonData(doc.dump()));
    module->IsLoaded = true;
  }
  // Init, with an interstitial always ready (the ads manager's answer stands behind this check otherwise).
  void InitReady() {
    // Init comes first, so that the check registered next is the one in force. A check answers
    // true to refuse, so false here means an ad is ready.
    ASSERT_TRUE(Rules()->Init());
    Rules()->RegisterFailDelegate(AD_Type::Interstitial, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL,
                                  [](const std::string&) { return false; });
  }
  std::vector<Event> Refusals() {
    std::vector<Event> out;
    for (const auto& e : events)
      if (e.type == Bi::COMMON_MONETIZATION_EVENT_REWARD_VIDEO_SHOULD_NOT_DISPLAY ||
          e.type == Bi::COMMON_MONETIZATION_EVENT_INTERSTITIAL_AD_SHOULD_NOT_DISPLAY)
        out.push_back(e);
    return out;
  }
  // The reason the failed-level position is refused with now, or AdNone when it is allowed.
  CommonMonetizationAdEventFailedReason FailedLevelDecision() {
    // Clears the collected events, so a test that needs earlier ones must read them before calling
    // this. The call is also a real decision: it uses up a pending suppression.
    events.clear();
    if (Rules()->ShouldShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFailed, true))
      return Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NONE;
    // Interstitial refusals are sent after 1000 ms, so 1.2 s is enough to see one. It also moves
    // the test clock on, which is why callers set the clock to a fixed time before each step.
    RunSeconds(1.2f);
    auto r = Refusals();
    // AD_CUSTOM stands for a refusal that sent no event, so it cannot be mistaken for a
    // permission.
    return r.empty() ? Bi::COMMON_MONETIZATION_EVENT_REASON_AD_CUSTOM : r.back().reason;
  }
  std::vector<Event> events;
  std::vector<std::string> appEvents;
};

TEST_F(AdLogicManagerTest, ChecksRunInReasonOrderWhateverTheRegistrationOrder) {
  std::vector<int> ran;
  // Each check notes its number and then refuses, so the list shows both the order of the checks
  // and where they stopped.
  auto failing = [&ran](int reason) {
    return [&ran, reason](const std::string&) {
      ran.push_back(reason);
      return true;
    };
  };
  Rules()->RegisterFailDelegate(AD_Type::RewardVideo, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL, failing(7));
  Rules()->RegisterFailDelegate(AD_Type::RewardVideo, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_OVERDISPLAY, failing(4));
  EXPECT_FALSE(Rules()->ShouldShowRV("Lives", false));
  // The check registered second runs first, and its refusal ends the decision: the other one never
  // runs, so 7 is missing.
  EXPECT_EQ(ran, std::vector<int>{4});
  EXPECT_TRUE(Rules()->ShouldShowMrec("any", true));  // no check in force

  Rules()->RegisterFailDelegate(AD_Type::CrossPromotion, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL, failing(7));
  // Longer than the delay of a rewarded-video refusal, which is a little over 5 s, so a delayed
  // event would have arrived by now.
  RunSeconds(6);
  EXPECT_TRUE(Refusals().empty()) << "a decision without analytics sends none";
}

TEST_F(AdLogicManagerTest, RefusalsAreDebouncedPerPlacementAndCarryTheLaterReason) {
  // Both checks read this variable by reference and compare it with their own reason, so exactly
  // one of them refuses at a time and the test can switch between them.
  auto reason = Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL;
  Rules()->RegisterFailDelegate(AD_Type::RewardVideo, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL,
                                [&reason](const std::string&) { return reason == Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NOFILL; });
  Rules()->RegisterFailDelegate(AD_Type::RewardVideo, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NEWUSERLEVEL,
                                [&reason](const std::string&) { return reason == Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NEWUSERLEVEL; });
  EXPECT_FALSE(Rules()->ShouldShowRV("Lives", true));
  // Falls inside the delay of the first refusal, so the second one meets an event that is still
  // waiting.
  RunSeconds(3);
  reason = Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NEWUSERLEVEL;
  int64_t second = clock->NowUtcMs();
  EXPECT_FALSE(Rules()->ShouldShowRV("Lives", true));
  // Small steps of 0.05 s keep the time of sending precise enough for the narrow bounds below.
  RunSeconds(10, 0.05f);
  auto sent = Refusals();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].reason, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NEWUSERLEVEL);
  // The delay starts again with the second refusal. Had it kept running from the first, 3 s
  // earlier, the event would have come about 2100 ms after the second instead of at least 5100.
  EXPECT_GE(sent[0].at - second, 5100);
  EXPECT_LE(sent[0].at - second, 5250);

  // Interstitial refusals after 1000 ms; a reason without a delay at once.
  events.clear();
  InitReady();
  // Level 1 is below the unlock level of 10, which gives the new-user reason.
  Get<StorageTMatch>()->SetMainLevel(1);
  int64_t asked = clock->NowUtcMs();
  EXPECT_FALSE(Rules()->ShouldShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish, true));
  RunSeconds(2, 0.05f);
  ASSERT_EQ(Refusals().size(), 1u);
  EXPECT_EQ(Refusals()[0].reason, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NEWUSERLEVEL);
  EXPECT_NEAR(static_cast<double>(Refusals()[0].at - asked), 1000, 150);
  events.clear();
  // A background time of this very moment puts the common cool-down in force. The level goes back
  // to 20 so that the level check does not refuse first, and no frames run before the event is
  // looked for.
  Rules()->backgroundStartTime_HV_Core = clock->NowUtcMs();
  Get<StorageTMatch>()->SetMainLevel(20);
  EXPECT_FALSE(Rules()->ShouldShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish, true));
  ASSERT_EQ(Refusals().size(), 1u);
  EXPECT_EQ(Refusals()[0].reason, Bi::COMMON_MONETIZATION_EVENT_REASON_AD_COMMON_COOLDOWN);
}

TEST_F(AdLogicManagerTest, AShownInterstitialHoldsBothTripleMatchPositionsThroughTheirCoolDown) {
  InitReady();
  ASSERT_TRUE(Rules()->TryShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish));
  EXPECT_EQ(Rules()->GetInterstitialWatchCount_HV_Core(eAdInterstitial::TMatchLevelFinish), 1);
  // The start left a suppression for the next decision. It is reported although the 180 s
  // cool-down is still running too, so the suppression is checked ahead of it.
  clock->SetUtcMs(k10h + 120000);
  EXPECT_EQ(FailedLevelDecision(), Bi::COMMON_MONETIZATION_EVENT_REASON_AD_MYSTERY_POWER);
  // With the suppression used up, the cool-down shows: 150 s is less than 180 s, and the
  // failed-level position is held although it was the finish position that was shown.
  clock->SetUtcMs(k10h + 150000);
  EXPECT_EQ(FailedLevelDecision(), Bi::COMMON_MONETIZATION_EVENT_REASON_AD_SEPERATE_COOLDOWN);
  // One second past the interval, counted from the start at k10h.
  clock->SetUtcMs(k10h + 181000);
  EXPECT_EQ(FailedLevelDecision(), Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NONE);

  // A rewarded-video start suppresses exactly the next interstitial decision.
  Rules()->PlayRV("Lives", nullptr);
  EXPECT_EQ(FailedLevelDecision(), Bi::COMMON_MONETIZATION_EVENT_REASON_AD_MYSTERY_POWER);
  EXPECT_EQ(FailedLevelDecision(), Bi::COMMON_MONETIZATION_EVENT_REASON_AD_NONE);
}

TEST_F(AdLogicManagerTest, TheDailyLimitRefusesWithoutADecisionAndMidnightClearsOnlyTheCounts) {
  // An interval of 0 takes the cool-down out of play, leaving only the limit of 3 a day.
  Config(0, 3);
  InitReady();
  for (int i = 0; i < 3; ++i) {
    // The decision after a start is the suppressed one.
    if (i) { EXPECT_FALSE(Rules()->ShouldShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish, false)); }
    ASSERT_TRUE(Rules()->TryShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish)) << i;
    RunFrames(2);
  }
  events.clear();
  EXPECT_FALSE(Rules()->TryShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish));
  RunSeconds(2);
  // The limit turns the start down before any decision is made, so no refusal event is sent, not
  // even after the delay.
  EXPECT_TRUE(events.empty());
  std::string lastShow = engine::Prefs::GetString("ad_Interstitial_last_show_time_pos_1");
  EXPECT_EQ(engine::Prefs::GetInt("ad_Interstitial_pos_1"), 3);

  // Whole days plus one give the next UTC midnight, and 60000 ms more is 00:01 of day 20001.
  clock->SetUtcMs((k10h / kDay + 1) * kDay + 60000);
  EXPECT_EQ(Rules()->GetInterstitialWatchCount_HV_Core(eAdInterstitial::TMatchLevelFinish), 0);
  // The time of the last show must outlive midnight, or a cool-down that spans it would be lost.
  EXPECT_EQ(engine::Prefs::GetString("ad_Interstitial_last_show_time_pos_1"), lastShow);
  // This is the suppression left by the third start. The limit refusal made no decision and so did
  // not use it up, and midnight did not clear it; the start after it succeeds.
  EXPECT_FALSE(Rules()->ShouldShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish, false));
  EXPECT_TRUE(Rules()->TryShowInterstitial_HV_Core(eAdInterstitial::TMatchLevelFinish));
}

TEST_F(AdLogicManagerTest, ALastShowTimeThatIsNotANumberIsMovedAsideAndReadsAsZero) {
  InitReady();
  // "12x" shows that a number at the front is not enough: the whole text has to read as one.
  for (const char* stored : {"soon", "12x", ""}) {
    engine::Prefs::SetString("ad_Interstitial_last_show_time_pos_2", stored);
    log.clear();
    EXPECT_EQ(Rules()->GetInterstitialLastShowTime(eAdInterstitial::TMatchLevelFailed), 0) << stored;
    EXPECT_EQ(CountLog(engine::LogType::Error), 1u) << stored;
    // With the key gone, the next read finds nothing stored and does not log the same error again.
    EXPECT_FALSE(engine::Prefs::HasKey("ad_Interstitial_last_show_time_pos_2"));
  }
  // A last show far in the past does not wrap the cool-down sum.
  engine::Prefs::SetString("ad_Interstitial_last_show_time_pos_2", "-9223372036854775000");
  EXPECT_FALSE(Rules()->IsInterstitialInCD_HV_Core(eAdInterstitial::TMatchLevelFailed));
}

TEST_F(AdLogicManagerTest, RemoveAdsEitherFlagOrAGrantedTimeRefusesInterstitialsAndBanners) {
  InitReady();
  // Level 15 unlocks both kinds, so the later refusals can come only from the grants.
  Get<StorageTMatch>()->SetMainLevel(15);
  EXPECT_TRUE(Rules()->ShouldShowBanner(eAdBanner::TMatch)) << "group 100 unlocks at its level";
  const std::function<void()> grants[] = {
      [this] { Get<StorageMain>()->SetRemoveAd(true); },
      [this] { Get<StorageMain>()->RemoveAds().SetIsBuy(true); },
      [this] { Get<StorageMain>()->AdData().SetNoADEndTime(clock->NowUtcMs() + 60000); },
  };
  // All three grants are reset before each round, so that each one has to refuse by itself. The
  // granted time runs for 60 s, well beyond the 1.2 s the decision helper uses up before the
  // banner is asked.
  for (size_t i = 0; i < std::size(grants); ++i) {
    Get<StorageMain>()->SetRemoveAd(false);
    Get<StorageMain>()->RemoveAds().SetIsBuy(false);
    Get<StorageMain>()->AdData().SetNoADEndTime(0);
    grants[i]();
    EXPECT_EQ(FailedLevelDecision(), Bi::COMMON_MONETIZATION_EVENT_REASON_AD_PAID) << i;
    EXPECT_FALSE(Rules()->ShouldShowBanner(eAdBanner::TMatch)) << i;
  }
}

TEST_F(AdLogicManagerTest, BannersNeedInitTheirLevelAndANonPayingPlayer) {
  // Nothing has called Init yet, and the level is already 20, so the missing Init alone decides.
  EXPECT_FALSE(Rules()->ShouldShowBanner(eAdBanner::TMatch));
  InitReady();
  Get<StorageTMatch>()->SetMainLevel(14);
  EXPECT_FALSE(Rules()->ShouldShowBanner(eAdBanner::TMatch));
  Get<StorageTMatch>()->SetMainLevel(15);
  EXPECT_TRUE(Rules()->ShouldShowBanner(eAdBanner::TMatch));
  // 99 cents is enough to count as paying; the rule does not wait for a full dollar.
  Get<StorageCommon>()->SetRevenueUSDCents(99);
  EXPECT_FALSE(Rules()->ShouldShowBanner(eAdBanner::TMatch));
  EXPECT_FALSE(Rules()->IsBannerUnlock(eAdBanner::Free));  // no row
  EXPECT_FALSE(Rules()->Init()) << "a second Init changes nothing";
  RunSeconds(2);
  EXPECT_TRUE(Refusals().empty()) << "banner refusals send no event";
}

TEST_F(AdLogicManagerTest, AStartWithNothingReadyAnswersNoOnTheNextFrame) {
  std::vector<bool> answers;
  // The start itself returns true even with nothing to show. The failure reaches the caller only
  // through the callback, one frame later, so the callback never runs inside the call.
  EXPECT_TRUE(Rules()->PlayRV("Lives", [&answers](bool ok, const std::string&) { answers.push_back(ok); }));
  EXPECT_TRUE(answers.empty());
  RunFrames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  RunFrames(3);
  EXPECT_EQ(answers.size(), 1u);
  // The stored callback is let go once it has answered, so a later video cannot call it again.
  EXPECT_TRUE(Rules()->rewardedVideoCallback == nullptr);
}

TEST_F(AdLogicManagerTest, TheFifteenthRewardedVideoOfADayReportsTheFirstMilestoneOnce) {
  for (int i = 1; i <= 14; ++i) Rules()->AddRewardWatchCount();
  EXPECT_TRUE(appEvents.empty());
  Rules()->AddRewardWatchCount();
  EXPECT_EQ(appEvents, std::vector<std::string>{"RV_DIDREWARD_STAGE_1"});
  Rules()->AddRewardWatchCount();
  EXPECT_EQ(appEvents.size(), 1u);
  // The 16th was counted above, so this runs from the 17th to the 50th and takes in the other
  // three milestones, each reported once and in order.
  for (int i = 17; i <= 50; ++i) Rules()->AddRewardWatchCount();
  EXPECT_EQ(appEvents, (std::vector<std::string>{"RV_DIDREWARD_STAGE_1", "RV_DIDREWARD_STAGE_2",
                                                 "RV_DIDREWARD_STAGE_3", "RV_DIDREWARD_STAGE_4"}));
  // One second past the next midnight: the count starts again at 1, and the milestone state is
  // cleared with it, so the new day can report its stages afresh.
  clock->SetUtcMs((k10h / kDay + 1) * kDay + 1000);
  Rules()->AddRewardWatchCount();
  EXPECT_EQ(Get<StorageCommon>()->AdRewardWatchedCount(), 1);
  EXPECT_EQ(Get<StorageCommon>()->AdCountStageState(), 0);
}

}  // namespace
