// The mail window: one mail at a time, the reward list by count, claim labels, a claim that grants through
// the reward window and moves on, a failed claim that moves on too, and the back key.
#include <gtest/gtest.h>


#include "economy/DiamondModel.h"
#include "economy/mail/MailModel.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/InputTesting.h"
#include "support/UrlOpenerDouble.h"
#include "ui/widgets/text/LinkImageText.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"
#include "sdk/account/AccountManager.h"
#include "support/ApiTesting.h"
#include "ui/LinkTapTesting.h"
#include "ui/RewardTesting.h"
#include "ui/mail/UIMailController.h"
#include "ui/windows/UIGetRewardController.h"

using engine::testing::HttpReply;
using QuenlowSDK::Network::API::APIManager;
using namespace QuenlowSDK::Network::API::Protocol;

namespace {

// Fixture with two sources of mail: RoomMail puts a room reward straight into the model, and
// ServerMails has the model fetch a list from a loopback server. Either must be called before
// Open, since the window shows what the model holds and closes at once when there is nothing.
class UIMailControllerTest : public ui_testing::RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // From here on API calls go to the local server, so a test has to set a route before it
    // triggers the request.
    engine::testing::ConnectApiTo(server.Url(""));
    QuenlowSDK::Account::AccountManager::Instance()->SetLoginStatus(QuenlowSDK::Account::LoginStatus::LOGIN);
  }
  void TearDown() override {
    RewardTest::TearDown();
  }
  // Returns a reference into the live storage, so a check made after a claim sees the record as it
  // is then.
  static QuenlowSDK::Storage::StorageMailData& Saved() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->MailData();
  }
  void RoomMail(int32_t id, std::vector<int32_t> bonus) {
    // The row is a local variable, so the pointer handed to the model is good only until the call
    // returns.
    const RoomRewardRow row{id, std::move(bonus), 1, {}};
    MailModel::Instance()->SendRoomNodeRewardMail({&row});
  }
  void ServerMails(const std::vector<Mail>& mails) {
    SListMail reply;
    for (const auto& m : mails) *reply.add_mails() = m;
    server.Route("/api/mail", engine::testing::ApiOk(reply.SerializeAsString()));
    // Counts the mails already in the list as well: one room mail and one server mail make 2.
    // Waiting for the new mails alone would end too early when the list was not empty.
    const size_t want = MailModel::Instance()->MailList().size() + mails.size();
    MailModel::Instance()->RequestMailList();
    ASSERT_TRUE(FramesUntil([&] { return MailModel::Instance()->MailList().size() >= want; }));
  }
  bool FramesUntil(const std::function<bool()>& done) {
    return engine::testing::RunUntil(done, [this] { RunFrames(1); });
  }
  UIMailController* Open() { return dynamic_cast<UIMailController*>(M().OpenWindow(UINameConst::Mail)); }
  UIMailController* Opened() { return M().GetOpenedWindowByPath<UIMailController>(UINameConst::Mail); }
  UIGetRewardController* RewardWindow() { return M().GetOpenedWindowByPath<UIGetRewardController>(UINameConst::UIGetReward); }
  void CloseRewardWindow() {
    // The reward window does not take clicks as soon as it opens, so it is closed only once
    // canClick says so.
    ASSERT_TRUE(FramesUntil([&] { return RewardWindow() && RewardWindow()->canClick(); }));
    RewardWindow()->OnCloseClick();
    RunSeconds(1.0f);
  }

  engine::testing::LoopbackHttpServer server;
};

// Gives every reward the id 101 and the values 1, 2, 3 and so on. With 0 rewards the mail gets the
// layout without a reward list.
Mail MakeMail(const std::string& id, int rewards, const std::string& button = "", const std::string& link = "") {
  Mail m;
  m.set_mail_id(id);
  m.mutable_mail_info()->set_title("Title " + id);
  m.mutable_mail_info()->set_message("Text " + id);
  m.set_button_key(button);
  m.set_link(link);
  for (int i = 0; i < rewards; ++i) {
    auto* r = m.add_rewards();
    r->set_reward_id(101);
    r->set_reward_value(static_cast<uint32_t>(i + 1));
  }
  return m;
}

