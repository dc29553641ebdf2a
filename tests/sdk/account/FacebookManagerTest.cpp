// The account's Facebook side: the one pending callback, the friends queries with their data-access checks,
// and the Graph reader with its error checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "sdk/account/AccountManager.h"
#include "sdk/account/FacebookManager.h"
#include "sdk/account/ScriptedUserLogin.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "tests/sdk/ScriptedNativeDevice.h"
#include "tests/sdk/plugins/ScriptedPluginClients.h"

namespace {

using account_testing::ScriptedUserLogin;
using account_testing::Token;
using QuenlowSDK::Account::AccountHooks;
using QuenlowSDK::Account::AccountIdentity;
using QuenlowSDK::Account::AccountManager;
using QuenlowSDK::Account::FacebookFriendInfoModel;
using QuenlowSDK::Account::FacebookManager;
using Pluvex::PluginStructs::SDKError;
using Pluvex::PluginStructs::UserInfo;

// The two entries differ in shape: the first fills each picture field, while the second has no
// picture at all, so the reader's defaults show beside real values. Height 50 and width 40 are
// unequal so that a swap of the two would fail the comparison.
const char* kFriends = R"({"data":[{"id":"11","name":"Ana","picture":{"data":{"height":50,"width":40,
  "is_silhouette":true,"url":"https://pic/a"}}},{"ID":"12","Name":"Bo"}],"paging":{}})";
const char* kEmptyData = R"({"data":[]})";
// Differs from kOAuth190 in the subcode and the message; type and code are the same, so the pair
// shows that code 190 alone does not decide.
const char* kOAuth460 = R"({"error":{"message":"Session expired","type":"OAuthException","code":190,"error_subcode":460}})";
const char* kOAuth190 = R"({"error":{"message":"Invalid token","type":"OAuthException","code":190}})";
const char* kNotJson = "<html>bad gateway</html>";

// Fixture that turns the manager's outward effects into plain vectors: the account hooks fill
// events and errors, the hub's subscriptions fill raised, and the log capture fills lines. Tests
// drive the manager and then read these.
class FacebookManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(lines);
    clients.Install();
    device = sdk_testing::ScriptedNativeDevice::Install();
    // Must be read before SetHooks below. Read later, it would hold this fixture's own lambdas,
    // and TearDown would leave hooks behind that point at a destroyed object.
    saved = AccountManager::GetHooks();
    AccountHooks hooks;
    // Reads facebookId at each call, so a test can unbind the account in mid-run by clearing the
    // string. An unbound account is an identity with an empty id, not a missing identity.
    hooks.readIdentity = [this]() -> std::optional<AccountIdentity> {
      AccountIdentity id;
      id.FacebookId = facebookId;
      return id;
    };
    hooks.sendGameEvent = [this](int32_t type, std::vector<std::string>) { events.push_back(type); };
    // Number and message are joined by one space, so a test compares both in a single string.
    hooks.sendErrorEvent = [this](const std::string& no, const std::string& msg) { errors.push_back(no + " " + msg); };
    AccountManager::SetHooks(hooks);
    using namespace QuenlowSDK::SDKEvents;
    auto* hub = QuenlowSDK::EventManager::Instance();
    // The four events write to one vector, so the order between different events is checked too,
    // as in {"pop", "success"}.
    hub->Subscribe<ReauthFacebookAccessTokenComfirmEvent>([this](auto&) { raised.push_back("confirm"); });
    hub->Subscribe<ReauthFacebookDataAccessPopEvent>([this](auto&) { raised.push_back("pop"); });
    hub->Subscribe<ReauthFacebookDataAccessSuccessEvent>([this](auto&) { raised.push_back("success"); });
    hub->Subscribe<ReauthFacebookDataAccessFailureEvent>([this](auto&) { raised.push_back("failure"); });
  }
  void TearDown() override {
    // The hooks capture this fixture, so they are replaced while it still exists.
    AccountManager::SetHooks(saved);
    EngineTest::TearDown();
  }
  FacebookManager* Fb() { return FacebookManager::Instance(); }
  // Matches any part of any captured line, so callers need not know the prefix or the rest of it.
  bool Logged(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  // Reply text and error are set independently: a reply can carry both, or a malformed text with
  // no error, and the manager treats these differently.
  std::shared_ptr<Pluvex::SocialResult> Graph(const std::string& raw, std::string error = {}) {
    auto r = std::make_shared<Pluvex::SocialResult>();
    r->rawResult = raw;
    r->error = std::move(error);
    return r;
  }

  plugins_testing::ScriptedClients clients;
  std::shared_ptr<sdk_testing::ScriptedNativeDevice> device;
  std::string facebookId = "fb-1";
  std::vector<std::string> lines, raised, errors;
  std::vector<int32_t> events;
  AccountHooks saved;
};

