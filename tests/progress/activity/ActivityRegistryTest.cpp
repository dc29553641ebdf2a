// The activity registry against a loopback API server: the four models registered, the request it sends,
// the list kept for the scheduler's cool-down, a repeated list that skips set-up, due and not-yet-due
// entries, test screening, malformed entries refused, and a reply of an earlier run dropped.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/tables/ActivityConfigManager.h"
#include "debug/ActivityDebugCfg.h"
#include "engine/platform/net/WebRequest.h"
#include "framework/core/Events.h"
#include "network/APIManager.h"
#include "progress/ActivityTestSupport.h"
#include "progress/activity/Model.h"
#include "progress/activity/RegisteredModels.h"
#include "support/SdkLogCapture.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace activity_testing;
using engine::testing::HttpReply;
using engine::testing::HttpSeen;
using QuenlowSDK::Network::API::APIManager;
using QuenlowSDK::Network::API::Protocol::CGetResActivities;
using QuenlowSDK::Network::API::Protocol::ResActivity;
using QuenlowSDK::Network::API::Protocol::SGetResActivities;

namespace {

constexpr const char* kPass = "OPS_EVENT_TYPE_TMBATTLEPASS";
constexpr const char* kStreak = "OPS_EVENT_TYPE_TM_WIN_STREAK";

ResActivity Entry(const std::string& type, const std::string& id, int64_t start, int64_t end, int64_t rewardEnd,
                  int mode = 0, const std::string& userData = "", bool isTest = false) {
  ResActivity e;
  e.set_activity_type(type);
  e.set_activity_id(id);
  e.set_start_time(static_cast<uint64_t>(start));
  e.set_end_time(static_cast<uint64_t>(end));
  e.set_reward_end_time(static_cast<uint64_t>(rewardEnd));
  e.set_activity_mode(static_cast<QuenlowSDK::Network::API::Protocol::ActivityMode>(mode));
  e.set_user_data(userData);
  e.set_is_test(isTest);
  e.set_config("{}");
  return e;
}

class ActivityRegistryTest : public ActivityTest {
 protected:
  void SetUp() override {
    ActivityTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    engine::testing::ConnectApiTo(server.Url(""));
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(QuenlowSDK::Account::LoginStatus::LOGIN);
    Framework::EventDispatcher::Instance()->AddEventListener(
        Framework::ActivityUpdateEvent::Type, Framework::EventListener([this](Framework::BaseEvent&) { ++updates; }));
    Tables(Base(), {Define(kPass), Define(kStreak)}, std::vector<nlohmann::json>{}, std::vector<nlohmann::json>{});
  }
  void TearDown() override {
    ActivityTest::TearDown();
  }
  void Answer(const SGetResActivities& reply, int delayMs = 0) {
    server.Route("/api/activity/res_activity", engine::testing::ApiOk(reply.SerializeAsString(), delayMs));
  }
  size_t Requests() const { return server.Seen().size(); }
  bool FramesUntil(const std::function<bool()>& done) {
    return engine::testing::RunUntil(done, [this] {
      RunFrames(1);
      Drain();
    });
  }
  size_t Lines(const std::string& text) const {
    size_t n = 0;
    for (const auto& line : log) n += line.text.find(text) != std::string::npos;
    return n;
  }
  // Lists parsed so far, from the server or the cache.
  size_t Parsed() const { return Lines("获取到服务器活动配置") + Lines("活动: 使用本地缓存活动配置"); }
  static Activity::Model* Registry() { return Activity::Model::Instance(); }

  engine::testing::LoopbackHttpServer server;
  int updates = 0;
};

TEST_F(ActivityRegistryTest, RegistersTheFourModelsSendsTheRequestAndAnEmptyListStillPostsAnUpdate) {
  Answer(SGetResActivities());
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 1; }));
  EXPECT_GE(updates, 1);
  for (const char* type : {"OPS_EVENT_TYPE_TM_RECHARGE_GIFT", kPass, kStreak, "OPS_EVENT_TYPE_HVBATTLEPASS"})
    EXPECT_TRUE(Registry()->IsRegistered(type)) << type;
  EXPECT_EQ(Registry()->GetActivityEntity(kPass), Activity::TMBattlePass::Model::Instance());
  ASSERT_EQ(Requests(), 1u);
  const HttpSeen seen = server.Seen()[0];
  EXPECT_EQ(seen.target, "/api/activity/res_activity");
  CGetResActivities request;
  ASSERT_TRUE(request.ParseFromString(engine::testing::ApiBody(seen.body)));
  EXPECT_EQ(request.platform(), QuenlowSDK::Network::API::Protocol::PLATFORM_GOOGLE);
  EXPECT_EQ(request.advance_days(), 1u);
  // The schema marks the field deprecated, but it is on the wire and the game still fills it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  EXPECT_EQ(request.version(), 1u);
