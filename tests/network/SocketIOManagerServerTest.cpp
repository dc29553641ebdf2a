// The socket channels against the game test server: connecting after login with the ordered query, the
// back-off series, pings, commands answered by acknowledgement, pushes one a frame, the notification channel.
#include <thread>

#include "engine/platform/net/MainThreadQueue.h"
#include "network/APIManager.h"
#include "network/SocketIOManager.h"
#include "network/proto/notification_api.pb.h"
#include "network/proto/others.pb.h"
#include "network/proto/profile.pb.h"
#include "network/proto/websocket.pb.h"
#include "sdk/account/AccountManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK::Network::API;
using QuenlowSDK::DebugLogLevel;
using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Account::LoginStatus;
using engine::testing::GameServer;
using nlohmann::json;

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

struct Answer {
  int count = 0;
  bool success = false;
  int32_t code = 0;
  std::string text;
  bool hasReply = false;
  LoginStatus statusInCallback = LoginStatus::LOGOUT;
};

class SocketChannelTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    engine::testing::CaptureSdkLog(lines);
    Configure(true, true);
  }
  void TearDown() override {
    server.reset();
    NetTest::TearDown();
  }
  void Configure(bool api, bool notification) {
    APISettings settings;
    settings.host = server->Url();
    settings.secret = server->secret();
    settings.socketIOEnabled = api;
    settings.serverNotificationEnabled = notification;
    APIManager::Instance()->SetHttpClient(nullptr);
    APIManager::Instance()->Configure(settings);
    engine::testing::SetApiNetwork(true);
    now = 0;
  }
  static APIManager* Api() { return APIManager::Instance(); }
  static SocketIOManager& Channel() { return *Api()->apiChannel(); }
  static SocketIOManager& Notifications() { return *Api()->notificationChannel(); }
  json LogIn(const std::string& id) {
    json pair = server->AddPlayer(id);
    AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"], pair["tokenExpire"].get<uint64_t>());
    return pair;
  }

  // Test time forward in quarter seconds; the loopback's answers land in frames that take no time.
  void Advance(float seconds, const std::function<void()>& eachFrame = nullptr) {
    for (int i = 0, n = static_cast<int>(seconds / 0.25f + 0.5f); i < n; ++i) {
      RunFrames(1, 0.25f);
      now += 0.25f;
      if (eachFrame) eachFrame();
    }
  }
  bool Settle(const std::function<bool()>& done) {
    return engine::testing::RunUntil(done, [this] { RunFrames(1, 0.0f); });
  }
  // The back-off's first attempt (after 8 s) up to the open connection, for each given channel.
  void ConnectAll() {
    Advance(8.25f);
    ASSERT_TRUE(Settle([] {
      return Channel().Connected() && (!Api()->notificationChannel() || Notifications().Connected());
    })) << "not connected";
  }
  json Connections(const std::string& channel) {
    json out = json::array();
    json all = server->Op({{"op", "socketConnections"}});
    for (auto& c : all["connections"])
      if (c["channel"] == channel) out.push_back(c);
    return out;
  }
  bool ServerSees(const std::string& channel, const std::function<bool(const json&)>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done(Connections(channel))) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFrames(1, 0.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // Runs the main-thread hand-over alone (no update) until the channel holds that many pushes.
  bool QueueHolds(SocketIOManager& channel, size_t count) {
    return engine::testing::RunUntil([&] { return channel.QueuedPushes() >= count; },
                                     [] { engine::net::MainThreadQueue::Drain(); });
  }
  void Push(const std::string& type, const std::optional<std::string>& body, const std::string& channel = "api") {
    json op = {{"op", "socketPush"}, {"channel", channel}, {"type", type}};
    if (body) op["hex"] = Hex(*body);
    ASSERT_EQ(server->Op(op)["sockets"], 1);
  }
  std::shared_ptr<Answer> HeartBeat() {
    auto out = std::make_shared<Answer>();
    Api()->Send<Protocol::CHeartBeat, Protocol::SHeartBeat>(
        Protocol::CHeartBeat(), [out](const Protocol::SHeartBeat&) { ++out->count, out->success = true; },
        [out](ErrorCode code, const std::string& text, const Protocol::SHeartBeat* reply) {
          ++out->count;
          out->code = code;
          out->text = text;
          out->hasReply = reply != nullptr;
          out->statusInCallback = AccountManager::Instance()->GetLoginStatus();
        });
    return out;
  }
  bool Logged(DebugLogLevel level, const std::string& text) const {
    for (auto& [l, t] : lines)
      if (l == level && t == text) return true;
    return false;
  }

  std::unique_ptr<GameServer> server;
  std::vector<std::pair<DebugLogLevel, std::string>> lines;
  float now = 0;
};

