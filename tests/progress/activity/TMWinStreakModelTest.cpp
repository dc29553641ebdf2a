// The win streak's rules on a fixed server clock and seed: the event opened from its activity entry, the
// robots' drop-out and forced counts, the prize granted once with its record, turns, starts, cool-downs, the
// lobby pop-up and the distinct draws of the falling heads.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "config/hub/TMatchLevelConfigManager.h"
#include "debug/TMWinStreakDebugCfg.h"
#include "economy/ItemModel.h"
#include "engine/core/Random.h"
#include "framework/core/EventDispatcher.h"
#include "network/APIManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "progress/activity/Model.h"
#include "progress/activity/OperatingActivityEntity.h"
#include "progress/activity/TMRechargeGiftPackModel.h"
#include "progress/activity/TMWinStreak.h"
#include "storage/records/StorageTMatch.h"
#include "tests/monetisation/PassTesting.h"
#include "storage/StorageTestSupport.h"
#include "support/SdkLogCapture.h"
#include "triplematch/level/TMatchEvents.h"

namespace {

using WinStreak = Activity::TMWinStreak::Model;
using QuenlowSDK::Network::API::Protocol::ResActivity;
using QuenlowSDK::Network::API::Protocol::SGetResActivities;

// 1767139200000 / 86400000 is exactly 20453, so times within the first turn divide down to day
// 20453, the number the lobby test expects in AutoOpenDay.
constexpr int64_t kStart = 1767139200000LL;  // a UTC midnight: turns of a day start here
constexpr int64_t kDay = 86400000LL;
constexpr int64_t kMinute = 60000LL;

// Rates drawn from equal bounds are exact: 12 per cent, 5 more after two boosters or a continue.
nlohmann::json Config(int prize = 1000) {
  // Durations here are in seconds while the clock and the checks use milliseconds: TurnTime 86400
  // equals kDay and FailWaitTime 600 is a ten-minute cool-down. The three HardControll entries
  // belong to platforms 5, 6 and 7: a count above 60, 30 or 10 there is redrawn as 50, 45 or 7,
  // exact because both bounds are equal.
  return {{"base",
           {{{"Id", 1},
             {"TurnTime", 86400},
             {"TimeLimit", 7200},
             {"FailWaitTime", 600},
             {"HardControllCnt", {60, 30, 10}},
             {"HardControllMin", {50, 45, 7}},
             {"HardControllMax", {50, 45, 7}},
             {"RewardCnt", {prize}}}}},
          {"outrate",
           {{{"Id", 1}, {"LevelRange", 99999}, {"OutRateMin", {12, 12, 12}}, {"OutRateMax", {12, 12, 12}},
             {"UpRate", 5}}}},
          {"robot", nlohmann::json::array()}};
}

// The event is driven from outside, as in the game: Open feeds an activity entry through the
// parser, Raise sends level events over the bus, and Play joins them into one finished level.
// Checks then read the model, its stored record and the captured log. Tests also write the record
// directly to start from a late platform.
class TMWinStreakModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    ItemModel::Instance()->InitCfg();
    // The clock is set before Open so that the entry, which starts at kStart, is already running,
    // one hour into its first turn.
    clock->SetUtcMs(kStart + kHour);
    savedWindows = WinStreak::Served();
    // These openers capture the fixture, so they must not stay installed after it is gone;
    // TearDown puts the saved ones back. The first counts wait windows, the second keeps the
    // reason given to the main window.
    WinStreak::Served() = {[this] { ++waits; }, [this](int32_t reason) { mains.push_back(reason); }, nullptr};
    Activity::Model::Instance()->Init(nullptr);
    Open(Config().dump());
  }
  void TearDown() override {
    WinStreak::Served() = savedWindows;  // the game's own openers, for the tests after this one
    StorageTest::TearDown();
  }
  static constexpr int64_t kHour = 3600000LL;
  // A repeated entry is not set up again, so a new configuration comes with a new run id.
  static void Open(const std::string& config, const std::string& id = "streak-1") {
    // The window of 30 days, with one more for the reward, is wide enough for the clock moves in
    // these tests, so the event does not run out in the middle of one.
    SGetResActivities list;
    ResActivity* e = list.add_activities();
    e->set_activity_type(WinStreak::kType);
    e->set_activity_id(id);
    e->set_start_time(static_cast<uint64_t>(kStart));
    e->set_end_time(static_cast<uint64_t>(kStart + 30 * kDay));
    e->set_reward_end_time(static_cast<uint64_t>(kStart + 31 * kDay));
    e->set_config(config);
    Activity::Model::Instance()->ParseForTest(list);
  }
  // The bus delivers its queue once a frame.
  static void Raise(const char* name) {
    // Dispatch only queues the event. Without the Update, the model would not yet have seen it
    // when the next call reads or changes its state.
    TMatch::Dispatch(name);
    Framework::EventDispatcher::Instance()->Update();
  }
  static WinStreak* M() { return WinStreak::Instance(); }
  // Null while the event is closed. The pointer is asked for anew on each use, so it also fits
  // after a reopened run or a new entry.
  static WinStreak::Storage* D() { return M()->Data(); }
  // A triple-match level of the challenge, started and won or lost, with its result applied.
  static void Play(bool won, int boosts = 0, int revives = 0) {
    // A loss has no event of its own: the level is entered by START, no WIN follows, and
    // UpdateLevelInfo then takes the missing win as a lost level. Boosters and continues are
    // counted between the two, while the level is running.
    Raise(TMatch::TMatchEventName::START);
    for (int i = 0; i < boosts; ++i) M()->AddUseBoostCount();
    for (int i = 0; i < revives; ++i) M()->AddReviveCount();
    if (won) Raise(TMatch::TMatchEventName::WIN);
    M()->UpdateLevelInfo();
  }
  int Lines(const std::string& part) const {
    int n = 0;
    // The comparison adds 0 or 1, so a line holding the text twice still counts once.
    for (const auto& line : log) n += line.text.find(part) != std::string::npos;
    return n;
  }
  int waits = 0;
  std::vector<int32_t> mains;
  WinStreak::Windows savedWindows;
};

