// The analytics queue against the game test server: batches of 128 on "/bi" with their common blocks,
// retries after a server error, the queue across two kills, and what stays out of the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <signal.h>
#include <sys/wait.h>

#include "analytics/BIManager.h"
#include "engine/core/Time.h"
#include "engine/platform/net/WebRequest.h"
#include "engine/platform/Prefs.h"
#include "storage/StorageTestSupport.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK::Network::BI;
using engine::testing::GameServer;
using nlohmann::json;
using QuenlowSDK::Storage::StorageCommon;

namespace {

// The client's exchanges over the engine's web requests, as the game's own client sends them, with the number
// still open: a test can hold game time until an answer is in.
class CountingHttpClient : public QuenlowSDK::Network::API::IApiHttpClient {
 public:
  void Send(QuenlowSDK::Network::API::ApiHttpRequest request,
            std::function<void(QuenlowSDK::Network::API::ApiHttpResult)> done) override {
    auto web = engine::http::WebRequest::Create("POST", request.url);
    for (auto& [name, value] : request.headers) web->SetRequestHeader(name, value);
    if (!request.body.empty()) web->SetBody(std::move(request.body));
    web->SetTimeout(static_cast<float>(request.timeoutSeconds));
    open_.insert(web);
    ++sent;
    web->Send([this, done = std::move(done)](engine::http::WebRequest& r) {
      QuenlowSDK::Network::API::ApiHttpResult out;
      out.state = r.state();
      out.error = r.error();
      out.hasResponse = r.state() == engine::http::RequestState::Finished && r.response().statusCode != 0;
      out.response = r.response();
      open_.erase(r.shared_from_this());
      done(std::move(out));
    });
  }
  size_t open() const { return open_.size(); }
  size_t sent = 0;

 private:
  std::set<std::shared_ptr<engine::http::WebRequest>> open_;
};

class AnalyticsServerTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(sdkLog);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    // A session seen just now: the queue's first session check is then no first run, which would report an
    // empty session beside the events counted here.
    const uint64_t now = static_cast<uint64_t>(clock->NowUtcMs());
    engine::Prefs::SetString(BIManager::SESSION_STATE_KEY,
                             nlohmann::json({{"lastTickTime", now}, {"sessionStartTime", now}}).dump());
    BI()->sessionState().Load();
  }
  void TearDown() override {
    server.reset();
    StorageTest::TearDown();
  }
  BIManager* BI() { return BIManager::Instance(); }
  void Connect() { engine::testing::ConnectApiTo(server->Url(), server->secret()); }
  void Queue(int from, int to) {
    for (int i = from; i < to; ++i) BI()->SendCommonGameEvent(CommonGameEventType::LoginStart, {std::to_string(i)});
  }
  // Game time in frames of `dt` until everything queued has been answered.
  bool SendAll(float dt = 0.1f) {
    return engine::testing::RunUntil([&] { return BI()->QueueCount() == 0 && BI()->InFlightCount() == 0; },
                                     [&] { RunFrames(1, dt); }, 60.0);
  }
  json Seen() { return server->Op({{"op", "bi"}}); }
  size_t Attempts() {
    size_t n = 0;
    for (auto& r : server->Requests()) n += r["name"] == "CSendEvents";
    return n;
  }
  // Frames that take no game time until the exchange in flight has ended and its answer reached the sender,
  // however long the loopback takes: the game time of a retry counts from the answer.
  bool AnswerRead(const CountingHttpClient& client) {
    if (!engine::testing::RunUntil([&] { return client.open() == 0; }, [&] { RunFrames(1, 0.0f); }, 60.0)) return false;
    RunFrames(5, 0.0f);
    return true;
  }
  // The first params of the common game events the server recorded, in arrival order.
  static std::vector<std::string> Args(const json& seen) {
    std::vector<std::string> out;
    for (auto& e : seen["events"]) {
      EXPECT_EQ(e["payload_type"], "BiEventCommon");
      out.push_back(e["payload"]["common_game_event"]["params"][0]);
    }
    return out;
  }
  static std::vector<std::string> Range(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(std::to_string(i));
    return out;
  }

  std::unique_ptr<GameServer> server;
  std::vector<std::string> sdkLog;
};

TEST_F(AnalyticsServerTest, ThreeHundredEventsLeaveAs128And128And44WithSequencesFromZero) {
  InitManager();
  Get<StorageCommon>()->SetPlayerId(77);
  Connect();
  Queue(0, 300);
  ASSERT_TRUE(SendAll());
  json seen = Seen();
  std::vector<int> sizes;
  for (auto& b : seen["batches"]) {
    sizes.push_back(b["count"]);
    EXPECT_NE(b["sent_at"], "0");
  }
  // The batches travel side by side, so they may arrive in any order; each holds its run of the queue.
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{44, 128, 128}));
  std::vector<std::string> args = Args(seen);
  std::sort(args.begin(), args.end(), [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); });
  EXPECT_EQ(args, Range(300));  // each once
  for (auto& e : seen["events"]) {
    // Sequence 0 is the default, so the first block carries none on the wire; each event's is its place in the
    // queue, which its first param names.
    uint64_t sequence = e["common"].contains("sequence") ? std::stoull(e["common"]["sequence"].get<std::string>()) : 0;
    EXPECT_EQ(sequence, std::stoull(e["payload"]["common_game_event"]["params"][0].get<std::string>()));
    EXPECT_EQ(e["common"]["player_id"], "77");
    EXPECT_EQ(e["common"]["platform"], "PLATFORM_GOOGLE");
    EXPECT_EQ(e["common"]["environment"], "prod");
  }
  // Uploaded compressed and without a login.
  for (auto& r : server->Requests())
    if (r["name"] == "CSendEvents") {
      EXPECT_TRUE(r["gzip"].get<bool>());
      EXPECT_EQ(r["errno"], 0);
    }
  EXPECT_FALSE(engine::Prefs::HasKey(BIManager::LOCAL_BI_LOG_KEY));
}

