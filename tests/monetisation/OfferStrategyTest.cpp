// The offer strategies on a test clock: the booster ladder's test offers and declines, the plus button's raise,
// the daily energy-fill chain, and the timed bundles' rounds, coin condition, spacing, companions, pop-up
// interval and left time.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "economy/DiamondModel.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/scene/SceneNavigator.h"
#include "monetisation/AdTableTesting.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "support/SdkLogCapture.h"

using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageStrategy;

namespace {

constexpr int64_t kMinute = 60000;
constexpr int64_t kHour = 60 * kMinute;
// A whole number of days since the epoch, so kDay0 + h * kHour is hour h in UTC and another 24
// hours give the same hour of the next day.
constexpr int64_t kDay0 = 20000 * 24 * kHour;  // some day at 00:00

class OfferStrategyTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    clock->SetUtcMs(kDay0 + 10 * kHour);
    InitManager();
    // The control row chooses the strategies: bundle_strategy 1 is the id of the row in
    // bundle_stra, and energy_strategy lists the fill steps in the order in which they are
    // offered.
    ad_testing::UseAdTable(
        {{"control", ad_testing::Control({{"bundle_strategy", 1}, {"energy_strategy", "1,2,3"}})}});
    // The hook is static and the new function captures this fixture, so the old one is kept and
    // put back in TearDown; left in place, it would read `passed` from a fixture that no longer
    // exists.
    savedPassed = std::exchange(AdSubSystem::PassedLevelCount(), [this] { return passed; });
    savedReady = std::exchange(AdSubSystem::RVReadyByRow, true);
    StrategySubSystem::ServeWindows({
        [this](int32_t rv, std::function<void(bool)> close_cb, bool with_limit) {
          videoOffers.push_back(rv);
          lastLimit = with_limit;
          pendingVideo = std::move(close_cb);
        },
        [this](int32_t id, std::function<void(bool)> close_cb) {
          buyWindows.push_back(id);
          pendingBuy = std::move(close_cb);
        },
        [this](const EnergyFillStrategyJson& step, std::function<void()> suc, std::function<void()>) {
          fillSteps.push_back(step.id);
          // The step is finished within the same call: progress is made and success reported at
          // once. Each further request therefore meets the next step without the test having to
          // close anything.
          StrategySubSystem::Instance()->EnergyFillStraMakeProgress();
          if (suc) suc();
        },
    });
  }
  void TearDown() override {
    AdSubSystem::PassedLevelCount() = savedPassed;
    AdSubSystem::RVReadyByRow = savedReady;
    StorageTest::TearDown();
  }
  static void UseTable(nlohmann::json doc) {
    Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(doc.dump());
  }
  StorageStrategy& S() { return Get<StorageMain>()->StrategyData(); }
  StrategySubSystem* Offers() { return StrategySubSystem::Instance(); }
  void After(int64_t ms) { clock->AdvanceMs(ms); }
  // Ends the open video offer as watched or closed.
  void EndVideo(bool watched) {
    // A failed ASSERT leaves only this helper, not the test that called it, but it does keep an
    // empty function from being called.
    ASSERT_TRUE(pendingVideo);
    // The slot is emptied before the callback runs, not after. A callback that opens the next
    // offer can then park its own close function here without having it wiped.
    std::exchange(pendingVideo, nullptr)(watched);
  }

  // Read through the hook at every call, so a test moves the player on simply by changing it. The
  // offers work with the level being started, which is one more than this.
  int32_t passed = 5;
  std::function<int32_t()> savedPassed;
  bool savedReady = false;
  std::vector<int32_t> videoOffers, buyWindows, fillSteps;
  std::function<void(bool)> pendingVideo, pendingBuy;
  bool lastLimit = false;
};

