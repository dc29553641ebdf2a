// What a full disk shows the player, as the desktop back end draws it off-screen on a phone and a tablet in
// English and German, kept as PNG files in the build folder: the notice and the leave question, their words
// inside their panels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/BoardPixels.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/WindowPort.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "tests/ui/WindowTesting.h"
#include "ui/windows/UIMsgBoxController.h"

namespace {

// One language and screen size to draw in. The test framework finds `PrintTo` through the type and
// uses it to name the parameter in its messages instead of dumping the bytes.
struct Shape {
  const char* locale;
  int width, height;
  friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.locale << "_" << s.width << "x" << s.height; }
};

class SdlDiskFullDrawTest : public ui_testing::WindowTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const Shape& s = GetParam();
    // The layout and the off-screen target must have the same size, so the resolution is set
    // before the screen is made from the same shape.
    engine::Screen::SetResolution(s.width, s.height);
    if (s.locale != LocalizationManager::Instance()->current_locale) {
      // Must succeed: the words are later compared with those of the current locale, so a switch
      // that did not happen would go unnoticed there.
      ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale(s.locale));
    }
    Framework::CoroutineManager::Instance()->Init();  // the message box opens a frame later
    screen = std::make_unique<halvory::testing::ShotScreen>(s.width, s.height);
    screen->Start();
  }
  // Undoes the set-up in reverse: drawing stops before the base class takes down the windows.
  void TearDown() override {
    halvory::testing::ShotScreen::Stop();
    WindowTest::TearDown();
  }
  // Gives names such as `disk-full-notice-de-720x1280`, so the pictures of the four shapes do not
  // overwrite one another.
  std::string Name(const char* what) const {
    const Shape& s = GetParam();
    return std::string("disk-full-") + what + "-" + s.locale + "-" + std::to_string(s.width) + "x" +
           std::to_string(s.height);
  }
  // The words of `key` show at `text`, whose box lies on the screen inside the panel at `panel`.
  static void ExpectWordsInPanel(UIWindow* window, const char* text, const char* panel, const std::string& key) {
    auto* t = window->transform()->Find(text);
    auto* p = window->transform()->Find(panel);
    // A failed assertion leaves only this helper, not the test that called it, but it does keep
    // the null pointers from being used below.
    ASSERT_NE(t, nullptr) << text;
    ASSERT_NE(p, nullptr) << panel;
    EXPECT_EQ(t->gameObject()->GetComponent<engine::Text>()->text(), LocalizationManager::Instance()->GetLocalizedString(key));
    // The first two numbers are the low edges and the last two the high ones. A shared edge still
    // counts as inside: text from 60 to 660 fits a panel from 40 to 680, text from 30 does not.
    const auto i = halvory::testing::ScreenRect(t), o = halvory::testing::ScreenRect(p);
    EXPECT_TRUE(i[0] >= o[0] && i[1] >= o[1] && i[2] <= o[2] && i[3] <= o[3]) << text << " leaves " << panel;
  }
  // Held by pointer because its size comes from the parameter, which is read in the set-up.
  std::unique_ptr<halvory::testing::ShotScreen> screen;
};

TEST_P(SdlDiskFullDrawTest, TheNoticeAndTheLeaveQuestionShowTheirWordsInsideTheirPanels) {
  // The set-up starts the screen but does not judge it; a failed start ends the test here with its
  // reason.
  ASSERT_TRUE(screen->ok()) << screen->error();
  ASSERT_TRUE(Framework::WindowPort::Alert(QuenlowSDK::Storage::StorageManager::diskFullNoticeKey));
  RunSeconds(0.6f);
  UIWindow* notice = M().GetOpenedWindowByPath("Common/Notice");
  ASSERT_NE(notice, nullptr);
  screen->Shoot(Name("notice"), notice->transform());
  ExpectWordsInPanel(notice, "Root/Text", "Root", QuenlowSDK::Storage::StorageManager::diskFullNoticeKey);
  // The notice is removed and given time to go, so the second picture shows the question alone.
  M().CloseWindow("Common/Notice", true);
  RunSeconds(1.0f);

  UIMsgBoxController::PopupInfo info;
  info.title = "&key.UI_POPUP_EXIT_Title";
  info.content = "&key.UI_POPUP_EXIT_Content_disk_full";
  info.txtOk = "&key.UI_button_ok";
  UIMsgBoxController::Popup(info);
  RunSeconds(0.6f);
  UIWindow* box = M().GetOpenedWindowByPath("Home/UIMsgBox");
  ASSERT_NE(box, nullptr);
  screen->Shoot(Name("leave"), box->transform());
  ExpectWordsInPanel(box, "GeneralPopupContent/Text", "GeneralPopupContent", info.content);
}

// Two languages on two screen sizes, a phone's and a tablet's.
INSTANTIATE_TEST_SUITE_P(Shapes, SdlDiskFullDrawTest,
                         ::testing::Values(Shape{"en", 720, 1280}, Shape{"de", 720, 1280}, Shape{"en", 1536, 2048},
                                           Shape{"de", 1536, 2048}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, hence
                           // `de_720x1280` here and not the hyphens of the picture names.
                           const Shape& s = info.param;
                           return std::string(s.locale) + "_" + std::to_string(s.width) + "x" + std::to_string(s.height);
                         });

}  // namespace
