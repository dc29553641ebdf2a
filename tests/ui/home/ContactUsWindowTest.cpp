// The contact-us window headless against the game test server: the conversation with both cells, sending
// through the send button, the notices, the offline listing, the text field's limits and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "network/APIManager.h"
#include "sdk/util/DebugUtil.h"

#include "support/InputTesting.h"
#include "support/UrlOpenerDouble.h"
#include "ui/LinkTapTesting.h"
#include "ui/home/ContactUsTesting.h"
#include "ui/windows/ContactUsMyCellController.h"
#include "ui/windows/ContactUsOtherCellController.h"
#include "ui/story/UINameInputField.h"
#include "ui/windows/NoticeController.h"

namespace ui_testing {
namespace {

using Cell = engine::Transform;

// Follows a conversation from the server's scripted messages to the cells under the window's
// content, telling the player's cells from the replies by the controller component each carries.
// Requests are answered over later frames, so the tests wait on cell counts or on the waiting
// window before they read anything. The server's request log shows what was really sent. The text
// field test needs no server and uses the plain reward fixture.
bool Mine(Cell* cell) { return static_cast<bool>(cell->gameObject()->GetComponent<ContactUsMyCellController>()); }
bool Theirs(Cell* cell) {
  return static_cast<bool>(cell->gameObject()->GetComponent<ContactUsOtherCellController>());
}

TEST_F(ContactUsServerTest, TheConversationShowsBothCellsAndASentMessageJoinsItThenTheReplyOnReopening) {
  // Three messages are scripted but two cells are expected, since message type 7 is not a kind the
  // window shows. The reply is held back until the player sends something.
  server->Op({{"op", "complain"}, {"id", me}, {"reply", "We are on it"},
              {"messages", {{{"message", "my <b>old</b> one"}, {"created_at", "1000"}},
                            {{"message", "see https://help.example/faq"}, {"message_type", "REPLY"}, {"created_at", "2000"}},
                            {{"message", "hidden"}, {"message_type", 7}}}}});
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(WaitingShown()) << "the listing is covered";
  ASSERT_TRUE(CellsReach(w, 2)) << "the unknown kind is skipped";
  RunFrames(3);
  EXPECT_FALSE(WaitingShown());
  Cell* first = w->Content->GetChild(0);
  Cell* second = w->Content->GetChild(1);
  EXPECT_TRUE(Mine(first));
  EXPECT_TRUE(Theirs(second));
  // The player's own markup must appear as typed, so the cell holds the escaped form and the bold
  // tags do not take effect.
  EXPECT_EQ(TextAt(first, "DiglogBox/UIBg/Text")->text(), ContactUsCellBase::EscapeRichText("my <b>old</b> one"));
  EXPECT_NE(TextAt(second, "DiglogBox/UIBg/Text")->text().find("<a href=https://help.example/faq>"), std::string::npos);
  // A tap on the link hands its address to the link opener.
  auto opener = engine::testing::RecordingUrlOpener::Install();
  engine::testing::Tap(GlyphCentre(*TextAt(second, "DiglogBox/UIBg/Text"), "faq</a>"));
  RunFrames(2);
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://help.example/faq"});

  // An empty field: the notice, nothing sent.
  TapAt(w, UIContactUsController::kSendPath);
  auto* notice = M().GetOpenedWindowByPath<NoticeController>(UINameConst::UINotice);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Data()->DescString, "&key.UI_contactus_panel_input_popup_text");
  notice->OnClickCloseButton();
  RunSeconds(1.0f);

  // Only spaces are a message; the sent copy joins the end without listing again.
  w->InputField->SetText("   ");
  TapAt(w, UIContactUsController::kSendPath);
  // Two listed cells and the sent copy make three.
  ASSERT_TRUE(CellsReach(w, 3));
  RunFrames(3);
  EXPECT_FALSE(WaitingShown());
  EXPECT_TRUE(Mine(w->Content->GetChild(2)));
  EXPECT_EQ(w->InputField->text(), "");
  // Read after both taps on send, so a single send request also proves that the empty field sent
  // nothing, and a single listing that the sent copy was added locally.
  const auto all = server->Requests();
  size_t lists = 0, sends = 0;
  for (auto& r : all) {
    lists += r["name"] == "CListUserComplainMessage";
    sends += r["name"] == "CSendUserComplainMessage";
  }
  EXPECT_EQ(lists, 1u);
  EXPECT_EQ(sends, 1u);