// Ladder 30 (top) -> 20 -> 10; level L's test position is L, whose videos are L * 10.
nlohmann::json Ladder(int32_t tryLevels) {
  nlohmann::json levels = nlohmann::json::array(), positions = nlohmann::json::array();
  // next_level points downwards and 0 ends the ladder. Stable and test item share the level's id,
  // so the video id tells which level was offered: 200 is level 20.
  for (auto [id, next] : {std::pair{30, 20}, {20, 10}, {10, 0}}) {
    levels.push_back({{"id", id}, {"next_level", next}, {"group", 0}, {"stable_item", id}, {"test_item", id},
                      {"test_num", 2}, {"fail_num", 1}});
    // All four boosters of a level share one video id, so it does not matter to the tests which
    // unlocked booster an offer picks.
    positions.push_back(
        {{"id", id}, {"type", 0}, {"hammer", id * 10}, {"plane", id * 10}, {"rocket", id * 10}, {"shuffle", id * 10}});
  }
  return {{"global", {{{"InGamePowerTryLevelCount", tryLevels}, {"InGamePowerFailInterval", 10}}}},
          {"ingame_power_stra", levels},
          {"ingame_power", positions}};
}

// No level is stored yet, so the test starts one step under the top, at 20. The counted declines
// go 1, then still 1 after five minutes, then 2 and 3 at eleven-minute steps. Three is more than
// test_num 2, so the fifth offer comes from level 10, and watching it makes 10 the player's level.
TEST_F(OfferStrategyTest, AFreshPlayerIsTestedBelowTheTopAndEachLevelDownTakesItsDeclinesCountedOncePerInterval) {
  UseTable(Ladder(1));
  Get<StorageM3Game>()->BoostUseState().Set(1, true);
  int resumed = 0;
  // One level further each time, so the test spacing of one level is met.
  auto check = [&] {
    ++passed;
    Offers()->CheckInGamePowerPopup([&] { ++resumed; });
  };

  check();
  ASSERT_EQ(videoOffers, std::vector<int32_t>{200}) << "one step below the top";
  EXPECT_FALSE(lastLimit);
  EXPECT_EQ(resumed, 0) << "the level stays paused while the offer shows";
  EndVideo(false);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(S().IngamePowerTryCount(), 1);
  After(5 * kMinute);
  check();
  EndVideo(false);
  EXPECT_EQ(S().IngamePowerTryCount(), 1) << "a second decline inside the interval is not counted";
  EXPECT_EQ(resumed, 2);
  // Level 20 takes two declines; the third moves the test one level down.
  for (int expectedTries : {2, 3}) {
    // Eleven minutes is just past the table's fail interval of 10, so each of these declines
    // counts, unlike the one after five minutes.
    After(11 * kMinute);
    check();
    EXPECT_EQ(videoOffers.back(), 200);
    EndVideo(false);
    EXPECT_EQ(S().IngamePowerTryCount(), expectedTries);
  }
  After(11 * kMinute);
  check();
  EXPECT_EQ(videoOffers.back(), 100);
  // Set by hand so that the zero below proves something: a watched video clears the stable offer's
  // declines along with the tries.
  S().SetIngamePowerFailCount(4);
  EndVideo(true);
  EXPECT_EQ(S().IngamePowerStrategy(), 10);
  EXPECT_EQ(S().IngamePowerTryCount(), 0);
  EXPECT_EQ(S().IngamePowerFailCount(), 0);
  EXPECT_EQ(resumed, 5) << "once per level start";
}

TEST_F(OfferStrategyTest, NoOfferWithoutAnUnlockedBoosterAReadyVideoOrEnoughLevelsSinceTheLastTest) {
  UseTable(Ladder(3));
  int resumed = 0;
  // Whenever no offer is shown the continuation has to run at once, since the level start waits
  // for it. No booster is unlocked here, so the check ends before any video is looked for.
  Offers()->CheckInGamePowerPopup([&] { ++resumed; });
  EXPECT_EQ(resumed, 1) << "no unlocked booster";
  Get<StorageM3Game>()->BoostUseState().Set(2, true);
  AdSubSystem::RVReadyByRow = false;
  Offers()->CheckInGamePowerPopup([&] { ++resumed; });
  EXPECT_EQ(resumed, 2) << "no video";
  // The level of the last test is stored only when an offer is really shown. Were it stored here,
  // a missing video would also block the following levels.
  EXPECT_EQ(S().IngamePowerLastTryLevel(), 0) << "a test not shown is not spaced";
  AdSubSystem::RVReadyByRow = true;
  // Shown at level count 10: the next may come at level count 13.
  passed = 9;
  Offers()->CheckInGamePowerPopup([&] { ++resumed; });
  ASSERT_EQ(videoOffers.size(), 1u);
  EndVideo(false);
  for (int p : {10, 11, 12}) {
    passed = p;
    Offers()->CheckInGamePowerPopup([&] { ++resumed; });
    EXPECT_EQ(videoOffers.size(), p == 12 ? 2u : 1u) << "level count " << p + 1;
  }
  // Two calls at the start without an offer, one closed offer, and the level counts 11 and 12,
  // which come too early. The offer at 13 is still open, so its continuation has not run.
  EXPECT_EQ(resumed, 5) << "the last offer still shows";
}

