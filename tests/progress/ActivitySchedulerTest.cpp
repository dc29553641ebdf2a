// The client-defined scheduler over simulated days: indexes and pruning, status and login days, chains with
// their trigger modes, the reported instances, the open conditions and the main activity per type.
#include <gtest/gtest.h>

#include <algorithm>


#include "progress/activity/UtilsCustom.h"
#include "progress/activity/Utils.h"
#include "progress/ActivityTestSupport.h"
#include "support/SdkLogCapture.h"

using namespace Activity;
using namespace activity_testing;

namespace {

// The helpers replace what a running game would do between checks: let time pass in small steps,
// and have the server confirm the instances that the scheduler created.
class ActivitySchedulerTest : public ActivityTest {
 protected:
  // Frames every hour for `days` days, draining the bus as the player loop would.
  void RunDays(ProxyCustom& proxy, int days) {
    // Hourly steps let the scheduler meet each end and each change of day in order, as one jump
    // over several days would not.
    for (int h = 0; h < days * 24; ++h) {
      clock->AdvanceMs(kHour);
      // The update comes before the drain, so what it posts is delivered within the same simulated
      // hour.
      proxy.Update();
      Drain();
    }
  }
  // The ids keep the scheduler's order. A group that is absent gives an empty list, so a locked
  // group and one without instances look the same here.
  static std::vector<int> Ids(const ProxyCustom& proxy, int group) {
    std::vector<int> ids;
    auto it = proxy.EntityByGroup().find(group);
    if (it != proxy.EntityByGroup().end())
      for (auto& e : it->second) ids.push_back(e->Id());
    return ids;
  }
  // Confirms and starts every not yet started instance.
  static void ConfirmAll(ProxyCustom& proxy) {
    for (auto& [group, list] : proxy.EntityByGroup())
      for (auto& e : list)
        if (e->ActivityId().empty()) {
          // The server id is derived from the user data, so each instance gets its own. Instances
          // that already have an id are skipped, which makes repeated calls harmless.
          Confirm(*e, "srv-" + e->UserData());
          // The answer is dropped on purpose: asking is what starts a confirmed instance.
          e->IsActivityOpened();
        }
  }
};

TEST_F(ActivitySchedulerTest, GroupsUnlockOnDistinctLoginDays) {
  // Capturing begins before the scheduler starts, because the request made at the start is one of
  // the two lines counted below.
  engine::testing::CaptureSdkLog(log);
  // Group 2 unlocks on login day 3. The start counts as day 1, so two more days are needed.
  Tables(Base(), {Define("A"), Define("B")}, {Group(1, 0), Group(2, 3)},
         {Row(101, 1, "A", 86400, 0), Row(201, 2, "B", 86400, 0)});
  auto& proxy = StartProxy();
  EXPECT_EQ(Custom().LoginTime(), 1);
  EXPECT_EQ(Ids(proxy, 1), std::vector<int>{101});
  EXPECT_TRUE(Ids(proxy, 2).empty());
  RunDays(proxy, 1);
  // The 24 updates within the day add one login day, not 24.
  EXPECT_EQ(Custom().LoginTime(), 2);
  EXPECT_TRUE(Ids(proxy, 2).empty());
  RunDays(proxy, 1);
  EXPECT_EQ(Custom().LoginTime(), 3);
  EXPECT_EQ(Ids(proxy, 2), std::vector<int>{201});
  // Once at the start, once more for the group that unlocked outside it (without a server, from the package).
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const auto& line) {
                            return line.text.find("开始请求服务器活动配置") != std::string::npos ||
                                   line.text.find("the packaged activity list is used") != std::string::npos;
                          }),
            2);
}

// Row 102 waits for 101 to be closed (its reward end) plus its trigger days.
TEST_F(ActivitySchedulerTest, NextDayRowsWaitTheirDaysAfterThePreviousReachesItsState) {
  // A wait of 0 behaves like 1, since the next day is the earliest possible.
  for (int param : {0, 1, 2}) {
    SCOPED_TRACE(param);
    // Each round starts from the same moment with empty storage; otherwise the instances of the
    // round before would still be there.
    clock->SetUtcMs(kStart);
    Custom().Clear();
    Tables(Base(), {Define("A"), Define("B")}, {Group(1, 0)},
           {Row(101, 1, "A", 6 * 3600, 6 * 3600), Row(102, 1, "B", 86400, 0, "NextDay", param)});
    auto& proxy = StartProxy();
    ConfirmAll(proxy);
    // 101 runs from 00:00 to 12:00 of day 0 and closes just after; day 0 + wait is when 102 may begin.
    int wait = param < 2 ? 1 : param;
    for (int day = 0; day <= 3; ++day) {
      bool expected = day >= wait;
      // The count is taken before the day is run, so it shows the state at the start of that day.
      // Row 101 stays listed after it has closed, which is why the size grows to 2 instead of
      // staying at 1.
      EXPECT_EQ(Ids(proxy, 1).size(), expected ? 2u : 1u) << "day " << day;
      RunDays(proxy, 1);
    }
  }
}

