// The server API client against the game test server: the envelope on the wire, outcomes by status and
// error number, the token's expiry and renewal, the profile exchange with versions, the heartbeat, https.
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/LoopHooks.h"
#include "network/APIManager.h"
#include "network/ApiEnvelope.h"
#include "network/proto/user_complain.pb.h"
#include "network/proto/others.pb.h"
#include "network/proto/profile.pb.h"
#include "sdk/account/AccountManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "sdk/platform/DeviceHelper.h"
#include "storage/StorageTestSupport.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/Sanitizers.h"
#include "support/SdkLogCapture.h"
#include "support/TestCertificates.h"

using namespace QuenlowSDK::Network::API;
using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Account::LoginStatus;
using engine::testing::GameServer;
using nlohmann::json;

namespace {

struct Outcome {
  bool answered = false;
  bool success = false;
  int32_t code = 0;
  std::string text{};
  bool hasReply = false;
  std::string reply{};  // serialised
};

// A player logged in on the server, the client pointed at it.
class APIManagerServerTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<GameServer>(Options());
    HALVORY_REQUIRE_GAME_SERVER(*server);
    engine::testing::ConnectApiTo(server->Url(), server->secret(), authority);
    LogIn(server->AddPlayer("p1"));
  }
  void TearDown() override {
    server.reset();
    NetTest::TearDown();
  }
  virtual GameServer::Options Options() { return {}; }
  static void LogIn(const json& pair) {
    AccountManager::Instance()->SetLoginToken(pair["token"], pair["refreshToken"], pair["tokenExpire"].get<uint64_t>());
  }

  // Sends and runs frames until the one answer has come.
  template <typename TReq, typename TResp>
  Outcome Call(const TReq& request) {
    auto out = std::make_shared<Outcome>();
    APIManager::Instance()->Send<TReq, TResp>(
        request,
        [out](const TResp& reply) {
          *out = {true, true, 0, "", true, reply.SerializeAsString()};
        },
        [out](ErrorCode code, const std::string& text, const TResp* reply) {
          *out = {true, false, code, text, reply != nullptr, reply ? reply->SerializeAsString() : ""};
        });
    EXPECT_TRUE(FramesUntil([out] { return out->answered; })) << "no answer";
    return *out;
  }
  Outcome GetProfile() { return Call<Protocol::CGetProfile, Protocol::SGetProfile>(Protocol::CGetProfile()); }
  void SetServerProfile(const std::string& id, const std::string& text, uint64_t version) {
    server->Op({{"op", "profile"}, {"id", id}, {"json", text}, {"version", version}});
  }
  json LastRequest() { return server->Requests().back(); }

  std::unique_ptr<GameServer> server;
  std::string authority;
};

TEST_F(APIManagerServerTest, AGetProfileRoundTripCarriesTheHeadersInOrderAndAnEmptyRequestNoBody) {
  SetServerProfile("p1", R"({"StorageMain":{}})", 7);
  Outcome out = GetProfile();
  ASSERT_TRUE(out.success) << out.code << " " << out.text;
  Protocol::SGetProfile reply;
  ASSERT_TRUE(reply.ParseFromString(out.reply));
  EXPECT_EQ(reply.profile().json(), R"({"StorageMain":{}})");
  EXPECT_EQ(reply.profile().version(), 7u);

  json seen = LastRequest();
  EXPECT_EQ(seen["path"], "/api/profile");
  EXPECT_EQ(seen["httpMethod"], "POST");
  EXPECT_EQ(seen["method"], "GET");
  EXPECT_EQ(seen["bodyBytes"], 0);  // old_version 0: nothing to send
  // The client's own headers, in the order set (the HTTP library adds its own around them).
  const std::vector<std::string> ours = {"x-type", "content-type", "x-method", "x-accept-gzip", "x-platform",
                                         "x-client-version-name", "x-client-version-code", "User-Agent",
                                         "x-device-id", "x-user-group", "x-token", "x-gzip"};
  std::vector<std::pair<std::string, std::string>> headers;
  for (auto& h : seen["headers"]) {
    std::string name = h[0];
    for (auto& o : ours)
      if (strcasecmp(o.c_str(), name.c_str()) == 0) headers.emplace_back(o, h[1]);
  }
  std::vector<std::string> names;
  for (auto& [name, value] : headers) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"x-type", "content-type", "x-method", "x-accept-gzip", "x-platform",
                                              "x-client-version-name", "x-client-version-code", "User-Agent",
                                              "x-device-id", "x-token"}));
  std::map<std::string, std::string> value(headers.begin(), headers.end());
  EXPECT_EQ(value["x-type"], "protobuf");
  EXPECT_EQ(value["content-type"], "application/octet-stream");
  EXPECT_EQ(value["x-accept-gzip"], "1");
  EXPECT_EQ(value["x-platform"], "Google");
  EXPECT_EQ(value["x-client-version-name"], QuenlowSDK::DeviceHelper::GetAppVersion());
  EXPECT_EQ(value["User-Agent"], QuenlowSDK::DeviceHelper::GetUserAgent());
  EXPECT_EQ(value["x-device-id"], QuenlowSDK::DeviceHelper::GetDeviceId());
  EXPECT_EQ(value["x-token"], AccountManager::Instance()->Token());
  // The reply's server clock was taken.
  EXPECT_NE(APIManager::Instance()->GetLastSyncServerTime(), 0u);
}