TEST_F(UIMailControllerTest, ShowsOneMailAtATimeWithTheRewardListForItsCount) {
  // Three and four rewards lie on either side of the switch from the short list to the long one,
  // and a mail without rewards uses the other layout.
  ServerMails({MakeMail("three", 3), MakeMail("four", 4), MakeMail("none", 0, "UI_button_ok")});
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  auto* t = w->transform();
  // The model puts "Server_" before the id the server sent; room mails get "RoomReward_" in the
  // same way.
  ASSERT_EQ(w->CurMail()->GetID(), "Server_three");
  EXPECT_TRUE(ActiveAt(t, "Root/MailItem/RightGroup"));
  EXPECT_FALSE(ActiveAt(t, "Root/MailItem/RightGroupNone"));
  EXPECT_TRUE(ActiveAt(t, "Root/MailItem/RightGroup/Scroll ViewReward"));
  EXPECT_FALSE(ActiveAt(t, "Root/MailItem/RightGroup/Scroll ViewRewards"));
  EXPECT_EQ(TextAt(t, "Root/MailItem/RightGroup/Title")->text(), "Title three");
  EXPECT_EQ(TextAt(t, "Root/MailItem/RightGroup/Scroll ViewText/Viewport/Content/Text")->text(), "Text three");
  EXPECT_EQ(TextAt(t, "Root/MailItem/RightGroup/ButtonClaim/Text")->text(),
            LocalizationManager::Instance()->GetLocalizedString("UI_button_claim_text"));
  // The items count from 0, so Item2 is the last of three and Item3 below the last of four.
  EXPECT_TRUE(ActiveAt(t, "Root/MailItem/RightGroup/Scroll ViewReward/Viewport/Content/Item2"));

  w->SetMailData(MailModel::Instance()->MailList()[1]);
  EXPECT_FALSE(ActiveAt(t, "Root/MailItem/RightGroup/Scroll ViewReward"));
  EXPECT_TRUE(ActiveAt(t, "Root/MailItem/RightGroup/Scroll ViewRewards"));
  EXPECT_TRUE(ActiveAt(t, "Root/MailItem/RightGroup/Scroll ViewRewards/Viewport/Content/Item3"));

  w->SetMailData(MailModel::Instance()->MailList()[2]);
  EXPECT_FALSE(ActiveAt(t, "Root/MailItem/RightGroup"));
  EXPECT_TRUE(ActiveAt(t, "Root/MailItem/RightGroupNone"));
  // The mail's own button key replaces the usual claim label.
  EXPECT_EQ(TextAt(t, "Root/MailItem/RightGroupNone/ButtonClaim/Text")->text(),
            LocalizationManager::Instance()->GetLocalizedString("UI_button_ok"));
  EXPECT_EQ(TextAt(t, "Root/MailItem/RightGroupNone/Scroll View/Viewport/Content/Text")->text(), "Text none");

  PressBack();
  EXPECT_EQ(Opened(), nullptr) << "the back key closes the window";
  EXPECT_EQ(MailModel::Instance()->MailList().size(), 3u) << "closing claims nothing";
}

// Where the link of a rich text lies in its source, whatever surrounds it.
TEST(LinkImageTextTest, ALinkSpansItsShownTextOnly) {
  // One address is bare and one in quotes, as both forms must be understood.
  const std::string text = "Read <a href=https://a.example/x>the news</a> or <a href=\"https://b.example\">b</a>";
  auto links = LinkImageText::Links(text);
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].url, "https://a.example/x");
  // The span is half open: begin is the first shown character and end lies one past the last.
  EXPECT_EQ(text.substr(links[0].begin, links[0].end - links[0].begin), "the news");
  EXPECT_EQ(links[1].url, "https://b.example") << "quotes dropped";
  // The places tried are before, between and inside the links, and within a tag's own markup.
  // "href" belongs to the tag and is never shown, so it must not count as part of the link.
  const struct {
    size_t at;
    const char* url;
  } cases[] = {{text.find("Read"), nullptr}, {text.find("the"), "https://a.example/x"},
               {text.find("news") + 3, "https://a.example/x"}, {text.find(" or"), nullptr},
               {text.rfind('b'), "https://b.example"}, {text.find("href"), nullptr}};
  for (const auto& c : cases) {
    auto url = LinkImageText::LinkAt(text, static_cast<int32_t>(c.at));
    // A null url in the table means no link there; both sides then become an empty string.
    EXPECT_EQ(url.value_or(""), c.url ? c.url : "") << c.at;
  }
  // The tag takes 10 characters and "open" 4 more, so the end is 14, the length of the whole text.
  EXPECT_EQ(LinkImageText::Links("<a href=x>open").at(0).end, 14) << "an unclosed link runs to the end";
  EXPECT_TRUE(LinkImageText::Links("plain <b>text</b>").empty());
}

