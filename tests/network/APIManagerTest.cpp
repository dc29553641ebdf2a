// The server API client over its own test double: the route table against the test server's, the name
// checks, the login wait in frames, the waits per route, one delivery a frame, the settings' address rule,
// and the envelope's coding.
#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "analytics/BIManager.h"
#include "app/ConfigurationController.h"
#include "network/APIConfig.h"
#include "network/APIManager.h"
#include "network/ApiEnvelope.h"
#include "network/proto/others.pb.h"
#include "network/proto/personas_api.pb.h"
#include "network/proto/profile.pb.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"
#include "support/EngineTest.h"
#include "support/NodeProcess.h"
#include "support/ScopedEnv.h"
#include "support/SdkLogCapture.h"

using namespace QuenlowSDK::Network::API;
using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Account::LoginStatus;

namespace {

// Every test starts logged in and wired to the server double, so a Send goes out at once and waits
// in server->pending until the test answers it. Answers reach the callbacks only as frames are
// run.
class APIManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    server = engine::testing::ApiServerDouble::Install();
    // A command sent while the login is locked is held back, as the login wait test shows, so the
    // plain tests need a finished login before their first Send.
    AccountManager::Instance()->SetLoginStatus(LoginStatus::LOGIN);
  }
  // A recording of the exchanges as the client hands them over.
  struct Recorder : IApiHttpClient {
    // The completion callback is dropped, so a request sent through this client is never answered;
    // a test can only look at what left.
    std::vector<ApiHttpRequest> seen;
    void Send(ApiHttpRequest request, std::function<void(ApiHttpResult)>) override { seen.push_back(std::move(request)); }
  };
  std::shared_ptr<engine::testing::ApiServerDouble> server;
  std::vector<std::string> lines;
};

// The start-up's reporter, which reports only once the analytics queue exists (and never makes it).
void RestoreStartUpReporter() {
  // The reporter is shared by the whole program, so a test that swaps it must call this again.
  // Instance() is reached only behind HasInstance(), because asking for it directly could create
  // the queue.
  APIManager::SetExceptionReporter([](const std::exception& e, int depth, const std::string& name) {
    if (QuenlowSDK::Network::BI::BIManager::HasInstance())
      QuenlowSDK::Network::BI::BIManager::Instance()->SendException(e, depth, name);
  });
}

TEST_F(APIManagerTest, TheRouteTableIsTheTestServersRowForRowAndLookupIsExact) {
  std::ifstream in(engine::testing::InteropPath("routes.json"));
  nlohmann::json routes = nlohmann::json::parse(in);
  const auto& entries = APIConfig::APIEntries();
  ASSERT_EQ(entries.size(), 62u);
  // Both tables are held to 62 rows. Names in a JSON object are unique, so finding each of them
  // among the entries is enough to show that neither side has an extra row.
  ASSERT_EQ(routes.size(), 62u);
  size_t sub = 0;
  for (auto& [name, row] : routes.items()) {
    SCOPED_TRACE(name);
    auto it = entries.find(name);
    // This has to be an ASSERT, since the lines below read through the iterator and the end
    // iterator must not be dereferenced.
    ASSERT_NE(it, entries.end());
    EXPECT_EQ(it->second.uri, row["uri"]);
    EXPECT_EQ(it->second.method, row["method"]);
    EXPECT_EQ(it->second.scheme, row["scheme"]);
    EXPECT_EQ(it->second.timeout, row["timeout"]);
    EXPECT_EQ(it->second.gzip, row["gzip"]);
    EXPECT_EQ(it->second.ignoreAuth, row["ignoreAuth"]);
    // The comparison adds 0 or 1, so this counts the rows outside the base configuration. 62 less
    // the expected 12 gives 50, the row count the next table test expects for an unknown
    // configuration name.
    sub += row["config"] != "APIConfig";
  }
  EXPECT_EQ(sub, 12u);
  // Lookup ignores neither case nor the C prefix: other spellings and the reply's name SLogin find
  // nothing.
  for (const char* name : {"cLogin", "Login", "CLOGIN", "SLogin"}) EXPECT_EQ(entries.count(name), 0u) << name;
  EXPECT_EQ(entries.count("CLogin"), 1u);
}