// A gzip route compresses above 1024 bytes only; the server reads both.
TEST_F(APIManagerServerTest, ABodyOf1025BytesIsGzippedAndOneOf1024IsNot) {
  for (size_t size : {1024u, 1025u}) {
    SCOPED_TRACE(size);
    SetServerProfile("p1", "{}", 3);
    Protocol::CUpdateProfile request;
    request.set_old_version(3);
    request.mutable_profile()->set_version(4);
    std::string text;
    while (request.ByteSizeLong() < size) {
      text += 'x';
      request.mutable_profile()->set_json(text);
    }
    ASSERT_EQ(request.ByteSizeLong(), size);
    Outcome out = Call<Protocol::CUpdateProfile, Protocol::SUpdateProfile>(request);
    ASSERT_TRUE(out.success) << out.code << " " << out.text;
    json seen = LastRequest();
    EXPECT_EQ(seen.value("gzip", false), size > 1024);
    EXPECT_EQ(seen["plainBytes"], size);
    bool hasGzipHeader = false;
    for (auto& h : seen["headers"]) hasGzipHeader |= h[0] == "x-gzip";
    EXPECT_EQ(hasGzipHeader, size > 1024);
    Protocol::SUpdateProfile reply;
    ASSERT_TRUE(reply.ParseFromString(out.reply));
    EXPECT_EQ(reply.profile().json(), text);  // the server's gzipped reply read back too
    EXPECT_EQ(server->Op({{"op", "profile"}, {"id", "p1"}})["version"], "4");
  }
}

struct FaultCase {
  const char* name;
  json fault;
  bool success;
  int32_t code;
  const char* text;  // null: any
  bool hasReply;
};

// Outcomes by HTTP status and error number. Below 1 is success; a reply without a number is an error with
// its reply; a body that does not read is UNKNOWN_ERROR whatever its headers say.
TEST_F(APIManagerServerTest, StatusesAndErrorNumbersGiveTheirCodes) {
  const FaultCase cases[] = {
      {"500", {{"status", 500}}, false, 6, "500", false},
      {"304", {{"status", 304}}, true, 0, nullptr, true},
      {"no errno", {{"noErrno", true}}, false, 1, "Unknow", true},
      {"errno 999", {{"errno", 999}, {"errmsg", "max"}}, false, 999, "max", true},
      {"errno 123", {{"errno", 123}, {"errmsg", "unassigned"}}, false, 123, "unassigned", true},
      {"errno -3", {{"errno", -3}, {"errmsg", "negative"}}, true, 0, nullptr, true},
      {"garbage", {{"garbage", true}}, false, 1, nullptr, false},
      {"garbage with errno 7", {{"garbage", true}, {"errno", 7}, {"errmsg", "not read"}}, false, 1, nullptr, false},
      // Twice: the HTTP library sends once more on a kept connection the server closed.
      {"dropped", {{"drop", true}, {"times", 2}}, false, 1, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetServerProfile("p1", "{}", 1);
    server->Script("CGetProfile", c.fault);
    Outcome out = GetProfile();
    EXPECT_EQ(out.success, c.success);
    EXPECT_EQ(out.code, c.code);
    if (c.text) { EXPECT_EQ(out.text, c.text); }
    EXPECT_EQ(out.hasReply, c.hasReply);
  }
}

TEST_F(APIManagerServerTest, AnExpiredTokenIsDroppedBeforeTheCallbackAndTheRetryAfterRenewalIsAnswered) {
  SetServerProfile("p1", "{}", 2);
  std::string refresh = AccountManager::Instance()->RefreshToken();
  server->Op({{"op", "expireToken"}, {"id", "p1"}});
  LoginStatus statusInCallback = LoginStatus::LOGIN;
  std::string tokenInCallback = "unset";
  bool answered = false;
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), nullptr, [&](ErrorCode code, const std::string&, const Protocol::SGetProfile* reply) {
        EXPECT_EQ(code, ErrorCode::TOKEN_EXPIRE_ERROR);
        EXPECT_NE(reply, nullptr);
        statusInCallback = AccountManager::Instance()->GetLoginStatus();
        tokenInCallback = AccountManager::Instance()->Token();
        answered = true;
      });
  ASSERT_TRUE(FramesUntil([&] { return answered; }));
  EXPECT_EQ(statusInCallback, LoginStatus::TOKEN_EXPIRED);
  EXPECT_EQ(tokenInCallback, "");
  EXPECT_FALSE(engine::Prefs::HasKey("token"));
  EXPECT_FALSE(engine::Prefs::HasKey("tokenExpire"));
  EXPECT_TRUE(engine::Prefs::HasKey("refreshToken"));

  // A command sent now waits for the renewal the account sends by itself, then goes out with the new token.
  auto out = std::make_shared<Outcome>();
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), [out](const Protocol::SGetProfile&) { *out = {true, true}; },
      [out](ErrorCode code, const std::string& text, const Protocol::SGetProfile*) { *out = {true, false, code, text}; });
  ASSERT_TRUE(FramesUntil([out] { return out->answered; }));
  EXPECT_TRUE(out->success) << out->code << " " << out->text;
  EXPECT_EQ(LastRequest()["errno"], 0);
  bool relogged = false;
  for (auto& r : server->Requests())
    relogged |= r["name"] == "CLogin" && r["request"].value("refresh_token", "") == refresh;
  EXPECT_TRUE(relogged);
}