TEST_F(FacebookManagerTest, ASignedInLoginAnswersAtOnceAndTheLaterRequestsCallbackTakesTheAnswer) {
  auto service = ScriptedUserLogin::Install();
  // One answer for the one sign-in expected. A second request to the service would draw the
  // scripted error 8 instead, and asked would grow to 2.
  service->answers = {Token("tok-1")};
  int first = 0;
  // The answer is not held, so it travels from the service through the dispatcher to the callback
  // before Login returns; no frame is needed.
  Fb()->Login([&](const std::string&, std::shared_ptr<UserInfo>, const SDKError&) { ++first; });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(service->asked.back(), (std::vector<int32_t>{1, 2, 4}));
  // Signed in: the user comes back and the callback is neither kept nor called.
  int second = 0;
  auto user = Fb()->Login([&](const std::string&, std::shared_ptr<UserInfo>, const SDKError&) { ++second; });
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->userToken, "tok-1");
  EXPECT_EQ(second, 0);
  EXPECT_EQ(service->asked.size(), 1u);

  // A login still waiting loses its answer to a logout asked after it.
  service->signedIn = false;
  service->answers = {account_testing::Late(Token("tok-2"))};
  int login = 0, logout = 0;
  Fb()->Login([&](const std::string&, std::shared_ptr<UserInfo>, const SDKError&) { ++login; });
  // The scripted logout answers inside this call. Its callback has by then replaced the waiting
  // login's, which is why logout is 1 on return.
  Fb()->LogOut([&](const std::string&, std::shared_ptr<UserInfo>, const SDKError& e) {
    ++logout;
    EXPECT_EQ(e.err, 0);
  });
  EXPECT_EQ(logout, 1);
  // The held sign-in now succeeds and reaches the dispatcher, but the login's callback is no
  // longer kept, so login stays 0.
  service->Release();
  EXPECT_EQ(login, 0);
  // Both tokens start with "tok-", so one search per line shows that neither was written to the
  // log.
  for (const auto& line : lines) EXPECT_EQ(line.find("tok-"), std::string::npos) << line;
}

