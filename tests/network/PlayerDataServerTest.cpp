// The player-data commands against the game test server after a real device-id login: the mailbox, payments
// around the scripted store, gifts between two players, coupons, the support conversation, uploads, personas
// and the player properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/PlayerPropertiesManager.h"
#include "economy/UserData.h"
#include "economy/mail/MailModel.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/ScriptedStore.h"
#include "network/proto/account.pb.h"
#include "network/proto/coupon.pb.h"
#include "network/proto/gift.pb.h"
#include "network/proto/helpers.pb.h"
#include "network/proto/payment.pb.h"
#include "sdk/account/AccountManager.h"
#include "services/ContactUsModel.h"
#include "services/LocalizationManager.h"
#include "engine/platform/Prefs.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageCommon.h"
#include "support/ApiTesting.h"
#include "support/GameServer.h"
#include "support/NetTest.h"
#include "support/SdkLogCapture.h"
#include "support/ServerLogin.h"

namespace {

using namespace QuenlowSDK::Network::API;
using QuenlowSDK::Account::AccountManager;
using engine::testing::GameServer;
using nlohmann::json;

// One shape for every command: the reply is kept as bytes, and a test that needs it parses them
// into the right type. After a timeout code is still 0, so success must be checked and not code
// alone.
struct Outcome {
  bool answered = false;
  bool success = false;
  int32_t code = 0;
  std::string reply;  // serialised
};

// Gives each test its own server, fresh storage records and a player who has really logged in.
// Tests then drive the game's models or send commands directly, and compare the client's state
// with what the server recorded.
class PlayerDataServerTest : public engine::testing::NetTest {
 protected:
  // Storage is initialised before the login, which is the last step. The login is given a lambda
  // that runs single frames, since its replies arrive only while frames run.
  void SetUp() override {
    NetTest::SetUp();
    engine::Application::SetTargetFrameRate(60);
    server = std::make_unique<GameServer>();
    HALVORY_REQUIRE_GAME_SERVER(*server);
    engine::testing::CaptureSdkLog(lines);
    records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
    ASSERT_TRUE(login.LogIn(*server, [this] { RunFrames(1); })) << "no login on the test server";
    me = login.playerId;
  }
  // Runs even when SetUp failed part way. The two hooks are static and would otherwise carry a
  // test's lambda into the next test.
  void TearDown() override {
    login.Restore();
    MailModel::GetAllMailReward = nullptr;
    ContactUsModel::PassedLevels = nullptr;
    server.reset();
    NetTest::TearDown();
  }
  // Runs frames until one of the callbacks has answered. A refusal gives success false with the
  // server's code and an empty reply. The callbacks share ownership of the outcome, so one that
  // comes late still has somewhere to write.
  template <typename TReq, typename TResp>
  Outcome Call(const TReq& request) {
    auto out = std::make_shared<Outcome>();
    APIManager::Instance()->Send<TReq, TResp>(
        request, [out](const TResp& reply) { *out = {true, true, 0, reply.SerializeAsString()}; },
        [out](ErrorCode code, const std::string&, const TResp*) { *out = {true, false, code, ""}; });
    EXPECT_TRUE(FramesUntil([out] { return out->answered; })) << "no answer";
    return *out;
  }
  // Counts the requests the server has received under this message name since it started,
  // including those sent by the login.
  size_t Seen(const std::string& name) {
    size_t n = 0;
    const json all = server->Requests();
    for (auto& r : all) n += r["name"] == name;
    return n;
  }
  // The matching requests in order of arrival. Tests read the decoded body under "request".
  std::vector<json> Requests(const std::string& name) {
    std::vector<json> out;
    const json all = server->Requests();
    for (auto& r : all)
      if (r["name"] == name) out.push_back(r);
    return out;
  }
  static int32_t Diamonds() { return UserData::Instance()->GetRes(ResourceId::Diamond); }