TEST_F(OfferStrategyTest, ThePlusButtonBuyRaisesToTheTopAndAtTheTopKeepsItWithBothCountsCleared) {
  UseTable(Ladder(1));
  AdSubSystem::RVReadyByRow = false;  // the stable video cannot play: the buy window opens directly
  // The booster decides which buy window opens: the hammer has id 1 and the shuffle, further down,
  // id 4.
  Offers()->PopupInGamePowerBuy(ResourceId::RESOURCE_POWER_HAMMER);
  ASSERT_EQ(buyWindows, std::vector<int32_t>{1});
  std::exchange(pendingBuy, nullptr)(true);
  // Buying without a current level leads straight to 30, not to the 20 at which a fresh player
  // would be tested.
  EXPECT_EQ(S().IngamePowerStrategy(), 30);
  S().SetIngamePowerTryCount(3);
  S().SetIngamePowerFailCount(2);
  Offers()->PopupInGamePowerBuy(ResourceId::RESOURCE_POWER_SHUFFLE);
  ASSERT_EQ(buyWindows.size(), 2u);
  EXPECT_EQ(buyWindows.back(), 4);
  std::exchange(pendingBuy, nullptr)(true);
  EXPECT_EQ(S().IngamePowerStrategy(), 30);
  EXPECT_EQ(S().IngamePowerTryCount(), 0);
  EXPECT_EQ(S().IngamePowerFailCount(), 0);
  // A close without buying changes nothing.
  Offers()->PopupInGamePowerBuy(ResourceId::RESOURCE_POWER_HAMMER);
  std::exchange(pendingBuy, nullptr)(false);
  EXPECT_EQ(S().IngamePowerStrategy(), 30);
  EXPECT_TRUE(videoOffers.empty());
}

// With a current level the plus button offers that level's stable video, limited per day; a watched video
// clears the declines, a closed one counts one (once per interval) and opens the buy window, whose purchase
// raises the level.
TEST_F(OfferStrategyTest, ThePlusButtonOffersTheStableVideoFirstAndTheBuyWindowAfterADecline) {
  UseTable(Ladder(1));
  // Replaces the fixture's table with the same control row and adds a video row 200, the video
  // that level 20 of the ladder names. The row carries a daily limit, which this offer respects
  // and the test offers do not.
  ad_testing::UseAdTable(
      {{"control", ad_testing::Control({{"bundle_strategy", 1}, {"energy_strategy", "1,2,3"}})},
       {"rvad", {{{"id", 200}, {"placeId", "RV_PlusButton"}, {"showInterval", 0}, {"limitPerDay", 50}}}}});
  AdSubSystem::Instance()->rvReady = true;  // the network holds a video
  S().SetIngamePowerStrategy(20);
  S().SetIngamePowerFailCount(3);
  Offers()->PopupInGamePowerBuy(ResourceId::RESOURCE_POWER_HAMMER);
  ASSERT_EQ(videoOffers, std::vector<int32_t>{200});
  EXPECT_TRUE(lastLimit) << "the stable video keeps its daily limit";
  EndVideo(true);
  EXPECT_EQ(S().IngamePowerFailCount(), 0);
  EXPECT_TRUE(buyWindows.empty()) << "a watched video needs no buy window";

  Offers()->PopupInGamePowerBuy(ResourceId::RESOURCE_POWER_HAMMER);
  EndVideo(false);
  // Watching has just cleared the three declines, so this is the first of a new count. Closing
  // also leads on to the buy window, which opens whether or not the decline is counted, as the
  // second round shows.
  EXPECT_EQ(S().IngamePowerFailCount(), 1);
  ASSERT_EQ(buyWindows, std::vector<int32_t>{1});
  std::exchange(pendingBuy, nullptr)(false);
  After(5 * kMinute);
  Offers()->PopupInGamePowerBuy(ResourceId::RESOURCE_POWER_HAMMER);
  EndVideo(false);
  EXPECT_EQ(S().IngamePowerFailCount(), 1) << "a second decline inside the interval is not counted";
  ASSERT_EQ(buyWindows.size(), 2u);
  // Level 20 goes to 30, its next step up, although the player turned down the video just before.
  std::exchange(pendingBuy, nullptr)(true);
  EXPECT_EQ(S().IngamePowerStrategy(), 30) << "a purchase raises the level";
}