TEST_F(ActivitySchedulerTest, TwoRowsOfOneTypeRunInTurnAndAThirdStoredItemIsPruned) {
  // Row 101 lets its successor begin as soon as it is Open, so 102 need not wait for the hour to
  // pass.
  Tables(Base(), {Define("A")}, {Group(1, 0)},
         {Row(101, 1, "A", 3600, 0, "Immediately", 0, "Open"), Row(102, 1, "A", 3600, 0)});
  auto& proxy = StartProxy();
  EXPECT_EQ(Ids(proxy, 1), std::vector<int>{101});
  ConfirmAll(proxy);
  // Starting 101 does not create 102 by itself; the next update sees the new state and does.
  proxy.Update();
  Drain();
  EXPECT_EQ(Ids(proxy, 1), (std::vector<int>{101, 102})) << "101's next-start state is Open";
  ConfirmAll(proxy);

  // A restart with a stored stray of the same type, one of a deleted row and one of a deleted define.
  auto stray = [&](int id, const std::string& type) {
    // The items are put straight into storage, past the scheduler, which would not create them
    // itself.
    auto item = std::make_shared<QuenlowSDK::Storage::StorageActivityCustomItem>();
    item->SetId(id);
    item->SetActivityType(type);
    item->SetUserData(std::to_string(id));
    Custom().CustomList().Add(item);
  };
  stray(101, "A");
  stray(999, "A");
  stray(102, "Gone");
  // Releasing the model drops the running scheduler, so the next one is built from storage and has
  // to sort out the strays.
  Model::Instance()->Release();
  auto& again = StartProxy();
  EXPECT_EQ(Ids(again, 1), (std::vector<int>{101, 102}));
  // Five items were stored: the two real ones and three strays. Only the two that match a row and
  // its define are left, one for each row of the type.
  EXPECT_EQ(Custom().CustomList().Raw().size(), 2u);
  EXPECT_TRUE(LogContains("Activity -> [A (group:1)] is beyond the max count(2/2), it will be removed."));
  EXPECT_TRUE(LogContains("Activity -> [A (id:999)] is not exist, it will be removed."));
  EXPECT_TRUE(LogContains("Activity -> define of [activityType:Gone] cannot be found, it will be removed."));
}

TEST_F(ActivitySchedulerTest, RepeatedAndMultiGroupRowsAreIndexedButNeverScheduled) {
  // The id 101 is used twice, and type A appears in two groups. In both cases the later row is
  // reported and the earlier one keeps its place.
  Tables(Base(), {Define("A"), Define("B")}, {Group(1, 0), Group(2, 0)},
         {Row(101, 1, "A", 3600, 0), Row(101, 1, "B", 3600, 0), Row(201, 2, "A", 3600, 0)});
  auto& proxy = StartProxy();
  EXPECT_TRUE(LogContains("Activity -> [B (group:1)] repeated id:101"));
  EXPECT_TRUE(LogContains("Activity -> [A (group:1)] cannot being in multiple group (group:2)"));
  EXPECT_TRUE(Ids(proxy, 2).empty());
}

TEST_F(ActivitySchedulerTest, NoviceStatusFollowsLevelAndTheNoviceGroups) {
  // A player is a novice up to level 10 and while the novice group still has something to run.
  Tables(Base(24, 10), {Define("N"), Define("M")}, {Group(1, 0, "Novice", 1), Group(2, 0, "NonNovice")},
         {Row(101, 1, "N", 3600, 0), Row(201, 2, "M", 3600, 0)});
  auto& proxy = StartProxy();
  EXPECT_EQ(proxy.Status(), eCustomStatus::Novice);
  EXPECT_EQ(Ids(proxy, 1), std::vector<int>{101});
  EXPECT_TRUE(Ids(proxy, 2).empty()) << "the non-novice group waits";
  ConfirmAll(proxy);
  // No level is passed here. The status changes because the only novice activity, one hour long,
  // has ended.
  RunDays(proxy, 1);
  EXPECT_EQ(proxy.Status(), eCustomStatus::NonNovice);
  EXPECT_EQ(Ids(proxy, 2), std::vector<int>{201});
  EXPECT_FALSE(proxy.IsActivityValid(""));
  EXPECT_TRUE(Utils::IsActivityValid("M"));

  // Storage is cleared as well as the model, so the second start depends on the level alone and
  // not on the finished novice group.
  Model::Instance()->Release();
  Custom().Clear();
  PlayedLevels(10);
  EXPECT_EQ(StartProxy().Status(), eCustomStatus::NonNovice) << "current level 11 is above 10";
}