  std::unique_ptr<GameServer> server;
  std::vector<std::string> lines;
  // Kept as a member because TearDown has to call Restore on the same object that logged in.
  engine::testing::ServerLogin login;
  std::vector<std::shared_ptr<QuenlowSDK::Storage::StorageBase>> records;
  // Id of the logged-in player, as text; the server operations take it as "id".
  std::string me;
};

// A mail with default texts: "a" gets "title a" and "text a". Top-level keys in `extra` replace
// those of the same name as a whole, so passing a mail_info would drop both default texts.
json MailJson(const std::string& id, json extra = json::object()) {
  json m = {{"mail_id", id}, {"mail_info", {{"title", "title " + id}, {"message", "text " + id}}}};
  m.update(extra);
  return m;
}

TEST_F(PlayerDataServerTest, TheMailboxListsClaimsAndChecksAgainstTheServer) {
  LocalizationManager::Instance()->current_locale = "de";
  // The German title is empty while the English one and the plain one are not, so any fallback
  // would show up as a non-empty title.
  json locales = {{"locale_mail_infos", {{"de", {{"title", ""}, {"message", "de text"}}}, {"en", {{"title", "EN"}}}}},
                  {"rewards", json::array({{{"reward_id", 101}, {"reward_value", 10}}})}};
  // Two mails share the id "a", and the first carries the locales and the reward. The reward r1 is
  // already claimed on the server, r2 is not.
  server->Op({{"op", "mailbox"}, {"id", me}, {"mails", {MailJson("a", locales), MailJson("a"), MailJson("b")}},
              {"claimed", {"r1"}}});
  MailModel::GetAllMailReward = [] {
    return std::vector<MailClaimRewardDataJson>{{"r1", "UIWindowA", ""}, {"r2", "UIWindowB", ""}};
  };
  auto* box = MailModel::Instance();
  box->RequestMailList();
  // The list and the claim check are separate requests with separate answers, so the wait needs
  // both conditions.
  ASSERT_TRUE(FramesUntil([&] { return box->MailList().size() == 2 && box->HasMailClaimReward(); }));
  RunFrames(5);
  ASSERT_EQ(box->MailList().size(), 2u) << "one mail per id";
  // The client's id has a prefix, "Server_a", while the server knows the mail as "a".
  auto a = box->MailList()[0];
  EXPECT_EQ(a->GetID(), "Server_a");
  EXPECT_EQ(a->Title(), "") << "the current locale's entry holds even with an empty title";
  EXPECT_EQ(a->Content(), "de text");
  auto checks = Requests("CCheckClaimMails");
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0]["request"]["mail_ids"], json({"r1", "r2"}));

  // The second fetch asks no claim check.
  box->RequestMailList();
  ASSERT_TRUE(FramesUntil([&] { return Seen("CListMail") == 2; }));
  // Time for an unwanted second claim check to go out before the count is taken.
  RunFrames(10);
  EXPECT_EQ(Seen("CCheckClaimMails"), 1u);

  // A claim answered with another id fails and keeps the mail; the real one grants once.
  server->Op({{"op", "mailbox"}, {"id", me}, {"echo", "zzz"}});
  const int32_t before = Diamonds();
  int ok = 0, failed = 0;
  // The false id "zzz" is used for one claim only; the second attempt below goes through without
  // resetting it.
  box->ClaimMail(a, [&](const MailModel::MailPtr&) { ++ok; }, [&] { ++failed; });
  // Waits for either outcome, so a wrong one fails at the check below and not by timing out. The
  // counters run on, hence the sum of 2 after the second claim.
  ASSERT_TRUE(FramesUntil([&] { return ok + failed == 1; }));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(box->MailList().size(), 2u);
  box->ClaimMail(a, [&](const MailModel::MailPtr&) { ++ok; }, [&] { ++failed; });
  ASSERT_TRUE(FramesUntil([&] { return ok + failed == 2; }));
  EXPECT_EQ(ok, 1);
  // Two claims were sent but the 10 diamonds of reward 101 arrive once: the failed claim granted
  // nothing.
  EXPECT_EQ(Diamonds(), before + 10);
  EXPECT_EQ(box->MailList().size(), 1u);
  // The server claims once.
  Protocol::CClaimMail again;
  // Sent directly, past the mailbox model, with the server's own id and therefore without the
  // prefix.
  again.set_mail_id("a");
  EXPECT_FALSE((Call<Protocol::CClaimMail, Protocol::SClaimMail>(again).success));
}