TEST_F(TMWinStreakModelTest, TheEntryOpensTheEventWithTheBuiltInTableWhenItsTextLacksTheTables) {
  EXPECT_TRUE(M()->IsValid());
  EXPECT_EQ(M()->RewardCnt(), 1000);
  // Text that reads but has no tables falls back to the built-in ones. Text with a table of the
  // wrong kind, as in the refusal test, closes the event instead.
  Open("{}", "streak-2");
  ASSERT_TRUE(M()->IsValid());
  EXPECT_EQ(M()->RewardCnt(), 10000) << "the built-in table's prize pool";
  EXPECT_EQ(M()->TurnTimes(), 1);
  EXPECT_TRUE(M()->IsCanStartChallenge());
}

TEST_F(TMWinStreakModelTest, WithoutAServerThePackagedListOpensTheEvent) {
  QuenlowSDK::Network::API::APIManager::Instance()->Configure({});
  // Release comes before the second Init so that the list is taken again, now with no server
  // configured; otherwise the entry opened by SetUp would still be there.
  Activity::Model::Instance()->Release();
  Activity::Model::Instance()->Init(nullptr);
  ASSERT_TRUE(M()->IsValid());
  EXPECT_EQ(M()->ActivityId(), "tm-win-streak-offline");
  EXPECT_EQ(M()->RewardCnt(), 10000);
}

