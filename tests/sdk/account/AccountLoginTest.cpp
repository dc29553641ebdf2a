// The account's logins against the game test server: the device-id login and its checksum, the take-over
// of the token pair and the identity, the lock, relogin, the automatic retry, bindings and active days.
#include <gtest/gtest.h>

#include "support/ChildTest.h"

#include <algorithm>
#include <filesystem>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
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
#include "sdk/account/ScriptedUserLogin.h"

namespace {

using QuenlowSDK::Account::AccountHooks;
using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Account::LoginStatus;
using account_testing::Cancel;
using account_testing::Failure;
using account_testing::Late;
using account_testing::ScriptedUserLogin;
using account_testing::Token;
using engine::testing::GameServer;

// Runs the account manager against a game server of its own for each test. StartRun ties together
// the storage records, hooks and API address, and a test may call it again to act out a restart.
// What the client did is then read from three places: the server's requests, the captured log
// lines and the event numbers.
class AccountLoginTest : public engine::testing::NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    // Kept before StartRun replaces the hooks. A later StartRun builds on this copy and not on the
    // hooks in force, so a restart does not wrap the recorder in itself and record each event
    // twice.
    saved = AccountManager::GetHooks();
    StartRun();
  }
  // The game's start over the data folder as it is (the test's first, or a new run after a kill).
  void StartRun() {
    engine::Application::SetTargetFrameRate(60);
    engine::testing::CaptureSdkLog(lines);
    // The records are created anew and loaded by Init, so a second StartRun sees what is stored in
    // the data folder and not what the earlier run held in memory.
    records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
    AccountHooks hooks = saved;
    hooks.sendGameEvent = [this](int32_t type, std::vector<std::string> args) {
      events.push_back(type);
      if (saved.sendGameEvent) saved.sendGameEvent(type, std::move(args));
    };
    // The member is read when the hook is called, not copied here. A test can thus change the
    // secret and start the manager again to have it taken up.
    hooks.apiServerSecret = [this] { return secret; };
    AccountManager::SetHooks(hooks);
    // This report comes by a separate route but goes into the same list, so a test can check its
    // order among the login events.
    AccountManager::SetLoginOtherDeviceReporter([this] { events.push_back(4); });
    // A run in its own process sets serverUrl and serverSecret and then talks to the parent test's
    // server. Otherwise both are empty and the fixture's own server is used.
    engine::testing::ConnectApiTo(serverUrl.empty() ? server->Url() : serverUrl,
                                  serverUrl.empty() ? server->secret() : serverSecret);
    // The secret is read when the manager starts, which the client may have done already.
    AccountManager::Instance()->InitImmediately();
  }
  void TearDown() override {
    // The hooks and the reporter capture this fixture and outlive it in the manager, so they are
    // put back before anything is torn down.
    AccountManager::SetHooks(saved);
    AccountManager::SetLoginOtherDeviceReporter(nullptr);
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
    // Three outcomes are kept apart: true, false, and no answer before the frames ran out. A
    // comparison with false therefore fails if the callback never came.
    std::optional<bool> answer;
    Account()->Login([&](bool ok) { answer = ok; });
    FramesUntil([&] { return answer.has_value(); });
    return answer;
  }
  // Counts and contents come from the server's own list of requests. Entries without an errno are
  // left out, so what remains are requests with a recorded result, in the order the server lists
  // them.
  std::vector<nlohmann::json> Seen(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& r : server->Requests())
      if (r["name"] == name && r.contains("errno")) out.push_back(r);
    return out;
  }
  // The whole line must match, so the tests that use this fix the exact wording of the log.
  bool Logged(const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

  std::string secret = "halvory-test-secret";
  // Another test's server, for a run in a process of its own.
  std::string serverUrl, serverSecret;
  std::unique_ptr<GameServer> server;
  std::vector<std::string> lines;
  // In the tests below, 1 opens a login, 2 ends a successful one and 3 a failed one, while 4 comes
  // from the other-device reporter.
  std::vector<int32_t> events;
  AccountHooks saved;
  std::vector<std::shared_ptr<QuenlowSDK::Storage::StorageBase>> records;
};