// A body that does not read says nothing: its 16 is an UNKNOWN_ERROR that leaves the login as it is. With a
// body that reads, 16 drops the token and 17 logs out.
TEST_F(APIManagerServerTest, TokenAnswersReachTheAccountOnlyWithABodyThatReads) {
  int otherDevice = 0;
  auto handle = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::AccountLoginOtherDeviceEvent>(
      [&](QuenlowSDK::SDKEvents::AccountLoginOtherDeviceEvent&) { ++otherDevice; });
  server->Script("CGetProfile", {{"errno", 16}, {"errmsg", "expired"}, {"garbage", true}});
  Outcome out = GetProfile();
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.text.find("is not a SGetProfile message"), std::string::npos) << out.text;
  EXPECT_FALSE(out.hasReply);
  EXPECT_EQ(AccountManager::Instance()->GetLoginStatus(), LoginStatus::LOGIN);

  server->Script("CGetProfile", {{"errno", 17}});
  out = GetProfile();
  EXPECT_EQ(out.code, 17);
  EXPECT_TRUE(out.hasReply);
  EXPECT_EQ(AccountManager::Instance()->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_EQ(otherDevice, 1);
  for (const char* key : {"token", "tokenExpire", "refreshToken"}) EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
  // Logged out, a command is refused without traffic.
  size_t seen = server->Requests().size();
  out = GetProfile();
  EXPECT_EQ(out.code, 16);
  EXPECT_EQ(out.text, "not login");
  EXPECT_EQ(server->Requests().size(), seen);
}