TEST_F(PlayerDataServerTest, PaymentsArePreparedBeforeTheStoreFulfilledAfterTheGrantAndListedWhenOpen) {
  // One product whose bundle is item 101 ten times. That is the source of the 10 diamonds expected
  // after the purchase.
  IapDataConfigManager::Instance()->InitConfigsFromText(R"({"all": [{"id": 1, "product_id": "gems", "price": 0.99,
      "bundleItemList": [101], "bundleItemCountList": [10]}], "shopmain": [], "privilege": []})");
  PurchaseSubSystem::Serve({});
  auto store = monetisation_testing::ScriptedStore::Install({"gems"});
  QuenlowSDK::IAPManager::UseBooking(nullptr);  // booked with the server
  auto* shop = PurchaseSubSystem::Instance();
  auto buy = [&] {
    // Empty until the callback runs, which keeps "no answer yet" apart from a refused purchase. A
    // timeout counts as not bought.
    std::optional<bool> result;
    shop->PurchaseItem("gems", [&](bool ok, const std::string&) { result = ok; }, false);
    EXPECT_TRUE(FramesUntil([&] { return result.has_value(); }));
    return result.value_or(false);
  };

  // The scripted error answers a single prepare; the next purchase below reaches the normal reply.
  server->Script("CPreparePayment", {{"errno", 2}, {"errmsg", "busy"}});
  EXPECT_FALSE(buy());
  EXPECT_TRUE(store->asked.empty()) << "a failed prepare asks no store";
  EXPECT_TRUE(shop->UnfulfilledPayments().empty());

  const int32_t before = Diamonds();
  EXPECT_TRUE(buy());
  EXPECT_EQ(Diamonds(), before + 10);
  // The purchase callback does not promise that the server has booked the fulfilment, so the test
  // waits for the open record to go.
  ASSERT_TRUE(FramesUntil([&] { return shop->UnfulfilledPayments().empty(); })) << "fulfilled on the server";
  std::vector<json> fulfilled;
  const json all = server->Op({{"op", "payments"}});
  for (auto& p : all["payments"])
    if (p["status"] == "FULFILLED") fulfilled.push_back(p);
  // Of the two attempts only the second was fulfilled, and the next check ties the client's
  // request to that payment's id.
  ASSERT_EQ(fulfilled.size(), 1u);
  EXPECT_EQ(Requests("CFulfillPayment").at(0)["request"]["payment_id"], fulfilled[0]["payment_id"]);

  // A purchase the store charges after the player's attempt has ended (deferred) stays open; the server's
  // list, two entries for it, leaves the later id before it is resumed.
  store->answer = monetisation_testing::ScriptedStore::Answer::Deferred;
  std::optional<bool> deferred;
  // The attempt ends for the player with false, yet the record stays: the store may still charge,
  // and the later payment needs something to be matched with.
  shop->PurchaseItem("gems", [&](bool ok, const std::string&) { deferred = ok; }, false);
  ASSERT_TRUE(FramesUntil([&] { return deferred.has_value(); }));
  EXPECT_FALSE(*deferred);
  ASSERT_EQ(shop->UnfulfilledPayments().count("gems"), 1u) << "a deferred purchase keeps its record";
  // The charge arrives now, with no purchase call waiting for it. The product then counts as owned
  // while its payment is still open.
  store->Deliver(store->Paid("gems"));
  ASSERT_TRUE(QuenlowSDK::IAPManager::Instance()->IsProductAlreadyOwned("gems"));
  // The order of adding is what the test depends on: for "gems" the later entry, pay-new, has to
  // win over pay-old. "other" has no open payment on the client.
  server->Op({{"op", "payments"}, {"add", {{"id", me}, {"product", "gems"}, {"paymentId", "pay-old"}}}});
  server->Op({{"op", "payments"}, {"add", {{"id", me}, {"product", "gems"}, {"paymentId", "pay-new"}}}});
  server->Op({{"op", "payments"}, {"add", {{"id", me}, {"product", "other"}, {"paymentId", "pay-x"}}}});
  shop->CheckUnfulfilledPayments();
  ASSERT_TRUE(FramesUntil([&] { return Seen("CListUnfulfilledPayments") == 1; }));
  // Seeing the request is not enough, as the reply is applied later. The record's id changing to
  // pay-new is the sign that it was.
  ASSERT_TRUE(FramesUntil([&] { return shop->UnfulfilledPayments().at("gems").PaymentId == "pay-new"; }));
  EXPECT_EQ(shop->UnfulfilledPayments().size(), 1u) << "an entry for a product without a payment adds nothing";
  Protocol::SListUnfulfilledPayments same;
  auto* entry = same.add_payments();
  entry->set_product_id("gems");
  entry->set_payment_id("pay-new");
  EXPECT_EQ(shop->ApplyUnfulfilledPayments(same), 0) << "an equal id saves nothing";
  // An empty list does not clear what is open: the record for "gems" is still found after the
  // restart below.
  EXPECT_EQ(shop->ApplyUnfulfilledPayments(Protocol::SListUnfulfilledPayments()), 0);
  // Kept between runs.
  engine::Prefs::Save();
  // Stands in for a restart. The instance is fetched anew from here on, and `shop` is not used
  // again.
  engine::Application::ResetForTests();
  PurchaseSubSystem::Instance()->LoadUnfulfilledPayments();
  ASSERT_EQ(PurchaseSubSystem::Instance()->UnfulfilledPayments().count("gems"), 1u);
  EXPECT_EQ(PurchaseSubSystem::Instance()->UnfulfilledPayments().at("gems").PaymentId, "pay-new");
}