TEST_F(SocketChannelTest, ALoginAt100sConnectsAt120sWithTheOrderedQueryAndANewLoginReconnectsWithItsToken) {
  Configure(true, false);
  Advance(100.0f);
  EXPECT_FALSE(Channel().Connecting());
  EXPECT_TRUE(Connections("api").empty());
  json first = LogIn("p1");
  float attempt = -1;
  Advance(30.0f, [&] {
    if (attempt < 0 && Channel().Connecting()) attempt = now;
  });
  // The delay doubled at 8, 24 and 56 s while nobody was logged in: the 64 s one ends after 120 s.
  EXPECT_NEAR(attempt, 121.0f, 0.3f);
  EXPECT_EQ(Channel().ReconnectDelay(), 128.0f);
  ASSERT_TRUE(Settle([] { return Channel().Connected(); }));

  json seen = Connections("api");
  ASSERT_EQ(seen.size(), 1u);
  std::vector<std::pair<std::string, std::string>> query = seen[0]["query"];
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(query, (Pairs{{"x-token", first["token"]},
                          {"x-type", "protobuf"},
                          {"x-encrypted", "true"},
                          {"x-accept-gzip", "1"},
                          {"x-platform", "Google"},
                          {"x-client-version-name", QuenlowSDK::DeviceHelper::GetAppVersion()},
                          {"x-client-version-code", std::to_string(QuenlowSDK::QuenlowNativeBridge::GetVersionCode())},
                          {"x-device-id", QuenlowSDK::DeviceHelper::GetDeviceId()},
                          {"User-Agent", QuenlowSDK::DeviceHelper::GetUserAgent()},
                          {"EIO", "4"},
                          {"transport", "websocket"}}));
  EXPECT_TRUE(Logged(DebugLogLevel::Info, "SocketIO Connected"));

  // A new login closes the open channel, which reconnects at once (no test time passes) with the new token.
  json second = LogIn("p2");
  ASSERT_TRUE(ServerSees("api", [](const json& c) { return c.size() == 2 && c[1]["open"] == true; }));
  EXPECT_EQ(Connections("api")[1]["query"][0], json({"x-token", second["token"]}));
  EXPECT_TRUE(Logged(DebugLogLevel::Info, "SocketIO Disconnect"));
  for (auto& [level, text] : lines) {
    EXPECT_EQ(text.find(first["token"].get<std::string>()), std::string::npos) << text;
    EXPECT_EQ(text.find(second["token"].get<std::string>()), std::string::npos) << text;
  }
}

