// The mailbox against a loopback API server: mail listed once per id, the claim echo, room-reward mail from
// the save granting its bonus rows, texts by locale, the one-time claim-reward check, and links.
#include <gtest/gtest.h>

#include <algorithm>


#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "economy/mail/MailModel.h"
#include "framework/core/EventDispatcher.h"
#include "services/LocalizationManager.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageMain.h"
#include "support/SdkLogCapture.h"
#include "support/UrlOpenerDouble.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"

using namespace storage_testing;
using engine::testing::HttpReply;
using QuenlowSDK::Network::API::APIManager;
using namespace QuenlowSDK::Network::API::Protocol;

namespace {

// Drives the shared mailbox through HTTP exchanges with a local server. A case routes a serialized
// protobuf reply, starts a request, then runs frames until a counter, a hit count or a callback
// shows that the answer was handled. The fixture installs its own functions in the model's static
// hooks and clears them afterwards, because they outlive a case. The cases then compare the
// diamond balance, the saved record and the server's list of requests. Mail built here takes title
// and text from its id, so the locale case can tell the mail's own text from a translated one.
Mail MakeMail(const std::string& id, std::vector<std::pair<uint32_t, uint32_t>> rewards = {}) {
  Mail m;
  m.set_mail_id(id);
  m.mutable_mail_info()->set_title("title " + id);
  m.mutable_mail_info()->set_message("text " + id);
  for (auto [rid, value] : rewards) {
    auto* r = m.add_rewards();
    r->set_reward_id(rid);
    r->set_reward_value(value);
  }
  return m;
}

class MailModelTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    engine::testing::ConnectApiTo(server.Url(""));
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(QuenlowSDK::Account::LoginStatus::LOGIN);
    // Counts the event, so a case can wait for a reply to be applied. A hit on the server proves
    // only that the request arrived, which happens before the client handles the answer.
    Framework::EventDispatcher::Instance()->AddEventListener(
        "THERE_IS_UNREAD_MAIL", Framework::EventListener([this](Framework::BaseEvent&) { ++unread; }));
    // Bonus 1 pays 5 of reward 101 and bonus 2 pays 3 of reward 201. No other bonus id has a row.
    Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(
        R"({"global": [{}], "resource": [], "boosts": [], "sound": [], "bonus": [{"id": 1, "rewardid": 101, "num": 5}, {"id": 2, "rewardid": 201, "num": 3}]})");
    // Every id but 99 gets a row, so 99 plays the saved id whose row is gone. Each row lists
    // bonuses 1, 2 and 77, and 77 is missing from the bonus table above on purpose.
    MailModel::GetRoomNodeReward = [](int32_t id) -> std::optional<RoomRewardRow> {
      if (id == 99) return std::nullopt;
      return RoomRewardRow{id, {1, 2, 77}, 1, {}};
    };
    MailModel::GetAllMailReward = nullptr;
  }
  // The hooks are static and some cases install lambdas that capture locals by reference. Left in
  // place, they would point at dead variables when the next case runs.
  void TearDown() override {
    MailModel::GetRoomNodeReward = nullptr;
    MailModel::GetAllMailReward = nullptr;
    MailModel::OpenWindow = nullptr;
    StorageTest::TearDown();
  }
  // The condition is polled between single frames, since replies are handled as the game's frames
  // run. Callers assert the result, so a reply that does not come stops the case before later
  // checks read missing data.
  bool FramesUntil(const std::function<bool()>& done) {
    return engine::testing::RunUntil(done, [this] { RunFrames(1); });
  }
  // Compares the whole target, so a count for "/api/mail" leaves out "/api/mail/claim" and
  // "/api/mail/mul_check_claim".
  size_t Hits(const std::string& path) const {
    size_t n = 0;
    for (const auto& s : server.Seen()) n += s.target == path;
    return n;
  }
  static MailModel* Box() { return MailModel::Instance(); }
  // Returns a reference into the save: a case can seed the record before the model reads it and
  // later see what the model wrote back.
  static QuenlowSDK::Storage::StorageMailData& Saved() {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->MailData();
  }

  engine::testing::LoopbackHttpServer server;
  int unread = 0;
};