#pragma GCC diagnostic pop
  EXPECT_TRUE(LogContains("Activity -> 获取到服务器活动配置： {}"));
  // A second Init without Release is ignored and registers nothing twice.
  Registry()->Init(nullptr);
  EXPECT_FALSE(LogContains("repeated"));
}

TEST_F(ActivityRegistryTest, RepeatedListSkipsSetUpAndTheCacheServesWhileFresh) {
  SGetResActivities reply;
  *reply.add_activities() = Entry(kPass, "pass-1", kStart - kHour, kStart + kDay, kStart + 2 * kDay);
  reply.mutable_activities(0)->set_config(R"({"goal":"cfg-7"})");
  // Not yet due (the frames move the clock a little): screened, neither set up nor downloaded.
  *reply.add_activities() = Entry(kStreak, "streak-1", kStart + kHour, kStart + kDay, kStart + 2 * kDay);
  *reply.add_activities() = Entry("OPS_EVENT_TYPE_UNKNOWN", "x-1", kStart - kHour, kStart + kDay, kStart + kDay);
  Answer(reply);
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 1; }));
  EXPECT_EQ(Lines("活动[OPS_EVENT_TYPE_TMBATTLEPASS]: 执行活动初始化"), 1u);
  EXPECT_TRUE(LogContains("Activity -> activity:OPS_EVENT_TYPE_UNKNOWN not registered."));
  EXPECT_EQ(Registry()->CheckDatas().count(kStreak), 0u);
  EXPECT_TRUE(Activity::TMBattlePass::Model::Instance()->IsActivityOpened(false));
  EXPECT_FALSE(Activity::TMWinStreak::Model::Instance()->HasEntity());
  // The reply is logged as its JSON text.
  const auto withConfig = [&](const std::string& head) {
    return std::count_if(log.begin(), log.end(), [&](const auto& l) {
      return l.text.find(head) != std::string::npos && l.text.find("cfg-7") != std::string::npos;
    });
  };
  EXPECT_EQ(withConfig("获取到服务器活动配置： {"), 1);

  // Fresh and already parsed: nothing is sent and nothing is set up.
  Registry()->RequestActivityInfosFromServer();
  EXPECT_TRUE(LogContains("活动: 未拉取服务器数据,本地也初始化过了,放弃初始化"));
  EXPECT_EQ(Requests(), 1u);

  // A new run inside the cool-down parses the cached list without asking.
  Registry()->Release();
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 2; }));
  EXPECT_TRUE(LogContains("活动: 使用本地缓存活动配置"));
  EXPECT_EQ(withConfig("使用本地已缓存活动配置：{"), 2) << "the cached text, at each of the two reads";
  EXPECT_EQ(Requests(), 1u);
  EXPECT_EQ(Lines("活动[OPS_EVENT_TYPE_TMBATTLEPASS]: 执行活动初始化"), 2u);

  // Past the cool-down the server is asked again; the same list sets nothing up again.
  clock->SetUtcMs(kStart + 301 * 1000);
  Registry()->RequestActivityInfosFromServer();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 3; }));
  EXPECT_EQ(Requests(), 2u);
  EXPECT_EQ(Lines("活动[OPS_EVENT_TYPE_TMBATTLEPASS]: 完全一致,不执行活动初始化"), 1u);
  EXPECT_EQ(Lines("Initialized from server data, Type[OPS_EVENT_TYPE_TMBATTLEPASS]"), 2u);

  // Only the user data changed: set up again.
  SGetResActivities changed = reply;
  changed.mutable_activities(0)->set_user_data("row-9");
  Registry()->ParseForTest(changed);
  EXPECT_EQ(Lines("活动[OPS_EVENT_TYPE_TMBATTLEPASS]: 不一致,重新执行活动初始化"), 1u);
}

TEST_F(ActivityRegistryTest, TestEntriesAreScreenedByTypeAndGuid) {
  Answer(SGetResActivities());
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 1; }));
  SGetResActivities list;
  *list.add_activities() = Entry(kPass, "t-1", kStart - kHour, kStart + kDay, kStart + 2 * kDay, 0, "", true);
  *list.add_activities() = Entry(kPass, "t-2", kStart - kHour, kStart + kDay, kStart + 2 * kDay, 0, "", true);
  Registry()->ParseForTest(list);
  EXPECT_TRUE(Registry()->CheckHasTestActivity(kPass));
  EXPECT_TRUE(Registry()->CheckActivityIsTest(kPass, "t-2"));
  EXPECT_FALSE(Registry()->CheckActivityIsTest(kPass, "t-1"));
  EXPECT_FALSE(Registry()->CheckHasTestActivity(kStreak));
  Registry()->ParseForTest(SGetResActivities());
  EXPECT_FALSE(Registry()->CheckHasTestActivity(kPass));
}

