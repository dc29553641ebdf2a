// The contact-us window as the desktop back end draws it off-screen, against the game test server, kept as a
// PNG in the build folder to look at: both kinds of cell, the field and the send button at the bottom.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/ui/Screen.h"
#include "ui/home/ContactUsTesting.h"
#include "ui/story/UINameInputField.h"

namespace ui_testing {
namespace {

constexpr int kW = 360, kH = 640;
constexpr const char* kLong =
    "Glad to help! If it happens again, note the level number and the time, then write to us here. Your stars, "
    "coins and lives are kept on your device and in your account, so nothing you earned is lost when the game "
    "closes while a level ends. Have a lovely day decorating!";

float Bottom(engine::Transform* t) {
  engine::Vector3 c[4];
  static_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
  return c[0].y;
}

class SdlContactUsDrawTest : public ContactUsServerTest {
 protected:
  void SetUp() override {
    ContactUsServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    screen.Start();
  }
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    ContactUsServerTest::TearDown();
  }
  halvory::testing::ShotScreen screen{kW, kH};
};

TEST_F(SdlContactUsDrawTest, TheConversationTheFieldAndTheSendButtonShow) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  server->Op({{"op", "complain"}, {"id", me},
              {"messages", {{{"message", "My stars are gone after the last level."}, {"created_at", "1767225600000"}},
                            {{"message", "Sorry! We gave them back. See https://help.example/stars"},
                             {"message_type", "REPLY"}, {"created_at", "1767229200000"}},
                            {{"message", "Thanks, they are back."}, {"created_at", "1767232800000"}},
                            {{"message", kLong}, {"message_type", "REPLY"}, {"created_at", "1767236400000"}}}}});
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(CellsReach(w, 4));
  w->InputField->SetText("Thank you");
  RunSeconds(0.8f);
  screen.Draw(engine::DrawList::Main());
  engine::Texture2D shot(kW, kH);
  EXPECT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/contact-us.png"));
  auto* send = w->transform()->Find(UIContactUsController::kSendPath);
  auto [x, y] = halvory::testing::RectCentrePixel(send, kH);
  EXPECT_GT(y, kH * 3 / 4) << "the send button sits where a thumb reaches";
  const engine::Color32 green = screen.At(x, y - 20);
  EXPECT_GT(green.g, green.r + 30) << "the send button is drawn";
  // The long reply's bubble holds all its lines, and the conversation ends on it, inside the view.
  auto* last = w->Content->GetChild(3);
  auto* lastText = TextAt(last, "DiglogBox/UIBg/Text");
  EXPECT_LE(lastText->preferredHeight(), static_cast<engine::RectTransform*>(lastText->transform())->rect().height + 1.0f);
  EXPECT_GE(Bottom(last->Find("DiglogBox")), Bottom(w->transform()->Find(std::string(UIContactUsController::kScrollPath) + "/Viewport")) - 1.0f);
  // The window's own labels fit their shapes; the cells' texts wrap inside theirs.
  for (const char* part : {"Root/BgPopupCommonBig", UIContactUsController::kInputPath, UIContactUsController::kSendPath})
    halvory::testing::ExpectTextsInsideTheirImages(w->transform()->Find(part)->gameObject());
}

}  // namespace
}  // namespace ui_testing