TEST_F(TMWinStreakModelTest, AConfigurationThatCannotRunTheEventIsOneLineAndTheEventStaysClosed) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* line;
  };
  const Case cases[] = {
      {"robot counts too short", [](nlohmann::json& c) { c["base"][0]["HardControllMin"] = {50, 45}; },
       "HardControllMin and HardControllMax need 3 entries"},
      {"no prize", [](nlohmann::json& c) { c["base"][0]["RewardCnt"] = nlohmann::json::array(); }, "RewardCnt is empty"},
      {"no base row", [](nlohmann::json& c) { c["base"] = nlohmann::json::array(); }, "no base row"},
      {"no outrate row", [](nlohmann::json& c) { c["outrate"] = nlohmann::json::array(); }, "no outrate row"},
      {"a rate per mark missing", [](nlohmann::json& c) { c["outrate"][0]["OutRateMax"] = {12, 12}; },
       "outrate row 0 needs"},
  };
  int run = 0;
  for (const Case& c : cases) {
    // A good run is opened first in every round, so the closed event and the null record below are
    // the work of the refusal and not left over from the round before. The counter keeps the run
    // ids new, as a repeated one would be ignored.
    Open(Config().dump(), "good-" + std::to_string(++run));
    ASSERT_TRUE(M()->IsValid()) << c.what;
    // Cleared after the good run, so the counts of one below cover the refused configuration
    // alone.
    log.clear();
    nlohmann::json config = Config();
    c.spoil(config);
    Open(config.dump(), "bad-" + std::to_string(run));
    EXPECT_FALSE(M()->IsValid()) << c.what;
    EXPECT_EQ(M()->Data(), nullptr) << c.what;
    EXPECT_EQ(Lines("the event stays closed"), 1) << c.what;
    EXPECT_EQ(Lines(c.line), 1) << c.what;
  }
  log.clear();
  // TurnTime is text where a number is needed, so reading fails before the missing rows can be
  // judged.
  Open(R"({"base": [{"TurnTime": "soon"}], "outrate": [], "robot": []})", "unreadable");
  EXPECT_FALSE(M()->IsValid());
  EXPECT_EQ(Lines("the configuration does not read, the event stays closed"), 1);
}

TEST_F(TMWinStreakModelTest, RobotsDropByTheLevelsRateRaisedByTwoBoostersOrAContinue) {
  struct Case {
    const char* what;
    bool won;
    int boosts, revives;
    int robots, level;
  };
  // Drops are rounded down: 12 per cent of 99 is 11.88, so 11 go and 88 stay. At 17 per cent it is
  // 16.83, so 16 go and 83 stay. One booster leaves the rate at 12. The loss must stay last,
  // because the checks after the loop read its cool-down.
  for (const Case& c : {Case{"a win at 12", true, 0, 0, 88, 1}, Case{"one booster", true, 1, 0, 88, 1},
                        Case{"two boosters", true, 2, 0, 83, 1}, Case{"a continue", true, 0, 1, 83, 1},
                        Case{"a loss still drops robots", false, 0, 0, 88, 0}}) {
    // Wipes the level, the running challenge and any cool-down of the case before, so that
    // StartChallenge begins again with 99 robots.
    M()->Clear();
    M()->StartChallenge();
    ASSERT_EQ(M()->RobotCount(), 99);
    Play(c.won, c.boosts, c.revives);
    EXPECT_EQ(M()->RobotCount(), c.robots) << c.what;
    EXPECT_EQ(M()->CurrentLevel(), c.level) << c.what;
    EXPECT_EQ(M()->IsInChallenge(), c.won) << c.what;
  }
  // The lost level ended the challenge now, and its cool-down runs.
  EXPECT_EQ(static_cast<int64_t>(D()->EndChallengeTime()), kStart + kHour);
  EXPECT_TRUE(M()->IsInFailedCd());
  EXPECT_FALSE(M()->IsCanStartChallenge());
  // The plain win, the single booster and the loss each drop 11 robots; the other two cases drop
  // 16.
  EXPECT_EQ(Lines("OutRobot, outRate=12, outCount=11, RobotCount=88"), 3);
}