// A command's reply is read up to its limit, before and after its gzip; past it the command fails with one
// line, whatever the server sends.
TEST_F(APIManagerServerTest, RepliesPastTheCommandLimitAreRefusedWithOneLine) {
  std::vector<std::string> lines;
  engine::testing::CaptureSdkLog(lines, QuenlowSDK::DebugLogLevel::Error);
  SetServerProfile("p1", "{}", 1);
  const size_t limit = kMaxCommandReplyBytes;
  struct Case {
    const char* name;
    json fault;
    bool success;
    const char* text;  // in the error's text
    bool logged;       // the "refused" line
  };
  const Case cases[] = {
      {"at the limit", {{"bodyBytes", limit}}, true, "", false},
      {"past it", {{"bodyBytes", limit + 2}}, false, "larger than the limit", true},
      {"past it once gunzipped", {{"bodyBytes", limit + 2}, {"gzip", true}}, false, "inflates past the limit", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lines.clear();
    server->Script("CGetProfile", c.fault);
    Outcome out = GetProfile();
    EXPECT_EQ(out.success, c.success) << out.text;
    if (!c.success) {
      EXPECT_EQ(out.code, 1);
      EXPECT_NE(out.text.find(c.text), std::string::npos) << out.text;
    }
    if (c.success) EXPECT_TRUE(lines.empty());
    else ASSERT_FALSE(lines.empty());
    if (c.logged) {
      EXPECT_EQ(lines.size(), 1u);
      EXPECT_NE(lines[0].find("CGetProfile: the reply is refused"), std::string::npos) << lines[0];
    }
  }
  // The fault for every request is refused the same way.
  server->Faults({{"bodyBytes", limit * 2}});
  EXPECT_FALSE(GetProfile().success);
  server->Faults({});
  EXPECT_TRUE(GetProfile().success);
}

// The resident memory of this process, from the kernel's own count.
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

// A server that answers 200 MB: the reply is refused with one line and the command's error, and the client
// never holds it (the process grows by far less than the body while it is on its way).
TEST_F(APIManagerServerTest, AReplyOf200MBIsRefusedWithOneLineAndNeverHeld) {
  std::vector<std::string> lines;
  engine::testing::CaptureSdkLog(lines, QuenlowSDK::DebugLogLevel::Error);
  SetServerProfile("p1", "{}", 1);
  const int64_t before = ResidentBytes();
  int64_t peak = before;
  auto watch = engine::LoopHooks::AddUntilReset(engine::LoopPhase::Input,
                                                          [&] { peak = std::max(peak, ResidentBytes()); });
  server->Script("CGetProfile", {{"bodyBytes", 200 << 20}});
  Outcome out = GetProfile();
  engine::Application::RemoveLoopHook(engine::LoopPhase::Input, watch);
  EXPECT_FALSE(out.success);
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.text.find("larger than the limit"), std::string::npos) << out.text;
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("CGetProfile: the reply is refused"), std::string::npos) << lines[0];
  // Freed buffers stay resident in the address sanitizer's quarantine; either bound is far below the body.
  EXPECT_LT(peak - before, int64_t{engine::testing::kUnderAddressSanitizer ? 96 : 32} << 20);
  EXPECT_TRUE(GetProfile().success) << "the next command is answered as usual";
}

// A command that changes the server's state is never sent twice: the server acted, then cut the kept-alive
// connection before its answer; the player gets an error and the server holds one complaint.
TEST_F(APIManagerServerTest, ACommandThatChangesStateGoesOutOnceWhenTheConnectionIsCutAfterTheServerActed) {
  SetServerProfile("p1", "{}", 1);
  ASSERT_TRUE(GetProfile().success);  // a kept-alive connection to reuse
  server->Script("CSendUserComplainMessage", {{"dropAfter", true}});
  Protocol::CSendUserComplainMessage request;
  request.mutable_message()->set_message("the board froze");
  Outcome out = Call<Protocol::CSendUserComplainMessage, Protocol::SSendUserComplainMessage>(request);
  EXPECT_FALSE(out.success);
  int sent = 0;
  for (auto& r : server->Requests()) sent += r["name"] == "CSendUserComplainMessage";
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(server->Dump("p1")["complain"].size(), 1u);
}

// An address without a secret is no server: one line, and commands answer "no network" without traffic.
TEST_F(APIManagerServerTest, AnEmptySecretIsRefusedAndTheGamePlaysOffline) {
  std::vector<std::string> lines;
  engine::testing::CaptureSdkLog(lines, QuenlowSDK::DebugLogLevel::Error);
  APISettings settings;
  settings.host = server->Url();
  APIManager::Instance()->Configure(settings);
  EXPECT_EQ(APIManager::Instance()->host(), "");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no api server secret is set"), std::string::npos) << lines[0];
  size_t seen = server->Requests().size();
  Outcome out = GetProfile();
  EXPECT_EQ(out.code, ErrorCode::NETWORK_ERROR);
  EXPECT_EQ(server->Requests().size(), seen);

  // The test server refuses to start without one too.
  GameServer::Options none;
  none.secret = "";
  GameServer keyless(none);
  if (keyless.skip().empty()) { EXPECT_NE(keyless.error().find("did not start"), std::string::npos) << keyless.error(); }
}

TEST_F(APIManagerServerTest, TheHeartbeatGoesOutOnTheFirstFrameAfterSixtySecondsAndSetsTheServerClock) {
  server->Op({{"op", "clock"}, {"ms", 1700000000000LL}});
  auto heartbeats = [&] {
    int n = 0;
    for (auto& r : server->Requests()) n += r["name"] == "CHeartBeat";
    return n;
  };
  // Frames of a quarter second: 240 of them make exactly 60 s, which is not more than the interval.
  RunFrames(240, 0.25f);
  EXPECT_EQ(heartbeats(), 0);
  RunFrames(1, 0.25f);
  ASSERT_TRUE(FramesUntil([&] { return APIManager::Instance()->GetLastSyncServerTime() == 1700000000000ULL; }));
  EXPECT_EQ(heartbeats(), 1);
  EXPECT_EQ(APIManager::Instance()->GetServerTime() / 10000, 1700000000000ULL / 10000);
}