// Gifts are addressed by Facebook id, so both players get one before anything is sent. The test
// then changes to the second player to list, claim and reply.
TEST_F(PlayerDataServerTest, GiftsSentByOnePlayerAreListedAndClaimedByTheOther) {
  server->Op({{"op", "facebookId"}, {"id", me}, {"facebookId", "fbA"}});
  auto b = server->AddPlayer("pB");
  server->Op({{"op", "facebookId"}, {"id", "pB"}, {"facebookId", "fbB"}});
  Protocol::CSendGifts send;
  send.add_target_facebook_ids("fbB");
  // Makes the empty gift info present. The listing below tells a sent gift from an ask by it.
  send.mutable_gift_info();
  EXPECT_TRUE((Call<Protocol::CSendGifts, Protocol::SSendGifts>(send).success));
  Protocol::CAskGifts ask;
  ask.add_target_facebook_ids("fbB");
  EXPECT_TRUE((Call<Protocol::CAskGifts, Protocol::SAskGifts>(ask).success));

  // Only the token changes; the login status set during SetUp still holds, and requests now count
  // as pB's.
  AccountManager::Instance()->SetLoginToken(b["token"], b["refreshToken"], b["tokenExpire"].get<uint64_t>());
  Protocol::SListGifts listed;
  // A failed call returns empty bytes, which parse without error into an empty message. The size
  // check after it is what catches that case.
  ASSERT_TRUE(listed.ParseFromString(Call<Protocol::CListGifts, Protocol::SListGifts>(Protocol::CListGifts()).reply));
  ASSERT_EQ(listed.gifts_size(), 2);
  EXPECT_EQ(listed.gifts(0).sender_facebook_id(), "fbA");
  EXPECT_TRUE(listed.gifts(0).has_gift_info());
  EXPECT_EQ(listed.gifts(1).gift_status(), Protocol::ASKED);
  EXPECT_FALSE(listed.gifts(1).has_gift_info());
  Protocol::CClaimGifts claim;
  claim.add_gift_ids(listed.gifts(0).gift_id());
  // Both ids are sent on purpose: the server returns only the one it accepted, so one id comes
  // back for two.
  claim.add_gift_ids(listed.gifts(1).gift_id());  // an ask is answered, not claimed
  Protocol::SClaimGifts claimed;
  ASSERT_TRUE(claimed.ParseFromString(Call<Protocol::CClaimGifts, Protocol::SClaimGifts>(claim).reply));
  ASSERT_EQ(claimed.gift_ids_size(), 1);
  EXPECT_EQ(claimed.gift_ids(0), listed.gifts(0).gift_id());
  Protocol::CReplyGifts reply;
  reply.add_gift_ids(listed.gifts(1).gift_id());
  Protocol::SReplyGifts replied;
  ASSERT_TRUE(replied.ParseFromString(Call<Protocol::CReplyGifts, Protocol::SReplyGifts>(reply).reply));
  EXPECT_EQ(replied.gift_ids_size(), 1);
  // Parsing clears the message first, so the old gifts do not linger. Their ids had to be read
  // before this point.
  ASSERT_TRUE(listed.ParseFromString(Call<Protocol::CListGifts, Protocol::SListGifts>(Protocol::CListGifts()).reply));
  EXPECT_EQ(listed.gifts_size(), 0);
}