TEST_F(TMWinStreakModelTest, ReachingPlatformsFiveSixAndSevenCapsTheRobotsEvenUpwards) {
  struct Case {
    int from, robots, after;
  };
  // 12 per cent drop first; then a count above the platform's cap is drawn from its bounds.
  for (const Case& c : {Case{4, 70, 50}, Case{4, 60, 53}, Case{5, 40, 45}, Case{6, 12, 7}}) {
    M()->Clear();
    M()->StartChallenge();
    // Level and EnterLevel are set alike, which stands for a record with no result pending; the
    // START inside Play then enters the next platform.
    D()->SetLevel(c.from);
    D()->SetEnterLevel(c.from);
    D()->SetRobotCount(c.robots);
    Play(true);
    EXPECT_EQ(M()->CurrentLevel(), c.from + 1);
    EXPECT_EQ(M()->RobotCount(), c.after) << "from platform " << c.from << " with " << c.robots;
  }
  // Three and not four, because 53 is under the cap of 60 and is left alone.
  EXPECT_EQ(Lines("强制修改机器人个数"), 3);
}

TEST_F(TMWinStreakModelTest, ThePrizeIsSharedRoundedUpAndGrantedOnceAtTheWinWithItsRecord) {
  // The player shares with the robots still in: 1000 / (6 + 1) is 142.86, rounded up to 143; 1000
  // / 10 is 100; with no robots left the whole 1000 is the player's.
  for (auto [robots, share] : {std::pair{6, 143}, std::pair{9, 100}, std::pair{0, 1000}}) {
    M()->Clear();
    M()->StartChallenge();
    D()->SetRobotCount(robots);
    EXPECT_EQ(M()->RewardCount(), share);
  }
  M()->Clear();
  M()->StartChallenge();
  D()->SetLevel(6);
  D()->SetEnterLevel(6);
  D()->SetRobotCount(8);  // 12 per cent of 8 drops none, and 8 is within platform 7's cap of 10
  const int32_t before = ItemModel::Instance()->GetNum(WinStreak::RewardItemId);
  Play(true);
  ASSERT_TRUE(D()->ChallengeResult());
  EXPECT_TRUE(D()->RewardGranted());
  // Eight robots and the player make nine shares: 1000 / 9 is 111.1, rounded up to 112.
  EXPECT_EQ(ItemModel::Instance()->GetNum(WinStreak::RewardItemId), before + 112);
  EXPECT_FALSE(M()->GetReward()) << "a second ask grants nothing";
  EXPECT_EQ(ItemModel::Instance()->GetNum(WinStreak::RewardItemId), before + 112);

  // Killed right after: the commit held the coins and the record together.
  Manager()->WaitForSaves();
  ReopenAsNewRun();
  ItemModel::Instance()->InitCfg();
  Activity::Model::Instance()->Init(nullptr);
  // Opened under the same run id as before, so the stored record with its granted prize is the one
  // that counts.
  Open(Config().dump());
  EXPECT_EQ(ItemModel::Instance()->GetNum(WinStreak::RewardItemId), before + 112);
  ASSERT_NE(D(), nullptr);
  EXPECT_TRUE(D()->RewardGranted());
  EXPECT_FALSE(M()->GetReward());
}

TEST_F(TMWinStreakModelTest, AWonChallengeBlocksTheTurnAndTheNextTurnOpensAgain) {
  M()->StartChallenge();
  D()->SetLevel(6);
  D()->SetEnterLevel(6);
  // 12 per cent of 5 rounds down to no drop, and 5 is within platform 7's cap, so this win
  // completes the challenge with the count unchanged.
  D()->SetRobotCount(5);
  Play(true);
  ASSERT_TRUE(M()->CurrentTurnRewardState());
  // 21:00 of the same turn, long past any ten-minute cool-down: it is the won prize that keeps the
  // turn closed.
  clock->AdvanceMs(20 * kHour);
  EXPECT_FALSE(M()->IsCanStartChallenge());
  EXPECT_TRUE(M()->CurrentTurnRewardState());
  EXPECT_GT(M()->TurnLeftTime(), 0);

  clock->SetUtcMs(kStart + kDay + 5000);
  // The order matters here. This call finds the turn over by 5 seconds, returns that overrun and
  // moves the record to turn 2, which resets level and prize state; the next call already measures
  // the new turn.
  EXPECT_EQ(M()->TurnLeftTime(), -5000) << "negative once";
  EXPECT_EQ(D()->Turn(), 2);
  EXPECT_EQ(M()->CurrentLevel(), 0);
  EXPECT_FALSE(M()->CurrentTurnRewardState());
  EXPECT_EQ(M()->TurnLeftTime(), kDay - 5000);
  EXPECT_TRUE(M()->IsCanStartChallenge());
}