// The server clock across two hours without a synchronisation, and a device clock set back.
TEST_F(APIManagerServerTest, TheServerClockHoldsForTwoHoursAndFreezesWhenTheDeviceClockGoesBack) {
  std::vector<std::string> lines;
  engine::testing::CaptureSdkLog(lines);
  server->Op({{"op", "clock"}, {"ms", 1000000000000LL}});
  clock->SetUtcMs(999999000000LL);
  auto* api = APIManager::Instance();
  api->HeartBeat();
  ASSERT_TRUE(FramesUntil([&] { return api->GetLastSyncServerTime() == 1000000000000ULL; }));
  const uint64_t synced = api->GetLastSyncLocalTime();
  EXPECT_EQ(api->GetServerTimeOffset(), static_cast<int64_t>(1000000000000ULL - synced));
  auto countFreezes = [&] {
    size_t n = 0;
    for (auto& l : lines) n += l.find("时间前调") != std::string::npos;
    return n;
  };
  clock->SetUtcMs(static_cast<int64_t>(synced + 7200000));
  EXPECT_EQ(api->GetServerTime(), 1000000000000ULL + 7200000);
  EXPECT_EQ(countFreezes(), 0u);
  clock->SetUtcMs(static_cast<int64_t>(synced + 7200001));
  EXPECT_EQ(api->GetServerTime(), 1000000000000ULL);
  EXPECT_EQ(countFreezes(), 1u);
  clock->SetUtcMs(static_cast<int64_t>(synced - 60000));
  EXPECT_EQ(api->GetServerTime(), 1000000000000ULL);
  EXPECT_EQ(countFreezes(), 2u);
}

TEST_F(APIManagerServerTest, AStaleUploadGetsTheConflictWithTheServersProfile) {
  // The save-data manager over the same server and login.
  std::shared_ptr<const Protocol::Profile> conflict;
  auto handle = QuenlowSDK::EventManager::Instance()->Subscribe<QuenlowSDK::SDKEvents::ProfileConflictEvent>(
      [&](QuenlowSDK::SDKEvents::ProfileConflictEvent& e) { conflict = e.ServerProfile; });
  auto records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
  auto* save = QuenlowSDK::Storage::StorageManager::Instance();
  save->Init(records);
  SetServerProfile("p1", "{}", 5);

  save->SetLocalVersion(8);
  save->SetRemoteVersionACK(5);
  save->SetRemoteVersionSYN(5);
  save->UploadProfile();
  ASSERT_TRUE(FramesUntil([&] { return !save->syncLock(); }));
  EXPECT_EQ(save->RemoteVersionACK(), 8u);  // the version the server now holds
  json held = server->Op({{"op", "profile"}, {"id", "p1"}});
  EXPECT_EQ(held["version"], "8");

  // Another device uploads version 12; this one's next upload still names 8, which is stale now.
  const std::string other = R"({"StorageMain":{"notFirstPlay":true}})";
  SetServerProfile("p1", other, 12);
  save->SetLocalVersion(9);
  save->UploadProfile();
  ASSERT_TRUE(FramesUntil([&] { return !save->syncLock(); }));
  EXPECT_EQ(LastRequest()["request"]["old_version"], "8");
  EXPECT_EQ(LastRequest()["errno"], 50);
  ASSERT_NE(conflict, nullptr);
  EXPECT_EQ(conflict->version(), 12u);
  EXPECT_EQ(conflict->json(), other);
}

class APIManagerHttpsTest : public APIManagerServerTest {
 protected:
  GameServer::Options Options() override {
    auto certs = engine::testing::MakeTestCertificates(dataDir);
    authority = certs.authorityPem;
    GameServer::Options o;
    o.certPem = certs.serverCertPem;
    o.keyPem = certs.serverKeyPem;
    return o;
  }
};

TEST_F(APIManagerHttpsTest, ARoundTripOverHttpsTrustsTheTestsAuthority) {
  ASSERT_EQ(server->Url().rfind("https://", 0), 0u);
  SetServerProfile("p1", "{}", 1);
  Outcome out = GetProfile();
  EXPECT_TRUE(out.success) << out.code << " " << out.text;
}

}  // namespace