// While no attempt succeeds: after more than 8, 16, 32, 64, 128, then every 256 s. A successful connect
// resets the delay; the drop of a connection that has stayed up is tried again at once, a refused attempt
// only by the back-off.
TEST_F(SocketChannelTest, TheBackOffDoublesTo256AConnectResetsItAndAConnectionThatStayedUpReconnectsAtOnce) {
  Configure(true, false);
  server->Op({{"op", "socketRefuse"}, {"channel", "api"}});
  LogIn("p1");
  std::vector<float> attempts;
  auto watch = [&] {
    if (!Channel().Connecting()) return;
    attempts.push_back(now);
    ASSERT_TRUE(Settle([] { return !Channel().Connecting(); }));
  };
  Advance(762.0f, watch);
  const std::vector<float> expected = {8.25f, 24.5f, 56.75f, 121.0f, 249.25f, 505.5f, 761.75f};
  ASSERT_EQ(attempts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(attempts[i], expected[i], 0.01f) << i;
  EXPECT_EQ(Connections("api").size(), expected.size());
  EXPECT_EQ(Channel().ReconnectDelay(), 256.0f);
  EXPECT_TRUE(Logged(DebugLogLevel::Error, "SocketIO Error"));

  server->Op({{"op", "socketRefuse"}, {"channel", "api"}, {"on", false}});
  Advance(256.0f, watch);
  ASSERT_TRUE(Settle([] { return Channel().Connected(); }));
  EXPECT_EQ(Channel().ReconnectDelay(), 8.0f);
  Advance(SocketIOManager::STABLE_CONNECTION_TIME);

  // The server drops it: one attempt at once, refused; the next one after 8 s.
  server->Op({{"op", "socketRefuse"}, {"channel", "api"}});
  attempts.clear();
  const size_t before = Connections("api").size();
  server->Op({{"op", "socketDrop"}, {"channel", "api"}});
  ASSERT_TRUE(ServerSees("api", [&](const json& c) { return c.size() == before + 1; }));
  ASSERT_TRUE(Settle([] { return !Channel().Connecting() && !Channel().Connected(); }));
  const float dropped = now;
  Advance(9.0f, watch);
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_NEAR(attempts[0] - dropped, 8.25f, 0.3f);
}

// A server that accepts every connection and cuts it at once: each connect resets the delay to 8 s, and a
// connection that did not stay up is not tried again at once, so an attempt comes every 8 s or so.
TEST_F(SocketChannelTest, AServerThatCutsEveryConnectionAtOnceIsTriedEveryEightSeconds) {
  Configure(true, false);
  server->Faults({{"socketCut", true}});
  LogIn("p1");
  int attempts = 0;
  auto watch = [&] {
    if (!Channel().Connecting() && !Channel().Connected()) return;
    ++attempts;
    ASSERT_TRUE(Settle([] { return !Channel().Connecting() && !Channel().Connected(); }));
  };
  Advance(122.0f, watch);
  EXPECT_EQ(attempts, 14);  // past 8.25 s and then every 8.25 s or so
  json seen = Connections("api");
  EXPECT_EQ(seen.size(), 14u);
  for (auto& c : seen) EXPECT_EQ(c.value("cut", false), true);
  EXPECT_EQ(Channel().ReconnectDelay(), 8.0f);
}

TEST_F(SocketChannelTest, APingGoesOutEvery30sWhileConnectedAndAtOnceAfterALongerDownTime) {
  Configure(true, false);
  LogIn("p1");
  ConnectAll();
  Advance(29.5f - now);
  EXPECT_EQ(Connections("api")[0]["pings"], 0);
  Advance(1.0f);
  ASSERT_TRUE(ServerSees("api", [](const json& c) { return c[0]["pings"] == 1; }));
  Advance(30.5f);
  ASSERT_TRUE(ServerSees("api", [](const json& c) { return c[0]["pings"] == 2; }));

  // Down for more than 30 s: the first connected frame pings at once.
  server->Op({{"op", "socketRefuse"}, {"channel", "api"}});
  server->Op({{"op", "socketDrop"}, {"channel", "api"}});
  ASSERT_TRUE(Settle([] { return !Channel().Connected() && !Channel().Connecting(); }));
  Advance(40.0f);
  server->Op({{"op", "socketRefuse"}, {"channel", "api"}, {"on", false}});
  Advance(20.0f);  // through the back-off's attempt 56.75 s after the drop
  ASSERT_TRUE(Settle([] { return Channel().Connected(); }));
  ASSERT_TRUE(ServerSees("api", [](const json& c) { return c.back()["open"] == true && c.back()["pings"] == 1; }));
}

// The heartbeat's "wss" route goes over the socket while it is connected and over HTTP otherwise; the ack's
// error number and body decide the one answer, and a timeout after it delivers nothing.
TEST_F(SocketChannelTest, CommandsAreAnsweredOnceByTheirAcknowledgement) {
  Configure(true, false);
  LogIn("p1");
  auto overHttp = HeartBeat();
  ASSERT_TRUE(FramesUntil([&] { return overHttp->count == 1; }));
  EXPECT_TRUE(overHttp->success);
  EXPECT_EQ(server->Requests().back()["path"], "/api/heart_beat");
  ConnectAll();
  const size_t httpRequests = server->Requests().size();

  struct Case {
    const char* name;
    json script;  // empty: the server's own answer
    bool success;
    int32_t code;
    const char* text;  // null: any
    bool hasReply;
  };
  const Case cases[] = {
      {"errno 0", json::object(), true, 0, nullptr, false},
      {"gzipped with the flag", {{"gzip", true}}, true, 0, nullptr, false},
      {"three arguments are never gunzipped", {{"gzip", true}, {"threeArgs", true}}, false, 1, nullptr, false},
      {"errno not a number", {{"errno", "abc"}}, false, 1, nullptr, false},
      {"body does not parse", {{"hex", "08ff"}}, false, 1, nullptr, false},
      {"negative errno is no success", {{"errno", -3}, {"errmsg", "negative"}}, false, -3, "negative", true},
      {"errno 16 runs the token expiry first", {{"errno", 16}, {"errmsg", "token expired"}}, false, 16,
       "token expired", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.script.empty()) {
      json op = c.script;
      op["op"] = "socketScript";
      op["event"] = "CHeartBeat";
      server->Op(op);
    }
    auto out = HeartBeat();
    ASSERT_TRUE(Settle([&] { return out->count > 0; }));
    EXPECT_EQ(out->success, c.success);
    if (!c.success) {
      EXPECT_EQ(out->code, c.code);
      if (c.text) { EXPECT_EQ(out->text, c.text); }
      EXPECT_EQ(out->hasReply, c.hasReply);
    }
    // The timeout at the end of the wait (15 s) is dropped. (Kept under the automatic heartbeat's 60 s.)
    if (&c == &cases[0] || c.code == 16) Advance(16.0f);
    EXPECT_EQ(out->count, 1);
    if (c.code == 16) {
      EXPECT_EQ(out->statusInCallback, LoginStatus::TOKEN_EXPIRED);
      AccountManager::Instance()->SetLoginStatus(LoginStatus::LOGIN);
    }
  }
  EXPECT_TRUE(Logged(DebugLogLevel::Error, "APIManager Exception websocket ack errno is not a number: abc "));
  // None of them went over HTTP; only the account's own relogin after the 16 (the last case) did, and what
  // that login sends before the channel is back (its profile exchange) may go over HTTP too.
  const json requests = server->Requests();
  std::string names;
  for (auto& r : requests) names += r["name"].get<std::string>() + " ";
  ASSERT_GE(requests.size(), httpRequests) << names;
  if (requests.size() > httpRequests) { EXPECT_EQ(requests[httpRequests]["name"], "CLogin") << names; }
  json events = Connections("api").back()["events"];
  EXPECT_GE(events.size(), std::size(cases));
  EXPECT_EQ(events[0]["event"], "CHeartBeat");
  EXPECT_EQ(events[0]["gzip"], false);

  ASSERT_LT(now + 16.0f, 60.0f);
  // No acknowledgement: (7, "websocket timeout") once the larger of 15 and the route's 10 s has passed.
  server->Op({{"op", "socketScript"}, {"event", "CHeartBeat"}, {"silent", true}});
  auto silent = HeartBeat();
  Advance(14.75f);
  EXPECT_EQ(silent->count, 0);
  Advance(0.5f);
  ASSERT_EQ(silent->count, 1);
  EXPECT_EQ(silent->code, 7);
  EXPECT_EQ(silent->text, "websocket timeout");
}

TEST_F(SocketChannelTest, PushesRunOneAFrameAndAnythingElseIsOneLineAndDropped) {
  Configure(true, false);
  LogIn("p1");
  ConnectAll();
  std::vector<uint64_t> first, second;
  Api()->OnPush<Protocol::SHeartBeat>([&](const Protocol::SHeartBeat& m) { first.push_back(m.timestamp()); });
  Api()->OnPush<Protocol::SHeartBeat>([&](const Protocol::SHeartBeat& m) { second.push_back(m.timestamp()); });
  EXPECT_TRUE(Logged(DebugLogLevel::Info, "push callback duplicated, replacing..."));

  Protocol::SHeartBeat beat;
  Push("SGetProfile", std::string("\x0a\x00", 2));        // no handler
  Push("NoSuchType", std::nullopt);                        // no handler, no type
  Push("SHeartBeat", std::string("\x08\xff\xff", 3));     // does not parse
  server->Op({{"op", "socketPush"}, {"channel", "api"}, {"noArgs", true}});  // ignored
  for (uint64_t t : {1u, 2u, 3u}) {
    beat.set_timestamp(t);
    Push("SHeartBeat", beat.SerializeAsString());
  }
  Push("SHeartBeat", std::nullopt);  // no body: all defaults
  ASSERT_TRUE(QueueHolds(Channel(), 4));
  for (size_t frame = 1; frame <= 4; ++frame) {
    RunFrames(1, 0.0f);
    EXPECT_EQ(second.size(), frame);
  }
  EXPECT_EQ(second, (std::vector<uint64_t>{1, 2, 3, 0}));
  EXPECT_TRUE(first.empty());
  EXPECT_TRUE(Logged(DebugLogLevel::Error, "websocket push SGetProfile no callbacks"));
  EXPECT_TRUE(Logged(DebugLogLevel::Error, "websocket push NoSuchType no callbacks"));
  EXPECT_TRUE(Logged(DebugLogLevel::Error, "websocket push SHeartBeat: the body (3 bytes) is not a SHeartBeat message"));
}

TEST_F(SocketChannelTest, TheNotificationChannelJoinsAndItsPushReachesTheHandlerOnTheMainThread) {
  LogIn("p1");
  Api()->JoinNotificationChannel("room-1");
  EXPECT_TRUE(Logged(DebugLogLevel::Error, "serverNotificaitonManager null or disconnected"));
  ConnectAll();
  Api()->JoinNotificationChannel("room-1");
  ASSERT_TRUE(Settle([&] { return Logged(DebugLogLevel::Info, "joined channel room-1"); }));
  Advance(16.0f);
  EXPECT_FALSE(Logged(DebugLogLevel::Error, "failed to join channel room-1"));
  json joins = Connections("notification")[0]["events"];
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0]["event"], "CJoinNotificationChannel");
  EXPECT_EQ(joins[0]["request"]["channel_id"], "room-1");
  EXPECT_TRUE(Connections("api")[0]["events"].empty());

  std::vector<uint64_t> got;
  std::thread::id thread;
  Api()->RegisterNotification<Protocol::SHeartBeat>([&](const Protocol::SHeartBeat& m) {
    got.push_back(m.timestamp());
    thread = std::this_thread::get_id();
  });
  Protocol::SHeartBeat beat;
  beat.set_timestamp(42);
  Protocol::PNotificationMessage unknown, broken, note;
  unknown.set_notification_type("SGetProfile");
  broken.set_notification_type("SHeartBeat");
  broken.set_notification_data(std::string("\x08\xff", 2));
  note.set_notification_type("SHeartBeat");
  note.set_notification_data(beat.SerializeAsString());
  for (auto* m : {&unknown, &broken, &note}) Push("PNotificationMessage", m->SerializeAsString(), "notification");
  ASSERT_TRUE(Settle([&] { return !got.empty(); }));
  EXPECT_EQ(got, std::vector<uint64_t>{42});
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_TRUE(Logged(DebugLogLevel::Info, "notification callback for SGetProfile not found"));
  EXPECT_TRUE(Logged(DebugLogLevel::Error, "push callback of PNotificationMessage threw: the data is not a SHeartBeat message"));
}

