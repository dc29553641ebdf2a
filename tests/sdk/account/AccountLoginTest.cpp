// The account's logins against the game test server: the device-id login and its checksum, the take-over
// of the token pair and the identity, the lock, relogin, the automatic retry, bindings and active days.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/hub/ChangeableConfig.h"
#include "engine/core/Clock.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "framework/utils/Sha1.h"
#include "sdk/account/AccountManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageCommon.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"

namespace {

using QuenlowSDK::Account::AccountHooks;
using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Account::LoginStatus;
using QuenlowSDK::Account::SocialAnswer;
using QuenlowSDK::Account::SocialProvider;
using engine::testing::GameServer;

class AccountLoginTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    engine::testing::CaptureSdkLog(lines);
    records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
    saved = AccountManager::GetHooks();
    AccountHooks hooks = saved;
    hooks.sendGameEvent = [this](int32_t type, std::vector<std::string> args) {
      events.push_back(type);
      if (saved.sendGameEvent) saved.sendGameEvent(type, std::move(args));
    };
    hooks.apiServerSecret = [this] { return secret; };
    AccountManager::SetHooks(hooks);
    AccountManager::SetLoginOtherDeviceReporter([this] { events.push_back(4); });
    engine::testing::ConnectApiTo(server->Url(), server->secret());
    // The secret is read when the manager starts, which the client may have done already.
    AccountManager::Instance()->InitImmediately();
  }
  void TearDown() override {
    AccountManager::SetHooks(saved);
    AccountManager::SetLoginOtherDeviceReporter(nullptr);
    AccountManager::SetFacebookProvider({});
    server.reset();
    NetTest::TearDown();
  }
  AccountManager* Account() {
    auto* account = AccountManager::Instance();
    account->Init();
    return account;
  }
  QuenlowSDK::Storage::StorageCommon* Common() { return QuenlowSDK::CommonRecord(); }
  // Logs in and runs frames until the answer; none when it never came.
  std::optional<bool> LoginNow() {
    std::optional<bool> answer;
    Account()->Login([&](bool ok) { answer = ok; });
    FramesUntil([&] { return answer.has_value(); });
    return answer;
  }
  std::vector<nlohmann::json> Seen(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& r : server->Requests())
      if (r["name"] == name && r.contains("errno")) out.push_back(r);
    return out;
  }
  bool Logged(const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

  std::string secret = "halvory-test-secret";
  std::unique_ptr<GameServer> server;
  std::vector<std::string> lines;
  std::vector<int32_t> events;
  AccountHooks saved;
  std::vector<std::shared_ptr<QuenlowSDK::Storage::StorageBase>> records;
};

TEST_F(AccountLoginTest, DeviceIdLoginCarriesItsChecksumTakesTheTokensAndCreatesTheProfile) {
  Common()->SetAdjustId("adj-1");
  Common()->SetIdfa("");
  server->Op({{"op", "region"}, {"region", {{"country_code", "NZ"}, {"region_code", "AUK"}, {"time_zone", "Pacific/Auckland"}}}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));

  auto logins = Seen("CLogin");
  ASSERT_EQ(logins.size(), 1u);
  auto& fields = logins[0]["request"];
  std::string deviceId = QuenlowSDK::DeviceHelper::GetDeviceId();
  EXPECT_EQ(fields["device_id"], deviceId);
  EXPECT_EQ(fields["checksum"], Sha1::HashEx(deviceId + secret));
  EXPECT_EQ(fields["platform"], "PLATFORM_GOOGLE");
  EXPECT_EQ(fields["adjust_id"], "adj-1");
  EXPECT_TRUE(fields.contains("old_device_id"));
  for (const char* absent : {"mac", "android_id", "refresh_token", "facebook_token", "idfa"})
    EXPECT_FALSE(fields.contains(absent)) << absent;
  EXPECT_EQ(logins[0]["errno"], 0);

  auto* account = Account();
  EXPECT_EQ(account->GetLoginStatus(), LoginStatus::LOGIN);
  std::string playerId = server->Op({{"op", "account"}, {"deviceId", deviceId}})["device"];
  EXPECT_EQ(std::to_string(Common()->PlayerId()), playerId);
  EXPECT_EQ(Common()->Country().value_or(""), "NZ");
  EXPECT_EQ(Common()->TimeZone().value_or(""), "Pacific/Auckland");
  EXPECT_NE(Common()->InstalledAt(), 0u);
  EXPECT_EQ(Seen("CCreateProfile").size(), 1u);
  EXPECT_EQ(Seen("CHeartBeat").size(), 1u);
  EXPECT_EQ(events, (std::vector<int32_t>{1, 2}));
  // The commands after it carry the server's token.
  auto pair = server->Op({{"op", "refresh"}, {"refreshToken", account->RefreshToken()}});
  EXPECT_FALSE(pair.contains("error"));
}

