// The ad sub-system on one test clock: the user layer, rewarded-video cool-downs and daily caps by row, the
// bonus of a video by row, interstitials that count only once watched long enough, and the player counters.
#include <gtest/gtest.h>

#include <utility>

#include <nlohmann/json.hpp>

#include "analytics/QLBI.h"
#include "economy/DiamondModel.h"
#include "engine/core/Input.h"
#include "monetisation/AdDataConfigManager.h"
#include "framework/core/WindowPort.h"
#include "monetisation/AdSubSystem.h"
#include "network/proto/halvory_bi.pb.h"
#include "services/AudioManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageMain.h"
#include "support/SdkLogCapture.h"
#include "tests/monetisation/AdTableTesting.h"

using QuenlowSDK::Storage::StorageMain;

namespace {

constexpr int64_t kDay = 86400000;
// Times are built as kDay0 plus days and hours. The day-boundary tests use them as local times
// too, so they need a local offset of zero.
constexpr int64_t kDay0 = 20000 * kDay;  // some day at 00:00 UTC
constexpr int32_t kAds = halvory_bi::BiEventHalvory::ITEM_CHANGE_REASON_ADS;

// Runs the AdSubSystem singleton against a small table, real test storage and a clock moved by
// hand. SetUp loads the table, then starts the sub-system and makes videos ready and watched;
// tests change those flags, move the clock and read back the save, the log and the callbacks.
class AdSubSystemTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    // 10:00 is clear of both midnight, where daily counts restart, and 03:00, where the active day
    // turns. It is set before anything is stamped with the time.
    clock->SetUtcMs(kDay0 + 10 * 3600000);
    InitManager();
    // Row 1 carries all limits: 300 s between videos, 3 a day, and bonus 5, which leads to 7 of
    // reward 101, seen by the tests as diamonds. Row 2 has the same bonus but no limits, and row 3
    // has no bonus.
    auto table = nlohmann::json{
        {"version", {{{"adVersion", 1}}}},
        {"rvad",
         {{{"id", 1}, {"placeId", "P_ROW"}, {"showInterval", 300}, {"limitPerDay", 3}, {"bonus", 5}},
          {{"id", 2}, {"placeId", "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_CHANCE"}, {"bonus", 5}},
          {{"id", 3}, {"placeId", "P_NOBONUS"}, {"bonus", 0}}}},
        {"bonus", {{{"id", 5}, {"rewardid", 101}, {"num", 7}}}},
        {"rvshoplist", nlohmann::json::array()},
        {"rvshopchain", nlohmann::json::array()},
        {"global", {{{"IntSucTime", 5}, {"ResurrectionAdExtraCoin", {0, 10, 20}}}}},
        {"control", {{{"user_type", 100}, {"order", 1}}}},
        {"activitycontrol", nlohmann::json::array()}};
    Quenlow::AdDataConfigManager::Instance()->InitConfigsByText(table.dump());
    // Init comes after the table, so the start finds the control row for layer 100.
    Ads()->Init();
    // rvReady says a video can start; rvResult is how it ends, true for watched and false for
    // cancelled.
    Ads()->rvReady = Ads()->rvResult = true;
    // The hook is static. A test's lambda left in it would hold references to locals that are
    // gone, so TearDown puts this one back.
    savedShow = AdSubSystem::ShowGrantedRewards();
  }
  void TearDown() override {
    AdSubSystem::ShowGrantedRewards() = savedShow;
    StorageTest::TearDown();
  }
  AdSubSystem::ShowRewards savedShow;
  static AdSubSystem* Ads() { return AdSubSystem::Instance(); }
  // True only if the placement is refused for this very reason: "AdOverdisplay" needs a line with
  // "refused: CommonMonetizationEventReasonAdOverdisplay". An allowed placement and one refused
  // for another reason both give false. The log is cleared first so that an earlier refusal cannot
  // match.
  bool Refused(const std::string& placement, const std::string& reason) {
    lines.clear();
    if (Ads()->CanPlayRV(placement)) return false;
    for (const auto& l : lines)
      if (l.find("refused: CommonMonetizationEventReason" + reason) != std::string::npos) return true;
    return false;
  }
  // -1 means the placement has no record at all, as opposed to 0 for a record whose count was
  // restarted.
  int32_t PlayCount(const std::string& placement) {
    std::shared_ptr<QuenlowSDK::Storage::StorageAdPlayRecord> r;
    return Get<StorageMain>()->AdData().AdPlayRecords().TryGetValue(placement, r) ? r->PlayCount() : -1;
  }
  void Advance(int64_t ms) { clock->SetUtcMs(clock->NowUtcMs() + ms); }
  std::vector<std::string> lines;
};