TEST_F(AccountLoginTest, DeviceIdLoginCarriesItsChecksumTakesTheTokensAndCreatesTheProfile) {
  // One optional field is filled and one is emptied before the login: the filled one must be sent,
  // and the empty one must be missing from the request altogether.
  Common()->SetAdjustId("adj-1");
  Common()->SetIdfa("");
  server->Op({{"op", "region"}, {"region", {{"country_code", "NZ"}, {"region_code", "AUK"}, {"time_zone", "Pacific/Auckland"}}}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));

  auto logins = Seen("CLogin");
  ASSERT_EQ(logins.size(), 1u);
  auto& fields = logins[0]["request"];
  std::string deviceId = QuenlowSDK::DeviceHelper::GetDeviceId();
  EXPECT_EQ(fields["device_id"], deviceId);
  // The checksum is the SHA-1 of the device id followed directly by the secret. The server works
  // it out for itself, so the order and both values must agree on the two sides.
  EXPECT_EQ(fields["checksum"], Sha1::HashEx(deviceId + secret));
  EXPECT_EQ(fields["platform"], "PLATFORM_GOOGLE");
  EXPECT_EQ(fields["adjust_id"], "adj-1");
  EXPECT_TRUE(fields.contains("old_device_id"));
  for (const char* absent : {"mac", "android_id", "refresh_token", "facebook_token", "idfa"})
    EXPECT_FALSE(fields.contains(absent)) << absent;
  EXPECT_EQ(logins[0]["errno"], 0);

  auto* account = Account();
  EXPECT_EQ(account->GetLoginStatus(), LoginStatus::LOGIN);
  // The server is asked which player it holds for this device, so the stored id is checked against
  // an independent source and not against the client's own reply handling.
  std::string playerId = server->Op({{"op", "account"}, {"deviceId", deviceId}})["device"];
  EXPECT_EQ(std::to_string(Common()->PlayerId()), playerId);
  EXPECT_EQ(Common()->Country().value_or(""), "NZ");
  EXPECT_EQ(Common()->TimeZone().value_or(""), "Pacific/Auckland");
  EXPECT_NE(Common()->InstalledAt(), 0u);
  // The first login of a new player is followed by exactly one profile creation and one heartbeat.
  EXPECT_EQ(Seen("CCreateProfile").size(), 1u);
  EXPECT_EQ(Seen("CHeartBeat").size(), 1u);
  EXPECT_EQ(events, (std::vector<int32_t>{1, 2}));
  // The commands after it carry the server's token.
  auto pair = server->Op({{"op", "refresh"}, {"refreshToken", account->RefreshToken()}});
  // The server accepts the client's refresh token, which shows that the token was stored as it was
  // issued.
  EXPECT_FALSE(pair.contains("error"));
}