// Offline, with no server configured, the heartbeat still runs every 60 s and says its failure; a network
// that comes back is seen within about a second.
TEST_F(APIManagerTest, TheHeartbeatRunsWithoutAServerAndTheNetworkIsSeenWithinASecond) {
  engine::testing::ConnectApiTo("");
  // Lines logged during the set-up and the switch of address must not enter the count below.
  lines.clear();
  RunSeconds(130.0f);
  // Beats fall at 60 s and 120 s, and the next would be at 180 s, so 130 s holds exactly two with
  // room for frame rounding. rfind with position 0 matches only at the start of a line.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("heart beat errno = NetworkError", 0) == 0; }),
            2);

  server->Reinstall();
  engine::testing::SetApiNetwork(false);
  // Seeing the network down first makes the later true a real change and not a state left from the
  // set-up.
  EXPECT_FALSE(APIManager::Instance()->HasNetwork());
  engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  RunSeconds(1.6f);
  EXPECT_TRUE(APIManager::Instance()->HasNetwork());
}

TEST_F(APIManagerTest, TheConfiguredSubConfigurationAloneAddsItsRows) {
  struct Case {
    const char* configured;
    size_t rows;
  };
  // The base rows alone are 50, which is what an unknown name yields. The leaderboard
  // configuration adds 7 to make 57, and an empty name loads all 62.
  for (const Case& c : {Case{"LeaderboardAPIConfig", 57}, Case{"NoSuchAPIConfig", 50}, Case{"", 62}}) {
    SCOPED_TRACE(c.configured);
    // The second case expects 50 rows after the first has ended with 59, so nothing loaded may
    // carry over from one case to the next.
    engine::Application::ResetForTests();
    std::string configured = c.configured;
    // The name is captured by value because the source stays installed after this iteration's
    // string is gone.
    APIConfig::SetConfigClassNameSource([configured] { return configured; });
    EXPECT_EQ(APIConfig::APIEntries().size(), c.rows);
    // A request of another sub-configuration's schema file brings its rows in when it is used.
    APIManager::Instance()->Send<Protocol::CGetPersonas, Protocol::SGetPersonas>(Protocol::CGetPersonas(), nullptr, nullptr);
    EXPECT_EQ(APIConfig::APIEntries().count("CUpdatePersonas"), 1u);
    // The personas request adds two rows where they were absent, 57 to 59 and 50 to 52. With all
    // 62 present it adds nothing, so rows are not duplicated.
    EXPECT_EQ(APIConfig::APIEntries().size(), c.rows + (c.rows == 62 ? 0 : 2));
  }
  APIConfig::SetConfigClassNameSource([] { return ConfigurationController::Instance()->APIConfigClassName(); });
}

TEST_F(APIManagerTest, AMismatchedReplyTypeOrAMissingRouteIsAnsweredBeforeSendReturns) {
  int code = -1;
  // The pair is wrong on purpose: CGetProfile belongs with SGetProfile. It compiles, so the
  // mismatch is found only when Send runs.
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SUpdateProfile>(
      Protocol::CGetProfile(), nullptr,
      [&](ErrorCode c, const std::string& text, const Protocol::SUpdateProfile* reply) {
        code = c;
        EXPECT_EQ(text, "request and response type not match");
        EXPECT_EQ(reply, nullptr);
      });
  // No frame has run since Send, so a code other than -1 shows the callback was called inside it.
  EXPECT_EQ(code, ErrorCode::PARAMETER_ERROR);
  // Profiles of others have no route.
  APIManager::Instance()->Send<Protocol::CListProfiles, Protocol::SListProfiles>(
      Protocol::CListProfiles(), nullptr, [&](ErrorCode c, const std::string& text, const Protocol::SListProfiles*) {
        code = c;
        EXPECT_EQ(text, "api mapping dosen't contain the CListProfiles");
      });
  // The variable still held PARAMETER_ERROR from the first half, so this different value proves
  // the second callback ran as well.
  EXPECT_EQ(code, ErrorCode::API_NOT_EXISTS_ERROR);
  EXPECT_TRUE(server->sent.empty());
}