TEST_F(FacebookManagerTest, TheGraphReaderTakesFriendsInOrderAndRefusesMalformedAnswersNamingWhere) {
  auto friends = FacebookManager::ToFriends(FacebookManager::ReadFriends(kFriends));
  ASSERT_EQ(friends.size(), 2u);
  // The values run id, name, url, height, width, silhouette.
  EXPECT_EQ(friends[0], (FacebookFriendInfoModel{"11", "Ana", "https://pic/a", 50, 40, true}));
  EXPECT_EQ(friends[1], (FacebookFriendInfoModel{"12", "Bo", "", 0, 0, false}));  // keys in any case; no picture
  EXPECT_TRUE(FacebookManager::ToFriends(FacebookManager::ReadFriends(kEmptyData)).empty());
  // An object without "data" is not malformed: Data stays unset, which is distinct from the empty
  // list of the line above.
  EXPECT_FALSE(FacebookManager::ReadFriends("{}").Data.has_value());

  struct Bad {
    std::string text, message;
  };
  // Each message names the problem and then the path walked so far. The path grows with depth: the
  // root is "the answer", then the quoted key, an index in brackets, and field names after dots,
  // down to "data"[0].picture.data.height.
  for (const Bad& b : {Bad{kNotJson, "not JSON at the answer"}, Bad{"[1]", "not an object at the answer"},
                       Bad{R"({"data":{}})", "not a list at \"data\""},
                       Bad{R"({"data":[{"id":5}]})", "not a text at \"data\"[0].id"},
                       Bad{R"({"data":[{"picture":{"data":{"height":"tall"}}}]})",
                           "not a whole number at \"data\"[0].picture.data.height"}}) {
    try {
      FacebookManager::ReadFriends(b.text);
      // Reached only when nothing was thrown; without it a reader that accepts bad text would
      // pass.
      ADD_FAILURE() << b.text;
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
}

TEST_F(FacebookManagerTest, OnlyAnOAuthExceptionWithCode190AndSubcode460AsksForANewToken) {
  // Each case changes one condition: the letter case of the type, a missing subcode, another type
  // with both numbers right, or no JSON at all.
  struct Case {
    std::string raw;
    bool confirm;
  };
  std::string mixedCase = kOAuth460;
  // 14 is the length of "OAuthException", so exactly the type is replaced and the JSON around it
  // stays valid.
  mixedCase.replace(mixedCase.find("OAuthException"), 14, "oAUTHexception");
  for (const Case& c : {Case{kOAuth460, true}, Case{mixedCase, true}, Case{kOAuth190, false},
                        Case{R"({"error":{"type":"GraphMethodException","code":190,"error_subcode":460}})", false},
                        Case{kNotJson, false}}) {
    raised.clear();
    errors.clear();
    Fb()->CheckGraphAPIError(*Graph(c.raw, "graph failed"));
    EXPECT_EQ(raised, c.confirm ? std::vector<std::string>{"confirm"} : std::vector<std::string>{}) << c.raw;
    // The error event goes out once whatever the reply holds, even when it is not JSON; only the
    // confirm event depends on parsing it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "FacebookGraphAPIError error : graph failed result : " + c.raw);
  }
  EXPECT_TRUE(Logged("FB.API error json format = "));
  // events is not cleared in the loop, so this covers all five cases.
  EXPECT_TRUE(events.empty());
}

// The data-access check before the friends query: 100 goes on, 1 goes on after the success event, 0 answers an
// empty list after the failure event; an inactive token asks for a new one and answers nothing.
TEST_F(FacebookManagerTest, TheFriendsQueryFollowsTheDataAccessCheck) {
  // active and expired set up the device before the query, renewed is what the device reports once
  // the refresh is answered, and the last three fields are what must follow.
  struct Case {
    const char* name;
    bool active, expired, renewed;
    std::vector<std::string> raised;
    std::vector<int32_t> events;
    bool graph;
  };
  for (const Case& c : {Case{"current", true, false, false, {}, {}, true},
                        Case{"renewed", true, true, true, {"pop", "success"}, {36, 37}, true},
                        Case{"renewal failed", true, true, false, {"pop", "failure"}, {36, 38}, false},
                        Case{"inactive token", false, false, false, {"confirm"}, {35}, false}}) {
    raised.clear();
    events.clear();
    clients.journal->clear();
    device->accessTokenActive = c.active;
    device->dataAccessExpired = c.expired;
    // Unset means the callback never ran, which differs from an empty list. The failed renewal and
    // the inactive token are told apart by this.
    std::optional<std::vector<FacebookFriendInfoModel>> got;
    Fb()->GetFBFriendInGame([&](std::vector<FacebookFriendInfoModel> f) { got = std::move(f); });
    if (c.expired) {
      // Set while the refresh is still waiting, and before its answer runs. This flag is the only
      // input that differs between the renewed and the failed case, so it decides which event
      // follows.
      device->dataAccessExpired = !c.renewed;
      // At most two answers are run, so a refresh that keeps asking again cannot loop forever.
      // Each is moved out and erased before it is called, because the call may add another to the
      // same list.
      for (int i = 0; i < 2 && !device->pendingRefreshes.empty(); ++i) {
        auto answer = std::move(device->pendingRefreshes.front());
        device->pendingRefreshes.erase(device->pendingRefreshes.begin());
        answer();
      }
    }
    bool asked = !clients.social->pending.empty();
    EXPECT_EQ(asked, c.graph) << c.name;
    if (asked) clients.social->Answer(Graph(kFriends));
    RunFrames(1);
    EXPECT_EQ(raised, c.raised) << c.name;
    EXPECT_EQ(events, c.events) << c.name;
    // With an active token the callback must run in each case: two friends from kFriends when
    // Graph was asked, none after a failed renewal.
    if (c.active) {
      ASSERT_TRUE(got.has_value()) << c.name;
      EXPECT_EQ(got->size(), c.graph ? 2u : 0u) << c.name;
    } else {
      EXPECT_FALSE(got.has_value()) << c.name;
    }
  }
  EXPECT_TRUE(Logged("Friends Count = 2"));
}

TEST_F(FacebookManagerTest, FriendsAnswersForTheUnboundAnErrorAndAMalformedReply) {
  facebookId.clear();
  std::optional<size_t> unbound;
  Fb()->GetFBFriendInGame([&](std::vector<FacebookFriendInfoModel> f) { unbound = f.size(); });
  // Checked without running a frame: the unbound account is answered inside the call, and Graph is
  // not asked.
  EXPECT_EQ(unbound, std::optional<size_t>(0));
  EXPECT_TRUE(clients.social->pending.empty());

  facebookId = "fb-1";
  // Three ways to end with no friends: a reply with an error, a text that does not parse, and a
  // valid empty list. The caller sees 0 for each; events and log lines tell them apart.
  for (auto [raw, error] : {std::pair<std::string, std::string>{kOAuth460, "expired"}, {kNotJson, ""}, {kEmptyData, ""}}) {
    raised.clear();
    std::optional<size_t> got;
    Fb()->GetFBFriendInvitable([&](std::vector<FacebookFriendInfoModel> f) { got = f.size(); });
    // Exactly one on each pass, which also shows that the previous pass's request was used up.
    ASSERT_EQ(clients.social->pending.size(), 1u);
    clients.social->Answer(Graph(raw, error));
    EXPECT_EQ(got, std::optional<size_t>(0)) << raw;  // inside the Graph answer, not through the queue
    // Only the reply with an error text leads to the token check, and its 190 with 460 raises one
    // event. The malformed text is refused by the reader and raises none.
    EXPECT_EQ(raised.size(), error.empty() ? 0u : 1u) << raw;
  }
  EXPECT_TRUE(Logged("Error fetching friends : expired"));
  EXPECT_TRUE(Logged("facebook friends answer refused: not JSON at the answer"));
  EXPECT_TRUE(Logged("Friends Count = 0"));
}

// The hand-over queue runs from the head until it is empty, what a running action hands over included; an
// action that throws ends the pass and those behind it run at the next one.
TEST_F(FacebookManagerTest, TheHandOverQueueDrainsInOrderAndAFailingActionLeavesTheRestForLater) {
  std::vector<std::string> ran;
  Fb()->HandOver([&] {
    ran.push_back("a");
    Fb()->HandOver([&] { ran.push_back("a2"); });
  });
  Fb()->HandOver([&] { ran.push_back("b"); });
  // HandOver only stores the action; nothing runs until Update.
  EXPECT_TRUE(ran.empty());
  Fb()->Update();
  // "a2" joins the queue while "a" runs and "b" is already waiting, so it comes last but still
  // within the same Update.
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "a2"}));

  ran.clear();
  Fb()->HandOver([&] {
    ran.push_back("fails");
    throw std::runtime_error("listener failed");
  });
  Fb()->HandOver([&] { ran.push_back("c"); });
  // The exception passes out of Update, and the failing action has left the queue by then. Were it
  // still at the head, the next Update would throw again and never reach "c".
  EXPECT_THROW(Fb()->Update(), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<std::string>{"fails"}));
  Fb()->Update();
  EXPECT_EQ(ran, (std::vector<std::string>{"fails", "c"}));
}

}  // namespace