// The pre-level test offer ends by the scene it ends in: at home the level-start window opens in place of the
// continuation (a watched video sets the tried level); in a level the strategy becomes level 1 and is raised,
// and the defeat window opens; anywhere else nothing more happens.
TEST_F(OfferStrategyTest, ThePreLevelTestOfferEndsByTheSceneItEndsIn) {
  // What one ending should leave behind; a null window means that none may open.
  struct Case {
    SceneType scene;
    bool watched;
    int32_t strategy, tries;
    const std::string* window;
  };
  const std::vector<Case> cases = {
      {SceneType::Home, true, 2, 0, &UINameConst::GameBegin},
      {SceneType::Home, false, 0, 1, &UINameConst::GameBegin},
      {SceneType::MatchGame, true, 2, 0, &UINameConst::UIRetry},
      {SceneType::TMLobby, true, 0, 0, nullptr},
  };
  // Ladder 3 (top) -> 2 -> 1; level L's test position is L with the videos L * 10.
  nlohmann::json levels = nlohmann::json::array(), positions = nlohmann::json::array();
  // The same shape as the in-game ladder with smaller ids, built for the boosters chosen before a
  // level. A fresh player is again tested one step under the top, here at level 2 with video 20.
  for (auto [id, next] : {std::pair{3, 2}, {2, 1}, {1, 0}}) {
    levels.push_back({{"id", id}, {"next_level", next}, {"group", 0}, {"stable_item", id}, {"test_item", id},
                      {"test_num", 2}, {"fail_num", 1}});
    positions.push_back({{"id", id}, {"type", 0}, {"rocket", id * 10}, {"bomb", id * 10}, {"lightball", id * 10}});
  }
  Get<StorageM3Game>()->BoostUseState().Set(5, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SceneTypeName(c.scene)) + (c.watched ? " watched" : " closed"));
    UseTable({{"global", {{{"PreGameItemTryLevelCount", 1}, {"PreGameItemFailInterval", 10}}}},
              {"pregame_item_stra", levels},
              {"pregame_item", positions}});
    // Storage lives through all cases, so the player is made fresh by hand. Otherwise level 2 from
    // the first case would stand in for the tested level of the second, and a recent fail time
    // could keep its decline from being counted.
    S().SetPregameItemStrategy(0);
    S().SetPregameItemTryCount(0);
    S().SetLastPreGameItemFailTime(0);
    std::vector<std::string> opened;
    Framework::WindowPort::Server windows;
    windows.open = [&opened](const std::string& path, Framework::WindowHost) {
      opened.push_back(path);
      // The cast gives the lambda the pointer type the server expects; a bare nullptr would be
      // deduced as std::nullptr_t. No window is built, only its path is noted.
      return static_cast<engine::Behaviour*>(nullptr);
    };
    Framework::WindowPort::Serve(windows);
    Framework::SceneNavigator::Server scenes;
    // The scene is copied into the lambda, because the navigator keeps the function and should not
    // depend on the loop's reference.
    scenes.current = [scene = c.scene] { return scene; };
    Framework::SceneNavigator::Serve(scenes);
    // The table asks for one level between tests, so without this step the second case would get
    // no offer at all.
    ++passed;
    int continued = 0;
    Offers()->CheckPreGameItemPopup([&] { ++continued; });
    ASSERT_EQ(videoOffers.back(), 20) << "a fresh player is tested one level below the top";
    EndVideo(c.watched);
    EXPECT_EQ(continued, 0) << "the end of the offer takes the continuation's place";
    EXPECT_EQ(S().PregameItemStrategy(), c.strategy);
    EXPECT_EQ(S().PregameItemTryCount(), c.tries);
    EXPECT_EQ(opened, c.window ? std::vector<std::string>{*c.window} : std::vector<std::string>{});
  }
}