// stopFrames = 60 frames a second x 15 s = 900; the frames counted when the wait ends decide, so a login
// first seen at the 900th or 901st check is a timeout too.
TEST_F(APIManagerTest, TheLoginWaitCountsFramesAndTheFramesCountedDecide) {
  engine::Application::SetTargetFrameRate(60);
  struct Case {
    int loginAtCheck;  // 0: never
    bool sent;
  };
  // The cases sit on both sides of the limit: a login at check 899 is the last that still sends,
  // and 900 is already too late.
  for (const Case& c : {Case{100, true}, Case{899, true}, Case{900, false}, Case{901, false}, Case{0, false}}) {
    SCOPED_TRACE(c.loginAtCheck);
    // The loop below stops as soon as something is in sent, so a request left from the case before
    // would end it at once.
    server->pending.clear();
    server->sent.clear();
    AccountManager::Instance()->SetLoginStatus(LoginStatus::LOGIN_LOCKING);
    int code = -1;
    APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
        Protocol::CGetProfile(), nullptr,
        [&](ErrorCode e, const std::string& text, const Protocol::SGetProfile*) {
          code = e;
          EXPECT_EQ(text, "timeout wating for login lock");
        });
    // The first check runs inside Send; each frame makes one more.
    for (int check = 2; check <= 903 && server->sent.empty() && code < 0; ++check) {
      // The token is set just before the frame that makes this check. For case 100 that is the
      // 99th frame, as check 1 was made by Send and check 2 by the first frame.
      if (check == c.loginAtCheck) AccountManager::Instance()->SetLoginToken("fresh", "refresh", AccountManager::kNoExpiry);
      RunFrames(1);
    }
    // One more frame lets an answer queued by the last check reach its callback.
    RunFrames(1);
    EXPECT_EQ(!server->sent.empty(), c.sent);
    // A code of -1 means the error callback never ran, so each case ends in either a request or a
    // timeout, never both.
    EXPECT_EQ(code, c.sent ? -1 : static_cast<int>(ErrorCode::HTTP_TIMEOUT_ERROR));
  }
}

// A client that reports a request still in flight: reported to analytics, and the command waits for the
// request's end rather than answering.
TEST_F(APIManagerTest, ARequestStillInFlightIsReportedAndWaitedFor) {
  struct Late : IApiHttpClient {
    // The callback is kept so that the test can call it twice for one request, first unfinished
    // and then finished.
    std::function<void(ApiHttpResult)> done;
    void Send(ApiHttpRequest, std::function<void(ApiHttpResult)> d) override { done = std::move(d); }
  };
  auto late = std::make_shared<Late>();
  APIManager::Instance()->SetHttpClient(late);
  struct Restore {
    // The destructor also runs when an ASSERT leaves the test early. The replacement reporter
    // refers to a local vector and must not stay installed for later tests.
    ~Restore() {
      RestoreStartUpReporter();
    }
  } restore;
  std::vector<std::string> reported;
  APIManager::SetExceptionReporter(
      [&](const std::exception& e, int, const std::string&) { reported.push_back(e.what()); });
  // Both callbacks raise this count, so any answer to the unfinished state shows up, whether
  // success or error.
  int answers = 0;
  bool success = false;
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), [&](const Protocol::SGetProfile&) { ++answers, success = true; },
      [&](ErrorCode, const std::string&, const Protocol::SGetProfile*) { ++answers; });
  ASSERT_TRUE(late->done);
  ApiHttpResult processing;
  processing.state = engine::http::RequestState::Processing;
  late->done(processing);
  RunFrames(2);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(reported, (std::vector<std::string>{"http state = Processing"}));
  ApiHttpResult finished;
  finished.state = engine::http::RequestState::Finished;
  finished.hasResponse = true;
  finished.response.statusCode = 200;
  // Status 200 with error number 0 is a success even without a body, since an empty protobuf
  // message parses to its default values.
  finished.response.headers = {{"x-errno", "0"}};
  late->done(finished);
  RunFrames(1);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(success);
}