// A tap on the glyphs of a link in a mail's text hands its address to the link opener; a tap on the plain
// text beside it opens nothing.
TEST_F(UIMailControllerTest, ATapOnALinkInTheMailTextOpensItsAddress) {
  // Without rewards the mail is shown in RightGroupNone, which is where the text is looked up
  // below.
  Mail mail = MakeMail("link", 0);
  mail.mutable_mail_info()->set_message("Hello <a href=https://news.example/read>read more</a>");
  ServerMails({mail});
  // Installed before the first tap so that addresses are recorded instead of being opened; the
  // handle is kept to read them back.
  auto opener = engine::testing::RecordingUrlOpener::Install();
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  // The text must have been laid out before the position of a glyph can be asked for.
  RunFrames(2);
  auto* text = TextAt(w->transform(), "Root/MailItem/RightGroupNone/Scroll View/Viewport/Content/Text");
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(text->gameObject()->GetComponent<LinkImageText>());
  // The plain word is tapped first, while the record is still empty, so a tap that wrongly opens
  // something cannot hide behind the real link.
  engine::testing::Tap(ui_testing::GlyphCentre(*text, "Hello"));
  RunFrames(2);
  EXPECT_TRUE(opener->opened.empty());
  engine::testing::Tap(ui_testing::GlyphCentre(*text, "more"));
  RunFrames(2);
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://news.example/read"});
  EXPECT_EQ(Opened(), w) << "the window stays";
}

TEST_F(UIMailControllerTest, AClaimGrantsThroughTheRewardWindowAndAFailedClaimMovesOnToo) {
  RoomMail(7, {1, 2});  // 50 + 100 diamonds
  ServerMails({MakeMail("srv", 1)});
  SClaimMail wrong;
  // The reply is well formed but names another mail than the one claimed, which makes the claim
  // fail.
  wrong.set_mail_id("other");
  server.Route("/api/mail/claim", engine::testing::ApiOk(wrong.SerializeAsString()));
  const int32_t before = DiamondModel::Instance()->DiamondNumber();
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CurMail()->GetID(), "RoomReward_7");
  TapAt(w, "Root/MailItem/RightGroup/ButtonClaim");
  // Checked while the reward window is still up: the diamonds do not wait for it to be closed.
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), before + 150) << "granted with the claim";
  EXPECT_FALSE(Saved().RoomRewards().Contains(7)) << "and the claim recorded beside it";
  // The mail window moves on to the next mail after the reward window is gone, so this must come
  // before looking at the current mail.
  CloseRewardWindow();
  ASSERT_NE(Opened(), nullptr);
  ASSERT_EQ(w->CurMail()->GetID(), "Server_srv");
  TapAt(w, "Root/MailItem/RightGroup/ButtonClaim");
  ASSERT_TRUE(FramesUntil([&] { return Opened() == nullptr; })) << "the last mail closes the window, even failed";
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), before + 150);
  EXPECT_EQ(MailModel::Instance()->MailList().size(), 1u) << "the refused mail stays for the next opening";
}

TEST_F(UIMailControllerTest, OpeningWithAnEmptyMailboxClosesAtOnce) {
  Open();
  // The window may go through its closing before it disappears, so it gets a second to do so.
  RunSeconds(1.0f);
  EXPECT_EQ(Opened(), nullptr);
}

}  // namespace