TEST_F(AccountLoginTest, AWrongChecksumIsAFailedLoginNamedInOneLine) {
  secret = "not-the-server-secret";
  // StartRun has already started the manager with the right secret, so it must be started again
  // for the changed one to be read.
  AccountManager::Instance()->InitImmediately();
  ASSERT_EQ(LoginNow(), std::optional<bool>(false));
  EXPECT_EQ(Account()->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_TRUE(Logged("login failed errno = ChecksumError errmsg = checksum mismatch"));
  EXPECT_EQ(events, (std::vector<int32_t>{1, 3}));
  // A refused login must stop there: creating a profile needs a player, and none was given.
  EXPECT_TRUE(Seen("CCreateProfile").empty());
}

TEST_F(AccountLoginTest, AReplyWithoutATokenIsAFailedLogin) {
  // The request itself succeeds but its body is empty, so success has to be judged by the token
  // and not by the transport.
  server->Script("CLogin", {{"body", ""}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(false));
  EXPECT_EQ(Account()->GetLoginStatus(), LoginStatus::LOGOUT);
  EXPECT_TRUE(Account()->Token().empty());
  // Exactly one line is expected, so a failure reported both where it is found and where it is
  // handled would be caught.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("login reply without a token") != std::string::npos; }),
            1);
}

TEST_F(AccountLoginTest, IdentityCopyClearsExtensionsOnAPlayerChangeAndKeepsWhatIsSet) {
  // The record begins with another player's id, an extension, an install time and a country, so
  // the login has something to clear and something to keep.
  Common()->SetPlayerId(5);
  Common()->Extensions().Set("k", "v");
  Common()->SetInstalledAt(1234);
  Common()->SetCountry("FR");
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));  // no region in the reply
  EXPECT_NE(Common()->PlayerId(), 5u);
  // Extensions belong to a player, so they go when the id changes. The install time and country
  // were already set and are not overwritten.
  EXPECT_FALSE(Common()->Extensions().ContainsKey("k"));
  EXPECT_EQ(Common()->InstalledAt(), 1234u);
  EXPECT_EQ(Common()->Country().value_or(""), "FR");
  EXPECT_EQ(Common()->Region().value_or(""), "");

  // The same player again: what it keeps stays.
  Common()->Extensions().Set("k", "v");
  // Clear drops the login, so the next one goes to the server again. The device is the same and so
  // is the player, which is why the extension survives this time.
  Account()->Clear();
  server->Op({{"op", "region"}, {"region", {{"country_code", "NZ"}, {"region_code", "AUK"}}}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  EXPECT_TRUE(Common()->Extensions().ContainsKey("k"));
  // The reply names NZ, but the country was set and stays FR. The region was still empty, so AUK
  // is taken.
  EXPECT_EQ(Common()->Country().value_or(""), "FR");
  EXPECT_EQ(Common()->Region().value_or(""), "AUK");
}

TEST_F(AccountLoginTest, TheGroupIsTakenFromTheLoginAndASecondLoginIsLocked) {
  std::optional<bool> first, second;
  Account()->Login([&](bool ok) { first = ok; });
  // No frame runs between the two calls, so the first login is still open. The second is answered
  // false inside its own call and sends nothing.
  Account()->Login([&](bool ok) { second = ok; });
  EXPECT_EQ(second, std::optional<bool>(false));
  EXPECT_TRUE(Logged("LOGIN_LOCKING"));
  ASSERT_TRUE(FramesUntil([&] { return first.has_value(); }));
  EXPECT_EQ(first, std::optional<bool>(true));
  EXPECT_EQ(Seen("CLogin").size(), 1u);

  std::string id = std::to_string(Common()->PlayerId());
  server->Op({{"op", "group"}, {"id", id}, {"group", "g7"}});
  // The group changes on the server only after the first login. Without this Clear there would be
  // no new login reply to bring it.
  Account()->Clear();
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  EXPECT_EQ(ChangeableConfig::Instance()->GetGroups(), "g7");
}

TEST_F(AccountLoginTest, ARefusedReloginSaysAnotherDeviceThenFailsAndTheNextLoginGoesByDevice) {
  auto pair = server->AddPlayer("41");
  // A valid token pair is put in directly, so the account counts as logged in without any login
  // request and the relogin is the first one the server sees.
  Account()->SetLoginToken(pair["token"], pair["refreshToken"], pair["tokenExpire"].get<uint64_t>());
  Account()->OnTokenExpire();
  ASSERT_EQ(Account()->GetLoginStatus(), LoginStatus::TOKEN_EXPIRED);
  // This has to happen before any frame runs, since the relogin starts by itself on the next one
  // and would otherwise succeed.
  server->Op({{"op", "expireRefreshToken"}, {"id", "41"}});
  // The next frame relogs in by itself; the server refuses the refresh token (17).
  ASSERT_TRUE(FramesUntil([&] { return Logged("relogin result = False"); }));
  // The other-device report comes between the start and the failure, so the player can learn the
  // cause before the login is given up.
  EXPECT_EQ(events, (std::vector<int32_t>{1, 4, 3}));
  EXPECT_EQ(Account()->GetLoginStatus(), LoginStatus::LOGOUT);
  // The refused token is thrown away. If it were kept, the next login would send it again and be
  // refused again instead of going by device id.
  EXPECT_TRUE(Account()->RefreshToken().empty());
  auto relogins = Seen("CLogin");
  ASSERT_EQ(relogins.size(), 1u);
  EXPECT_EQ(relogins[0]["request"]["refresh_token"], pair["refreshToken"]);
  // A relogin proves itself with the refresh token, so it carries no checksum. The device login
  // that follows does.
  EXPECT_FALSE(relogins[0]["request"].contains("checksum"));

  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  EXPECT_TRUE(Seen("CLogin").back()["request"].contains("checksum"));
}

TEST_F(AccountLoginTest, AFailedLoginIsRetriedAfterThirtySecondsOnceTheNetworkIsBack) {
  server->Script("CLogin", {{"errno", 18}, {"errmsg", "maintaining"}});
  ASSERT_EQ(LoginNow(), std::optional<bool>(false));
  EXPECT_TRUE(Logged("login failed errno = ServerMaintainingError errmsg = maintaining"));
  // The network is off for 40 seconds, longer than the 30-second delay, so the retry falls due
  // while offline. It must wait and not be used up: the count stays at one until the network
  // returns, and then the login goes out with no further call.
  engine::testing::SetApiNetwork(false);
  RunSeconds(40.0f);
  EXPECT_EQ(Seen("CLogin").size(), 1u);
  engine::testing::SetApiNetwork(true);
  ASSERT_TRUE(FramesUntil([&] { return Logged("AutoLogin result = True"); }));
  EXPECT_EQ(Seen("CLogin").size(), 2u);
  EXPECT_TRUE(Account()->HasLogin());
}

// Offline, a login is in the funnel as a start and a failure, and says so in one line; nothing is sent.
TEST_F(AccountLoginTest, AnOfflineLoginIsAStartAndAFailureInTheFunnel) {
  engine::testing::SetApiNetwork(false);
  // Anything recorded before this point is dropped, so the list holds only the offline attempt.
  events.clear();
  ASSERT_EQ(LoginNow(), std::optional<bool>(false));
  EXPECT_EQ(events, (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(Logged("login failed errno = NetworkError errmsg = no network"));
  EXPECT_TRUE(Seen("CLogin").empty());
}

TEST_F(AccountLoginTest, ActiveDaysCountNewDaysAndRunsOfConsecutiveOnes) {
  auto& days = Common()->ActiveData();
  const uint64_t day = 86400000ULL;
  struct Step { uint64_t atMs; uint32_t total, run; };
  // Days are counted by calendar number, not by 24 hours passed. Ten minutes into day 100 nothing
  // changes. Day 101 follows directly, so total and run both become 2, though less than 24 hours
  // have gone by since the last step. Day 104 skips two days: the total goes to 3 and the run
  // starts again at 1.
  for (const Step& s : {Step{100 * day + 5, 1, 1}, Step{100 * day + 600000, 1, 1}, Step{101 * day, 2, 2},
                        Step{104 * day + 1, 3, 1}}) {
    clock->SetUtcMs(static_cast<int64_t>(s.atMs));
    Account()->RefreshActiveDays();
    EXPECT_EQ(days.TotalActiveDays(), s.total) << s.atMs;
    EXPECT_EQ(days.ContinuousActiveDays(), s.run) << s.atMs;
  }
}

TEST_F(AccountLoginTest, BindingFacebookLoggedOutLogsInWithItAndACancelAnswersFalse) {
  auto fb = ScriptedUserLogin::Install();
  // The scripted answers are used in order, one for each sign-in: the first binding is cancelled
  // and the second gets the token.
  fb->answers = {Cancel(), Token("fb-token-1")};
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-1"}, {"facebookId", "fb-9"}, {"name", "Ana"}});

  std::optional<bool> cancelled;
  bool cancelCalled = false;
  Account()->BindFacebook([&](bool ok) { cancelled = ok; }, [&] { cancelCalled = true; });
  ASSERT_TRUE(FramesUntil([&] { return cancelCalled; }));
  // A few more frames run after the cancel, so a late result would show. A cancel reaches only its
  // own callback, and the result callback stays uncalled.
  RunFrames(3);
  EXPECT_FALSE(cancelled.has_value());
  // Asked with the configured permissions.
  EXPECT_EQ(fb->asked.front(), (std::vector<int32_t>{1, 2, 4}));

  std::optional<bool> bound;
  Account()->BindFacebook([&](bool ok) { bound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return bound.has_value(); }));
  EXPECT_EQ(bound, std::optional<bool>(true));
  // With nobody logged in there is no player to bind to, so the Facebook token travels in the
  // login request and no binding request is sent.
  EXPECT_TRUE(Seen("CBindFacebook").empty());
  EXPECT_EQ(Seen("CLogin").back()["request"]["facebook_token"], "fb-token-1");
  EXPECT_TRUE(Account()->HasBindFacebook());
  EXPECT_EQ(Common()->FacebookName().value_or(""), "Ana");
  for (auto& line : lines) EXPECT_EQ(line.find("fb-token-1"), std::string::npos) << line;
}

TEST_F(AccountLoginTest, ABindingOfAnotherPlayersFacebookSwitchesToThatPlayer) {
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-2"}, {"facebookId", "fb-2"}});
  // The other player owns the account: a login with it first.
  auto fb = ScriptedUserLogin::Install();
  fb->answers = {Token("fb-token-2"), Token("fb-token-2")};
  std::optional<bool> first;
  Account()->BindFacebook([&](bool ok) { first = ok; });
  ASSERT_TRUE(FramesUntil([&] { return first.has_value(); }));
  std::string owner = std::to_string(Common()->PlayerId());
  // The record keeps the Facebook id apart from the login, so both are reset. The next login then
  // goes by device id and yields a player with no Facebook account.
  Common()->SetFacebookId("");
  Account()->Clear();
  fb->signedIn = false;

  // This device's own player binds the same account: 19, then the switch.
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  std::string mine = std::to_string(Common()->PlayerId());
  ASSERT_NE(mine, owner);
  Common()->Extensions().Set("mine", "1");
  // Taken before the switch, so that the comparison at the end would reveal any write to the
  // owner's profile during it.
  auto ownerProfile = server->Op({{"op", "profile"}, {"id", owner}});
  std::optional<bool> switched;
  Account()->BindFacebook([&](bool ok) { switched = ok; });
  ASSERT_TRUE(FramesUntil([&] { return switched.has_value(); }));
  EXPECT_EQ(switched, std::optional<bool>(true));
  // The server first refuses the binding with 19 because the account has an owner. The switch then
  // logs in as that owner, which is why the call still answers true and the marker extension is
  // gone.
  EXPECT_EQ(Seen("CBindFacebook").back()["errno"], 19);
  EXPECT_EQ(std::to_string(Common()->PlayerId()), owner);
  EXPECT_FALSE(Common()->Extensions().ContainsKey("mine"));
  EXPECT_EQ(Common()->FacebookId().value_or(""), "fb-2");
  EXPECT_TRUE(Logged("[facebook] 10"));
  // The other player's profile was taken, not overwritten, and the switch is done.
  EXPECT_EQ(server->Op({{"op", "profile"}, {"id", owner}}), ownerProfile);
  EXPECT_FALSE(Account()->SwitchPending());
  EXPECT_FALSE(engine::Prefs::HasKey(AccountManager::kSwitchPendingKey));
}

TEST_F(AccountLoginTest, AppleBindingIsRefusedWhereSignInWithAppleIsNotOffered) {
  std::optional<bool> bound;
  Account()->BindApple([&](bool ok) { bound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return bound.has_value(); }));
  EXPECT_EQ(bound, std::optional<bool>(false));
  EXPECT_FALSE(Account()->HasBindApple());
  // The refusal is decided on the client, so the server sees no binding request.
  EXPECT_TRUE(Seen("CBindApple").empty());
}

// The re-authorisation at login: a failure is analytics 38 (not 34) and the player stays logged in.
TEST_F(AccountLoginTest, TheReauthorisationAtLoginSendsItsAnalyticsAndAFailureKeepsTheLogin) {
  struct Case {
    account_testing::Scripted answer;
    std::vector<int32_t> events;
    bool result;
  };
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-r"}, {"facebookId", "fb-r"}});
  // Success goes on into an ordinary login, hence the extra 1 and 2. A failure ends after its own
  // event and answers false, although the token pair set below still keeps the player logged in.
  for (const Case& c : {Case{Failure("denied"), {32, 38}, false}, Case{Token("fb-token-r"), {32, 33, 1, 2}, true}}) {
    auto pair = server->AddPlayer("51");
    Account()->SetLoginToken(pair["token"], pair["refreshToken"], pair["tokenExpire"].get<uint64_t>());
    engine::Prefs::SetInt(AccountManager::kReauthKey, 1);
    // Installed again in each round, so the count of re-authorisations starts afresh and one is
    // expected both times.
    auto fb = ScriptedUserLogin::Install();
    fb->answers = {c.answer};
    events.clear();
    ASSERT_EQ(LoginNow(), std::optional<bool>(c.result)) << c.answer.error;
    EXPECT_EQ(events, c.events) << c.answer.error;
    EXPECT_EQ(fb->reauths, 1);
    EXPECT_TRUE(Account()->HasLogin());
    // The request for re-authorisation is cleared only by success. After a failure it stays at 1,
    // so a later login can ask again.
    EXPECT_EQ(engine::Prefs::GetInt(AccountManager::kReauthKey, 0), c.result ? 0 : 1);
  }
}

// An answer that comes many frames late still completes the binding, once.
TEST_F(AccountLoginTest, ALateSignInAnswerStillBindsTheLoggedInPlayer) {
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-l"}, {"facebookId", "fb-l"}, {"name", "Lu"}});
  auto fb = ScriptedUserLogin::Install();
  fb->answers = {Late(Token("fb-token-l"))};
  // A counter and not an optional, because a second answer would overwrite the first unnoticed.
  int answers = 0;
  bool bound = false;
  Account()->BindFacebook([&](bool ok) {
    ++answers;
    bound = ok;
  });
  // The answer is held back until Release. Until then neither the callback nor a request to the
  // server may appear, however many frames pass.
  RunFrames(30);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(Seen("CBindFacebook").empty());
  fb->Release();
  ASSERT_TRUE(FramesUntil([&] { return answers > 0; }));
  // Extra frames after the first answer give a repeated one the chance to show itself.
  RunFrames(5);
  EXPECT_EQ(answers, 1);
  EXPECT_TRUE(bound);
  EXPECT_EQ(Seen("CBindFacebook").size(), 1u);
  EXPECT_EQ(Common()->FacebookId().value_or(""), "fb-l");
}

// Without a sign-in service (this platform's desktop answer) a binding fails with the unavailable text.
TEST_F(AccountLoginTest, WithoutASignInServiceBindingFacebookSaysItIsNotAvailable) {
  std::optional<bool> bound;
  Account()->BindFacebook([&](bool ok) { bound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return bound.has_value(); }));
  EXPECT_EQ(bound, std::optional<bool>(false));
  EXPECT_EQ(Account()->LastErrorMessage, AccountManager::kFacebookUnavailable);
  // The sign-in fails before there is a token, so no login is sent to the server either.
  EXPECT_TRUE(Seen("CLogin").empty());
}

