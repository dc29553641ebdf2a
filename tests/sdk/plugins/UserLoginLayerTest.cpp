// The plug-in frame's sign-in layer: the answer lists, the user record and its decoding, the Facebook service
// over a scripted social client and over the desktop one, and the Sign in with Apple service.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/platform/Prefs.h"
#include "sdk/account/AppleLoginManager.h"
#include "sdk/plugins/AppleSignInPlugin.h"
#include "sdk/plugins/Constants.h"
#include "sdk/plugins/FacebookSDKPlugin.h"
#include "sdk/plugins/SDK.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using namespace Pluvex;
using PluginStructs::SDKError;
using PluginStructs::UserInfo;

// Drives the sign-in plug-ins through scripted clients and gathers their callbacks as rows of
// Answer. SetUp installs the clients, puts new dispatchers on the SDK singleton and subscribes one
// recorder to each of their lists. A request then travels from the plug-in to a client, its
// completion returns through the plug-in to a dispatcher list, and the recorder appends a row.
// Both dispatchers write into the same vector, so the list name and plug-in id tell the rows
// apart. Tests clear the rows between steps and also check the journal and the captured log.
struct Answer {
  std::string list, pluginId;
  std::shared_ptr<UserInfo> user;
  SDKError error;
};

class UserLoginLayerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The log is captured before anything else is set up, so lines written during the setup and by
    // the plug-ins are in reach of Logged.
    engine::testing::CaptureSdkLog(lines);
    clients.Install();
    auto* sdk = SDK::GetInstance();
    // The singleton outlives a test, and the recorders capture this fixture by pointer. New
    // dispatchers leave behind callbacks that point at an earlier test's fixture.
    sdk->loginDispatcher = std::make_shared<UserLoginDispatcher>();
    sdk->AppleLoginDispatcher = std::make_shared<UserLoginDispatcher>();
    Listen(*sdk->loginDispatcher);
    Listen(*sdk->AppleLoginDispatcher);
  }
  void Listen(UserLoginDispatcher& d) {
    // The name is captured as a pointer, which works because the callers below pass string
    // literals.
    auto add = [this](UserLoginCallbackList& list, const char* name) {
      list.Add([this, name](const std::string& id, std::shared_ptr<UserInfo> user, const SDKError& e) {
        answers.push_back({name, id, user, e});
      });
    };
    add(d.onLoginOver, "login");
    add(d.onLogoutOver, "logout");
    add(d.onRefreshUserInfoOver, "refresh");
    add(d.onChangePermissionOver, "permission");
    add(d.onReauthAccessTokenOver, "reauth");
  }
  SocialAccessToken Granted(std::vector<std::string> names, const std::string& text = "EAAB-token") {
    // The expiry is 3,600,000 ms from now, one hour, so the token counts as valid for the whole
    // test.
    return {text, "fb-1", std::move(names), engine::WallClock::NowUtcMs() + 3600000};
  }
  // With both defaults the result is neither cancelled nor failed, which is how a success looks.
  std::shared_ptr<SocialResult> Result(bool cancelled = false, std::string error = {}) {
    auto r = std::make_shared<SocialResult>();
    r->cancelled = cancelled;
    r->error = std::move(error);
    return r;
  }
  // Searches for part of a line among everything captured since SetUp, so a match from an earlier
  // step of the same test also counts.
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  const std::vector<std::string>& Journal() { return *clients.journal; }

  plugins_testing::ScriptedClients clients;
  std::vector<std::string> lines;
  std::vector<Answer> answers;
};

TEST_F(UserLoginLayerTest, AListCallsInSubscriptionOrderTwiceForATwiceAddedCallbackAndChangesSafelyFromAnyThread) {
  UserLoginCallbackList list;
  std::vector<int> calls;
  auto one = [&](const std::string&, std::shared_ptr<UserInfo>, const SDKError&) { calls.push_back(1); };
  // The returned token stands for one subscription, not for the callback. Removing it takes out
  // the first entry alone, and the order goes from 1, 2, 1 to 2, 1.
  auto t1 = list.Add(one);
  list.Add([&](const std::string&, std::shared_ptr<UserInfo>, const SDKError&) { calls.push_back(2); });
  list.Add(one);
  list.Invoke("p", nullptr, SDKError());
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
  list.Remove(t1);
  calls.clear();
  list.Invoke("p", nullptr, SDKError());
  EXPECT_EQ(calls, (std::vector<int>{2, 1}));

  // Adds and removes from two threads at once lose none.
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&] {
      // Each add here is undone at once, so these 500 rounds change nothing in the end but make
      // the threads collide; the next loop leaves 100 entries per thread.
      for (int i = 0; i < 500; ++i) list.Remove(list.Add(one));
      for (int i = 0; i < 100; ++i) list.Add(one);
    });
  for (auto& t : threads) t.join();
  // Two entries were left from before, plus 2 x 100 from the threads.
  EXPECT_EQ(list.Count(), 202u);
}