TEST_F(TMWinStreakModelTest, ALostChallengeWaitsItsCoolDownOnlyWhenItEndsInsideTheTurn) {
  M()->StartChallenge();
  Play(false);
  EXPECT_EQ(M()->NextChallengeCountDown(), 10 * kMinute);
  // The end is exclusive: at exactly ten minutes the cool-down still holds, and one millisecond
  // later a start is allowed.
  clock->AdvanceMs(10 * kMinute);
  EXPECT_FALSE(M()->IsCanStartChallenge()) << "the cool-down's last moment";
  clock->AdvanceMs(1);
  EXPECT_TRUE(M()->IsCanStartChallenge());
  EXPECT_FALSE(M()->IsInFailedCd());

  // Lost 5 minutes before the turn's end: the cool-down would end in the next turn.
  clock->SetUtcMs(kStart + kDay - 30 * kMinute);
  M()->StartChallenge();
  clock->AdvanceMs(25 * kMinute);
  Play(false);
  EXPECT_FALSE(M()->IsCanStartInCurrentTurn());
  clock->AdvanceMs(4 * kMinute);
  EXPECT_FALSE(M()->IsCanStartChallenge());
  clock->AdvanceMs(2 * kMinute);
  // Called for its effect, not its result: past the turn's end it moves the record to the next
  // turn, which the check below relies on.
  M()->TurnLeftTime();
  EXPECT_TRUE(M()->IsCanStartChallenge()) << "the next turn";
}

TEST_F(TMWinStreakModelTest, AChallengeNeverOutlivesItsTurnAndALevelStartedLateLosesIt) {
  clock->SetUtcMs(kStart + kDay - 2 * kMinute);
  M()->StartChallenge();
  // The limit of 7200 seconds from 23:58 would reach 01:58 of the next day, so the end is cut to
  // the turn's end.
  EXPECT_EQ(static_cast<int64_t>(D()->EndChallengeTime()), kStart + kDay);
  EXPECT_EQ(M()->ChallengeLeftTime(), 2 * kMinute);
  EXPECT_EQ(M()->GetCountDown(), 2 * kMinute);

  clock->AdvanceMs(3 * kMinute);
  // One minute past the end this gives 0, unlike TurnLeftTime, which can go below zero.
  EXPECT_EQ(M()->ChallengeLeftTime(), 0);
  // Starting a level is what notices the expired challenge and ends it, so the WIN that follows
  // finds no challenge to count for.
  Raise(TMatch::TMatchEventName::START);
  EXPECT_FALSE(M()->IsInChallenge());
  EXPECT_EQ(D()->EnterLevel(), 1) << "the level still counts as entered";
  EXPECT_FALSE(M()->IsCanPopOnGameWin());
  Raise(TMatch::TMatchEventName::WIN);
  EXPECT_FALSE(D()->EnterLevelResult()) << "a win outside the challenge is not its result";
}

TEST_F(TMWinStreakModelTest, ALevelStartedWhileAResultIsPendingReplacesIt) {
  M()->StartChallenge();
  Raise(TMatch::TMatchEventName::START);
  Raise(TMatch::TMatchEventName::WIN);
  EXPECT_TRUE(M()->IsCanPopOnGameWin());
  // The win above is still waiting, as UpdateLevelInfo has not run. This START raises EnterLevel
  // to 2 and clears the result, so the later update sees only an unfinished level and treats it as
  // lost.
  Raise(TMatch::TMatchEventName::START);
  EXPECT_EQ(D()->EnterLevel(), 2);
  EXPECT_FALSE(D()->EnterLevelResult());
  M()->UpdateLevelInfo();
  EXPECT_EQ(M()->CurrentLevel(), 0) << "the replacing level was lost";
  EXPECT_FALSE(M()->IsInChallenge());
}