// Every social case in one run, the whole SDK log captured: no social token, login token or refresh token
// appears in any line.
TEST_F(AccountLoginTest, NoTokenReachesTheLogOverEverySocialCase) {
  // The list starts with the social tokens and grows with each login, because every new pair
  // replaces the last in the account and could not be read afterwards.
  std::vector<std::string> secrets = {"fb-token-own", "fb-token-other"};
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-own"}, {"facebookId", "fb-own"}, {"name", "Own"}});
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-other"}, {"facebookId", "fb-other"}});
  auto fb = ScriptedUserLogin::Install();
  // Runs one binding from a signed-out state with a single scripted answer. The result is empty
  // when the sign-in was cancelled, which callers use to tell a cancel from a failure. A late
  // answer is held for ten frames and then released.
  auto bind = [&](account_testing::Scripted answer) {
    fb->answers = {answer};
    fb->signedIn = false;
    std::optional<bool> result;
    bool cancelled = false;
    Account()->BindFacebook([&](bool ok) { result = ok; }, [&] { cancelled = true; });
    if (answer.late) {
      RunFrames(10);
      fb->Release();
    }
    EXPECT_TRUE(FramesUntil([&] { return result.has_value() || cancelled; })) << answer.error;
    return result;
  };
  // The other player first owns its account.
  EXPECT_EQ(bind(Token("fb-token-other")), std::optional<bool>(true));
  secrets.push_back(Account()->Token());
  secrets.push_back(Account()->RefreshToken());
  Common()->SetFacebookId("");
  Account()->Clear();
  ASSERT_EQ(LoginNow(), std::optional<bool>(true));
  secrets.push_back(Account()->Token());
  secrets.push_back(Account()->RefreshToken());

  EXPECT_EQ(bind(Cancel()), std::nullopt);
  EXPECT_EQ(bind(Failure("provider down")), std::optional<bool>(false));
  EXPECT_EQ(bind(Late(Token("fb-token-own"))), std::optional<bool>(true));  // bind
  std::optional<bool> unbound;
  // The player's own Facebook account is unbound first, so the next binding starts from an unbound
  // player and meets the account that the other player owns.
  Account()->LogoutWithFacebook([&](bool ok) { unbound = ok; });
  ASSERT_TRUE(FramesUntil([&] { return unbound.has_value(); }));
  EXPECT_EQ(unbound, std::optional<bool>(true));
  EXPECT_FALSE(Account()->HasBindFacebook());
  EXPECT_EQ(bind(Token("fb-token-other")), std::optional<bool>(true));  // 19, the switch
  EXPECT_TRUE(Logged("[facebook] 10"));
  secrets.push_back(Account()->Token());
  secrets.push_back(Account()->RefreshToken());

  // Guards the search below: with an empty or broken capture it would find nothing and pass. Empty
  // secrets are skipped there because an empty text is found in every line.
  ASSERT_GT(lines.size(), 20u);
  for (const auto& line : lines)
    for (const auto& secret : secrets)
      if (!secret.empty()) { EXPECT_EQ(line.find(secret), std::string::npos) << line; }
}