TEST_F(ActivityRegistryTest, MalformedEntriesAreRefusedWithALineNamingEntryAndField) {
  Answer(SGetResActivities());
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 1; }));
  struct Case {
    ResActivity entry;
    std::string line;
  };
  std::vector<Case> cases = {
      {Entry("", "a", kStart, kStart + kDay, kStart + kDay), "server activity entry 0: no activityType"},
      {Entry(kPass, "", kStart, kStart + kDay, kStart + kDay), "server activity entry 1: no activityId"},
      {Entry(kPass, "b", kStart, kStart + kDay, kStart + kDay, 1, ""), "server activity entry 2: no userData"},
      {Entry(kPass, "c", kStart, kStart + kDay, kStart + kDay, 7), "server activity entry 3: unknown activityMode 7"},
      {Entry(kPass, "d", kStart, kStart - 1, kStart + kDay), "server activity entry 4: endTime before startTime"},
      {Entry(kPass, std::string(300, 'e'), kStart, kStart + kDay, kStart + kDay),
       "server activity entry 5: activityId or userData longer than 256"},
  };
  SGetResActivities list;
  for (const auto& c : cases) *list.add_activities() = c.entry;
  Registry()->ParseForTest(list);
  for (const auto& c : cases) EXPECT_EQ(Lines("refused " + c.line), 1u) << c.line;
  EXPECT_TRUE(Registry()->CheckDatas().empty());

  // A body that is no reply: one error line; nothing is cached, so the next request asks again.
  server.Route("/api/activity/res_activity", engine::testing::ApiOk(std::string("\xff\xff\xff\xff", 4)));
  Registry()->Release();
  clock->SetUtcMs(kStart + 400 * 1000);
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return LogContains("活动: 获取服务器活动配置出错"); }));
  EXPECT_EQ(Requests(), 2u);

  // Offline the failure has its line too.
  engine::testing::SetApiNetwork(false);
  log.clear();
  Registry()->RequestActivityInfosFromServer();
  EXPECT_TRUE(FramesUntil([&] { return LogContains("活动: 获取服务器活动配置出错: NetworkError, string: no network"); }));
}

TEST_F(ActivityRegistryTest, AReplyToARequestOfAnEarlierRunIsDropped) {
  SGetResActivities reply;
  *reply.add_activities() = Entry(kPass, "pass-1", kStart - kHour, kStart + kDay, kStart + 2 * kDay);
  Answer(reply, 150);
  StartProxy();
  Registry()->Release();
  ASSERT_TRUE(FramesUntil([&] { return LogContains("重新登录前的服务器活动配置已丢弃"); }));
  EXPECT_EQ(Parsed(), 0u);
  // Nothing was cached, so the next run asks the server and sets the model up.
  Answer(reply);
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 1; }));
  EXPECT_EQ(Requests(), 2u);
  EXPECT_TRUE(Activity::TMBattlePass::Model::Instance()->HasEntity());
}

}  // namespace

namespace {
// The debug menu's entry: the registered models' texts, in the registry's order, logged and shown once.
TEST_F(ActivityRegistryTest, TheDebugEntryLogsAndShowsEveryModelsText) {
  SGetResActivities reply;
  *reply.add_activities() = Entry(kPass, "pass-1", kStart - kHour, kStart + kDay, kStart + 2 * kDay);
  Answer(reply);
  StartProxy();
  ASSERT_TRUE(FramesUntil([&] { return Parsed() == 1; }));
  const std::string all = Registry()->DebugPrintAll();
  EXPECT_NE(all.find("TMBATTLEPASS("), std::string::npos) << all;
  std::vector<std::string> shown;
  auto keep = Activity::Model::ShowDebugText;
  Activity::Model::ShowDebugText = [&](const std::string& text) { shown.push_back(text); };
  auto entries = ActivityDebugCfg::GetDebugCfg();
  ASSERT_EQ(entries.size(), 10u) << "the registry's entry, then the scheduler's nine";
  EXPECT_EQ(entries[0].TitleStr, "打印活动");
  entries[0].ClickCallBack("", "");
  Activity::Model::ShowDebugText = keep;
  EXPECT_EQ(shown, std::vector<std::string>{all});
  EXPECT_EQ(Lines(all), 1u);
}
}  // namespace

// Every kind of activity the registry holds has its row in the shipped definitions, without which the real game
// drops the server's entries of that kind ("define of [activityType:…] cannot be found").
class ShippedActivityDefinesTest : public engine::testing::EngineTest {};

TEST_F(ShippedActivityDefinesTest, EveryRegisteredKindHasItsRow) {
  auto* defines = Quenlow::Config::Activity::ActivityConfigManager::Instance();
  for (const char* type : {Activity::TMRechargeGiftPack::Model::kType, Activity::TMWinStreak::Model::kType,
                           Activity::TMBattlePass::Model::kType, Activity::HVBattlePass::Model::kType}) {
    const auto& rows = defines->DefineList();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.Id == type; })) << type;
  }
}