  // Back closes it; opened again it lists the whole conversation, the scripted reply last.
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIContactUs), nullptr);
  w = Open();
  // Four cells now come from the server: the two shown before, the message of spaces and the
  // scripted reply.
  ASSERT_TRUE(CellsReach(w, 4));
  EXPECT_TRUE(Theirs(w->Content->GetChild(3)));
  RunFrames(3);
  EXPECT_EQ(TextAt(w->Content->GetChild(3), "DiglogBox/UIBg/Text")->text(), "We are on it");
  // A vertical position of 0 is the bottom of the scroll range, where the last cell lies.
  EXPECT_NEAR(w->ScrollView->verticalNormalizedPosition(), 0.0f, 0.01f) << "the newest message is shown";
  TapAt(w, UIContactUsController::kClosePath);
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIContactUs), nullptr);
}

TEST_F(ContactUsServerTest, AFailedSendShowsItsNoticeAndKeepsTheTextAndOfflineTheConversationStaysEmpty) {
  auto* w = Open();
  ASSERT_TRUE(CellsReach(w, 0));
  // A count of zero can already hold before the listing is answered, so the test also waits for
  // the cover to go before it scripts the failure.
  ASSERT_TRUE(FramesUntil([&] { return !WaitingShown(); }));
  server->Script("CSendUserComplainMessage", {{"errno", 2}, {"errmsg", "busy"}});
  std::vector<std::string> errors;
  // Collects error lines only; the sink writes into a local vector, so it must be removed before
  // that vector dies.
  QuenlowSDK::DebugUtil::SetSink([&](QuenlowSDK::DebugLogLevel level, const std::string& line) {
    if (level == QuenlowSDK::DebugLogLevel::Error) errors.push_back(line);
  });
  // A failed ASSERT returns from the test early, and this destructor still removes the sink.
  // Declared after the vector, it is destroyed first.
  struct SinkOff {
    ~SinkOff() { QuenlowSDK::DebugUtil::SetSink(nullptr); }
  } sinkOff;
  w->InputField->SetText("Help me");
  TapAt(w, UIContactUsController::kSendPath);
  NoticeController* notice = nullptr;
  // The condition stores the window it finds, so the pointer is set once the wait succeeds.
  ASSERT_TRUE(FramesUntil([&] { return (notice = M().GetOpenedWindowByPath<NoticeController>(UINameConst::UINotice)); }));
  EXPECT_EQ(notice->Data()->DescString, "&key.UI_contactus_panel_send_err_text");
  EXPECT_FALSE(WaitingShown());
  EXPECT_EQ(w->InputField->text(), "Help me") << "kept for a retry";
  EXPECT_EQ(w->Content->childCount(), 0);
  // Logging stops here so the collected lines stay fixed while they are searched; the guard later
  // just clears the sink again.
  QuenlowSDK::DebugUtil::SetSink(nullptr);
  const std::string said = "ContactUs send message failed errno = " + QuenlowSDK::Network::API::ErrorCodeName(2) + " errmsg = busy";
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& l) { return l.find(said) != std::string::npos; }))
      << "no line \"" << said << "\"";
  notice->OnClickCloseButton();
  RunSeconds(1.0f);
  PressBack();
  RunSeconds(1.0f);

  // The network goes off before opening, so the listing itself fails; the cover must still go
  // away.
  engine::testing::SetApiNetwork(false);
  w = Open();
  ASSERT_TRUE(FramesUntil([&] { return !WaitingShown(); }));
  RunFrames(2);
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/UI/OfflineText")) << "closed silently: no offline note";
  EXPECT_EQ(w->Content->childCount(), 0);
}

TEST_F(RewardTest, TheTextFieldDropsEmojiAndHoldsTheLimit) {
  auto* w = M().OpenHomeWindow<UIContactUsController>(UINameConst::UIContactUs);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->InputField);
  const std::string smile = "\xF0\x9F\x98\x80";
  // The long case is 2000 characters but 2001 bytes, as é takes two: a limit counted in bytes
  // would drop one x too many. In the broken case the literal is split after \xFF because the b
  // would otherwise be read as another hex digit.
  struct Case {
    std::string typed, kept;
  } cases[] = {
      {"hi " + smile + "!", "hi !"},
      {"é" + std::string(1999, 'x') + "yz", "é" + std::string(1999, 'x')},  // characters, not bytes
      {"a\xFF" "b\xC0\xAF", "ab"},                                          // broken UTF-8
      {"  ", "  "},
  };
  for (const auto& c : cases) {
    // Emptied first, so what is kept depends on this case's text alone.
    w->InputField->SetText("");
    w->InputField->SetText(c.typed);
    EXPECT_EQ(w->InputField->text(), c.kept) << c.typed.substr(0, 12);
    // Whatever the field keeps must also pass the check made on sending, including the text at the
    // full limit and the one of two spaces.
    EXPECT_EQ(ContactUsModel::Check(c.kept), ContactUsModel::SendCheck::Ok);
  }
}

}  // namespace
}  // namespace ui_testing