TEST_F(AnalyticsServerTest, AServerErrorIsRetriedAfter2To32SecondsThenTheBatchIsDropped) {
  InitManager();
  Connect();
  auto client = std::make_shared<CountingHttpClient>();
  QuenlowSDK::Network::API::APIManager::Instance()->SetHttpClient(client);
  server->Script("CSendEvents", {{"status", 500}, {"times", 0}});
  Queue(0, 5);
  std::vector<double> at;  // game time of each attempt the client sent
  double end = 1e9;        // 80 s after the sixth attempt: time enough for a seventh that must not come
  for (int step = 0; step < 6000 && engine::Time::time() < end; ++step) {
    RunFrames(1, 0.05f);
    if (client->open() == 0) continue;
    ASSERT_EQ(client->sent, at.size() + 1);
    at.push_back(engine::Time::time());
    ASSERT_TRUE(AnswerRead(*client)) << "attempt " << at.size();
    if (at.size() == 6) end = at.back() + 80;
  }
  ASSERT_EQ(at.size(), 6u);
  const double waits[] = {2, 4, 8, 16, 32};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(at[i + 1] - at[i], waits[i], 0.2) << i;
  EXPECT_EQ(Attempts(), 6u);
  EXPECT_EQ(BI()->InFlightCount(), 0u);  // dropped after its sixth try
  EXPECT_EQ(BI()->QueueCount(), 0u);
  EXPECT_TRUE(Seen()["events"].empty());
}

TEST_F(AnalyticsServerTest, ABatchRefusedWithAnErrorNumberIsSentAgainAndArrivesOnce) {
  InitManager();
  Connect();
  server->Script("CSendEvents", {{"errno", 2}, {"errmsg", "busy"}});
  Queue(0, 3);
  ASSERT_TRUE(SendAll());
  json seen = Seen();
  ASSERT_EQ(seen["batches"].size(), 2u);
  EXPECT_EQ(seen["batches"][0]["errno"], 2);
  EXPECT_EQ(seen["batches"][1]["errno"], 0);
  EXPECT_EQ(Args(seen), Range(3));
}

TEST_F(AnalyticsServerTest, EventsQueuedBeforeAKillAndReadBackBeforeAnotherAreSentOnceAfterTheRestart) {
  // First run: queues and backs up, killed before its first send.
  pid_t first = StartChild([&](const std::function<void()>& ready) {
    InitManager();
    BI()->Start();
    Queue(0, 200);
    RunSeconds(2.5f, 0.1f);  // the backup is written every 2 s
    engine::Prefs::Save();
    ready();
    for (;;) pause();
  });
  ASSERT_GT(first, 0);
  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  // Second run: reads the backup back, queues more, commits the store for its own reasons and is killed
  // before its next backup.
  pid_t second = StartChild([&](const std::function<void()>& ready) {
    InitManager();
    BI()->Start();
    if (BI()->QueueCount() != 200) _exit(5);
    Queue(200, 210);
    engine::Prefs::Save();
    ready();
    for (;;) pause();
  });
  ASSERT_GT(second, 0);
  kill(second, SIGKILL);
  waitpid(second, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  engine::Application::ResetForTests();
  InitManager();
  BI()->Start();
  Connect();
  ASSERT_TRUE(SendAll());
  // The second run's own events were never stored; the first run's all arrive, once each.
  EXPECT_EQ(Args(Seen()), Range(200));
}

TEST_F(AnalyticsServerTest, PersonalFieldsTheTokenAndTheDeepLinkQueryReachTheServerButNotTheLog) {
  InitManager();
  auto* common = Get<StorageCommon>();
  common->SetEmail("someone@example.org");
  common->SetFacebookId("fb-4242");
  common->SetFacebookName("Some Body");
  Connect();
  BI()->SendCommonGameEvent(CommonGameEventType::DeepLink, {"halvory://open", "invite=secret-query"});
  BI()->SendCommonGameEvent(CommonGameEventType::FirebaseIdUpdated, {"messaging-token-xyz"});
  ASSERT_TRUE(SendAll());
  json seen = Seen();
  ASSERT_EQ(seen["events"].size(), 2u);
  EXPECT_EQ(seen["events"][0]["common"]["player_email"], "someone@example.org");
  EXPECT_EQ(seen["events"][0]["common"]["player_type"], "PLAYER_TYPE_FACEBOOK");
  EXPECT_EQ(seen["events"][1]["payload"]["common_game_event"]["params"][0], "messaging-token-xyz");
  for (const char* secret : {"someone@example.org", "fb-4242", "Some Body", "secret-query", "messaging-token-xyz"}) {
    EXPECT_FALSE(LogContains(secret)) << secret;
    for (auto& line : sdkLog) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }
}

}  // namespace