TEST_F(TMWinStreakModelTest, TheLobbyPopsTheWaitWindowFirstOfTheDayThenAfterItsCoolDown) {
  const int64_t popCd = 14400 * 1000LL;  // WinStreakPopCd of the mode's global row
  // The first pop of a day stores just the day number. The second, at the same moment, is let
  // through because no time is stored, and it is this one that starts the cool-down.
  EXPECT_TRUE(M()->TryPop());
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(D()->AutoOpenDay(), static_cast<int32_t>((kStart + kHour) / kDay));
  EXPECT_EQ(D()->CdOpenTime().value_or(""), "") << "the first pop of a day leaves the cool-down's time";
  EXPECT_TRUE(M()->TryPop()) << "no cool-down stored yet";
  EXPECT_EQ(D()->CdOpenTime().value_or(""), std::to_string(kStart + kHour));
  // From 01:00 the cool-down of 14400 seconds runs to 05:00; that exact moment is still refused,
  // and one millisecond more is not.
  clock->AdvanceMs(popCd);
  EXPECT_FALSE(M()->TryPop());
  clock->AdvanceMs(1);
  EXPECT_TRUE(M()->TryPop());
  // Less than a day after the last pop, but the day number has changed, and that alone is enough.
  // With the three before it, this makes four wait windows.
  clock->SetUtcMs(kStart + kDay + kMinute);
  EXPECT_TRUE(M()->TryPop()) << "a new day";
  EXPECT_EQ(waits, 4);

  M()->StartChallenge();
  EXPECT_FALSE(M()->TryPop()) << "in a challenge with nothing to play";
  // An entered level gives the challenge a result to show, so the pop-up now opens the main
  // window, with reason 0, and not the wait window.
  Raise(TMatch::TMatchEventName::START);
  EXPECT_TRUE(M()->TryPop());
  EXPECT_EQ(mains, std::vector<int32_t>{0});
}