TEST_F(OfferStrategyTest, TheEnergyFillChainRunsOnceADayThenThePlainWindow) {
  UseTable({{"energy_fill_stra", {{{"id", 1}, {"type", 0}, {"item", 7}}, {{"id", 2}, {"type", 0}, {"item", 7}},
                                  {{"id", 3}, {"type", 0}, {"item", 7}}}}});
  int done = 0;
  // Three requests take steps 1, 2 and 3 and report success each time. The fourth finds the chain
  // used up and opens the plain window, which does not call back, so `done` stays at 3.
  for (int i = 0; i < 4; ++i) Offers()->Ask4MoreEnergy([&] { ++done; });
  EXPECT_EQ(fillSteps, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(done, 3);
  EXPECT_TRUE(Framework::WindowPort::IsOpen(UINameConst::UIBuyEnergy)) << "the fourth request: the plain window";
  // One minute past midnight, only about 14 hours after the first request: the chain is renewed by
  // the calendar day and not after 24 hours.
  clock->SetUtcMs(kDay0 + 24 * kHour + kMinute);
  Offers()->Ask4MoreEnergy([&] { ++done; });
  EXPECT_EQ(fillSteps.back(), 1) << "after midnight the chain starts again";
  EXPECT_EQ(fillSteps.size(), 4u);
  // Without a video no step is taken, even though step 2 is next in line; the request only leaves
  // a line in the log.
  AdSubSystem::RVReadyByRow = false;
  Offers()->Ask4MoreEnergy([&] { ++done; });
  EXPECT_EQ(fillSteps.size(), 4u);
  EXPECT_TRUE(LogContains("Rv is not ready for Energy Fill"));
}

// Bundle rows: 1..3 lobby pay bundles of 24 h; 4 a coin bundle (trigger 50, cost 200, limit 3); 5 a lobby
// bundle whose shop companion 6 lasts 2 h; 7 a lobby bundle whose companion 8 is also in the lobby.
nlohmann::json Bundles(std::vector<int32_t> list) {
  nlohmann::json rows = nlohmann::json::array();
  // Durations are in hours, and pos is the place: 0 the lobby, 1 in the game, 2 the shop. The same
  // numbers are the keys of the stored start times.
  for (int id : {1, 2, 3}) rows.push_back({{"id", id}, {"type", 1}, {"pos", 0}, {"last_time", 24}});
  rows.push_back({{"id", 4}, {"type", 2}, {"pos", 0}, {"last_time", 24}, {"cost", 200}, {"coin_trigger", 50},
                  {"coin_trigger_limit", 3}});
  rows.push_back({{"id", 5}, {"type", 1}, {"pos", 0}, {"last_time", 24}, {"along_bundle", 6}});
  rows.push_back({{"id", 6}, {"type", 1}, {"pos", 2}, {"last_time", 2}});
  rows.push_back({{"id", 7}, {"type", 1}, {"pos", 0}, {"last_time", 24}, {"along_bundle", 8}});
  rows.push_back({{"id", 8}, {"type", 1}, {"pos", 0}, {"last_time", 24}});
  rows.push_back({{"id", 9}, {"type", 1}, {"pos", 1}, {"last_time", 24}});
  // The list goes in as the trial list, with 12 hours between bundles. That interval is added to
  // the bundle's own duration, so a new round can start 24 + 12 = 36 hours after the last one. The
  // pop-up interval is in minutes.
  return {{"global", {{{"BundleUnlockLevel", 3}, {"BundlePopUpInterval", 60}}}},
          {"bundle_stra", {{{"id", 1}, {"try_bundle", list}, {"try_interval", 12}}}},
          {"bundle_discount", rows}};
}

int32_t ActiveId(StrategySubSystem* offers, BundleShowPos pos) {
  auto row = offers->GetActiveBundle(pos);
  // 0 stands for an empty place; the table's ids begin at 1, so it cannot be mistaken for a
  // bundle.
  return row ? row->id : 0;
}

TEST_F(OfferStrategyTest, RoundsWalkTheListCyclicallySpacedByDurationAndIntervalAndWaitForTheirPlace) {
  UseTable(Bundles({1, 2, 3}));
  passed = 2;
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 0) << "below the unlock level";
  passed = 5;
  // The stored index counts on and is not wrapped; only the lookup takes it modulo the length of
  // the list. 7 picks position 1, bundle 2, and 8 is stored. This keeps an index valid when the
  // list gets shorter, as with the single-entry list further down.
  S().SetCurBundleIndex(7);
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 2) << "7 mod 3";
  EXPECT_EQ(S().CurBundleIndex(), 8);
  // Started at 10:00 for 24 h with 12 h between: the next may start at 22:00 the next day.
  Offers()->BundleBought(BundleShowPos::Lobby);
  clock->SetUtcMs(kDay0 + 24 * kHour + 22 * kHour - 1);
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 0);
  After(1);
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 3);
  // A candidate of another place keeps the round until that place updates.
  UseTable(Bundles({9}));
  Offers()->BundleBought(BundleShowPos::Lobby);
  // Lifts the wait, so that only the place can be the reason why the lobby update starts nothing.
  // Bundle 9 belongs in the game, and the index stays at 9 until that place updates.
  S().SetNextBundleTime(0);
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(S().CurBundleIndex(), 9);
  Offers()->UpdateBundle(BundleShowPos::InGame);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::InGame), 9);
  EXPECT_EQ(S().CurBundleIndex(), 10);
}