TEST_F(AdSubSystemTest, AFreshSaveGetsLayer100Order1AndAKeptLayerStays) {
  EXPECT_EQ(Ads()->CurUserLayer(), 100);
  EXPECT_EQ(Ads()->CurLayerOrder(), 1);
  ASSERT_NE(Ads()->GetCurControlData(), nullptr);
  Get<StorageMain>()->AdData().SetUserLayer(7);
  // Saving here leaves nothing pending, so the unsaved state checked at the end must come from the
  // new start.
  ASSERT_TRUE(Manager()->SaveToLocal());
  // The next day's start keeps the layer and stamps its login time into the save.
  Advance(kDay);
  // A second instance over the same storage plays the part of a restarted game.
  AdSubSystem fresh;
  fresh.Init();
  EXPECT_EQ(fresh.CurUserLayer(), 7);
  EXPECT_EQ(Get<StorageMain>()->AdData().LoginTime(), clock->NowUtcMs());
  EXPECT_TRUE(Manager()->Unsaved()) << "the login time raises the save's version";
}

TEST_F(AdSubSystemTest, ARowsCoolDownAndDailyCap) {
  EXPECT_FALSE(Ads()->CanPlayRV(1)) << "videos by row are not offered as shipped";
  EXPECT_TRUE(Ads()->CanPlayRV("P_ROW")) << "no record yet";
  int calls = 0;
  // The third argument applies the row's limits; the fourth says the reward comes from outside, so
  // no reward window delays the answer.
  Ads()->PlayRV(1, [&](bool ok) { calls += ok; }, true, true);
  EXPECT_EQ(calls, 1);
  // The cool-down ends exactly at 300 s: 299.9 s is refused, 100 ms later is allowed.
  Advance(299900);
  EXPECT_TRUE(Refused("P_ROW", "AdSeperateCooldown"));
  Advance(100);
  EXPECT_TRUE(Ads()->CanPlayRV("P_ROW"));
  Ads()->PlayRV(1, nullptr, true, true);
  Advance(300000);
  Ads()->PlayRV(1, nullptr, true, true);
  // Waiting out the cool-down once more leaves the daily cap of 3 as the only ground for refusal.
  Advance(300000);
  EXPECT_EQ(PlayCount("P_ROW"), 3);
  EXPECT_TRUE(Refused("P_ROW", "AdOverdisplay"));
  // The first decision of the next local day starts the count again.
  clock->SetUtcMs(kDay0 + kDay + 60000);
  // The order matters: it is this decision that restarts the count, so the 0 is read after it.
  EXPECT_TRUE(Ads()->CanPlayRV("P_ROW"));
  EXPECT_EQ(PlayCount("P_ROW"), 0);
  // Played without its limits, the placement has no cap or cool-down for the rest of the run.
  Ads()->PlayRV(1, nullptr, false, true);
  // Three plays without moving the clock would break both the 300 s cool-down and the cap of 3 if
  // the limits still held.
  Ads()->PlayRV(1, nullptr, false, true);
  Ads()->PlayRV(1, nullptr, false, true);
  EXPECT_TRUE(Ads()->CanPlayRV("P_ROW"));
}