TEST_F(AccountLoginTest, AWrongChecksumIsAFailedLoginNamedInOneLine) {
  secret = "not-the-server-secret";
  AccountManager::Instance()->InitImmediately();
  ASSERT_EQ(LoginNow(), std::optional<bool>(false));
  EXPECT_EQ(Account()->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_TRUE(Logged("login failed errno = ChecksumError errmsg = checksum mismatch"));
  EXPECT_EQ(events, (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(Seen("CCreateProfile").empty());
}

TEST_F(AccountLoginTest, AReplyWithoutATokenIsAFailedLogin) {
  server->Script("CLogin", {{"body", ""}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(false));
  EXPECT_EQ(Account()->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_TRUE(Account()->Token().empty());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("login reply without a token") != std::string::npos; }),
            1);
}

TEST_F(AccountLoginTest, IdentityCopyClearsExtensionsOnAPlayerChangeAndKeepsWhatIsSet) {
  Common()->SetPlayerId(5);
  Common()->Extensions().Set("k", "v");
  Common()->SetInstalledAt(1234);
  Common()->SetCountry("FR");
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));  // no region in the reply
  EXPECT_NE(Common()->PlayerId(), 5u);
  EXPECT_FALSE(Common()->Extensions().ContainsKey("k"));
  EXPECT_EQ(Common()->InstalledAt(), 1234u);
  EXPECT_EQ(Common()->Country().value_or(""), "FR");
  EXPECT_EQ(Common()->Region().value_or(""), "");

  // The same player again: what it keeps stays.
  Common()->Extensions().Set("k", "v");
  Account()->Clear();
  server->Op({{"op", "region"}, {"region", {{"country_code", "NZ"}, {"region_code", "AUK"}}}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  EXPECT_TRUE(Common()->Extensions().ContainsKey("k"));
  EXPECT_EQ(Common()->Country().value_or(""), "FR");
  EXPECT_EQ(Common()->Region().value_or(""), "AUK");
}

TEST_F(AccountLoginTest, TheGroupIsTakenFromTheLoginAndASecondLoginIsLocked) {
  std::optional<bool> first, second;
  Account()->Login([&](bool ok) { first = ok; });
  Account()->Login([&](bool ok) { second = ok; });
  EXPECT_EQ(second, std::optional<bool>(false));
  EXPECT_TRUE(Logged("LOGIN_LOCKING"));
  ASSERT_TRUE(FramesUntil([&] { return first.has_value(); }));
  EXPECT_EQ(first, std::optional<bool>(true));
  EXPECT_EQ(Seen("CLogin").size(), 1u);

  std::string id = std::to_string(Common()->PlayerId());
  server->Op({{"op", "group"}, {"id", id}, {"group", "g7"}});
  Account()->Clear();
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  EXPECT_EQ(ChangeableConfig::Instance()->GetGroups(), "g7");
}

TEST_F(AccountLoginTest, ARefusedReloginSaysAnotherDeviceThenFailsAndTheNextLoginGoesByDevice) {
  auto pair = server->AddPlayer("41");
  Account()->SetLoginToken(pair["token"], pair["refreshToken"], pair["tokenExpire"].get<uint64_t>());
  Account()->OnTokenExpire();
  ASSERT_EQ(Account()->GetLoginStatus(), LoginStatus::TOKEN_EXPIRED);
  server->Op({{"op", "expireRefreshToken"}, {"id", "41"}});
  // The next frame relogs in by itself; the server refuses the refresh token (17).
  ASSERT_TRUE(FramesUntil([&] { return Logged("relogin result = False"); }));
  EXPECT_EQ(events, (std::vector<int32_t>{1, 4, 3}));
  EXPECT_EQ(Account()->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_TRUE(Account()->RefreshToken().empty());
  auto relogins = Seen("CLogin");
  ASSERT_EQ(relogins.size(), 1u);
  EXPECT_EQ(relogins[0]["request"]["refresh_token"], pair["refreshToken"]);
  EXPECT_FALSE(relogins[0]["request"].contains("checksum"));

  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  EXPECT_TRUE(Seen("CLogin").back()["request"].contains("checksum"));
}

TEST_F(AccountLoginTest, AFailedLoginIsRetriedAfterThirtySecondsOnceTheNetworkIsBack) {
  server->Script("CLogin", {{"errno", 18}, {"errmsg", "maintaining"}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(false));
  EXPECT_TRUE(Logged("login failed errno = ServerMaintainingError errmsg = maintaining"));
  engine::testing::SetApiNetwork(false);
  RunSeconds(40.0f);
  EXPECT_EQ(Seen("CLogin").size(), 1u);
  engine::testing::SetApiNetwork(true);
  ASSERT_TRUE(FramesUntil([&] { return Logged("AutoLogin result = True"); }));
  EXPECT_EQ(Seen("CLogin").size(), 2u);
  EXPECT_TRUE(Account()->HasLogin());
}

TEST_F(AccountLoginTest, ActiveDaysCountNewDaysAndRunsOfConsecutiveOnes) {
  auto& days = Common()->ActiveData();
  const uint64_t day = 86400000ULL;
  struct Step { uint64_t atMs; uint32_t total, run; };
  for (const Step& s : {Step{100 * day + 5, 1, 1}, Step{100 * day + 600000, 1, 1}, Step{101 * day, 2, 2},
                        Step{104 * day + 1, 3, 1}}) {
    clock->SetUtcMs(static_cast<int64_t>(s.atMs));
    Account()->RefreshActiveDays();
    EXPECT_EQ(days.TotalActiveDays(), s.total) << s.atMs;
    EXPECT_EQ(days.ContinuousActiveDays(), s.run) << s.atMs;
  }
}

// A scripted Facebook sign-in: each answer as the test gives it.
struct ScriptedFacebook {
  std::vector<SocialAnswer> answers;
  int asked = 0;
  SocialProvider Provider() {
    SocialProvider p;
    p.isSignedIn = [] { return false; };
    p.signIn = [this](std::function<void(SocialAnswer)> done) {
      ++asked;
      SocialAnswer a = answers.empty() ? SocialAnswer{1, "no answer", std::nullopt, {}} : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      done(a);
    };
    return p;
  }
};

TEST_F(AccountLoginTest, BindingFacebookLoggedOutLogsInWithItAndACancelAnswersFalse) {
  ScriptedFacebook fb;
  fb.answers = {{3, "cancelled", std::nullopt, {}}, {0, "", std::string("fb-token-1"), {}}};
  AccountManager::SetFacebookProvider(fb.Provider());
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-1"}, {"facebookId", "fb-9"}, {"name", "Ana"}});

  std::optional<bool> cancelled;
  bool cancelCalled = false;
  Account()->BindFacebook([&](bool ok) { cancelled = ok; }, [&] { cancelCalled = true; });
  EXPECT_TRUE(cancelCalled);
  EXPECT_FALSE(cancelled.has_value());

  std::optional<bool> bound;
  Account()->BindFacebook([&](bool ok) { bound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return bound.has_value(); }));
  EXPECT_EQ(bound, std::optional<bool>(true));
  EXPECT_TRUE(Seen("CBindFacebook").empty());
  EXPECT_EQ(Seen("CLogin").back()["request"]["facebook_token"], "fb-token-1");
  EXPECT_TRUE(Account()->HasBindFacebook());
  EXPECT_EQ(Common()->FacebookName().value_or(""), "Ana");
  for (auto& line : lines) EXPECT_EQ(line.find("fb-token-1"), std::string::npos) << line;
}

TEST_F(AccountLoginTest, ABindingOfAnotherPlayersFacebookSwitchesToThatPlayer) {
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-2"}, {"facebookId", "fb-2"}});
  // The other player owns the account: a login with it first.
  ScriptedFacebook fb;
  fb.answers = {{0, "", std::string("fb-token-2"), {}}, {0, "", std::string("fb-token-2"), {}}};
  AccountManager::SetFacebookProvider(fb.Provider());
  std::optional<bool> first;
  Account()->BindFacebook([&](bool ok) { first = ok; });
  ASSERT_TRUE(FramesUntil([&] { return first.has_value(); }));
  std::string owner = std::to_string(Common()->PlayerId());
  Common()->SetFacebookId("");
  Account()->Clear();

  // This device's own player binds the same account: 19, then the switch.
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  std::string mine = std::to_string(Common()->PlayerId());
  ASSERT_NE(mine, owner);
  Common()->Extensions().Set("mine", "1");
  std::optional<bool> switched;
  Account()->BindFacebook([&](bool ok) { switched = ok; });
  ASSERT_TRUE(FramesUntil([&] { return switched.has_value(); }));
  EXPECT_EQ(switched, std::optional<bool>(true));
  EXPECT_EQ(Seen("CBindFacebook").back()["errno"], 19);
  EXPECT_EQ(std::to_string(Common()->PlayerId()), owner);
  EXPECT_FALSE(Common()->Extensions().ContainsKey("mine"));
  EXPECT_EQ(Common()->FacebookId().value_or(""), "fb-2");
  EXPECT_TRUE(Logged("[facebook] 10"));
}

TEST_F(AccountLoginTest, AppleBindingIsRefusedWhereSignInWithAppleIsNotOffered) {
  std::optional<bool> bound;
  Account()->BindApple([&](bool ok) { bound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return bound.has_value(); }));
  EXPECT_EQ(bound, std::optional<bool>(false));
  EXPECT_FALSE(Account()->HasBindApple());
  EXPECT_TRUE(Seen("CBindApple").empty());
}

}  // namespace