// Activities, the golden-pass and gift-pack pop-ups and the win streak's cool-down all read the device clock
// corrected by the offset the last server answer gave, so moving the device clock moves none of them.
TEST_F(TMWinStreakModelTest, TheActivitiesAndPopUpsFollowTheServerClockNotTheDevice) {
  auto* api = QuenlowSDK::Network::API::APIManager::Instance();
  // The device reads `device` while the server says `server`.
  auto at = [&](int64_t device, int64_t server) {
    // The device clock has to be set first: the server time is saved as an offset from the device
    // clock at that moment, so the other order would measure it against the old time.
    clock->SetUtcMs(device);
    api->SaveServerTime(static_cast<uint64_t>(server));
  };
  const int64_t day1 = kStart + kDay;

  Activity::OperatingActivityEntity entity;
  const auto ms = [](int64_t t) { return static_cast<uint64_t>(t); };
  entity.SetupFromServerData("op-1", "OPS_EVENT_TYPE_TMBATTLEPASS", ms(day1), ms(day1 + kDay), ms(day1 + 2 * kDay),
                             false, "{}", "", "");
  // The device says 23:59 of the day before, the server 00:01 of the opening day.
  at(day1 - kMinute, day1 + kMinute);
  EXPECT_TRUE(entity.IsActivityOpened()) << "open by the server before the device's start";
  at(day1 + 3 * kDay, day1 + kDay - kMinute);
  EXPECT_EQ(entity.CurrentState(), Activity::ActivityState::Open) << "the device is past the reward's end";
  at(day1 + kDay - kMinute, day1 + kDay + kMinute);
  EXPECT_EQ(entity.CurrentState(), Activity::ActivityState::InReward) << "closed by the server before the device's end";

  pass_testing::TestRun run;
  TMBattlePass::Model::UseActivity(&run);
  // The model holds the address of the local run, so it must be released even if an ASSERT below
  // leaves the test early. Being declared after run, this guard is destroyed before it.
  struct Unuse {
    ~Unuse() { TMBattlePass::Model::UseActivity(nullptr); }
  } unuse;
  IapDataConfigManager::Instance()->InitConfigs();
  ASSERT_TRUE(TMBattlePass::Model::Instance()->LoadConfig(pass_testing::kSmallTable));
  int passPopUps = 0;
  // The opener refers to a local counter and is taken out again near the end. No ASSERT follows
  // between here and there, so a failed check does not skip that step.
  TMBattlePass::Model::ServeBuyWindow([&](int32_t) { ++passPopUps; });
  using Gift = Activity::TMRechargeGiftPack::Model;
  TMatchLevelConfigManager::Instance()->InitConfig(std::nullopt, std::nullopt);
  // 15 is high enough for the gift pack to pop up; with 14 it would refuse whatever the clocks
  // say.
  Get<QuenlowSDK::Storage::StorageTMatch>()->SetMainLevel(15);
  Gift::Instance()->SetupFromServerData("gift-1", Gift::kType, ms(kStart), ms(kStart + 30 * kDay),
                                        ms(kStart + 31 * kDay), false, "", "", 0, "");
  // A record without resources leaves nothing to fetch, so no frame has to run before the gift can
  // pop up.
  auto record = std::make_shared<Activity::ActivityDownloadInfo>();
  record->ActivityId = "gift-1";
  Activity::Model::Instance()->AddDownloadRes("gift-1", record);
  const Gift::Views keptGift = Gift::Served();
  int giftPopUps = 0;
  // The count is raised before the comparison, so the opener answers true, meaning that the window
  // did open.
  Gift::Served().openWindow = [&] { return ++giftPopUps > 0; };

  at(day1 + 12 * kHour, day1 + 12 * kHour);
  // Both models refuse their first request of a run, so each is asked twice; the second request
  // opens the window and uses up this server day.
  EXPECT_FALSE(TMBattlePass::Model::Instance()->TryToOpenBuyGoldenTicket()) << "the first lobby entry";
  EXPECT_FALSE(Gift::Instance()->TryToOpenPopup()) << "the first request";
  EXPECT_TRUE(TMBattlePass::Model::Instance()->TryToOpenBuyGoldenTicket());
  EXPECT_TRUE(Gift::Instance()->TryToOpenPopup());
  // The device is at 01:00 of the next day while the server is at 23:00 of the same one. The call
  // to at further down swaps the two.
  at(day1 + kDay + kHour, day1 + 23 * kHour);
  EXPECT_FALSE(TMBattlePass::Model::Instance()->TryToOpenBuyGoldenTicket()) << "the server's day is the same";
  EXPECT_FALSE(Gift::Instance()->TryToOpenPopup()) << "the server's day is the same";
  at(day1 + 23 * kHour, day1 + kDay + kHour);
  EXPECT_TRUE(TMBattlePass::Model::Instance()->TryToOpenBuyGoldenTicket()) << "the server's next day";
  EXPECT_TRUE(Gift::Instance()->TryToOpenPopup()) << "the server's next day";
  EXPECT_EQ(passPopUps, 2);
  EXPECT_EQ(giftPopUps, 2);
  TMBattlePass::Model::ServeBuyWindow(nullptr);
  Gift::Served() = keptGift;

  at(kStart + kHour, kStart + kHour);
  M()->StartChallenge();
  Play(false);
  // Lost at 01:00, so the cool-down ends at 01:10 by the server. Here the device shows 01:11 and
  // the server 01:05; after the next call the device is back at 01:01 and the server is one
  // millisecond past the end.
  at(kStart + kHour + 11 * kMinute, kStart + kHour + 5 * kMinute);
  EXPECT_TRUE(M()->IsInFailedCd()) << "the device's clock moved past the cool-down";
  EXPECT_FALSE(M()->IsCanStartChallenge());
  at(kStart + kHour + kMinute, kStart + kHour + 10 * kMinute + 1);
  EXPECT_TRUE(M()->IsCanStartChallenge()) << "the server's clock is past the cool-down";
}