TEST_F(UserLoginLayerTest, UserInfoDecodesWhatTheListHoldsAndItsTextFormHasNoToken) {
  // Decoding starts at index 1, so "skip" is passed over. Four fields are enough: status falls
  // back to 0 and the permissions stay empty.
  std::vector<std::string> four = {"skip", "id-1", "Ana", "tok-secret", "a@b.c"};
  auto user = UserInfo::Decode(&four, 1);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->userId, "id-1");
  EXPECT_EQ(user->userToken, "tok-secret");
  EXPECT_EQ(user->email, "a@b.c");
  EXPECT_EQ(user->status, 0);
  EXPECT_TRUE(user->userPermissions.empty());

  // The sixth field is a comma-separated list. Its "x" is logged and dropped while 1 and 4 are
  // kept, so one bad entry does not lose the user.
  std::vector<std::string> full = {"id-2", "Bo", "tok-2", "", "2", "1,x,4"};
  user = UserInfo::Decode(&full, 0);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->status, 2);
  EXPECT_EQ(user->userPermissions, (std::vector<int32_t>{1, 4}));
  EXPECT_TRUE(Logged("UserInfo.Create ----> x is not a valid permission number:"));
  EXPECT_EQ(user->ToString().find("tok-2"), std::string::npos) << user->ToString();
  // Finding the id shows that the text form is not simply empty, which would also pass the check
  // for the token.
  EXPECT_NE(user->ToString().find("id-2"), std::string::npos);

  std::vector<std::string> empty;
  EXPECT_EQ(UserInfo::Decode(nullptr, 0), nullptr);
  EXPECT_EQ(UserInfo::Decode(&empty, 0), nullptr);
  // A status that is not a number throws, unlike a bad permission entry, which is skipped.
  std::vector<std::string> badStatus = {"id", "n", "t", "e", "two"};
  EXPECT_THROW(UserInfo::Decode(&badStatus, 0), std::invalid_argument);
}

TEST_F(UserLoginLayerTest, PermissionsAreAskedInTheTablesOrderAndPublishSwitchesTheLoginKind) {
  FacebookSDKPlugin fb;
  fb.Initialize();
  // Number 1 is not asked for, yet public_profile leads the request. Neither login is answered in
  // this test, so both stay pending and the journal alone is checked.
  fb.Login({4, 2});
  // Number 3 stands for publish_actions, and its presence turns the whole request into a publish
  // login, read permissions included.
  fb.Login({4, 3, 2, 1});
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "login read public_profile email user_friends"),
            Journal().end());
  EXPECT_NE(std::find(Journal().begin(), Journal().end(),
                      "login publish public_profile email publish_actions user_friends"),
            Journal().end());
  // The result is sorted by number and holds 2 although no email name was passed, so it is not a
  // plain translation of the list.
  EXPECT_EQ(FacebookSDKPlugin::PermissionNumbers({"user_friends", "public_profile"}), (std::vector<int32_t>{1, 2, 4}));
}

