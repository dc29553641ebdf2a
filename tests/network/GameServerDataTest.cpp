// The game test server's own data folder and fault modes, over the client's real requests: what it holds
// survives a kill and a restart on the same port, a data file that does not read stops it with one line naming
// the file, random errors follow their seed, a delay holds every answer back, and the fixtures' activities keep
// their times across restarts.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "framework/utils/Sha1.h"
#include "network/APIManager.h"
#include "network/proto/activity.pb.h"
#include "network/proto/account.pb.h"
#include "network/proto/leaderboard_api.pb.h"
#include "network/proto/mail.pb.h"
#include "network/proto/others.pb.h"
#include "network/proto/payment.pb.h"
#include "network/proto/profile.pb.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"

using namespace QuenlowSDK::Network::API;
using QuenlowSDK::Account::AccountManager;
using engine::testing::GameServer;
using nlohmann::json;

namespace {

struct Outcome {
  bool answered = false;
  bool success = false;
  int32_t code = 0;
  std::string reply;  // serialised
};

class GameServerDataTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    options.dataDir = dataDir + "/server";
    options.logFile = dataDir + "/server.log";
    server = std::make_unique<GameServer>(options);
    HALVORY_REQUIRE_GAME_SERVER(*server);
    engine::testing::ConnectApiTo(server->Url(), server->secret());
  }
  void TearDown() override {
    server.reset();
    NetTest::TearDown();
  }

  template <typename TReq, typename TResp>
  Outcome Call(const TReq& request) {
    auto out = std::make_shared<Outcome>();
    APIManager::Instance()->Send<TReq, TResp>(
        request, [out](const TResp& reply) { *out = {true, true, 0, reply.SerializeAsString()}; },
        [out](ErrorCode code, const std::string&, const TResp*) { *out = {true, false, code, ""}; });
    // Game time stands still while the loopback answers, so no request of the client's own (a heartbeat)
    // comes between, however long the answer takes.
    EXPECT_TRUE(engine::testing::RunUntil([out] { return out->answered; }, [this] { RunFrames(1, 0.0f); }, 60.0))
        << "no answer";
    return *out;
  }
  // Logs in by device id and takes the token; the player id.
  std::string LogIn(const std::string& device) {
    Protocol::CLogin request;
    request.set_device_id(device);
    request.set_checksum(Sha1::HashEx(device + server->secret()));
    Outcome out = Call<Protocol::CLogin, Protocol::SLogin>(request);
    Protocol::SLogin reply;
    if (!out.success || !reply.ParseFromString(out.reply)) return "";
    AccountManager::Instance()->SetLoginToken(reply.token(), reply.refresh_token(), UINT64_MAX / 2);
    return std::to_string(reply.player_id());
  }
  Outcome ClaimMail(const std::string& id) {
    Protocol::CClaimMail request;
    request.set_mail_id(id);
    return Call<Protocol::CClaimMail, Protocol::SClaimMail>(request);
  }
  Outcome Fulfil(const std::string& id) {
    Protocol::CFulfillPayment request;
    request.set_payment_id(id);
    return Call<Protocol::CFulfillPayment, Protocol::SFulfillPayment>(request);
  }
  std::string ReadLog() {
    std::ifstream in(options.logFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The server writes a request's line once its answer has gone, which may be after the client has read it.
  bool LogHas(const std::string& line) {
    return engine::testing::RunUntil([&] { return ReadLog().find(line) != std::string::npos; }, [] {});
  }

  GameServer::Options options;
  std::unique_ptr<GameServer> server;
};

TEST_F(GameServerDataTest, WhatItHoldsSurvivesAKillAndARestartAndIsNotGrantedTwice) {
  std::string player = LogIn("device-keep");
  ASSERT_FALSE(player.empty());
  Protocol::CCreateProfile profile;
  profile.mutable_profile()->set_json(R"({"coins":120})");
  profile.mutable_profile()->set_version(3);
  ASSERT_TRUE((Call<Protocol::CCreateProfile, Protocol::SCreateProfile>(profile).success));
  server->Op({{"op", "mailbox"}, {"id", player}, {"mails", json::array({{{"mail_id", "m1"}}, {{"mail_id", "m2"}}})}});
  ASSERT_TRUE(ClaimMail("m1").success);
  Protocol::CPreparePayment prepare;
  prepare.set_product_id("diamonds_1");
  Outcome booked = Call<Protocol::CPreparePayment, Protocol::SPreparePayment>(prepare);
  Protocol::SPreparePayment payment;
  ASSERT_TRUE(booked.success && payment.ParseFromString(booked.reply));
  ASSERT_TRUE(Fulfil(payment.payment().payment_id()).success);
  Protocol::CUpdateLeaderboard score;
  score.set_leaderboard_id("stars-1");
  score.set_score("42");
  ASSERT_TRUE((Call<Protocol::CUpdateLeaderboard, Protocol::SUpdateLeaderboard>(score).success));
  json before = server->Dump(player);
  EXPECT_EQ(before["mail"]["claimed"], json::array({"m1"}));
  EXPECT_EQ(before["payment"][0]["status"], "FULFILLED");
  EXPECT_EQ(before["profile"]["version"], "3");
  EXPECT_EQ(before["leaderboard"]["stars-1"]["score"], "42");
  EXPECT_EQ(before["account"]["devices"], json::array({"device-keep"}));

  std::string url = server->Url();
  server->Stop(/*kill=*/true);
  ASSERT_TRUE(server->Start()) << server->error();
  EXPECT_EQ(server->Url(), url);
  EXPECT_EQ(server->Dump(player), before);

  // The old token still holds; the same device is the same player; nothing is granted a second time.
  EXPECT_EQ(ClaimMail("m1").code, 139);
  EXPECT_EQ(Fulfil(payment.payment().payment_id()).code, 65);
  EXPECT_TRUE(ClaimMail("m2").success);
  EXPECT_EQ(LogIn("device-keep"), player);
  EXPECT_NE(LogIn("device-other"), player);
  Outcome got = Call<Protocol::CGetProfile, Protocol::SGetProfile>(Protocol::CGetProfile());
  EXPECT_FALSE(got.success);  // the other device's player has none
  server->Stop(/*kill=*/false);
  ASSERT_TRUE(server->Start()) << server->error();
  EXPECT_EQ(server->Dump(player)["mail"]["claimed"], json::array({"m1", "m2"}));
  EXPECT_TRUE(LogHas("/api/mail/claim CClaimMail status 200 errno 0 player " + player)) << ReadLog();
  EXPECT_THROW(server->Dump("no-such-player"), std::runtime_error);
}

TEST_F(GameServerDataTest, ADataFileThatDoesNotReadStopsTheStartWithOneLineNamingIt) {
  ASSERT_FALSE(LogIn("device-broken").empty());
  server->Stop();
  std::string file = options.dataDir + "/players.json";
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ofstream(file) << "{\"players\": ";
  EXPECT_FALSE(server->Start());
  std::string log = ReadLog();
  EXPECT_NE(log.find("game-server: the data file " + std::filesystem::canonical(file).string() + " does not read"),
            std::string::npos)
      << log;
  // No temporary file is left beside the kept ones.
  for (auto& entry : std::filesystem::directory_iterator(options.dataDir))
    EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
}

TEST_F(GameServerDataTest, RandomErrorsFollowTheirSeedAndADelayHoldsEveryAnswerBack) {
  ASSERT_FALSE(LogIn("device-faults").empty());
  auto pattern = [&](int seed) {
    server->Faults({{"errorRate", 0.5}, {"seed", seed}, {"errno", 2}});
    std::string out;
    for (int i = 0; i < 16; ++i)
      out += Call<Protocol::CHeartBeat, Protocol::SHeartBeat>(Protocol::CHeartBeat()).success ? '.' : 'x';
    return out;
  };
  std::string first = pattern(7);
  EXPECT_EQ(pattern(7), first);
  EXPECT_NE(first.find('x'), std::string::npos) << first;
  EXPECT_NE(first.find('.'), std::string::npos) << first;
  EXPECT_NE(pattern(8), first);
  // An HTTP status instead of an error number.
  server->Faults({{"errorRate", 1.0}, {"status", 503}});
  EXPECT_FALSE((Call<Protocol::CHeartBeat, Protocol::SHeartBeat>(Protocol::CHeartBeat()).success));
  EXPECT_TRUE(LogHas("CHeartBeat status 503")) << ReadLog();
  EXPECT_THROW(server->Faults({{"errorRate", 2}}), std::runtime_error);

  // The delay holds the answer back for at least its time, and the server says which answers it held.
  auto lastDelay = [&] {
    json requests = server->Requests();
    return requests.empty() ? json() : requests.back().value("delayMs", json(0));
  };
  server->Faults({{"delay", 300}});
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE((Call<Protocol::CHeartBeat, Protocol::SHeartBeat>(Protocol::CHeartBeat()).success));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(lastDelay(), 300);
  server->Faults(json::object());
  EXPECT_TRUE((Call<Protocol::CHeartBeat, Protocol::SHeartBeat>(Protocol::CHeartBeat()).success));
  EXPECT_EQ(lastDelay(), 0);
}

// A real server's activity starts where it started; the fixtures' times, given from "now", are fixed at the
// first list served, so a streak's turn does not begin again at every start of the game.
TEST_F(GameServerDataTest, TheFixturesActivitiesKeepTheirTimesAsTheClockMovesAndAcrossARestart) {
  constexpr int64_t kT0 = 1767225600000LL, kMinute = 60000;
  server->Op({{"op", "clock"}, {"ms", kT0}});
  ASSERT_FALSE(LogIn("device-times").empty());
  auto starts = [&] {
    Protocol::CGetResActivities request;
    request.set_platform(Protocol::PLATFORM_GOOGLE);
    Outcome out = Call<Protocol::CGetResActivities, Protocol::SGetResActivities>(request);
    Protocol::SGetResActivities reply;
    EXPECT_TRUE(out.success && reply.ParseFromString(out.reply));
    std::map<std::string, std::pair<uint64_t, uint64_t>> times;
    for (const auto& a : reply.activities()) times[a.activity_id()] = {a.start_time(), a.end_time()};
    return times;
  };
  const auto first = starts();
  ASSERT_EQ(first.at("streak-a"), std::make_pair(uint64_t(kT0 - 3600000), uint64_t(kT0 + 86400000)));
  server->Op({{"op", "clock"}, {"ms", kT0 + 5 * kMinute}});
  EXPECT_EQ(starts(), first);
  server->Stop(/*kill=*/true);
  ASSERT_TRUE(server->Start()) << server->error();
  server->Op({{"op", "clock"}, {"ms", kT0 + 30 * kMinute}});
  EXPECT_EQ(starts(), first);
  // A reset starts the fixtures' world again from the clock.
  server->Op({{"op", "reset"}});
  server->Op({{"op", "clock"}, {"ms", kT0 + 60 * kMinute}});
  ASSERT_FALSE(LogIn("device-times").empty());
  EXPECT_EQ(starts().at("streak-a").first, uint64_t(kT0 + 60 * kMinute - 3600000));
}

}  // namespace