TEST_F(APIManagerTest, ARouteWaitsTheLargerOfItsOwnTimeAndTheConfiguredOne) {
  auto recorder = std::make_shared<Recorder>();
  APIManager::Instance()->SetHttpClient(recorder);
  APIManager::Instance()->Send<Protocol::CUpdateProfile, Protocol::SUpdateProfile>(Protocol::CUpdateProfile(), nullptr,
                                                                                   nullptr);
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(Protocol::CGetProfile(), nullptr, nullptr);
  // The elements are indexed below, so a missing request must stop the test here.
  ASSERT_EQ(recorder->seen.size(), 2u);
  EXPECT_EQ(recorder->seen[0].timeoutSeconds, 60);
  // This route waits 15 s although it was sent after the 60 s one, so the longer wait belongs to
  // its route and does not carry over.
  EXPECT_EQ(recorder->seen[1].timeoutSeconds, 15);
  EXPECT_EQ(recorder->seen[0].url, std::string(engine::testing::ApiServerDouble::kHost) + "/api/profile");
}

TEST_F(APIManagerTest, AnswersArriveOneOfEachKindAFrameInOrder) {
  std::vector<std::string> order;
  for (int i = 0; i < 3; ++i)
    APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
        Protocol::CGetProfile(), [&order, i](const Protocol::SGetProfile&) { order.push_back("reply" + std::to_string(i)); },
        nullptr);
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), nullptr,
      [&order](ErrorCode, const std::string&, const Protocol::SGetProfile*) { order.push_back("error"); });
  ASSERT_EQ(server->pending.size(), 4u);
  while (!server->pending.empty()) {
    auto r = server->Take();
    // Take has already removed the request when the argument is evaluated, so pending is empty
    // only for the fourth. The three replies get 0 and the last request gets error 49.
    r.done(server->pending.empty() ? 49 : 0, "", "");
  }
  RunFrames(1);
  // Replies and errors wait separately: the error was answered last, yet it comes in the first
  // frame beside reply0. The next two frames bring one reply each, for totals of 3 and 4.
  EXPECT_EQ(order, (std::vector<std::string>{"reply0", "error"}));
  RunFrames(1);
  EXPECT_EQ(order.size(), 3u);
  RunFrames(1);
  EXPECT_EQ(order.size(), 4u);
  // Further frames must add nothing, so no answer is delivered twice.
  RunFrames(3);
  EXPECT_EQ(order.size(), 4u);
}

TEST_F(APIManagerTest, TheUntypedFormDeliversTheReplyAsItsPairType) {
  std::string type;
  uint64_t version = 0;
  Protocol::CGetProfile request;
  APIManager::Instance()->Send(
      request,
      [&](const google::protobuf::Message& reply) {
        type = reply.GetTypeName();
        // The callback sees only the base message type. The cast succeeds only if the object
        // really is an SGetProfile; otherwise version stays 0 and the check for 4 fails.
        if (auto* p = dynamic_cast<const Protocol::SGetProfile*>(&reply)) version = p->profile().version();
      },
      nullptr);
  ASSERT_EQ(server->pending.size(), 1u);
  EXPECT_EQ(server->pending.front().name, "CGetProfile");
  Protocol::SGetProfile reply;
  reply.mutable_profile()->set_version(4);
  server->Take().done(0, "", reply.SerializeAsString());
  RunFrames(1);
  EXPECT_EQ(type, "QuenlowSDK.Network.API.Protocol.SGetProfile");
  EXPECT_EQ(version, 4u);
  // This form also logs a line telling callers to stop using it.
  EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.find("不要在用这个接口了") != std::string::npos; }),
            lines.end());
}