// The schema's one message nobody sends: proto3 writes nothing for defaults; errno is field 6 (30 10).
TEST(WebsocketMessageTest, DefaultsAreZeroBytesErrno16IsField6AndUnknownFieldsSurvive) {
  Protocol::WebsocketMessage empty;
  EXPECT_EQ(empty.SerializeAsString(), "");
  EXPECT_TRUE(empty.ParseFromString(""));
  Protocol::WebsocketMessage m;
  m.set_errno_(16);
  EXPECT_EQ(m.SerializeAsString(), std::string("\x30\x10", 2));
  const std::string wire = std::string("\x30\x10", 2) + std::string("\x48\x05", 2);  // field 9, unknown
  Protocol::WebsocketMessage read;
  ASSERT_TRUE(read.ParseFromString(wire));
  EXPECT_EQ(read.errno_(), 16u);
  EXPECT_EQ(read.SerializeAsString(), wire);
}

// A pushed body is read only with a secret to decipher it: without one it is refused with one line, not a throw.
TEST(SocketPushTest, ABodyWithoutASecretIsRefusedWithOneLine) {
  std::string error;
  EXPECT_EQ(DecodePush("", "SHeartBeat", "\x08\x2a", error), nullptr);
  EXPECT_NE(error.find("no secret"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  error.clear();
  EXPECT_NE(DecodePush("", "SHeartBeat", "", error), nullptr) << "an empty body needs no secret: " << error;
}

}  // namespace