TEST_F(MailModelTest, MailIsListedOncePerIdAndAnEmptyBoxAnnouncesNothing) {
  SListMail empty;
  server.Route("/api/mail", engine::testing::ApiOk(empty.SerializeAsString()));
  Box()->RequestMailList();
  ASSERT_TRUE(FramesUntil([&] { return Hits("/api/mail") == 1; }));
  // An empty reply raises no event to wait for, so a few extra frames give the answer time to be
  // handled before the checks that nothing happened.
  RunFrames(5);
  EXPECT_FALSE(Box()->HasUnReadMail());
  EXPECT_EQ(unread, 0);

  // The second "a" is a duplicate inside one reply. The second round of the loop sends the same
  // mails again, which covers duplicates across replies.
  SListMail reply;
  *reply.add_mails() = MakeMail("a");
  *reply.add_mails() = MakeMail("b");
  *reply.add_mails() = MakeMail("a");
  server.Route("/api/mail", engine::testing::ApiOk(reply.SerializeAsString()));
  for (int round = 0; round < 2; ++round) {
    Box()->RequestMailList();
    // Each non-empty reply announces itself once it is applied.
    ASSERT_TRUE(FramesUntil([&] { return unread == 1 + round; }));
    // The fetch of the empty list already counted once, so round 0 expects 2 hits and round 1
    // expects 3.
    EXPECT_EQ(Hits("/api/mail"), static_cast<size_t>(2 + round));
  }
  ASSERT_EQ(Box()->MailList().size(), 2u);
  // The listed id carries the prefix "Server_", while HasServerMail below takes the bare id that
  // the server uses.
  EXPECT_EQ(Box()->MailList()[0]->GetID(), "Server_a");
  EXPECT_EQ(Box()->MailList()[1]->GetID(), "Server_b");
  EXPECT_TRUE(Box()->HasServerMail("b"));
  EXPECT_EQ(unread, 2) << "each reply announces a non-empty mailbox";
}

TEST_F(MailModelTest, AClaimSucceedsOnlyWhenTheServerEchoesTheMailId) {
  SListMail reply;
  *reply.add_mails() = MakeMail("m1", {{101, 10}});
  server.Route("/api/mail", engine::testing::ApiOk(reply.SerializeAsString()));
  Box()->RequestMailList();
  ASSERT_TRUE(FramesUntil([&] { return Box()->HasUnReadMail(); }));
  auto mail = Box()->MailList()[0];
  // Read before both claims, so a grant made by the refused first one would show in the sum
  // checked after the loop.
  const int32_t before = UserData::Instance()->GetRes(ResourceId::Diamond);

  struct Case {
    std::string echo;
    bool ok;
  };
  // The wrong echo has to come first: it leaves the mail in the box for the second claim, whereas
  // a success removes it. Each pass replaces the route of the one before.
  for (const Case& c : std::vector<Case>{{"other", false}, {"m1", true}}) {
    SCOPED_TRACE(c.echo);
    SClaimMail answer;
    answer.set_mail_id(c.echo);
    server.Route("/api/mail/claim", engine::testing::ApiOk(answer.SerializeAsString()));
    int ok = 0, failed = 0;
    Box()->ClaimMail(mail, [&](const MailModel::MailPtr&) { ++ok; }, [&] { ++failed; });
    ASSERT_TRUE(FramesUntil([&] { return ok + failed == 1; }));
    EXPECT_EQ(ok, c.ok ? 1 : 0);
    EXPECT_EQ(Box()->HasUnReadMail(), !c.ok) << "a failed claim keeps the mail";
    // A wrong echo is still an answer, so the pending note goes in both passes. Only a claim that
    // got no usable answer, such as the 503 in the next case, keeps its note.
    EXPECT_EQ(Box()->PendingClaims().size(), 0u) << "an answered claim leaves no note";
    EXPECT_EQ(Box()->ClaimedBefore("m1"), c.ok);
    CClaimMail sent;
    // The claim is the newest request at this point, so the last one seen is the one to decode. It
    // must carry the bare id "m1", without the list's prefix.
    ASSERT_TRUE(sent.ParseFromString(engine::testing::ApiBody(server.Seen().back().body)));
    EXPECT_EQ(sent.mail_id(), "m1");
  }
  // The mail has left the box by now, and the pointer taken before the claims keeps it readable.
  ASSERT_EQ(mail->GetRewards().size(), 1u);
  EXPECT_EQ(mail->GetRewards()[0].id, 101);
  EXPECT_EQ(mail->GetRewards()[0].count, 10);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), before + 10);
  // Listed again by a server that lost the claim: not granted twice.
  Box()->RequestMailList();
  // The claims went to another path, so the second hit here is the repeated list request.
  ASSERT_TRUE(FramesUntil([&] { return Hits("/api/mail") == 2; }));
  RunFrames(5);
  // The id was recorded as claimed, so the same mail in a new list is not taken in again.
  EXPECT_FALSE(Box()->HasUnReadMail());
}