// A player with a purchase on record takes the paying list and its interval; any other the trial list and its.
TEST_F(OfferStrategyTest, PayingPlayersTakeTheirOwnBundleListAndInterval) {
  struct Case {
    int purchases;
    int32_t id;
    int64_t next;
  };
  // Without a purchase the trial list gives bundle 1 and 24 + 12 = 36 hours; with one the paying
  // list gives bundle 5 and 24 + 2 = 26. The third case repeats the first to show that the choice
  // is made anew from the records and not remembered.
  for (const Case& c : {Case{0, 1, 36 * kHour}, Case{1, 5, 26 * kHour}, Case{0, 1, 36 * kHour}}) {
    SCOPED_TRACE(c.purchases);
    auto doc = Bundles({1, 2, 3});
    doc["bundle_stra"][0]["normal_bundle"] = nlohmann::json::array({5});
    doc["bundle_stra"][0]["normal_interval"] = 2;
    UseTable(doc);
    auto& records = Get<StorageMain>()->IAPData().IAPRecords();
    records.Clear();
    // An empty record is enough: the number of records decides, not what they hold.
    for (int i = 0; i < c.purchases; ++i) records.Add(std::make_shared<QuenlowSDK::Storage::StoragePurchaseRecord>());
    // All three have to be undone for a new round: a bundle still in its place, a wait still
    // running or an index moved on would each keep the next case from starting at the head of its
    // list.
    Offers()->RemoveBundleAtPos(BundleShowPos::Lobby);
    S().SetNextBundleTime(0);
    S().SetCurBundleIndex(0);
    Offers()->UpdateBundle(BundleShowPos::Lobby);
    EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), c.id);
    EXPECT_EQ(S().NextBundleTime(), CommonUtils::GetCurTime() + c.next) << "the bundle's 24 h and the list's interval";
    EXPECT_EQ(S().CurBundleIndex(), 1);
  }
}

TEST_F(OfferStrategyTest, ACoinBundleShowsOnlyBetweenItsTriggerAndItsPriceAndItsSkipsMoveTheRoundOn) {
  UseTable(Bundles({4, 1}));
  struct Case {
    int32_t diamonds, round, skips;
  } skipped[] = {{40, 0, 1}, {250, 0, 2}, {40, 1, 0}};
  // 40 diamonds are under the trigger of 50 and 250 are over the price of 200, so both are skips
  // and the round stays at 0. The third skip reaches the limit of 3: the round moves to 1 and the
  // skips return to 0, but bundle 1 does not start in that same call.
  for (const auto& c : skipped) {
    DiamondModel::Instance()->SetDiamondNumber(c.diamonds);
    Offers()->UpdateBundle(BundleShowPos::Lobby);
    EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 0) << c.diamonds;
    EXPECT_EQ(S().CurBundleIndex(), c.round) << c.diamonds;
    EXPECT_EQ(S().CoinBundleTriggerCount(), c.skips) << c.diamonds;
  }
  // 2 mod 2 is 0, the coin bundle. With 120 diamonds, between 50 and 200, it is shown, and the
  // skip set beforehand is cleared, so old skips do not count against its next turn.
  S().SetCurBundleIndex(2);  // the coin bundle's turn again
  S().SetCoinBundleTriggerCount(1);
  DiamondModel::Instance()->SetDiamondNumber(120);
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 4);
  EXPECT_EQ(S().CurBundleIndex(), 3);
  EXPECT_EQ(S().CoinBundleTriggerCount(), 0);
}