TEST_F(APIManagerTest, WithoutANetworkACommandIsNoNetworkWithoutTraffic) {
  server->SetNetwork(false);
  int code = -1;
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), nullptr, [&](ErrorCode c, const std::string& text, const Protocol::SGetProfile*) {
        code = c;
        EXPECT_EQ(text, "no network");
      });
  RunFrames(1);
  EXPECT_EQ(code, ErrorCode::NETWORK_ERROR);
  EXPECT_TRUE(server->sent.empty());
}

TEST_F(APIManagerTest, TheReleaseEnvironmentRefusesAPlainAddressOtherThanLoopback) {
  struct Case {
    const char* host;
    bool release;
    bool kept;
  };
  // The first and last cases share one plain address and differ only in the release flag, so the
  // flag decides. The loopback cases cover both the number and the name, each with a port.
  for (const Case& c : {Case{"http://api.example.com", true, false}, Case{"https://api.example.com", true, true},
                        Case{"http://127.0.0.1:8080", true, true}, Case{"http://localhost:1", true, true},
                        Case{"http://api.example.com", false, true}}) {
    SCOPED_TRACE(c.host);
    APISettings settings;
    settings.host = c.host;
    settings.secret = "s";
    settings.release = c.release;
    APIManager::Instance()->Configure(settings);
    EXPECT_EQ(APIManager::Instance()->host(), c.kept ? c.host : "");
    // A refused address leaves the client offline, not on the address configured before it.
    EXPECT_EQ(APIManager::Instance()->HasNetwork(), c.kept);
  }
}

TEST_F(APIManagerTest, TheServerAddressAndSecretComeFromTheEnvironmentOverTheSettings) {
  engine::testing::ScopedEnv url(ConfigurationController::kServerUrlVariable, "https://env.example");
  engine::testing::ScopedEnv secret(ConfigurationController::kSecretVariable, "env-secret");
  for (int version : {0, 1}) {
    // The file gives an address that must lose to the environment, and no secret at all. Both
    // settings versions are tried.
    auto c = ConfigurationController::Parse({{"version", version}, {"API_Server_URL_Release", "https://file"}},
                                            "ConfigurationController");
    EXPECT_EQ(c->APIServerURL(), "https://env.example");
    EXPECT_EQ(c->APIServerSecret(), "env-secret");
  }
}

TEST_F(APIManagerTest, TheEnvelopeCodesBothWays) {
  std::string big(5000, 'a');
  EXPECT_EQ(gunzip(gzip(big)), big);
  EXPECT_EQ(gunzip(gzip("")), "");
  EXPECT_THROW(gunzip("not gzip"), std::runtime_error);
  // A gzip header takes ten bytes, so the cut keeps a valid start but loses the end; a truncated
  // stream must throw and not return what it had read.
  EXPECT_THROW(gunzip(gzip(big).substr(0, 20)), std::runtime_error);
  EXPECT_EQ(Rc4("k", Rc4("k", big)), big);
  // An Rc4 that returned its input unchanged would pass the round trip above, so the coded text
  // must differ.
  EXPECT_NE(Rc4("k", big), big);
  // The cipher has no key schedule without a key; a stream is read up to its limit.
  EXPECT_THROW(Rc4("", big), std::invalid_argument);
  EXPECT_EQ(gunzip(gzip(big), big.size()), big);
  // The limit is inclusive: 5000 bytes pass with a limit of 5000 and throw with 4999.
  EXPECT_THROW(gunzip(gzip(big), big.size() - 1), std::runtime_error);

  // A heartbeat is an empty body; a reply type the protocol lacks is error 1 naming it.
  EXPECT_EQ(Protocol::CHeartBeat().ByteSizeLong(), 0u);
  engine::http::Response response;
  response.statusCode = 200;
  response.headers = {{"x-errno", "0"}};
  // The reply's name is the command's with its leading C turned into S, so CNoSuchCommand looks
  // for SNoSuchCommand.
  DecodedReply none = DecodeReply("s", "CNoSuchCommand", response);
  EXPECT_EQ(none.reply, nullptr);
  EXPECT_NE(none.bodyError.find("no reply type SNoSuchCommand"), std::string::npos) << none.bodyError;
  // Repeated headers: the first number and text count; every clock value that reads is kept.
  response.headers = {{"x-errno", "50"}, {"x-errno", "0"}, {"x-errmsg", "conflict"}, {"x-server-time", "12"},
                      {"x-server-time", "x"}, {"x-server-time", "13"}};
  DecodedReply got = DecodeReply("s", "CGetProfile", response);
  EXPECT_EQ(got.code, 50);
  EXPECT_EQ(got.text, "conflict");
  // The middle value "x" is skipped without ending the scan, so 12 and 13 are kept in order.
  EXPECT_EQ(got.serverTimes, (std::vector<uint64_t>{12, 13}));
  ASSERT_NE(got.reply, nullptr);
  response.headers = {{"x-errno", "5x"}};
  // The whole header value has to be a number: "5x" is not read as 5 but becomes error 1.
  EXPECT_EQ(DecodeReply("s", "CGetProfile", response).code, 1);
}