TEST_F(MailModelTest, AClaimWithoutTheServersAnswerIsSettledAtTheNextFetch) {
  SListMail reply;
  *reply.add_mails() = MakeMail("m1", {{101, 10}});
  server.Route("/api/mail", engine::testing::ApiOk(reply.SerializeAsString()));
  Box()->RequestMailList();
  ASSERT_TRUE(FramesUntil([&] { return Box()->HasUnReadMail(); }));
  const int32_t before = UserData::Instance()->GetRes(ResourceId::Diamond);
  // A 503 does not say whether the server carried out the claim. This route stays for the whole
  // case, so the second claim below fails in the same way.
  server.Route("/api/mail/claim", HttpReply{503, {}, ""});
  bool failed = false;
  Box()->ClaimMail(Box()->MailList()[0], nullptr, [&] { failed = true; });
  ASSERT_TRUE(FramesUntil([&] { return failed; }));
  ASSERT_EQ(Box()->PendingClaims().size(), 1u) << "the claim may have landed: the note stays";

  struct Case {
    bool claimed;
    int32_t granted;
  };
  // The server first says it never claimed it (the note goes, the mail stays), then, after a claim whose
  // answer was lost again, that it did (granted once, the mail goes).
  for (const Case& c : {Case{false, 0}, Case{true, 10}}) {
    SCOPED_TRACE(c.claimed);
    // The first pass settled and removed the note, so the second pass needs a new claim to have
    // something to check.
    if (c.claimed) {
      Box()->ClaimMail(Box()->MailList()[0], nullptr, [&] { failed = true; });
      // Both conditions are needed: the note may exist before the request has reached the server,
      // and the second hit proves that it did.
      ASSERT_TRUE(FramesUntil([&] { return Box()->PendingClaims().size() == 1u && Hits("/api/mail/claim") == 2; }));
      // Lets the 503 be handled before the check is routed, so the note seen next is one left by a
      // failed claim.
      RunFrames(5);
    }
    SCheckClaimMails check;
    (*check.mutable_check_result())["m1"] = c.claimed;
    server.Route("/api/mail/mul_check_claim", engine::testing::ApiOk(check.SerializeAsString()));
    // Fetching the list is what sends the check for pending notes, so the case does not call the
    // check itself.
    Box()->RequestMailList();
    ASSERT_TRUE(FramesUntil([&] { return Box()->PendingClaims().empty(); }));
    // With 10 diamonds in the mail, the answer false leaves the balance at its start and the
    // answer true raises it by 10 in total, though the claim was sent twice.
    EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), before + c.granted);
    EXPECT_EQ(Box()->HasUnReadMail(), !c.claimed);
  }
}