TEST_F(OfferStrategyTest, AnExpiredCompanionFreesItsPlaceAndACompanionOfTheSamePlaceIsRefused) {
  UseTable(Bundles({5, 7}));
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 5);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Shop), 6);
  EXPECT_EQ(S().CurBundleIndex(), 1) << "the companion takes no round";
  EXPECT_EQ(Offers()->GetBundleLeftTime(BundleShowPos::Shop), "02:00:00");
  After(2 * kHour);
  // Reading the active bundle does not end it; only an update of its place does. At exactly two
  // hours the time reads 00:00:00, and a second later dashes, while the bundle is still in its
  // place.
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Shop), 6) << "kept until its place updates";
  EXPECT_EQ(Offers()->GetBundleLeftTime(BundleShowPos::Shop), "00:00:00");
  After(1000);
  EXPECT_EQ(Offers()->GetBundleLeftTime(BundleShowPos::Shop), "--:--:--");
  // With the wait lifted a new round would be allowed, so the empty shop below comes from the
  // expiry itself. Place, start time and companion mark go together; a mark left behind would make
  // the next bundle in the shop look like a companion.
  S().SetNextBundleTime(0);
  Offers()->UpdateBundle(BundleShowPos::Shop);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Shop), 0);
  EXPECT_FALSE(S().BundleStartTime().ContainsKey(2));
  EXPECT_FALSE(S().BundleIsAlong().ContainsKey(2));
  EXPECT_EQ(S().CurBundleIndex(), 1) << "an expired companion starts nothing in the same call";
  // Bundle 7's companion is in its own place: logged, and only 7 is active.
  Offers()->BundleBought(BundleShowPos::Lobby);
  // The wait is still lifted, as the shop update started nothing. Index 1 picks bundle 7, whose
  // companion 8 is for the lobby as well; the companion is dropped so that it cannot push 7 out of
  // its place.
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_EQ(ActiveId(Offers(), BundleShowPos::Lobby), 7);
  EXPECT_TRUE(LogContains("Bundle 7 along bundle is same pos 0"));
}

TEST_F(OfferStrategyTest, LeftTimeTextAndMinutesAndThePopUpInterval) {
  UseTable(Bundles({1}));
  Offers()->UpdateBundle(BundleShowPos::Lobby);
  EXPECT_FALSE(Offers()->ShouldPopupBundle(BundleShowPos::InGame));
  ASSERT_TRUE(Offers()->ShouldPopupBundle(BundleShowPos::Lobby));
  // 24 h from now, as if started 6 h ahead: 30:05:09 left.
  S().BundleStartTime().Set(0, clock->NowUtcMs() + 6 * kHour + 5 * kMinute + 9000);
  EXPECT_EQ(Offers()->GetBundleLeftTime(BundleShowPos::Lobby), "30:05:09");
  EXPECT_EQ(Offers()->GetBundleLeftTimeInMinute(BundleShowPos::Lobby), 30 * 60 + 5);
  // Leaves 24 h - (24 h - 2.5 min) = 2.5 minutes. Half a minute goes to the even neighbour, so 2
  // and not 3; with 3.5 minutes it would be 4.
  S().BundleStartTime().Set(0, clock->NowUtcMs() - 24 * kHour + 2 * kMinute + 30000);
  EXPECT_EQ(Offers()->GetBundleLeftTimeInMinute(BundleShowPos::Lobby), 2) << "2.5 rounds to even";
  // A recorded pop-up at 12:00 allows the next from 13:00.
  clock->SetUtcMs(kDay0 + 12 * kHour);
  // The test records the pop-up itself, since asking whether one may show does not do so: the
  // first question above was answered with yes and left no trace.
  S().SetLastBundlePopupTime(clock->NowUtcMs());
  After(59 * kMinute);
  EXPECT_FALSE(Offers()->ShouldPopupBundle(BundleShowPos::Lobby));
  // Exactly 60 minutes after the recorded pop-up is already enough; the limit itself belongs to
  // the allowed time.
  After(kMinute);
  EXPECT_TRUE(Offers()->ShouldPopupBundle(BundleShowPos::Lobby));
}

}  // namespace
