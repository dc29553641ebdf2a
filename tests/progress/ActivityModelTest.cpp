// The activity model base over its entity: set-up from the server, the questions with and without the
// resources, one state-change call per change, downloads; and the seasonal design data with its adapter.
#include <gtest/gtest.h>

#include <google/protobuf/util/json_util.h>

#include "framework/core/Events.h"
#include "progress/activity/ActivityDataManager.h"
#include "progress/activity/BaseActivityModel.h"
#include "progress/activity/Configure.h"
#include "progress/ActivityTestSupport.h"

using namespace Activity;
using namespace activity_testing;
using QuenlowSDK::Network::API::Protocol::SGetResActivities;

namespace {

// A minimal concrete model. It records each state change it is told of, lets the test decide
// whether the player has joined, and makes the tick callable, because the model learns of changes
// by the clock when it ticks.
class TestPassModel : public BaseActivityModel<TestPassModel> {
 public:
  std::optional<std::string> ActivityType() const override { return std::string("OPS_EVENT_TYPE_TMBATTLEPASS"); }
  bool HasJoined() const override { return joined; }
  void OnStateChange(ActivityState previous, ActivityState current) override { changes.push_back({previous, current}); }
  void RunTick() { Tick(); }
  bool joined = true;
  std::vector<std::pair<ActivityState, ActivityState>> changes;
};

class ActivityModelTest : public ActivityTest {
 protected:
  // The activity is open for the first day and in reward for the second. Mode 0 sets up an
  // operating activity and mode 1 a client-defined one, which needs a running scheduler.
  void SetUpModel(TestPassModel& model, int32_t mode = 0, bool manualEnd = false) {
    model.SetupFromServerData("op-1", "OPS_EVENT_TYPE_TMBATTLEPASS", static_cast<uint64_t>(kStart),
                              static_cast<uint64_t>(kStart + kDay), static_cast<uint64_t>(kStart + 2 * kDay),
                              manualEnd, "{}", "", mode, "");
  }
};

TEST_F(ActivityModelTest, InitOnceUntilDisposedAndNeutralWithoutAnEntity) {
  auto* model = TestPassModel::Instance();
  EXPECT_TRUE(model->Init());
  // A second Init is refused until Dispose has been called.
  EXPECT_FALSE(model->Init());
  model->Dispose();
  EXPECT_TRUE(model->Init());
  // Without an entity the questions give false, zero or empty text, so callers need not check for
  // one first.
  EXPECT_FALSE(model->IsActivityOpened(true));
  EXPECT_FALSE(model->IsActivityAlive(false));
  EXPECT_EQ(model->RemainingTime(), 0u);
  EXPECT_EQ(model->RemainingTimeString(), "");
  EXPECT_EQ(model->GetDownloadRate(), 0.0f);
  EXPECT_EQ(model->ToString(), "");
  // No scheduler was started in this test, so a client-defined set-up is logged and leaves the
  // model without an entity.
  SetUpModel(*model, 1);
  EXPECT_TRUE(LogContains("Activity -> [OPS_EVENT_TYPE_TMBATTLEPASS], proxy cannot be found when initializing custom activity"));
  EXPECT_FALSE(model->HasEntity());
}

TEST_F(ActivityModelTest, StateChangesReachTheModelOncePerChangeAcrossSetups) {
  // The scheduler creates entities only for types that have a define; no groups or rows are needed
  // for an operating activity.
  Tables(Base(), {Define("OPS_EVENT_TYPE_TMBATTLEPASS")}, std::vector<nlohmann::json>{}, std::vector<nlohmann::json>{});
  StartProxy();
  auto* model = TestPassModel::Instance();
  model->Init();
  // Setting up twice with the same entity must not subscribe the model twice, or each change below
  // would be recorded two times.
  SetUpModel(*model);
  SetUpModel(*model);  // the same entry again: the scheduler gives the same entity
  EXPECT_TRUE(model->changes.empty()) << "the change inside the set-up goes by the bus only";
  // This is exactly the finish, so the tick finds InReward. The next step reaches three days after
  // the start, a day past the reward end, and its tick finds Closed.
  clock->AdvanceMs(kDay);
  model->RunTick();
  clock->AdvanceMs(2 * kDay);
  model->RunTick();
  using S = ActivityState;
  EXPECT_EQ(model->changes, (std::vector<std::pair<S, S>>{{S::Open, S::InReward}, {S::InReward, S::Closed}}));
}

TEST_F(ActivityModelTest, QuestionsFollowTheEntityTheResourcesAndJoining) {
  auto* model = TestPassModel::Instance();
  model->Init();
  SetUpModel(*model);
  // The argument says whether the downloaded resources count too. With false the clock and the
  // other conditions decide alone.
  EXPECT_TRUE(model->IsActivityOpened(false));
  EXPECT_FALSE(model->IsActivityOpened(true)) << "resources missing";
  // A record that names nothing missing is complete at once.
  auto record = std::make_shared<ActivityDownloadInfo>();
  record->ActivityId = "op-1";
  // The record is filed under the id given in the set-up, which is how the model finds it.
  Model::Instance()->AddDownloadRes("op-1", record);
  EXPECT_TRUE(model->IsActivityOpened(true));
  EXPECT_TRUE(model->IsActivityAlive(true));
  EXPECT_EQ(model->StorageKey(), "Activity_op-1");

  clock->AdvanceMs(kDay);
  EXPECT_TRUE(model->IsActivityInReward(false));
  // Leaving turns both answers to false although the entity itself is still in its reward period.
  model->joined = false;
  EXPECT_FALSE(model->IsActivityInReward(false));
  EXPECT_FALSE(model->IsActivityAlive(false));

  int updates = 0;
  Framework::EventDispatcher::Instance()->AddEventListener(
      Framework::ActivityUpdateEvent::Type, Framework::EventListener([&](Framework::BaseEvent&) { ++updates; }));
  // This is a day past the reward end, so the finished download is reported for a closed activity.
  clock->AdvanceMs(2 * kDay);
  model->OnDownloadFinished();
  Drain();
  EXPECT_EQ(updates, 1) << "posted even for a closed activity";
  model->OnDownloading(0.5f);
  EXPECT_EQ(model->GetDownloadRate(), 0.5f);
}

TEST_F(ActivityModelTest, FailedOpenConditionsMakeTheActivityNotAlive) {
  // The define is for novices only. The clock lies inside the open period, so it is the status
  // alone that makes the answers false; the same set-up without this define is open in the test
  // above.
  Tables(Base(), {Define("OPS_EVENT_TYPE_TMBATTLEPASS", "Novice")}, std::vector<nlohmann::json>{}, std::vector<nlohmann::json>{});
  PlayedLevels(30);  // non-novice
  StartProxy();
  auto* model = TestPassModel::Instance();
  model->Init();
  SetUpModel(*model);
  EXPECT_FALSE(model->IsActivityAlive(false));
  EXPECT_FALSE(model->IsActivityOpened(false));
}

TEST_F(ActivityModelTest, ActivityReplyReadsFromProtobufAndItsJsonMapping) {
  SGetResActivities reply;
  auto* entry = reply.add_activities();
  entry->set_activity_id("a1");
  entry->set_activity_mode(QuenlowSDK::Network::API::Protocol::CUSTOM_MODE);
  entry->set_user_data("101");
  // The JSON mapping writes 64-bit integers as strings, so this value checks that they come back
  // unchanged.
  entry->set_reward_end_time(1767139200000ULL);
  entry->add_resource_path("activity_x.ab#md5");
  entry->set_is_test(true);
  std::string json;
  ASSERT_TRUE(google::protobuf::util::MessageToJsonString(reply, &json).ok());
  SGetResActivities back;
  ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(json, &back).ok());
  // Comparing the serialized bytes covers all the fields at once, including those left unset.
  EXPECT_EQ(back.SerializeAsString(), reply.SerializeAsString());
  // For a client-defined entry the identifying value is the user data, not the activity id "a1".
  EXPECT_EQ(GuidOf(back.activities(0)), "101");
  EXPECT_FALSE(google::protobuf::util::JsonStringToMessage(R"({"activities":[{"startTime":"x"}]})", &back).ok());
}