TEST_F(MailModelTest, StoredClaimNotesThatDoNotReadAreMovedAside) {
  struct Case {
    std::string text;
    bool reads;
  };
  // The refused rows are, in order, an array at the top level, a reward without its amount, a
  // negative amount, a claimed id that is a number, and text that is no JSON. One bad part rejects
  // the whole text.
  for (const Case& c : std::vector<Case>{{R"({"pending": {"m1": [[101, 10]]}, "claimed": ["m0"]})", true},
                                         {"{}", true},
                                         {"[]", false},
                                         {R"({"pending": {"m1": [[101]]}})", false},
                                         {R"({"pending": {"m1": [[101, -1]]}})", false},
                                         {R"({"claimed": [7]})", false},
                                         {"{not json", false}}) {
    // Each row starts from a reset application and empty preferences, so neither a mailbox already
    // loaded nor a damaged copy from the row before can satisfy its checks.
    engine::Application::ResetForTests();
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString(MailModel::kClaimsKey, c.text);
    // The length test tells the two readable rows apart: "{}" has two characters and holds no
    // note, while the longer text holds one for "m1".
    EXPECT_EQ(Box()->PendingClaims().size(), c.reads && c.text.size() > 2 ? 1u : 0u) << c.text;
    EXPECT_EQ(engine::Prefs::HasKey(MailModel::kClaimsKey), c.reads) << c.text;
    // Unreadable text moves to a second key with the suffix ".damaged", so it is kept and the main
    // key is free for new notes. A readable row must leave that second key empty.
    EXPECT_EQ(engine::Prefs::GetString(std::string(MailModel::kClaimsKey) + ".damaged"), c.reads ? "" : c.text);
  }
  EXPECT_TRUE(Box()->PendingClaims().empty());
}

TEST_F(MailModelTest, SavedRoomRewardMailSkipsMissingRowsAndAClaimGrantsItsBonusRowsWithoutTheServer) {
  Saved().RoomRewards().AddRange({4, 99, 5});
  Box()->ReadSavedNodeReward();
  Box()->ReadSavedNodeReward();  // once per run
  ASSERT_EQ(Box()->MailList().size(), 2u) << "the id without a row is skipped, the rest still loads";
  auto mail = Box()->MailList()[0];
  EXPECT_TRUE(Box()->HasRewardMail());
  // Room mail takes its id from the row, here 4, under a prefix of its own that keeps it apart
  // from server mail.
  EXPECT_EQ(mail->GetID(), "RoomReward_4");
  ASSERT_TRUE(mail->HasReward());
  const auto rewards = mail->GetRewards();
  // The row names bonuses 1, 2 and 77. Two of them have rows, so the mail still pays out two
  // rewards in the row's order.
  ASSERT_EQ(rewards.size(), 2u) << "bonus 77 has no row and gives nothing";
  EXPECT_EQ(rewards[0].id, 101);
  EXPECT_EQ(rewards[0].count, 5);
  EXPECT_EQ(rewards[1].id, 201);

  const int32_t before = UserData::Instance()->GetRes(ResourceId::Diamond);
  bool done = false;
  Box()->ClaimMail(
      mail,
      [&](const MailModel::MailPtr&) { done = true; },
      [] { FAIL() << "a room-reward claim cannot fail"; });
  // No frame ran since the call, so the callback must have run inside ClaimMail itself.
  EXPECT_TRUE(done) << "answered at once";
  // Bonus 1 pays 5 of reward 101, which is the diamond. The 3 of reward 201 go elsewhere and must
  // not show in this balance.
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), before + 5) << "granted by the model, once";
  EXPECT_FALSE(Saved().RoomRewards().Contains(4));
  EXPECT_TRUE(Saved().RoomRewards().Contains(5));
  EXPECT_EQ(Box()->MailList().size(), 1u);
  // Reading the save and claiming made no request at all, to any path.
  EXPECT_TRUE(server.Seen().empty());

  // Rows sent by the home model join the mailbox and the save; a null row is refused.
  const RoomRewardRow row{8, {1}, 1, {}};
  Box()->SendRoomNodeRewardMail({&row, nullptr});
  EXPECT_TRUE(Saved().RoomRewards().Contains(8));
  // Mail 5 was left after the claim and row 8 joined it. The null pointer in the same list added
  // nothing and did not stop row 8.
  EXPECT_EQ(Box()->MailList().size(), 2u);
}