TEST_F(ActivitySchedulerTest, ReportedInstancesListEachRunningTypeOnce) {
  Tables(Base(), {Define("A"), Define("B")}, {Group(1, 0), Group(2, 0)},
         {Row(101, 1, "A", 3600, 0), Row(201, 2, "B", 3600, 0)});
  auto& proxy = StartProxy();
  ConfirmAll(proxy);
  // The ended instance must disappear from the report, although the scheduler can still find it.
  proxy.FindEntity("201")->EndManually(true);
  auto map = proxy.GetActivityCustom();
  // The report maps each type to the instance's user data, which is the row id as text.
  EXPECT_EQ(map, (std::unordered_map<std::string, std::string>{{"A", "101"}}));

  // Asking again with the same type and id returns the same entity, so a repeated server entry
  // cannot create a second one.
  auto operating = proxy.CreateEntity(ActivityMode::OperatingMode, "A", "op-1", "");
  EXPECT_EQ(operating, proxy.CreateEntity(ActivityMode::OperatingMode, "A", "op-1", ""));
  // A type without a define gets no entity.
  EXPECT_FALSE(proxy.CreateEntity(ActivityMode::OperatingMode, "Unknown", "op-2", ""));
  EXPECT_FALSE(proxy.CreateEntity(ActivityMode::CustomMode, "A", "", "555"));
  EXPECT_TRUE(LogContains("Activity -> [userData:555], custom entity cannot be found when initial custom activity"));
}

TEST_F(ActivitySchedulerTest, AMissingBaseRowLeavesAnInertScheduler) {
  // Only the base table is empty; the define, the group and the row would otherwise be enough to
  // schedule 101.
  Tables(nlohmann::json::array(), {Define("A")}, {Group(1, 0)}, {Row(101, 1, "A", 3600, 0)});
  auto& proxy = StartProxy();
  EXPECT_EQ(proxy.GetFetchCd(), 0);
  EXPECT_FALSE(proxy.IsInitialised());
  // Updating must stay harmless without a base row, since the frame loop calls it regardless.
  proxy.Update();
  EXPECT_TRUE(Custom().CustomList().Raw().empty());
  EXPECT_TRUE(LogContains("Activity -> activity_base has no row: no client-defined activity is scheduled"));
}

TEST_F(ActivitySchedulerTest, OpenConditions) {
  struct Case {
    // The two lists are read in pairs, and each pair must pass. With types 1 and 5 and parameters
    // 10 and 20 the player needs 10 to 18 levels passed. An unknown type such as 42 passes, lists
    // of different lengths fail, and empty lists pass.
    std::vector<int> types, params;
    int played;
    bool passes;
  } cases[] = {
      {{1, 5}, {10, 20}, 9, false},  {{1, 5}, {10, 20}, 10, true}, {{1, 5}, {10, 20}, 18, true},
      {{1, 5}, {10, 20}, 19, false}, {{2}, {3}, 0, false},         {{2}, {1}, 0, true},
      {{2}, {2}, 0, false},          {{6, 7}, {0, 0}, 0, true},    {{9}, {4}, 4, true},
      {{9}, {4}, 3, false},          {{8}, {0}, 0, true},          {{8}, {1}, 0, false},
      {{42}, {0}, 0, true},          {{1, 1}, {0}, 50, false},      {{}, {}, 0, true},
  };
  for (const auto& c : cases) {
    PlayedLevels(c.played);
    EXPECT_EQ(UtilsCustom::CheckOpenType(c.types, c.params, nullptr, false), c.passes)
        << ::testing::PrintToString(c.types) << " played " << c.played;
  }
  EXPECT_TRUE(LogContains("Activity -> open conditions: 2 types but 1 parameters"));

  std::vector<std::string> info;
  engine::testing::CaptureSdkLog(info);
  PlayedLevels(0);
  std::string message = "StarRush: ";
  // Both conditions fail and both reasons appear in one line after the prefix, so checking does
  // not stop at the first failure.
  EXPECT_FALSE(UtilsCustom::CheckOpenType({1, 2}, {5, 2}, &message, true));
  EXPECT_EQ(std::count(info.begin(), info.end(), "Activity -> StarRush: 条件未满足: 未满足最大关卡条件未满足: 是否未付费玩家不满足"), 1);
  // This overload takes the lists as comma-separated text. 90 seconds after installation satisfies
  // both the minimum of 60 and the maximum of 120.
  std::string types = "3,4", params = "60,120";
  clock->AdvanceMs(90000);
  EXPECT_TRUE(UtilsCustom::CheckOpenType(&types, &params, nullptr));
}

