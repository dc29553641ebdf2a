// Seasonal events: every hook point's neutral answer without events, the first handling event deciding, the
// pop-up interval, the open-date bookkeeping and finished events leaving the running list.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/net/Reachability.h"
#include "monetisation/AdDataConfigManager.h"
#include "tests/monetisation/AdTableTesting.h"
#include "progress/ActivitySubSystem.h"
#include "sdk/asset/VersionManager.h"
#include "progress/activity/Configure.h"
#include "storage/records/StorageActivity.h"
#include "tests/progress/ActivityTestSupport.h"
#include "tests/support/SdkLogCapture.h"

namespace {

using namespace activity_testing;

// An event whose answers are set by the test and which counts the calls it receives. Whether it
// handles the music hook, what bonus it gives and how often it pops up can be changed while it is
// running.
struct TestEvent : Quenlow::Activity {
  explicit TestEvent(ActivityType t, bool handles) : Quenlow::Activity(t), handles(handles) {}
  bool handles;
  // The music and the bonus hook share the asked counter, so a test that uses both must expect
  // their sum.
  int asked = 0, begun = 0, cleared = 0, popped = 0;
  int32_t interval = -1;
  std::vector<ResData> bonus;
  std::string GetEntranceOnMain() override { return "entrance"; }
  void ClearActivityStorage() override { ++cleared; }
  void ActivityBegin() override { ++begun; }
  bool ChangeTileGameMusic(const std::string&, std::string& m) override {
    ++asked;
    m = "event music";
    return handles;
  }
  // An event always answers here, even with an empty list; it is the caller that takes an empty
  // list as no answer and goes on to the next event.
  std::optional<std::vector<ResData>> AddDailyBonus(engine::Transform*) override {
    ++asked;
    return bonus;
  }
  int32_t GetPopUpIntervalInSecond() override { return interval; }
  void PopUp() override { ++popped; }
  void Finish() { ActivityFinish(); }
};

// Opens the protected lists to the tests. Run adds an event straight to the running ones, past the
// configuration and the download that Init would go through.
struct Seasons : ActivitySubSystem {
  void Run(std::shared_ptr<Quenlow::Activity> a) { m_WorkingActivties.push_back(std::move(a)); }
  size_t Running() const { return m_WorkingActivties.size(); }
  const std::map<int32_t, ActivityControlDataJson>& Opening() const { return m_OpeningActivities; }
};

// The end in 2030 lies beyond the clock times used here, so a row made this way is not over by its
// own end date.
ActivityControlDataJson OpenRow(ActivityType type, const std::string& open, int lastType = 0, int lastTime = 0) {
  ActivityControlDataJson row;
  row.activity = static_cast<int32_t>(type);
  row.open_time = open;
  row.end_time = "2030-01-01";
  row.last_type = lastType;
  row.last_time = lastTime;
  // Parsing comes last because it reads the date strings set above.
  row.Parse();
  return row;
}

class ActivitySubSystemTest : public ActivityTest {};

TEST_F(ActivitySubSystemTest, WithNoRunningEventEveryPointGivesItsNeutralAnswer) {
  Seasons s;
  s.Init();
  EXPECT_EQ(s.ChangeTileGameMusic("home"), "home");
  EXPECT_EQ(s.ChangeDecoBubbleIcon(10010001, "icon"), "icon");
  EXPECT_EQ(s.ChangeInGameBoardAppearence(), "");
  EXPECT_EQ(s.ChangeReviveADPlacement(), "");
  int32_t tt = 7;
  EXPECT_FALSE(s.ChangeCurrencyShow(tt));
  // The output is reset to 0 even though nothing handled the call, so the 7 passed in must not
  // survive.
  EXPECT_EQ(tt, 0);
  auto root = engine::GameObject::Create("bonus");
  // The root starts hidden so that the check below shows that, without a bonus, it is left hidden.
  root->SetActive(false);
  EXPECT_TRUE(s.AddDailyBonus(root->transform()).empty());
  EXPECT_FALSE(root->activeSelf());
  EXPECT_FALSE(s.PopAtReturnHome() || s.PopUpActivity() || s.ActivityDoGuide() || s.ActivityGuide() ||
               s.UseMainLevel() || s.IsRoomInActivity(1));
  EXPECT_EQ(s.GetActivity(ActivityType::SummerBeach), nullptr);
  EXPECT_FALSE(s.HasActivity());
}

TEST_F(ActivitySubSystemTest, TheFirstHandlingEventDecidesAndAnEmptyBonusListLetsTheNextAnswer) {
  auto first = std::make_shared<TestEvent>(ActivityType::SummerBeach, true);
  auto second = std::make_shared<TestEvent>(ActivityType::Easter2022, true);
  // An event that was never opened counts as finished, so without this step the update below would
  // drop both of them.
  for (auto& e : {first, second}) e->Init(OpenRow(e->Type, "2020-01-01"));
  Seasons s;
  s.Init();
  s.Run(first);
  s.Run(second);
  EXPECT_EQ(s.ChangeTileGameMusic("home"), "event music");
  EXPECT_EQ(first->asked, 1);
  EXPECT_EQ(second->asked, 0);

  // The first event's list stays empty, so it is asked and passed over, and the second supplies
  // the single item.
  second->bonus = {ResData{}};
  auto root = engine::GameObject::Create("bonus");
  root->SetActive(false);
  EXPECT_EQ(s.AddDailyBonus(root->transform()).size(), 1u);
  EXPECT_EQ(first->asked, 2);
  EXPECT_EQ(second->asked, 1);
  // The root is shown only once some event really gives a bonus.
  EXPECT_TRUE(root->activeSelf());

  // Finishing marks the event; it leaves the running list at the next update.
  first->Finish();
  s.Update(0.1f);
  EXPECT_EQ(s.Running(), 1u);
  EXPECT_EQ(s.GetActivity(ActivityType::SummerBeach), nullptr);
  EXPECT_EQ(s.GetActivity(ActivityType::Easter2022), second);
}

TEST_F(ActivitySubSystemTest, APopUpComesOnceAndThenOnlyAfterItsInterval) {
  auto never = std::make_shared<TestEvent>(ActivityType::SummerBeach, false);
  // An interval of 0 means that the event never pops up. It comes first in the list, which shows
  // that it does not hold back the one behind it.
  never->interval = 0;
  auto minute = std::make_shared<TestEvent>(ActivityType::Christmas2021, false);
  minute->interval = 60;
  Seasons s;
  s.Init();
  s.Run(never);
  s.Run(minute);
  EXPECT_TRUE(s.PopUpActivity());
  EXPECT_FALSE(s.PopUpActivity());
  // The wait is counted from the last pop-up shown: 59999 ms is one too few, and the next
  // millisecond completes the 60 seconds. The refused calls in between do not start it again.
  clock->SetUtcMs(clock->NowUtcMs() + 59999);
  EXPECT_FALSE(s.PopUpActivity());
  clock->SetUtcMs(clock->NowUtcMs() + 1);
  EXPECT_TRUE(s.PopUpActivity());
  EXPECT_EQ(minute->popped, 2);
  EXPECT_EQ(never->popped, 0);
}

TEST_F(ActivitySubSystemTest, OpenDatesAreRecordedReopenedWithANewDateAndKeptClosedOnceFinished) {
  std::vector<std::string> sdk;
  engine::testing::CaptureSdkLog(sdk);
  auto said = [&](const std::string& text) {
    for (const auto& line : sdk)
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  auto e = std::make_shared<TestEvent>(ActivityType::Valentine2022, false);
  EXPECT_TRUE(e->IsFinished());  // never opened
  EXPECT_TRUE(LogContains("Ask Activity Valentine2022 Finish with un open state"));
  // A first opening clears the event's storage and begins it, once each.
  EXPECT_TRUE(e->Init(OpenRow(e->Type, "2022-01-20")));
  EXPECT_EQ(e->begun, 1);
  EXPECT_EQ(e->cleared, 1);
  EXPECT_TRUE(e->Init(OpenRow(e->Type, "2022-01-20")));
  EXPECT_EQ(e->begun, 1) << "the same opening answers at once";
  e->Finish();
  // The player's finish is stored with the opening date, so the same opening stays closed however
  // often the row comes back.
  EXPECT_FALSE(e->Init(OpenRow(e->Type, "2022-01-20")));
  EXPECT_TRUE(said("Activity Valentine2022 can't open for player finished"));

  // The clock moves past the new opening date before the event is initialised with it.
  clock->SetUtcMs(engine::WallClock::FromDateTime(2022, 1, 31, 12));
  // A different opening date counts as a new round: the finish no longer holds, and the old
  // progress is cleared a second time.
  EXPECT_TRUE(e->Init(OpenRow(e->Type, "2022-01-30", 1, 0)));
  EXPECT_EQ(e->cleared, 2);
  EXPECT_FALSE(e->IsFinished());
  auto stored = Activity::Configure::GetData()->ActivityOpenStates().Get(static_cast<int32_t>(e->Type));
  // With last_type 1 the player gets an end of their own in place of the row's 2030 date. It is
  // stored without leading zeros, so text comparison with the configured dates would not work.
  EXPECT_EQ(stored->EndDate().value_or(""), "2022-2-1");
  EXPECT_TRUE(said("Activity Valentine2022 reopen at 2022-01-30"));
}

TEST_F(ActivitySubSystemTest, InitOpensTheConfiguredAndTheStillRunningEventsAndAnswersOnceTheirBundlesAreIn) {
  // Now is 2025-12-31 00:00; the player has passed no level.
  auto row = [](ActivityType t, const char* open, const char* end, int level, const char* res) {
    // The rows differ in one respect each, so that each is kept or dropped for a single reason.
    return nlohmann::json{{"activity", static_cast<int>(t)}, {"open_time", open}, {"end_time", end},
                          {"open_level", level}, {"res_name", res}, {"last_time", 3}, {"last_type", 0}};
  };
  nlohmann::json table = {{"activitycontrol", std::vector<nlohmann::json>{
      row(ActivityType::SummerBeach, "2025-12-01", "2026-01-30", 0, "Beach"),
      row(ActivityType::Christmas2021, "2025-12-01", "2026-01-30", 5, "Bells"),    // level not reached
      row(ActivityType::Easter2022, "2025-12-01", "2025-12-20", 0, "Egg"),         // over in the configuration
      row(ActivityType::Valentine2022, "2025-12-01", "2026-01-30", 0, "Heart"),
      row(ActivityType::ThanksGiving2021, "someday", "2026-01-30", 0, "Pie")}}};   // unreadable: skipped
  // The control rows are read from this table during Init, so the table and the stored periods
  // below must both be in place before it.
  ad_testing::UseAdTable(table);
  auto stored = [](ActivityType t, const char* open, const char* end) {
    auto e = std::make_shared<QuenlowSDK::Storage::StorageActivityOpenData>();
    e->SetOpenDate(open);
    e->SetEndDate(end);
    Activity::Configure::GetData()->ActivityOpenStates().Set(static_cast<int32_t>(t), e);
  };
  // The player's own end, 5 January, outlives the configured 20 December, so the event stays open
  // for this player. For the next one it is the reverse: the configuration runs on, but the stored
  // period has ended.
  stored(ActivityType::Easter2022, "2025-12-01", "2026-1-5");      // still running for this player
  stored(ActivityType::Valentine2022, "2025-12-01", "2025-12-10");  // the player's own period is over

  // In offline mode no bundle has to be fetched, which is why the update can be over without any
  // waiting.
  QuenlowSDK::Asset::VersionManager::OfflineMode = true;
  auto owned = std::make_shared<Seasons>();
  owned->ToGlobal();
  Seasons& s = *owned;
  s.Init();
  EXPECT_TRUE(s.IsInited());
  std::vector<int32_t> open;
  // The map is ordered by type number, so the result does not depend on the order of the rows.
  for (const auto& [type, r] : s.Opening()) open.push_back(type);
  EXPECT_EQ(open, (std::vector<int32_t>{static_cast<int32_t>(ActivityType::SummerBeach),
                                        static_cast<int32_t>(ActivityType::Easter2022)}));
  EXPECT_EQ(s.Opening().at(static_cast<int32_t>(ActivityType::Easter2022)).res_name, "Egg");
  // An event kept open by the player's stored period still takes its other values from the
  // configured row.
  EXPECT_EQ(s.Opening().at(static_cast<int32_t>(ActivityType::Easter2022)).last_time, 3);
  EXPECT_TRUE(s.ShallHaveActivity());
  // Nothing to fetch: the answer comes at once; no event class exists, so none runs.
  EXPECT_TRUE(s.IsUpdateOver());
  EXPECT_TRUE(LogContains("Unkown activity type SummerBeach"));
  EXPECT_TRUE(LogContains("Activity Easter2022 create failed!!!"));
  // Two events are open by date, yet none is running, because being open and having an event
  // object are separate steps.
  EXPECT_FALSE(s.HasActivity());

  // Without a network the update fails, and is over too.
  engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
  // The override takes effect for the game only after a refresh.
  engine::Reachability::Refresh();
  auto offline = std::make_shared<Seasons>();
  offline->Init();
  // A failed update must also count as over, or whoever waits for it would wait for ever.
  EXPECT_TRUE(offline->IsUpdateOver());
  EXPECT_TRUE(LogContains("ActivityResUpdate Failed"));
  // Both settings are global and would carry over into later tests if they were not put back.
  engine::Reachability::SetOverride(std::nullopt);
  QuenlowSDK::Asset::VersionManager::OfflineMode = false;
}

}  // namespace