TEST_F(MailModelTest, TextsComeFromTheCurrentLocaleThenEnglishThenTheMailItself) {
  LocalizationManager::Instance()->current_locale = "de";
  struct Case {
    std::vector<std::string> locales;
    std::string title;
  };
  // With "de" current, {"fr", "en"} falls back to English. {"fr"} alone has neither language, so
  // the mail's own "title x" is used, as it is with no locales at all.
  for (const Case& c : std::vector<Case>{{{"de", "en"}, "de"}, {{"fr", "en"}, "en"}, {{"fr"}, "title x"}, {{}, "title x"}}) {
    Mail m = MakeMail("x");
    for (const auto& code : c.locales) {
      Mail::MailInfo info;
      info.set_title(code);
      info.set_message(code + " text");
      (*m.mutable_locale_mail_infos())[code] = info;
    }
    ServerMail mail(&m);
    EXPECT_EQ(mail.Title(), c.title);
    // The text must come from the same source as the title, so the expected text is worked out
    // from the expected title.
    EXPECT_EQ(mail.Content(), c.title == "title x" ? "text x" : c.title + " text");
  }
  EXPECT_THROW(ServerMail(nullptr), std::invalid_argument);
  EXPECT_THROW(RoomRewardMail(nullptr), std::invalid_argument);
}

TEST_F(MailModelTest, TheClaimRewardCheckAsksOnceForUnclaimedIdsAndOpensEachConfirmedRowOnce) {
  MailModel::GetAllMailReward = [] {
    return std::vector<MailClaimRewardDataJson>{{"gift1", "Home/UIGift", "p1"}, {"gift2", "Home/UIGift", "p2"},
                                                {"old", "Home/UIGift", "p3"}};
  };
  Saved().ClaimedMailReward().Add("old");
  std::vector<std::string> opened;
  MailModel::OpenWindow = [&](const std::string& path, const std::string& param) {
    opened.push_back(path + ":" + param);
    return true;
  };
  // Of the two ids asked about, only "gift2" is confirmed, so "gift1" must not open a window.
  SCheckClaimMails answer;
  (*answer.mutable_check_result())["gift2"] = true;
  (*answer.mutable_check_result())["gift1"] = false;
  server.Route("/api/mail/mul_check_claim", engine::testing::ApiOk(answer.SerializeAsString()));
  server.Route("/api/mail", engine::testing::ApiOk(SListMail().SerializeAsString()));
  Box()->RequestMailList();
  // The second fetch must not send a second check. The single hit expected below covers both
  // calls.
  Box()->RequestMailList();
  ASSERT_TRUE(FramesUntil([&] { return Box()->HasMailClaimReward(); }));
  // The reward appears after the first check's answer, so these frames leave time for a second
  // check to reach the server and be counted.
  RunFrames(5);
  EXPECT_EQ(Hits("/api/mail/mul_check_claim"), 1u);
  CCheckClaimMails sent;
  for (const auto& s : server.Seen())
    if (s.target == "/api/mail/mul_check_claim") { ASSERT_TRUE(sent.ParseFromString(engine::testing::ApiBody(s.body))); }
  EXPECT_EQ(std::vector<std::string>(sent.mail_ids().begin(), sent.mail_ids().end()),
            (std::vector<std::string>{"gift1", "gift2"}));
  Box()->ClaimMailClaimReward();
  // The confirmed row was used up by the first call, so this one finds nothing to open and the
  // list below holds a single entry.
  Box()->ClaimMailClaimReward();
  EXPECT_EQ(opened, std::vector<std::string>{"Home/UIGift:p2"});
  // Opening the window is what saves the id, and saved ids such as "old" are left out of the next
  // check.
  EXPECT_TRUE(Saved().ClaimedMailReward().Contains("gift2"));
}