TEST_F(APIManagerTest, ACallbackThatThrowsIsReportedAndTheNextOneStillRuns) {
  std::vector<std::string> reported;
  // The start-up's reporter comes back however the test ends.
  struct Restore {
    ~Restore() {
      RestoreStartUpReporter();
    }
  } restore;
  APIManager::SetExceptionReporter(
      [&](const std::exception& e, int, const std::string& name) { reported.push_back(name + ": " + e.what()); });
  int later = 0;
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), [](const Protocol::SGetProfile&) { throw std::runtime_error("boom"); }, nullptr);
  APIManager::Instance()->Send<Protocol::CGetProfile, Protocol::SGetProfile>(
      Protocol::CGetProfile(), [&](const Protocol::SGetProfile&) { ++later; }, nullptr);
  while (!server->pending.empty()) server->Take().done(0, "", "");
  // One reply is delivered a frame, so the throwing callback takes the first frame and the
  // counting one the second.
  RunFrames(2);
  EXPECT_EQ(reported, std::vector<std::string>{"CGetProfile: boom"});
  EXPECT_EQ(later, 1);
}

// No server address: offline exactly as before, no heartbeat and no traffic.
TEST_F(APIManagerTest, WithoutAnAddressTheClientIsOfflineAndSendsNothing) {
  auto recorder = std::make_shared<Recorder>();
  APIManager::Instance()->Configure(APISettings{});
  APIManager::Instance()->SetHttpClient(recorder);
  // The network itself is up here, so only the missing address can make HasNetwork false.
  engine::testing::SetApiNetwork(true);
  EXPECT_FALSE(APIManager::Instance()->HasNetwork());
  // This runs past the 60 s at which a heartbeat is due, so the empty recorder at the end covers
  // the heartbeat as well as the command.
  RunSeconds(61.0f, 0.25f);
  int code = -1;
  APIManager::Instance()->Send<Protocol::CGetConfig, Protocol::SGetConfig>(
      Protocol::CGetConfig(), nullptr, [&](ErrorCode c, const std::string&, const Protocol::SGetConfig*) { code = c; });
  RunFrames(1);
  EXPECT_EQ(code, ErrorCode::NETWORK_ERROR);
  EXPECT_TRUE(recorder->seen.empty());
}

TEST_F(APIManagerTest, RunInMainThreadRunsTheActionBeforeItReturns) {
  int runs = 0;
  APIManager::Instance()->RunInMainThread([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  // The frames rule out that the action was also queued and runs a second time.
  RunFrames(2);
  EXPECT_EQ(runs, 1);
}

TEST(ErrorCodeNameTest, NamesAreUpperCamelCaseAndUnassignedNumbersStayNumbers) {
  // Each word between underscores keeps only its first capital, so API becomes Api.
  EXPECT_EQ(ErrorCodeName(ErrorCode::API_NOT_EXISTS_ERROR), "ApiNotExistsError");
  EXPECT_EQ(ErrorCodeName(999), "CommonErrorCodeMax");
  EXPECT_EQ(ErrorCodeName(123), "123");
}

}  // namespace