TEST_F(ActivityModelTest, SeasonalDesignDataAndAdapter) {
  auto* data = ActivityDataManager::Instance();
  EXPECT_TRUE(data->InitConfigsFromText(R"({"bonus":[{"id":4,"rewardid":7,"num":3}],"other":[{"id":1}]})"));
  // Table names are matched without regard to letter case, and the text comes back with its keys
  // sorted, so "num" precedes "rewardid".
  EXPECT_EQ(data->GetActivityRawData("BONUS"), R"([{"id":4,"num":3,"rewardid":7}])");
  auto bonus = data->GetActivityBonus(4);
  ASSERT_TRUE(bonus);
  auto reward = bonus->ToResData();
  // The adapter takes the reward id, not the bonus row's own id 4, and turns the single amount
  // into a range whose ends are both 3.
  EXPECT_EQ(reward.id, 7);
  EXPECT_EQ(reward.num.min, 3);
  EXPECT_EQ(reward.num.max, 3);
  EXPECT_FALSE(data->GetActivityBonus(5));
  EXPECT_TRUE(LogContains("Can't find Activity Bonus 5"));
  EXPECT_EQ(data->GetActivityData<DailyBonusConfig>("Other").id, 1);
  EXPECT_EQ(data->GetActivityRawData("none"), "");
  EXPECT_TRUE(LogContains("Activity Raw has no none"));

  // Refused texts keep the tables; a data set without bonuses reads as having none.
  for (const char* bad : {"[1]", "{", R"({"bonus":[{"id":1},{"id":1}]})", R"({"bonus":{}})"})
    EXPECT_FALSE(data->InitConfigsFromText(bad)) << bad;
  // Bonus 4 from the first load survives four refusals: a root that is not an object, cut-off
  // text, a repeated id and a table that is not an array.
  EXPECT_TRUE(data->GetActivityBonus(4));
  // An accepted text replaces the whole set and is not merged into it, so bonus 4 is gone.
  EXPECT_TRUE(data->InitConfigsFromText(R"({"other":[]})"));
  EXPECT_FALSE(data->GetActivityBonus(4));

  // The root must be set before InitConfigs, which reads the packaged data from there.
  engine::Resources::SetRoot(HALVORY_ASSETS_DIR);
  data->InitConfigs();
  EXPECT_TRUE(data->GetActivityBonus(1));

  PlayedLevels(10);
  EXPECT_TRUE(Configure::IsPassLevel(10));
  EXPECT_FALSE(Configure::IsPassLevel(11));
  // The current level is the one after the last passed: 10 passed gives 11.
  EXPECT_EQ(Configure::GetCurLevelId(), 11);
}