TEST_F(UserLoginLayerTest, AValidTokenWithEveryNameFinishesInsideTheCallAndALackingNameRunsTheDialog) {
  FacebookSDKPlugin fb;
  fb.Initialize();
  // The token is put straight into the client, as if left from an earlier sign-in. It covers both
  // asked names, so Login answers without queueing a dialog.
  clients.social->token = Granted({"public_profile", "email", "user_friends"});
  fb.Login({2, 4});
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].list, "login");
  EXPECT_EQ(answers[0].pluginId, "FaceBook");
  EXPECT_EQ(answers[0].error.err, 0);
  EXPECT_EQ(answers[0].user->userToken, "EAAB-token");
  EXPECT_EQ(answers[0].user->userPermissions, (std::vector<int32_t>{1, 2, 4}));
  EXPECT_TRUE(clients.social->pending.empty());

  // The token is swapped without telling the plug-in, so Login has to read it afresh to notice
  // that user_friends is missing and open the dialog.
  clients.social->token = Granted({"public_profile"});
  fb.Login({2, 4});
  EXPECT_TRUE(Logged("FacebookSDKPlugin.Login ----> permission user_friends requested is not exists"));
  EXPECT_EQ(clients.social->pending.size(), 1u);
  // Covers the lines of both logins: the token text must not reach the log on the direct path or
  // on the dialog path.
  for (const auto& line : lines) EXPECT_EQ(line.find("EAAB-token"), std::string::npos) << line;
}

// The login completion looks at the token first; the renewal at the result first.
TEST_F(UserLoginLayerTest, EachCompletionAnswersItsCode) {
  struct Case {
    const char* name;
    bool reauth;
    bool token;  // a valid token after the dialog
    std::shared_ptr<SocialResult> result;
    int32_t code, channel;
    std::string text;
  };
  // The first and fifth rows differ in the operation alone: cancelled with a valid token gives 0
  // for a login and 3 for a renewal. An error text gives code 8 with channel code -1, and the
  // other rows leave the channel code at 0.
  const std::vector<Case> cases = {
      {"login cancelled with a token", false, true, Result(true), 0, 0, ""},
      {"login cancelled", false, false, Result(true), 3, 0, "user canceled"},
      {"login error", false, false, Result(false, "boom"), 8, -1, "boom"},
      {"login without result", false, false, nullptr, 5, 0, "result is null, but token is illigal, this shouldn't happen"},
      {"renewal cancelled with a token", true, true, Result(true), 3, 0, "ReAuthCallback user canceled"},
      {"renewal", true, true, Result(), 0, 0, ""},
      {"renewal error", true, false, Result(false, "bad"), 8, -1, "bad"},
  };
  for (const auto& c : cases) {
    FacebookSDKPlugin fb;
    fb.Initialize();
    // A token granted in the previous row would let Login finish inside the call, leaving nothing
    // pending for Answer to serve.
    clients.social->token.reset();
    answers.clear();
    if (c.reauth) fb.ReauthToken({2});
    else fb.Login({2});
    clients.social->Answer(c.result, c.token ? std::optional(Granted({"public_profile", "email"})) : std::nullopt);
    // Stops the test before answers[0] is read from an empty vector, and also catches a completion
    // that answers twice.
    ASSERT_EQ(answers.size(), 1u) << c.name;
    EXPECT_EQ(answers[0].list, c.reauth ? "reauth" : "login") << c.name;
    EXPECT_EQ(answers[0].error.err, c.code) << c.name;
    EXPECT_EQ(answers[0].error.channelErrno, c.channel) << c.name;
    EXPECT_EQ(answers[0].error.errmsg, c.text) << c.name;
    // The plug-in is new in each row, so a user can come only from this row's completion, and it
    // must exist exactly when the code is 0.
    EXPECT_EQ(fb.GetUserInfo() != nullptr, c.code == 0) << c.name;
  }
}

TEST_F(UserLoginLayerTest, LogoutAnswersInsideTheCallAndTheOtherOperationsAnswerAsSpecified) {
  FacebookSDKPlugin fb;
  fb.Initialize();
  fb.RefreshUserInfo();
  // The refresh is sent to the client even with nobody signed in, and the refusal with code 10
  // comes only once the client has replied.
  clients.social->Answer(Result());
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].error.err, 10);
  EXPECT_EQ(answers[0].error.errmsg, "should login first");

  clients.social->token = Granted({"public_profile", "email"});
  fb.Login({2});
  ASSERT_TRUE(fb.CheckLoggedIn());
  answers.clear();
  // The scripted client keeps its token on logout, so the signed-out state checked below comes
  // from the plug-in and not from the client.
  fb.Logout();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].list, "logout");
  EXPECT_EQ(answers[0].user, nullptr);
  EXPECT_FALSE(fb.CheckLoggedIn());
  EXPECT_EQ(fb.GetUserLoginStatus(), 3);

  // Ad events: a banner only warns; nothing is sent while the client is not started.
  fb.LogAdEvent(Constants::kAdsTypeBanner, 0);
  EXPECT_TRUE(Logged("Ad Type Not Supported"));
  // The type is supported, but initialized is still false because the scripted Init does not set
  // it, so no event is sent.
  fb.LogAdEvent(Constants::kAdsTypeInterstitial, 0);
  clients.social->initialized = true;
  fb.LogAdEvent(Constants::kAdsTypeRewardVideo, 1);
  // The ad type is valid and the event number is not, so this one warns and sends nothing.
  fb.LogAdEvent(Constants::kAdsTypeRewardVideo, 7);
  EXPECT_TRUE(Logged("Ad Event Type Not Supported"));
  // Searching backwards from position 0 matches a line's start alone. Of the four calls, just the
  // reward video with event 1 got through.
  EXPECT_EQ(std::count_if(Journal().begin(), Journal().end(),
                          [](const std::string& l) { return l.rfind("event ", 0) == 0; }),
            1);
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "event AdClick Rewarded"), Journal().end());
}