TEST_F(AdSubSystemTest, AVideoByRowGrantsItsBonusOnceWithReasonAdsBeforeTheWindowShows) {
  std::function<void()> close;
  int shown = 0, diamondsWhenShown = -1, countWhenShown = -1;
  bool unsavedWhenShown = true;
  // Stands in for the reward window. It records balance, count and save state at the moment of
  // showing, and keeps onClose so that the test decides when the player closes.
  AdSubSystem::ShowGrantedRewards() = [&](const std::vector<ResData>& rewards, int32_t reason,
                                          const std::array<std::string, 4>& data, std::function<void()> onClose) {
    ++shown;
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(reason, kAds);
    EXPECT_EQ(data[2], "P_ROW");
    diamondsWhenShown = DiamondModel::Instance()->DiamondNumber();
    countWhenShown = PlayCount("P_ROW");
    unsavedWhenShown = Manager()->Unsaved();
    close = std::move(onClose);
  };
  const int32_t before = DiamondModel::Instance()->DiamondNumber();
  // Changes are compared with this starting size, since earlier grants may already be in the list.
  const size_t changes = QLBI::SentItemChanges().size();
  std::vector<bool> answers;
  Ads()->PlayRV(1, [&](bool ok) { answers.push_back(ok); }, true, false);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(diamondsWhenShown, before + 7);
  EXPECT_EQ(countWhenShown, 1);
  EXPECT_FALSE(unsavedWhenShown) << "grant and count are committed before the window shows";
  EXPECT_TRUE(answers.empty()) << "the caller hears of it when the window closes";
  close();
  EXPECT_EQ(answers, std::vector<bool>{true});
  ASSERT_EQ(QLBI::SentItemChanges().size(), changes + 1);
  EXPECT_EQ(QLBI::SentItemChanges().back().reason, kAds);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), before + 7);

  // No window and no grant: a placement without constraints, an outside reward, a row without bonus, a cancel.
  struct Case {
    // `count` is the running total for the placement, not the plays of this case. Row 1 was played
    // once above, so it reaches 2; the cancelled video leaves row 3 at 1.
    int32_t row;
    bool outer, watched;
    const char* placement;
    int32_t count;
  } cases[] = {{2, false, true, "MONETIZATION_AD_EVENT_PLACEMENT_R_MORE_CHANCE", 1},
               {1, true, true, "P_ROW", 2},
               {3, false, true, "P_NOBONUS", 1},
               {3, false, false, "P_NOBONUS", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    Ads()->rvResult = c.watched;
    answers.clear();
    // Limits are off because the clock stands still and row 1 would otherwise be in its cool-down.
    Ads()->PlayRV(c.row, [&](bool ok) { answers.push_back(ok); }, false, c.outer);
    EXPECT_EQ(answers, std::vector<bool>{c.watched});
    EXPECT_EQ(PlayCount(c.placement), c.count);
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), before + 7);

  // A row the table lacks answers no at once.
  answers.clear();
  Ads()->PlayRV(99, [&](bool ok) { answers.push_back(ok); }, true, false);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdSubSystemTest, AStartWithNoVideoReadyAnswersNoOnTheNextFrameWithTheMusicBackAndSaysSo) {
  std::vector<std::string> notices;
  Framework::WindowPort::Server port;
  port.notice = [&notices](const std::string& key) { notices.push_back(key); };
  Framework::WindowPort::Serve(port);
  std::vector<bool> answers;
  Ads()->PlayRV(3, [&](bool ok) { answers.push_back(ok); }, false, true);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(notices.empty()) << "a ready video says nothing";

  answers.clear();
  Ads()->rvReady = false;
  EXPECT_FALSE(Ads()->CanPlayRV("P_ROW"));
  // The refusal arrives a frame later, which leaves a moment to see the playing state and the
  // closed music.
  Ads()->PlayRV(1, [&](bool ok) { answers.push_back(ok); }, true, false);
  // The tap is answered with a word, as the lives window's watch button gives it: the next video is loading.
  EXPECT_EQ(notices, std::vector<std::string>{"&key.UI_POPUP_NOADS_Content"});
  // 1 stands for a rewarded video, 2 for an interstitial and 0 for none.
  EXPECT_EQ(Ads()->PlayingAdState, 1);
  EXPECT_TRUE(Quenlow::AudioManager::MusicClose()) << "closed while a video is asked for";
  RunFrames(1);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Ads()->PlayingAdState, 0);
  EXPECT_FALSE(Quenlow::AudioManager::MusicClose());
  EXPECT_EQ(PlayCount("P_ROW"), -1) << "nothing counted";
}