// The first run of the kill test below, in a process of its own (the engine's web client does not cross a
// fork): on the test's server and data folder, the other player owns the account, this device's own player has
// changes the server has not seen, and the binding's switch is killed right after the other player's tokens are
// committed, before its profile exchange begins.
TEST_F(AccountLoginTest, DISABLED_SwitchFirstRunKilledAfterTheTokenTakeOver) {
  // Without the variables that the kill test sets there is no server or folder to use, so a direct
  // run of this test is skipped.
  const char* data = std::getenv("HALVORY_SWITCH_DATA");
  if (!data) GTEST_SKIP() << "run by the kill test";
  serverUrl = std::getenv("HALVORY_SWITCH_URL");
  serverSecret = std::getenv("HALVORY_SWITCH_SECRET");
  // SetUp has already started a run over this process's own folder. The path must change before
  // StartRun, which loads the records from it.
  engine::Application::SetPersistentDataPath(data);
  StartRun();
  auto fb = ScriptedUserLogin::Install();
  fb->answers = {Token("fb-token-k"), Token("fb-token-k")};
  std::optional<bool> first;
  Account()->BindFacebook([&](bool ok) { first = ok; });
  // Each early exit has its own code, so the parent's failure message shows which step went wrong.
  if (!FramesUntil([&] { return first.has_value(); })) _exit(4);
  Common()->SetFacebookId("");
  Account()->Clear();
  fb->signedIn = false;
  if (LoginNow() != std::optional<bool>(true)) _exit(5);
  Common()->Extensions().Set("mine", "1");
  // The change must be on disk before the kill, since SIGKILL lets the process finish nothing.
  // Saving runs in the background, so the wait is needed as well.
  QuenlowSDK::Storage::StorageManager::Instance()->SaveToLocal();
  QuenlowSDK::Storage::StorageManager::Instance()->WaitForSaves();
  // Added only now because the earlier logins set tokens too and would have set off the kill too
  // soon. From here the next tokens are those of the other player.
  Account()->OnLoginTokenSet.Add([] { kill(getpid(), SIGKILL); });
  Account()->BindFacebook(nullptr);
  // The condition is never true, so frames run until the kill. If the frames run out first, exit
  // code 3 tells the parent that the tokens were not taken over.
  FramesUntil([] { return false; });
  _exit(3);
}

