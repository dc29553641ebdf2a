// Activity entities by the clock: the state table of an operating and a client-defined activity with one
// notification set per change, the end flags, the lifetime extension, remaining times and day numbers.
#include <gtest/gtest.h>

#include "framework/core/Events.h"
#include "progress/activity/ActivityEvents.h"
#include "progress/activity/EntityCustom.h"
#include "progress/activity/OperatingActivityEntity.h"
#include "progress/ActivityTestSupport.h"

using namespace Activity;
using namespace activity_testing;

namespace {

// The base SetUp runs first because it puts the fake clock and the bus in place. The two counters
// watch the shared bus, while each test adds its own listener to onStateChanged, so direct calls
// and posted events can be compared. Drain is called before a counter is read.
class ActivityEntityTest : public ActivityTest {
 protected:
  void SetUp() override {
    ActivityTest::SetUp();
    auto* bus = Framework::EventDispatcher::Instance();
    bus->AddEventListener(kActivityStateChanged, Framework::EventListener([this](Framework::BaseEvent&) { ++busChanges; }));
    bus->AddEventListener(Framework::ActivityUpdateEvent::Type,
                          Framework::EventListener([this](Framework::BaseEvent&) { ++busUpdates; }));
  }
  int busChanges = 0, busUpdates = 0;
};

TEST_F(ActivityEntityTest, OperatingActivityMovesThroughItsStatesByTheClock) {
  OperatingActivityEntity entity;
  int changes = 0;
  entity.onStateChanged.Add([&](ActivityState, ActivityState) { ++changes; });
  // The windows follow one another: open for one day from an hour after kStart, then one day of
  // reward. The first case, at kStart, therefore falls before the start.
  uint64_t start = kStart + kHour, finish = start + kDay, rewardEnd = finish + kDay;
  entity.SetupFromServerData("op-1", "OPS_EVENT_TYPE_TMBATTLEPASS", start, finish, rewardEnd, false, "{}", "", "");
  struct Case {
    int64_t now;
    ActivityState state;
    // These are kept apart from the state because the two can differ: exactly at rewardEnd the
    // state is still InReward, but IsActivityInReward already answers false.
    bool opened, inReward;
  } cases[] = {
      {kStart, ActivityState::None, false, false},
      {static_cast<int64_t>(start), ActivityState::Open, true, false},
      {static_cast<int64_t>(finish), ActivityState::InReward, false, true},
      {static_cast<int64_t>(rewardEnd), ActivityState::InReward, false, false},
      {static_cast<int64_t>(rewardEnd) + 1, ActivityState::Closed, false, false},
  };
  int expectedChanges = 0;
  ActivityState last = ActivityState::None;
  for (const auto& c : cases) {
    // Nothing tells the entity that time has moved. The change is noticed when the entity is next
    // asked, so the clock must be set before the reads.
    clock->SetUtcMs(c.now);
    EXPECT_EQ(entity.CurrentState(), c.state) << c.now;
    EXPECT_EQ(entity.CurrentState(), c.state) << "a second read changes nothing";
    EXPECT_EQ(entity.IsActivityOpened(), c.opened) << c.now;
    EXPECT_EQ(entity.IsActivityInReward(), c.inReward) << c.now;
    // The comparison adds 1 for a new state and 0 for a repeated one. Over the five cases the
    // total runs 0, 1, 2, 2, 3, as the fourth case is InReward again.
    expectedChanges += c.state != last;
    last = c.state;
    EXPECT_EQ(changes, expectedChanges) << c.now;
  }
  // Running out of time does not set the end flag on an operating activity, unlike the
  // client-defined one in the next test.
  EXPECT_FALSE(entity.NaturalEnd());
  // The type is printed without its OPS_EVENT_TYPE_ prefix.
  EXPECT_EQ(entity.ToString(), "TMBATTLEPASS(Operating) state:Closed\n");
  Drain();
  EXPECT_EQ(busChanges, expectedChanges);
  // Each change posts both events, so both counters end at 3.
  EXPECT_EQ(busUpdates, expectedChanges);

  // An operating activity refuses to be ended by hand: the call only logs, and the flag stays
  // false.
  entity.EndManually(true);
  EXPECT_TRUE(LogContains("Activity -> operating activity cannot be end manually"));
  EXPECT_FALSE(entity.ManualEnd());

  // Never set up: its times are all 0, so its reward end has passed.
  OperatingActivityEntity fresh;
  EXPECT_EQ(fresh.ToString(), "(null) state:Closed\n");
}

TEST_F(ActivityEntityTest, ClientDefinedActivityStartsOnFirstOpenQuestionAndEndsNaturallyOnce) {
  auto define = std::make_shared<const EntityCustom::DefineRow>();
  auto row = std::make_shared<EntityCustom::EntityRow>();
  row->Id = 7;
  // Durations are in seconds while the entity's times are in milliseconds: 3600 here puts the
  // finish 3600000 ms after the start.
  row->Duration = 3600;
  row->DurationReward = 1800;
  auto item = std::make_shared<EntityCustom::Item>();
  item->SetId(7);
  item->SetActivityType("StarRush");
  item->SetUserData("7");
  EntityCustom entity(define, row, item);
  int changes = 0;
  entity.onStateChanged.Add([&](ActivityState, ActivityState) { ++changes; });
  EXPECT_EQ(entity.StorageKey(), "Activity_7");
  EXPECT_EQ(entity.CurrentState(), ActivityState::None);
  // Confirmation gives the entity its server id and writes it through to the shared stored item,
  // but it does not start the activity.
  Confirm(entity, "srv-7");
  EXPECT_EQ(item->ActivityId(), "srv-7");
  EXPECT_EQ(entity.CurrentState(), ActivityState::None) << "not started while its start time is 0";

  clock->AdvanceMs(5000);
  // This question has a side effect: on a confirmed entity without a start time it sets the start
  // to the current clock. The start is therefore kStart + 5000, not the moment of confirmation.
  EXPECT_TRUE(entity.IsActivityOpened());
  EXPECT_EQ(entity.StartTime(), static_cast<uint64_t>(kStart + 5000));
  EXPECT_EQ(entity.FinishTime(), entity.StartTime() + 3600000);
  EXPECT_EQ(entity.CurrentState(), ActivityState::Open);

  // The reward end itself still belongs to the reward period, with 0 ms remaining; one millisecond
  // later the activity is closed.
  clock->SetUtcMs(static_cast<int64_t>(entity.RewardEndTime()));
  EXPECT_EQ(entity.CurrentState(), ActivityState::InReward);
  EXPECT_EQ(entity.RemainingTime(), 0u);
  clock->AdvanceMs(1);
  EXPECT_EQ(entity.CurrentState(), ActivityState::Closed);
  EXPECT_TRUE(item->NaturalEnd());
  // The recorded end is the planned reward end, not the time at which the closing was noticed,
  // which is 1 ms later here.
  EXPECT_EQ(item->NaturalEndTime(), entity.RewardEndTime());
  EXPECT_EQ(changes, 3) << "None->Open, Open->InReward, InReward->Closed; the inner refresh adds none";
  Drain();
  EXPECT_EQ(busChanges, 3);
}

TEST_F(ActivityEntityTest, EndingByHandClosesAtOnceAndFreesTheTypesMainActivity) {
  Tables(Base(), {Define("StarRush")}, {Group(1, 0)}, {Row(101, 1, "StarRush", 86400, 86400)});
  auto& proxy = StartProxy();
  auto entity = proxy.FindEntity("101");
  ASSERT_TRUE(entity);
  Confirm(*entity, "srv");
  // Asking also starts the entity, so the reward end saved for the main activity below is counted
  // from a real start.
  ASSERT_TRUE(entity->IsActivityOpened());
  proxy.SaveMainActivity("StarRush", ActivityMode::CustomMode, "101", entity->RewardEndTime(), false);
  clock->AdvanceMs(kHour);

  entity->EndManually(true);
  EXPECT_EQ(entity->CurrentState(), ActivityState::Closed);
  // Ending by hand pulls the reward end back from two days after the start to the present moment,
  // one hour in.
  EXPECT_EQ(entity->RewardEndTime(), static_cast<uint64_t>(clock->NowUtcMs()));
  auto main = Custom().MainActivity().Keys();
  // The main record is kept, not erased. The type is free because the record's end has moved: the
  // start asked for below is 25 hours in, which the planned end at 48 hours would still have
  // blocked.
  ASSERT_EQ(main.size(), 1u);
  EXPECT_TRUE(proxy.CheckActivityIsMain("StarRush", ActivityMode::CustomMode, "other",
                                        static_cast<uint64_t>(clock->NowUtcMs()) + 24 * kHour));

  entity->EndManually(true);
  EXPECT_TRUE(LogContains("EndManually failed: _data.ManualEnd(True) == manualEnd(True)"));
}

TEST_F(ActivityEntityTest, LifetimeExtensionMovesEveryEntityOfTheRow) {
  auto define = std::make_shared<const EntityCustom::DefineRow>();
  auto row = std::make_shared<EntityCustom::EntityRow>();
  // The duration lives in the row that both entities share, so changing it through one entity
  // moves the finish of the other as well.
  row->Duration = 60;
  std::vector<std::unique_ptr<EntityCustom>> entities;
  for (int i = 0; i < 2; ++i) {
    auto item = std::make_shared<EntityCustom::Item>();
    item->SetStartTime(static_cast<uint64_t>(kStart));
    entities.push_back(std::make_unique<EntityCustom>(define, row, item));
  }
  // The new lifetime replaces the old one instead of adding to it: the finish is the start plus
  // 3600 s, not 3660 s.
  entities[0]->ExtendLifetime(3600);
  for (auto& e : entities) EXPECT_EQ(e->FinishTime(), static_cast<uint64_t>(kStart + kHour));
}

TEST_F(ActivityEntityTest, DayNumbersCountInSixtyFourBits) {
  OperatingActivityEntity entity;
  entity.SetupFromServerData("op", "T", static_cast<uint64_t>(kStart), static_cast<uint64_t>(kStart + 40 * kDay),
                             static_cast<uint64_t>(kStart + 41 * kDay), false, "", "", "");
  // 2147483648 ms is one more than a signed 32-bit number holds and about 24.9 days, hence day 24.
  // The last case rounds towards zero: one day and 1 ms before the start is day -1, not -2.
  struct Case {
    int64_t timeStamp;
    int64_t day;
  } cases[] = {
      {kStart + kDay - 1, 0},       {kStart + kDay, 1},
      {kStart + 2147483648LL, 24},  {kStart + 25 * kDay, 25},
      {kStart + 30 * kDay + 5, 30}, {kStart - kDay - 1, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(entity.GetDayNumber(c.timeStamp), c.day) << c.timeStamp - kStart;
  clock->SetUtcMs(kStart + 26 * kDay);
  EXPECT_EQ(entity.GetDayNumber(0), 26) << "0 or less reads the clock";
  EXPECT_EQ(entity.GetDayNumber(-5), 26);
}

TEST_F(ActivityEntityTest, RemainingTimesNeverGoNegative) {
  OperatingActivityEntity entity;
  entity.SetupFromServerData("op", "T", static_cast<uint64_t>(kStart), static_cast<uint64_t>(kStart + kHour),
                             static_cast<uint64_t>(kStart + 2 * kHour), false, "", "", "");
  EXPECT_EQ(entity.RemainingTime(), static_cast<uint64_t>(kHour));
  EXPECT_EQ(entity.RemainingTimeString(), "01:00:00");
  // Now is two hours past the finish and one hour past the reward end. The results are unsigned,
  // so a plain subtraction would wrap to a huge number instead of giving 0.
  clock->AdvanceMs(3 * kHour);
  EXPECT_EQ(entity.RemainingTime(), 0u);
  EXPECT_EQ(entity.RemainingRewardTime(), 0u);
}

TEST(ActivityStateText, NextStartStateReadsExactNamesAndNumbers) {
  // A state may be given by its exact name or by its number, so "InReward" and "2" agree. Wrong
  // letter case, an unknown number, trailing characters and empty text all give no state.
  struct Case {
    const char* text;
    std::optional<ActivityState> state;
  } cases[] = {{"InReward", ActivityState::InReward}, {"2", ActivityState::InReward}, {"Closed", ActivityState::Closed},
               {"closed", std::nullopt},             {"7", std::nullopt},            {"", std::nullopt},
               {"1x", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseState(c.text), c.state) << c.text;
}

}  // namespace