TEST_F(TMWinStreakModelTest, GenerateRandomDrawsDistinctValuesAndRaisesForAnImpossibleRange) {
  const engine::Random::State before = engine::Random::GetState();
  // The upper bound is excluded. With 3 drawn from 3 the result must be 0, 1 and 2 in some order,
  // the tightest range that can still be served.
  for (int shown : {13, 5, 3}) {
    auto picked = WinStreak::GenerateRandom(3, 0, shown);
    ASSERT_EQ(picked.size(), 3u);
    std::set<int32_t> distinct(picked.begin(), picked.end());
    EXPECT_EQ(distinct.size(), 3u);
    for (int32_t v : picked) EXPECT_TRUE(v >= 0 && v < shown) << v;
  }
  EXPECT_EQ(engine::Random::GetState(), before) << "the shared stream is left where it was";
  EXPECT_TRUE(WinStreak::GenerateRandom(0, 0, 1).empty());
  struct Bad {
    int count, min, max;
    const char* text;
  };
  // Three ways to ask for too much: 3 values out of 2, one out of an empty range, and a negative
  // count. A count of 0, as above, is valid and gives an empty list.
  for (const Bad& b : {Bad{3, 0, 2, "Range 0 to 2 (2 values), or count 3 is illegal"},
                       Bad{1, 4, 4, "Range 4 to 4 (0 values), or count 1 is illegal"},
                       Bad{-1, 0, 5, "Range 0 to 5 (5 values), or count -1 is illegal"}}) {
    try {
      WinStreak::GenerateRandom(b.count, b.min, b.max);
      // Reached only when nothing was thrown, so a silently accepted range fails the test.
      ADD_FAILURE() << b.text;
    } catch (const std::out_of_range& e) {
      EXPECT_EQ(std::string(e.what()), b.text);
    }
  }
}

TEST_F(TMWinStreakModelTest, TheDebugOptionsStepTheRecordOnlyWhileTheEventRuns) {
  const auto options = TMWinStreakDebugCfg::GetDebugCfg();
  ASSERT_EQ(options.size(), 4u);
  // Picks an option by its title and runs it. A renamed option is reported as a failure here,
  // where a plain search would pass without doing anything.
  auto run = [&](const char* title) {
    for (const auto& o : options)
      if (o.TitleStr == title) return o.ClickCallBack("ignored", "");
    ADD_FAILURE() << "no option " << title;
  };
  M()->StartChallenge();
  // Equal values mean no result is pending; the first option then enters level 4 as won, and the
  // second applies it, so Level follows to 4.
  D()->SetEnterLevel(3);
  D()->SetLevel(3);
  run("进度+1");
  EXPECT_EQ(D()->EnterLevel(), 4);
  EXPECT_TRUE(D()->EnterLevelResult()) << "a won level without playing";
  EXPECT_EQ(Lines("GM, EnterLevel++, EnterLevel = 4， level=3"), 1);
  run("动画展示完成");
  EXPECT_EQ(D()->Level(), 4);
  // 7 is the last platform, so the step option must leave it there.
  D()->SetEnterLevel(7);
  run("进度+1");
  EXPECT_EQ(D()->EnterLevel(), 7) << "no level past the last";
  // Places the record one step before the prize: level 6 reached, a won result waiting and 5
  // robots left to share with.
  run("直接到最后领奖阶段");
  EXPECT_EQ(D()->Level(), 6);
  EXPECT_EQ(D()->RobotCount(), 5);
  EXPECT_TRUE(D()->EnterLevelResult());
  // The loop checks nothing if the title is not found; the run call after it reports that case.
  for (const auto& o : options)
    if (o.TitleStr == "清除数据") { EXPECT_FALSE(o.ConfirmText.empty()) << "it asks before it wipes"; }
  run("清除数据");
  EXPECT_EQ(D()->EnterLevel(), 0);
  EXPECT_EQ(D()->RobotCount(), 0);
  EXPECT_FALSE(M()->IsInChallenge());

  // A refused configuration keeps the event closed, and the options touch nothing.
  Open(R"({"base": [{"TurnTime": "soon"}], "outrate": [], "robot": []})", "streak-closed");
  ASSERT_FALSE(M()->IsValid());
  // There is no check after the calls: with the event closed the record is null, and the test
  // passes when no option tries to use it.
  for (const auto& o : options) o.ClickCallBack("", "");
}

}  // namespace