// A kill between the other player's login (its tokens taken over) and the profile exchange: the next start
// finishes the switch, exchange first, and nothing of the first player's save is uploaded under the other's id;
// with the token alive at the login, or expired so that the refresh token logs the other player in again.
TEST_F(AccountLoginTest, ASwitchKilledAfterTheTokenTakeOverIsFinishedAtTheNextStartBeforeAnyUpload) {
  server->Op({{"op", "facebookToken"}, {"token", "fb-token-k"}, {"facebookId", "fb-k"}});
  for (bool expired : {false, true}) {
    SCOPED_TRACE(expired ? "token expired at the restart" : "token alive at the restart");
    // Each round has its own folder, so the second does not find the save or tokens left by the
    // first.
    const std::string data = engine::Application::persistentDataPath() + (expired ? "/expired" : "/alive");
    std::filesystem::create_directories(data);
    // Closed before the fork, since the child starts as a copy of this process and would share its
    // open files.
    engine::Prefs::Close();
    pid_t pid = fork();
    if (pid == 0) {
      setenv("HALVORY_SWITCH_DATA", data.c_str(), 1);
      setenv("HALVORY_SWITCH_URL", server->Url().c_str(), 1);
      setenv("HALVORY_SWITCH_SECRET", server->secret().c_str(), 1);
      int quiet = open("/dev/null", O_WRONLY);
      if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
      // This replaces the child with a fresh run of the test named here, which finds its folder
      // and server through the environment. The exit below is reached only if that fails.
      engine::testing::ExecThisTest("game_tests", "AccountLoginTest.DISABLED_SwitchFirstRunKilledAfterTheTokenTakeOver");
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    // Only an end by signal counts. A normal exit of any code means the first run never reached
    // the moment of the kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the first run ended with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const auto ownerId = server->Op({{"op", "account"}, {"facebookId", "fb-k"}})["facebook"];
    // The server may give the id as text or as a number, and both are brought to the same text for
    // the comparisons below.
    const std::string owner = ownerId.is_string() ? ownerId.get<std::string>() : ownerId.dump();
    const auto ownerProfile = server->Op({{"op", "profile"}, {"id", owner}});
    ASSERT_TRUE(ownerProfile.contains("json")) << owner;
    // The server has already seen the first run's requests, and in the second round those of the
    // first round too. The checks therefore compare with these counts and not with zero.
    const size_t uploadsBefore = Seen("CUpdateProfile").size();
    const size_t loginsBefore = Seen("CLogin").size();

    engine::Application::ResetForTests();
    engine::Application::SetPersistentDataPath(data);
    StartRun();
    ASSERT_TRUE(Account()->HasLogin());
    ASSERT_TRUE(Account()->SwitchPending());
    // However long it runs before the login, the first player's save is not uploaded.
    auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
    // Three seconds at half-second intervals leave room for several uploads. With the local
    // version ahead of the acknowledged one there is something to send, so an unchanged count
    // shows that the pending switch holds uploads back.
    storage->SetRemoteInterval(0.5f);
    Common()->SetEmail("more@example.com");  // a change the server has not seen
    ASSERT_GT(storage->LocalVersion(), storage->RemoteVersionACK());
    RunSeconds(3.0f);
    EXPECT_EQ(Seen("CUpdateProfile").size(), uploadsBefore);

    // An expired token starts its own relogin, with exactly one request that carries the refresh
    // token. A live token needs only a call to Login, which finishes the switch without a new
    // login request.
    if (expired) {
      Account()->OnTokenExpire();
      ASSERT_TRUE(FramesUntil([&] { return !Account()->SwitchPending(); }));
      ASSERT_EQ(Seen("CLogin").size(), loginsBefore + 1);
      EXPECT_TRUE(Seen("CLogin").back()["request"].contains("refresh_token"));
    } else {
      ASSERT_EQ(LoginNow(), std::optional<bool>(true));
      EXPECT_EQ(Seen("CLogin").size(), loginsBefore);  // no new login at the restart
    }
    EXPECT_FALSE(Account()->SwitchPending());
    EXPECT_FALSE(engine::Prefs::HasKey(AccountManager::kSwitchPendingKey));
    EXPECT_EQ(std::to_string(Common()->PlayerId()), owner);
    EXPECT_FALSE(Common()->Extensions().ContainsKey("mine"));
    // The unsent change belonged to the first player, so it is dropped with the rest of that save
    // when the owner's profile is taken.
    EXPECT_NE(Common()->Email().value_or(""), "more@example.com");
    EXPECT_EQ(Common()->FacebookId().value_or(""), "fb-k");
    EXPECT_EQ(server->Op({{"op", "profile"}, {"id", owner}}), ownerProfile);
  }
}

}  // namespace