TEST_F(PlayerDataServerTest, ACouponIsClaimedOnceAndAnUploadIsKept) {
  // The second reward is given without a value, and still has to arrive as an entry of its own.
  server->Op({{"op", "coupon"},
              {"coupon", {{"coupon_id", "C1"}, {"title", "Welcome"},
                          {"rewards", {{{"reward_type", "coin"}, {"reward_value", 100}}, {{"reward_type", "gem"}}}}}}});
  Protocol::CClaimCoupon claim;
  claim.set_coupon_id("C1");
  auto first = Call<Protocol::CClaimCoupon, Protocol::SClaimCoupon>(claim);
  ASSERT_TRUE(first.success);
  Protocol::SClaimCoupon coupon;
  ASSERT_TRUE(coupon.ParseFromString(first.reply));
  EXPECT_EQ(coupon.coupon().title(), "Welcome");
  ASSERT_EQ(coupon.coupon().rewards_size(), 2);
  EXPECT_EQ(coupon.coupon().rewards(0).reward_value(), 100u);
  // The same request again: the refusal has a code of its own, so a used coupon can be told from
  // other errors.
  auto second = Call<Protocol::CClaimCoupon, Protocol::SClaimCoupon>(claim);
  EXPECT_FALSE(second.success);
  EXPECT_EQ(second.code, Protocol::COUPON_ALREADY_CLAIMED_ERROR);

  Protocol::CUploadFile upload;
  upload.mutable_file()->set_file_type("png");
  // The length is given because the data begins with a zero byte; as a C string it would be empty.
  // The server's size of 3 shows that both zero bytes arrived.
  upload.mutable_file()->set_file_data(std::string("\x00\x01\x00", 3));
  auto up = Call<Protocol::CUploadFile, Protocol::SUploadFile>(upload);
  ASSERT_TRUE(up.success);
  Protocol::SUploadFile named;
  ASSERT_TRUE(named.ParseFromString(up.reply));
  EXPECT_EQ(named.file_rul(), "upload/1");
  auto kept = server->Op({{"op", "uploads"}})["uploads"];
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0]["size"], 3);
  EXPECT_EQ(kept[0]["type"], "png");
}

TEST_F(PlayerDataServerTest, TheConversationShowsPlayerAndServiceEntriesAndAppendsTheSentCopy) {
  // Email and revenue are put in the common record first, because the sent message is checked for
  // them further down.
  auto* common = QuenlowSDK::CommonRecord();
  common->SetEmail(std::string("pat@mail.example"));
  common->SetRevenueUSDCents(499);
  // Supplies the last_level of the sent message, 12 here. TearDown clears the hook.
  ContactUsModel::PassedLevels = [] { return 12u; };
  server->Op({{"op", "complain"}, {"id", me}, {"reply", "We are on it"},
              {"messages", {{{"message", "old"}, {"created_at", "1000"}},
                            {{"message", "answer"}, {"message_type", "REPLY"}, {"created_at", "2000"}},
                            {{"message", "hidden"}, {"message_type", 7}}}}});
  auto* model = ContactUsModel::Instance();
  model->Refresh();
  // Three messages are on the server and two are shown: the one with type 7 is left out.
  ASSERT_TRUE(FramesUntil([&] { return model->Conversation().size() == 2; }));
  // This entry had no message_type, which reads as the player's own; the next, with REPLY, is from
  // the service.
  EXPECT_TRUE(model->Conversation()[0].fromPlayer);
  EXPECT_FALSE(model->Conversation()[1].fromPlayer);
  EXPECT_EQ(model->Conversation()[1].createdAt, 2000u);

  // Refused before anything goes out.
  for (const std::string& bad : {std::string(), std::string(2001, 'x'), std::string("\xF0\x9F\x98\x80"), std::string("\xFF")}) {
    std::optional<bool> done;
    model->Send(bad, [&](bool ok) { done = ok; });
    // No frame has run since Send, so the refusal must be reported from within that call. The four
    // inputs are an empty text, one character too many, a four-byte character and bytes that are
    // not UTF-8.
    EXPECT_EQ(done, std::optional<bool>(false)) << bad.size();
  }
  // 2000 characters are the longest text accepted; 2001 was refused above.
  EXPECT_EQ(ContactUsModel::Check(std::string(2000, 'x')), ContactUsModel::SendCheck::Ok);
  EXPECT_EQ(Seen("CSendUserComplainMessage"), 0u);

  std::optional<bool> done;
  model->Send("Help me", [&](bool ok) { done = ok; });
  ASSERT_TRUE(FramesUntil([&] { return done.has_value(); }));
  EXPECT_EQ(done, std::optional<bool>(true));
  ASSERT_EQ(model->Conversation().size(), 3u) << "the sent copy, without listing again";
  EXPECT_EQ(model->Conversation()[2].message, "Help me");
  EXPECT_EQ(Seen("CListUserComplainMessage"), 1u);
  auto sent = Requests("CSendUserComplainMessage").at(0)["request"]["message"];
  EXPECT_EQ(sent["player_id"], me);
  EXPECT_EQ(sent["email"], "pat@mail.example");
  // A string because protobuf's JSON form writes 64-bit integers in quotes. The level below is a
  // plain number.
  EXPECT_EQ(sent["revenue_usd_cents"], "499");
  EXPECT_EQ(sent["last_level"], 12);
  EXPECT_EQ(sent["platform"], "PLATFORM_GOOGLE");
  // A player's message has the default type, which is not written.
  EXPECT_FALSE(sent.contains("message_type"));
  // The server's conversation now ends with the copy and the scripted reply; a new listing shows both.
  model->Refresh();
  // The two visible entries, the sent copy and the scripted reply make four. The hidden one stays
  // out here too.
  ASSERT_TRUE(FramesUntil([&] { return model->Conversation().size() == 4; }));
  EXPECT_EQ(model->Conversation()[3].message, "We are on it");
  // The address goes into the request but must not turn up in any log line.
  for (const auto& line : lines) EXPECT_EQ(line.find("pat@mail.example"), std::string::npos) << line;
}