// The table's IntSucTime of 5 is in seconds and inclusive: 4000 ms up does not count, 5000 ms
// does.
TEST_F(AdSubSystemTest, AnInterstitialCountsOnceWhenUpLongEnough) {
  // With no ad network here every interstitial ends on the next frame, so the clock sets how long it was up.
  struct Case {
    int64_t upMs;
    bool watched;
  } cases[] = {{4000, false}, {5000, true}};
  int32_t counted = 0;
  for (const auto& c : cases) {
    std::vector<bool> answers;
    Ads()->PlayInterstital("P_INT", [&](bool w) { answers.push_back(w); });
    EXPECT_EQ(Ads()->PlayingAdState, 2);
    // The clock moves before the frame runs, because the time on screen is judged when the frame
    // ends the ad.
    Advance(c.upMs);
    RunFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{c.watched}) << c.upMs;
    counted += c.watched;
    EXPECT_EQ(Ads()->PlayedInterstitalToday(), counted);
    EXPECT_EQ(Ads()->PlayingAdState, 0);
  }
  // Whichever of the end and a touch comes second finds nothing pending.
  std::vector<bool> answers;
  Ads()->PlayInterstital("P_INT", [&](bool w) { answers.push_back(w); });
  Advance(6000);
  // The touch lands in the same frame as the ad's end, and the extra Update gives a second pass.
  // One answer and one count show that the pending ad was taken only once.
  engine::InputInjector::TouchBegin(0, {10, 10});
  RunFrames(1);
  Ads()->Update(0);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(Ads()->PlayedInterstitalToday(), counted + 1);
  EXPECT_EQ(Ads()->PendingInterstitial(), "");
}

TEST_F(AdSubSystemTest, TimeWithoutAdsAndItsText) {
  EXPECT_EQ(Ads()->GetNoAdsLeftTimeString(), "00:00");
  Ads()->DebugSetNoAddTime(100);
  // Time is added to what is left: 100 + 3600 = 3700 s, or 1 h 1 min 40 s, and the hour form drops
  // the seconds.
  Ads()->AddNoAdTime(3600, 0);
  EXPECT_EQ(Ads()->GetNoAdsLeftTime(), 3700);
  EXPECT_EQ(Ads()->GetNoAdsLeftTimeString(), "01h01m");
  // Exactly 3600 s is still written as minutes and seconds, hence "60:00" and not an hour form.
  for (auto [left, text] : std::vector<std::pair<int, const char*>>{{3600, "60:00"}, {59, "00:59"}}) {
    Ads()->DebugSetNoAddTime(left);
    EXPECT_EQ(Ads()->GetNoAdsLeftTimeString(), text);
  }
  Ads()->DebugSetNoAddTime(0);
  const int64_t end = Get<StorageMain>()->AdData().NoADEndTime();
  // 30 days in seconds. In milliseconds that is 2,592,000,000, more than a 32-bit int holds, so
  // the product must be taken in 64 bits.
  Ads()->AddNoAdTime(2592000, 0);
  EXPECT_EQ(Get<StorageMain>()->AdData().NoADEndTime() - end, 2592000000LL);
}

TEST_F(AdSubSystemTest, TheActiveDayTurnsAt3AndReviveVideosPerDay) {
  auto* main = Get<StorageMain>();
  ASSERT_EQ(main->LastActiveTimeStamp(), clock->NowUtcMs()) << "set by the start";
  const int32_t day = main->LastActiveDay();
  // 02:59 on the next date still belongs to the old active day; one minute later the day number
  // goes up.
  clock->SetUtcMs(kDay0 + kDay + 2 * 3600000 + 59 * 60000);
  Ads()->RefreshActiveDay();
  EXPECT_EQ(main->LastActiveDay(), day);
  clock->SetUtcMs(kDay0 + kDay + 3 * 3600000);
  Ads()->RefreshActiveDay();
  EXPECT_EQ(main->LastActiveDay(), day + 1);

  // First start after midnight: the retained day is -1 until 03:00, then 0.
  main->SetLocalFirstRunTimeStamp(kDay0 + 2 * kDay + 3600000);
  // The first run was at 01:00 on this date, but at 02:00 the active day is still the one before,
  // which gives 0 - 1. Callers must expect -1 as a real value.
  clock->SetUtcMs(kDay0 + 2 * kDay + 2 * 3600000);
  EXPECT_EQ(Ads()->RetainDayLocal(), -1);
  clock->SetUtcMs(kDay0 + 2 * kDay + 3 * 3600000);
  EXPECT_EQ(Ads()->RetainDayLocal(), 0);

  // Three revive videos a day, as many as ResurrectionAdExtraCoin has entries; the fourth is
  // refused until the day changes.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Ads()->CanPlayResurrectionAd()) << i;
    Ads()->WatchResurrectionAd();
  }
  EXPECT_FALSE(Ads()->CanPlayResurrectionAd());
  Advance(kDay);
  EXPECT_TRUE(Ads()->CanPlayResurrectionAd());
  EXPECT_EQ(Ads()->GetResurrectionAdIndex(), 0);
}

}  // namespace