TEST_F(ActivitySchedulerTest, InstallationAgeIsZeroBeforeTheInstallTime) {
  // The installation lies a day in the future, as after the device clock was set back. Unsigned
  // subtraction would wrap; the age is held at 0 instead, which meets a maximum of 10 but not a
  // minimum of 1.
  Common()->SetInstalledAt(static_cast<uint64_t>(kStart + kDay));
  EXPECT_EQ(UtilsCustom::SecondsSinceInstall(), 0u);
  EXPECT_TRUE(UtilsCustom::CheckOpenType({4}, {10}, nullptr, false)) << "at most 10 s since installation";
  EXPECT_FALSE(UtilsCustom::CheckOpenType({3}, {1}, nullptr, false));
}

TEST_F(ActivitySchedulerTest, OneMainActivityPerType) {
  Tables(Base(24), {Define("A"), Define("Nov", "Novice"), Define("nov", "novice")}, std::vector<nlohmann::json>{},
         std::vector<nlohmann::json>{});
  auto& proxy = StartProxy();
  uint64_t end = static_cast<uint64_t>(kStart + kDay);
  proxy.SaveMainActivity("A", ActivityMode::OperatingMode, "op", end, false);
  // After the running instance ends, another of the same mode may start at once. One of the other
  // mode must also wait the 24 hours given in the base row, counted from the recorded end.
  struct Case {
    ActivityMode mode;
    const char* guid;
    uint64_t start;
    bool allowed;
  } cases[] = {
      {ActivityMode::OperatingMode, "op", end - 5, true},                 // the same instance
      {ActivityMode::OperatingMode, "other", end - 1, false},             // still running
      {ActivityMode::OperatingMode, "other", end, true},                  // exactly at its end
      {ActivityMode::CustomMode, "101", end, false},                      // within OpenCd after an operating one
      {ActivityMode::CustomMode, "101", end + 24 * kHour - 1, false},
      {ActivityMode::CustomMode, "101", end + 24 * kHour, true},
  };
  for (const auto& c : cases) EXPECT_EQ(proxy.CheckActivityIsMain("A", c.mode, c.guid, c.start), c.allowed) << c.guid << " " << c.start - end;
  EXPECT_TRUE(proxy.CheckActivityIsMain("nov", ActivityMode::OperatingMode, "x", end)) << "letter case differs: for all";
  // A type without a define can never have a main activity.
  EXPECT_FALSE(proxy.CheckActivityIsMain("Missing", ActivityMode::OperatingMode, "x", end));

  ResActivityList list;
  // The empty list means that the server no longer offers "op". Its end is still ahead, so the
  // record is removed.
  proxy.ClearOutDateActivity(list);
  EXPECT_TRUE(Custom().MainActivity().Keys().empty()) << "a withdrawn running main instance frees its type";
  proxy.SaveMainActivity("A", ActivityMode::OperatingMode, "op", end, false);
  auto* entry = list.Add();
  entry->set_activity_type("A");
  entry->set_activity_id("op");
  // A listed entry that has not been ended protects the record.
  proxy.ClearOutDateActivity(list);
  EXPECT_EQ(Custom().MainActivity().Keys().size(), 1u);
  entry->set_manual_end(true);
  proxy.ClearOutDateActivity(list);
  EXPECT_TRUE(Custom().MainActivity().Keys().empty()) << "ended by hand";
  // This instance ended 1 ms ago. Its record has to stay although the list lacks it, because the
  // waiting time for the other mode is counted from that end.
  proxy.SaveMainActivity("A", ActivityMode::OperatingMode, "op", static_cast<uint64_t>(kStart) - 1, false);
  proxy.ClearOutDateActivity(ResActivityList());
  EXPECT_EQ(Custom().MainActivity().Keys().size(), 1u) << "an ended record stays";
}

TEST_F(ActivitySchedulerTest, LocalConfigFreshness) {
  int64_t nowSeconds = kStart / 1000;
  EXPECT_TRUE(Utils::IsLocalConfigValid(nowSeconds, 1));
  // The limit is exclusive: a stamp from this very second has age 0, which is not less than 0.
  EXPECT_FALSE(Utils::IsLocalConfigValid(nowSeconds, 0));
  // The type is spelled out because a bare 0 would fit the integer and the pointer overload
  // equally well. A zero stamp is never fresh, however long the period.
  EXPECT_FALSE(Utils::IsLocalConfigValid(int64_t{0}, 1 << 30));
  std::string text = std::to_string(nowSeconds), bad = "12x";
  EXPECT_TRUE(Utils::IsLocalConfigValid(&text, 5));
  // Text that is not wholly a number counts as out of date; the leading 12 is not used.
  EXPECT_FALSE(Utils::IsLocalConfigValid(&bad, 5));
  EXPECT_FALSE(Utils::IsLocalConfigValid(static_cast<const std::string*>(nullptr), 5));
}

}  // namespace