TEST_F(UserLoginLayerTest, TheDesktopClientAnswersEverySignInAsUnavailable) {
  // Null takes out the scripted client that SetUp installed, so the plug-in falls back to the
  // desktop one. This has to come before Initialize.
  OutsideServices::SetSocialLogin(nullptr);
  FacebookSDKPlugin fb;
  fb.Initialize();
  fb.Login({2, 4});
  fb.ReauthToken({2});
  fb.ChangePermission({4});
  // Nothing is answered by hand here, so three rows mean that each operation completed inside its
  // own call.
  ASSERT_EQ(answers.size(), 3u);
  for (const auto& a : answers) {
    EXPECT_EQ(a.error.err, Constants::kErrorChannelError) << a.list;
    EXPECT_EQ(a.error.errmsg, kFacebookSignInUnavailable) << a.list;
  }
  EXPECT_FALSE(fb.CheckLoggedIn());
}

// A scripted Sign in with Apple client.
class ScriptedApple : public IAppleAuthClient {
 public:
  bool IsCurrentPlatformSupported() override { return true; }
  void Create(std::function<void(const std::string&)>) override {}
  void GetCredentialState(const std::string& user, std::function<void(AppleCredentialState)> done,
                          std::function<void(AppleAuthError)>) override {
    // Answers inside the call, and every id other than "revoked-user" counts as authorised.
    done(user == "revoked-user" ? AppleCredentialState::Revoked : AppleCredentialState::Authorized);
  }
  void LoginWithAppleId(int32_t options, std::function<void(AppleCredential)> done,
                        std::function<void(AppleAuthError)> failed) override {
    askedOptions = options;
    // A set error wins over the credential and stays in force for later logins until the test
    // clears it.
    if (error) failed(*error);
    else done(credential);
  }
  void QuickLogin(std::function<void(AppleCredential)>, std::function<void(AppleAuthError)>) override {}
  void Update() override {}
  AppleCredential credential;
  std::optional<AppleAuthError> error;
  int32_t askedOptions = 0;
};