namespace {

// The video shop's days: a control row with once chains 7, 8 and normal chains 1, 2, 3, each chain one or two
// lists of two items.
class RVShopTest : public AdSubSystemTest {
 protected:
  void SetUp() override {
    AdSubSystemTest::SetUp();
    nlohmann::json chains = nlohmann::json::array();
    // Only chain 7 has two lists, so it alone can show the move from one list to the next.
    for (int id : {1, 2, 3, 7, 8}) chains.push_back({{"id", id}, {"chain", id == 7 ? std::vector<int>{10, 11} : std::vector<int>{10}}});
    // '#' has two meanings here. In a list it joins bonuses of one item, so "5,5#6" is two items,
    // the second giving bonuses 5 and 6. In rvshop_chains it parts the normal chains from the once
    // chains.
    ad_testing::UseAdTable({{"version", {{{"adVersion", 1}}}},  // the version the fixture's table took
                            {"bonus", {{{"id", 5}, {"rewardid", 101}, {"num", 7}}, {{"id", 6}, {"rewardid", 201}, {"num", 3}}}},
                            {"rvshoplist", {{{"id", 10}, {"list", "5,5#6"}, {"colorlist", {0, 1}}},
                                            {{"id", 11}, {"list", "6,6"}, {"colorlist", {0, 0}}}}},
                            {"rvshopchain", chains},
                            {"global", {{{"RVShopOpenLevel", 4}, {"RVShopPopUpInterval", 30}}}},
                            {"control", ad_testing::Control({{"rvshop_chains", "1,2,3#7,8"}})}});
    // Both hooks are static and the lambdas hold `this`, so the earlier ones are kept for
    // TearDown. Tests steer the hooks through `passed` and `fromLevel`.
    savedPassed = std::exchange(AdSubSystem::PassedLevelCount(), [this] { return passed; });
    savedFromLevel = std::exchange(AdSubSystem::EnteredFromLevel(), [this] { return fromLevel; });
  }
  void TearDown() override {
    AdSubSystem::PassedLevelCount() = savedPassed;
    AdSubSystem::EnteredFromLevel() = savedFromLevel;
    AdSubSystemTest::TearDown();
  }
  std::function<int32_t()> savedPassed;
  std::function<bool()> savedFromLevel;
  void At(int day, int hour, int minute, int second = 0) {
    clock->SetUtcMs(kDay0 + day * kDay + ((hour * 60 + minute) * 60 + second) * 1000LL);
  }
  // Equal to RVShopOpenLevel, so the shop is open unless a test lowers it.
  int passed = 4;
  bool fromLevel = false;
};

TEST_F(RVShopTest, TheDailyChainsRunTheOnceListsThenTheNormalOnesAndOpenOnlyPastTheLevel) {
  passed = 3;
  Ads()->UpdateRVShopState();
  EXPECT_FALSE(Ads()->IsRVShopOpen()) << "locked below the level";
  EXPECT_EQ(Ads()->CurRVShopChainID(), 0);
  passed = 4;
  std::vector<int32_t> chains;
  for (int day = 0; day < 6; ++day) {
    At(day, 9, 0);
    Ads()->UpdateRVShopState();
    At(day, 22, 0);
    Ads()->UpdateRVShopState();  // a second check on the same day keeps the chain
    chains.push_back(Ads()->CurRVShopChainID());
  }
  // Days 0 and 1 use up the once chains. After that the normal chain fits the day's index modulo
  // 3: day 2 gives the third chain, day 3 the first, and so on.
  EXPECT_EQ(chains, (std::vector<int32_t>{7, 8, 3, 1, 2, 3}));
  EXPECT_TRUE(Ads()->IsRVShopOpen());
}

TEST_F(RVShopTest, ItemsAreEarnedInOrderAndTheFinishedChainPreviewsTheNextOne) {
  At(0, 10, 0);
  Ads()->UpdateRVShopState();
  ASSERT_EQ(Ads()->CurRVShopChainID(), 7);
  ASSERT_EQ(Ads()->GetCurrentRVShopListRewards().size(), 2u);
  ASSERT_TRUE(Ads()->GetNextRVShopListRewards());
  // Chain 7 goes on with list 11, whose items each give bonus 6.
  EXPECT_EQ(Ads()->GetNextRVShopListRewards()->front().bonus, (std::vector<int32_t>{6}));
  const int32_t diamonds = DiamondModel::Instance()->DiamondNumber();
  std::vector<bool> finished;
  auto claim = [&] { Ads()->ClaimRVShopRewardOnCurrentList([&](bool f) { finished.push_back(f); }); };
  claim();
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), diamonds + 7);
  EXPECT_EQ(Ads()->CurRVShopListClaimIndex(), 1);
  claim();  // bonuses 5 and 6
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), diamonds + 14);
  // Earning the last item of a list moves to the next list and sets the claim index back to 0.
  EXPECT_EQ(Ads()->CurRVShopListIndex(), 1);
  EXPECT_EQ(Ads()->CurRVShopListClaimIndex(), 0);
  EXPECT_FALSE(Ads()->GetNextRVShopListRewards()) << "the last list of its chain";
  claim();
  claim();
  // The flag is true when a claim finishes its list, here the second and fourth. List 11 pays
  // reward 201 only, so the diamonds stay at +14.
  EXPECT_EQ(finished, (std::vector<bool>{false, true, false, true}));
  EXPECT_TRUE(Ads()->IsCurRVShopAllClaimed());
  ASSERT_TRUE(Ads()->GetNextRVShopListRewards()) << "tomorrow's first list";
  EXPECT_EQ(Ads()->GetNextRVShopListRewards()->size(), 2u);
  // A claim with nothing left still calls back, with false, and grants nothing.
  claim();
  EXPECT_EQ(finished.back(), false) << "nothing left to earn";
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), diamonds + 14);
}