TEST_F(ActivityModelTest, ControlRowsWithBadDatesAreSkipped) {
  ActivityControlDataJson row;
  row.activity = 3;
  // A date is accepted with or without a time of day; the end below has none.
  row.open_time = "2025-12-01 10:00:00";
  row.end_time = "2025-12-31";
  row.res_name = "xmas";
  row.last_time = 6;
  row.last_type = 1;
  EXPECT_TRUE(row.Parse());
  EXPECT_EQ(row.ActivityType, ActivityType::Christmas2021);
  EXPECT_EQ(row.EndTime.day, 31);
  ActivityControlDataJson target;
  target.activity = 5;
  target.open_time = "keep";
  // Fill carries over the resource name and the last_type but leaves the target's activity and
  // opening time alone.
  row.Fill(target);
  EXPECT_EQ(target.res_name, "xmas");
  EXPECT_EQ(target.last_type, 1);
  EXPECT_EQ(target.open_time, "keep");
  EXPECT_EQ(target.activity, 5);

  // There is no month 13, so parsing fails. The log names the event, the field and the text, so
  // that the bad row can be found.
  row.end_time = "2025-13-01";
  EXPECT_FALSE(row.Parse());
  EXPECT_TRUE(LogContains("activity control row Christmas2021 skipped: end_time \"2025-13-01\""));
}

}  // namespace