TEST_F(PlayerDataServerTest, APersonaUploadedAndFetchedSurvivesARestartAndPropertiesArrive) {
  auto* common = QuenlowSDK::CommonRecord();
  common->SetEmail(std::string("pat@mail.example"));
  common->SetFacebookName(std::string("Pat Example"));
  auto* keeper = PlayerPropertiesManager::Instance();
  keeper->Upload();
  // Upload reports nothing back here, so the test asks the server until the persona is there.
  ASSERT_TRUE(FramesUntil([&] { return !server->Op({{"op", "personas"}, {"id", me}})["personas"].is_null(); }));
  auto stored = server->Op({{"op", "personas"}, {"id", me}})["personas"];
  EXPECT_EQ(stored["player_id"], me);
  EXPECT_EQ(stored["platform"], "android");
  EXPECT_EQ(stored["email"], "pat@mail.example");
  std::optional<bool> fetched;
  keeper->Sync([&](bool ok) { fetched = ok; });
  ASSERT_TRUE(FramesUntil([&] { return fetched.has_value(); }));
  EXPECT_EQ(fetched, std::optional<bool>(true));
  // Taken before the restart, as the value the reloaded manager has to match at the end.
  const std::string persona = keeper->PlayerProperties().SerializeAsString();
  // The persona holds the id as a number, while the login gave it as text.
  EXPECT_EQ(std::to_string(keeper->PlayerProperties().player_id()), me);
  EXPECT_EQ(keeper->PlayerProperties().facebook_name(), "Pat Example");
  for (const auto& line : lines)
    for (const char* personal : {"pat@mail.example", "Pat Example"})
      EXPECT_EQ(line.find(personal), std::string::npos) << line;

  // The numbers are passed as strings, which protobuf's JSON form accepts for integer fields.
  server->Op({{"op", "playerProperties"}, {"id", me},
              {"properties", {{"player_id", me}, {"login_count", "3"}, {"max_level_id", "17"}}}});
  Protocol::SGetPlayerProperties props;
  ASSERT_TRUE(props.ParseFromString(
      Call<Protocol::CGetPlayerProperties, Protocol::SGetPlayerProperties>(Protocol::CGetPlayerProperties()).reply));
  ASSERT_TRUE(props.has_player_properties());
  EXPECT_EQ(props.player_properties().max_level_id(), 17u);

  // Saving has to come before the reset, since the fresh manager can only load what was stored.
  engine::Prefs::Save();
  engine::Application::ResetForTests();
  PlayerPropertiesManager::Instance()->Load();
  // Comparing the encoded bytes covers every field at once, not only those checked above.
  EXPECT_EQ(PlayerPropertiesManager::Instance()->PlayerProperties().SerializeAsString(), persona);
}

}  // namespace