TEST_F(UserLoginLayerTest, SignInWithAppleFillsTheUserKeepsItsIdAndAnswersCancelAndFailure) {
  auto apple = std::make_shared<ScriptedApple>();
  OutsideServices::SetAppleAuth(apple);
  // The stored id has to be there before Initialize, which asks the client about it and removes
  // the key when the answer is revoked.
  engine::Prefs::SetString(AppleSignInPlugin::AppleUserIdKey, "revoked-user");
  AppleSignInPlugin plugin;
  plugin.Initialize();
  EXPECT_FALSE(engine::Prefs::HasKey(AppleSignInPlugin::AppleUserIdKey));  // revoked at start: forgotten

  // Name and email are absent, and the user record must then hold empty strings for them.
  apple->credential = {"u-1", true, std::nullopt, std::nullopt, std::string("id-token-x"), std::string("code-y")};
  plugin.Login({});
  EXPECT_EQ(apple->askedOptions, 3);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].pluginId, "Apple");
  EXPECT_EQ(answers[0].error.err, 0);
  EXPECT_EQ(answers[0].user->userId, "u-1");
  EXPECT_EQ(answers[0].user->userName, "");
  EXPECT_EQ(answers[0].user->email, "");
  EXPECT_EQ(answers[0].user->appleIdentityToken, "id-token-x");
  EXPECT_EQ(answers[0].user->appleAuthorizationCode, "code-y");
  EXPECT_EQ(engine::Prefs::GetString(AppleSignInPlugin::AppleUserIdKey), "u-1");
  // The identity token and the authorization code are handed to the caller in the user record but
  // must not appear in any log line.
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("id-token-x"), std::string::npos) << line;
    EXPECT_EQ(line.find("code-y"), std::string::npos) << line;
  }

  // An authorised stored id stays at the next start.
  AppleSignInPlugin again;
  // The id now stored is "u-1", which the client reports as authorised, so this second start keeps
  // the key.
  again.Initialize();
  EXPECT_TRUE(engine::Prefs::HasKey(AppleSignInPlugin::AppleUserIdKey));

  // A cancel becomes code 3 and another error code, here 1000, becomes 5. In both cases the
  // message is the error's last text, not the short "Canceled".
  for (auto [code, want] : {std::pair{AppleAuthError::kCanceled, 3}, std::pair{1000, 5}}) {
    answers.clear();
    apple->error = AppleAuthError{code, "Canceled", "the sheet closed"};
    plugin.Login({});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error.err, want);
    EXPECT_EQ(answers[0].error.errmsg, "the sheet closed");
    EXPECT_NE(answers[0].user, nullptr);  // the earlier sign-in still holds
  }
  answers.clear();
  plugin.Logout();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].list, "logout");
  EXPECT_EQ(answers[0].error.err, 0);
  EXPECT_FALSE(plugin.CheckLoggedIn());
  // Logging out ends the session but keeps the stored id, so the next Initialize can check it
  // again.
  EXPECT_TRUE(engine::Prefs::HasKey(AppleSignInPlugin::AppleUserIdKey));
  // Refresh is refused with an exception and not through the dispatcher, so a caller cannot wait
  // for an answer.
  EXPECT_THROW(plugin.RefreshUserInfo(), std::logic_error);
}

// The account side of Sign in with Apple: a sign-in answers the one pending callback once, a sign-in while
// signed in returns the user at once without calling its callback, and a cancel reaches it as code 3.
TEST_F(UserLoginLayerTest, TheAppleAccountSideAnswersItsPendingCallbackOnceAndASignedInLoginAtOnce) {
  auto apple = std::make_shared<ScriptedApple>();
  OutsideServices::SetAppleAuth(apple);
  auto service = std::make_shared<AppleSignInPlugin>();
  service->Initialize();
  // The manager works through the service registered on the SDK, so this must be set before its
  // first login.
  SDK::GetInstance()->AppleLoginService = service;
  auto* manager = QuenlowSDK::Account::AppleLoginManager::Instance();
  std::vector<int32_t> got;
  // The offset marks which call a code came from: 203 is code 3 from the callback made with 200.
  auto record = [&got](int32_t offset) {
    return [&got, offset](const std::string&, std::shared_ptr<UserInfo>, const SDKError& e) {
      got.push_back(offset + e.err);
    };
  };

  apple->credential = {"u-2", true, std::nullopt, std::nullopt, std::string("id-token"), std::string("code")};
  // The return is null because nobody was signed in when the call began, even though the scripted
  // client has already run the callback by the time it returns.
  EXPECT_EQ(manager->Login(record(0)), nullptr);
  EXPECT_EQ(got, std::vector<int32_t>{0});
  auto user = manager->Login(record(50));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->userId, "u-2");
  EXPECT_TRUE(Logged("此处有log: IsLoggedIn()  True"));

  manager->LogOut(record(100));
  EXPECT_EQ(got, (std::vector<int32_t>{0, 100}));  // the signed-in login's callback was never kept
  EXPECT_FALSE(manager->IsLoggedIn());
  EXPECT_TRUE(Logged("解绑apple成功"));

  // Set only after the logout, because a login while signed in returns the user without asking the
  // client and would not meet this error.
  apple->error = AppleAuthError{AppleAuthError::kCanceled, "Canceled", "the sheet closed"};
  manager->Login(record(200));
  EXPECT_EQ(got, (std::vector<int32_t>{0, 100, 203}));
  EXPECT_TRUE(Logged("apple登录失败the sheet closed"));
}

}  // namespace