TEST_F(RVShopTest, TheCountdownRunsToMidnightAndTheWindowPopsUpAtMostEveryInterval) {
  At(0, 23, 59);
  Ads()->UpdateRVShopState();
  EXPECT_EQ(Ads()->GetCurRVShopListRestTimeString(), "00:01:00");
  // Reaching midnight only runs the countdown out; the chain changes in UpdateRVShopState.
  At(1, 0, 0);
  EXPECT_EQ(Ads()->GetCurRVShopListRestTimeString(), "00:00:00");
  EXPECT_EQ(Ads()->CurRVShopChainID(), 7) << "the new chain waits for the next check";
  Ads()->UpdateRVShopState();
  EXPECT_EQ(Ads()->CurRVShopChainID(), 8);
  // Exactly 24 hours are left, whose hours part is 0, so a fresh chain briefly reads like an
  // expired one.
  EXPECT_EQ(Ads()->GetCurRVShopListRestTimeString(), "00:00:00") << "the hours part of a whole day";
  At(1, 0, 1);
  EXPECT_EQ(Ads()->GetCurRVShopListRestTimeString(), "23:59:00");
  // Back to midnight, so the interval below is measured from 00:00.
  At(1, 0, 0);

  EXPECT_FALSE(Ads()->Time2PopUpRVShop()) << "only coming home from a level";
  fromLevel = true;
  // Not a plain query: a yes also starts the 30-minute interval, so 00:29:59 is refused and
  // 00:30:00 is accepted.
  EXPECT_TRUE(Ads()->Time2PopUpRVShop());
  At(1, 0, 29, 59);
  EXPECT_FALSE(Ads()->Time2PopUpRVShop());
  At(1, 0, 30);
  EXPECT_TRUE(Ads()->Time2PopUpRVShop());
  // Long past the interval and still coming from a level, so only the finished chain can refuse.
  // Chain 8 has one list of two items, which the two claims use up.
  At(1, 2, 0);
  Ads()->ClaimRVShopRewardOnCurrentList(nullptr);
  Ads()->ClaimRVShopRewardOnCurrentList(nullptr);
  EXPECT_FALSE(Ads()->Time2PopUpRVShop()) << "never once the chain is finished";
}

}  // namespace