TEST_F(MailModelTest, AClaimRewardWindowThatCannotOpenIsDroppedUnsavedAndServerErrorsShowTheirText) {
  MailModel::GetAllMailReward = [] { return std::vector<MailClaimRewardDataJson>{{"gift", "Home/UINoSuch", ""}}; };
  MailModel::OpenWindow = [](const std::string&, const std::string&) { return false; };
  // Adds the id directly, without the server's check. The next id has no row in the list above.
  Box()->AddMail2Claim("gift");
  Box()->AddMail2Claim("unknown");
  ASSERT_TRUE(Box()->HasMailClaimReward());
  Box()->ClaimMailClaimReward();
  // The window refused to open, yet the row is gone for this run. Because the id was not saved
  // either, a later run can offer it again.
  EXPECT_FALSE(Box()->HasMailClaimReward());
  EXPECT_FALSE(Saved().ClaimedMailReward().Contains("gift")) << "asked again next run";

  std::string hint;
  // The lambda writes to a local string and TearDown does not clear this hook, so the case sets it
  // back to null itself at the end.
  MailModel::ShowHint = [&](const std::string& text) { hint = text; };
  // The error code is the end of the text key: 105 looks up "UI_POPUP_SERVERERROR_105".
  LocalizationManager::Instance()->SetText("UI_POPUP_SERVERERROR_105", "The server is busy");
  ServerCMD::ShowServerError(105);
  EXPECT_EQ(hint, "The server is busy");
  MailModel::ShowHint = nullptr;
}

TEST_F(MailModelTest, WithEveryClaimRewardIdSavedTheCheckSendsNothing) {
  MailModel::GetAllMailReward = [] { return std::vector<MailClaimRewardDataJson>{{"old", "Home/UIGift", ""}}; };
  Saved().ClaimedMailReward().Add("old");
  Box()->CheckMailClaim();
  RunFrames(5);
  EXPECT_EQ(Hits("/api/mail/mul_check_claim"), 0u);
}

TEST_F(MailModelTest, OfflineTheMailboxStaysEmptyAndBothRequestsLogTheirError) {
  MailModel::GetAllMailReward = [] { return std::vector<MailClaimRewardDataJson>{{"gift", "Home/UIGift", ""}}; };
  engine::testing::SetApiNetwork(false);
  // Drops the lines logged during setup, so the count at the end covers only this request.
  log.clear();
  Box()->RequestMailList();
  RunFrames(5);
  EXPECT_FALSE(Box()->HasUnReadMail());
  EXPECT_FALSE(Box()->HasMailClaimReward());
  EXPECT_EQ(unread, 0);
  // The list and the claim check each log the error line.
  const auto errors = std::count_if(log.begin(), log.end(), [](const engine::testing::LogLine& line) {
    return line.type == engine::LogType::Error && line.text.find("OnRequestMailsError : NetworkError ") != std::string::npos;
  });
  // One call to RequestMailList starts both the list request and the claim check, and each fails
  // on its own.
  EXPECT_EQ(errors, 2);
}

TEST_F(MailModelTest, OnlyWebLinksOpen) {
  struct Case {
    const char* link;
    bool web;
  };
  // The scheme is compared without regard to letter case, and a scheme with nothing after it does
  // not count as a link.
  for (const Case& c : std::vector<Case>{{"https://example.org/news", true}, {"HTTP://example.org", true},
                                         {"javascript:alert(1)", false}, {"file:///etc/passwd", false},
                                         {"market://details?id=x", false}, {"https://", false}, {"", false}})
    EXPECT_EQ(IsWebLink(c.link), c.web) << c.link;
  auto opener = engine::testing::RecordingUrlOpener::Install();
  // The refused link goes first and must not reach the opener at all, so the record holds just the
  // second one.
  for (const char* link : {"javascript:alert(1)", "https://example.org/a"}) {
    Mail m = MakeMail("l");
    m.set_link(link);
    ServerMail(&m).Jump2Link();
  }
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.org/a"});
}

}  // namespace
