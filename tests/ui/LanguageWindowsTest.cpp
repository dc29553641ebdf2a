// The language windows: the list opened from the settings page, its back key, a choice stored before the game
// goes back to loading; the choose window's toggles and OK; the debug viewer's pages.
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Selectable.h"
#include "framework/core/UINameConst.h"
#include "framework/scene/SceneNavigator.h"
#include "services/LocaleConfigManager.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"
#include "ui/RewardTesting.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/windows/UILanguageController.h"

namespace ui_testing {
namespace {

// Drives the language windows through their own buttons, toggles and handlers, and checks the
// current locale, the stored one and the number of returns to loading. The fixture replaces the
// scene navigator's callbacks with stubs, the last of which only counts, so a choice can be
// followed to its end without a real reload. Closing takes time: the tests run a second of frames
// before expecting a window to be gone, and what they check before that wait fixes the order of
// storing and closing.
class LanguageWindowsTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    Framework::SceneNavigator::Serve({[] { return true; }, [] { return SceneType::Home; }, [](SceneType) {},
                                      nullptr, [this] { ++backToLogin; }});
  }
  // Reads the locale from the storage record rather than the localization manager, so the two can
  // be checked separately. A locale that was never set reads as an empty string.
  static std::string Stored() {
    auto* common = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageCommon>();
    return common->Locale().value_or("");
  }
  // Returns void because a fatal assertion needs that. A missing node ends only this helper, and
  // the calling test goes on.
  static void Click(UIWindow* w, const std::string& path) {
    auto* t = w->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    t->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  }
  int backToLogin = 0;
};

TEST_F(LanguageWindowsTest, TheSettingsPageOpensTheListWhoseChoiceIsStoredAndReloadsTheGame) {
  auto page = engine::Instantiate(engine::Resources::Load<engine::Prefab>(UISetPart::PrefabPath));
  ASSERT_TRUE(page);
  page->AddComponent<UISetPart>();
  page->transform()->Find(UISetPart::kLanguageButton)->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  RunFrames(2);
  auto* list = M().GetOpenedWindowByPath<UILanguageController>(UINameConst::UILanguage);
  ASSERT_NE(list, nullptr) << "the settings page opens the language list";
  ASSERT_EQ(list->Items().size(), 5u);
  auto* content = list->transform()->Find(UILanguageController::kContent);
  EXPECT_FALSE(content->Find("Button")->gameObject()->activeSelf()) << "the template is hidden";
  auto* german = content->Find("Button_de");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->Find("Button/Text")->gameObject()->GetComponent<engine::Text>()->text(), "Deutsch");
  EXPECT_TRUE(content->Find("Button_en/Button/UIBgChoose")->gameObject()->activeSelf());
  EXPECT_FALSE(german->Find("Button/UIBgChoose")->gameObject()->activeSelf());
  EXPECT_EQ(list->transform()->Find("Root/BgPopupCommonMedium/Title")->gameObject()->GetComponent<engine::Text>()->text(),
            "Language");

  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UILanguage), nullptr) << "the back key closes the list";

  // The earlier pointer belonged to the window that has closed, so it is replaced before the items
  // are used again.
  list = M().OpenWindow<UILanguageController>(UINameConst::UILanguage);
  RunFrames(2);
  list->Items()[0]->OnClicked();  // English, the current one
  RunSeconds(1.0f);
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UILanguage), nullptr) << "the current language changes nothing";
  list->Items()[1]->OnClicked();
  // Must be read before any more frames run: the click alone leaves "en" in place, and the change
  // to "de" shows only after the wait below.
  EXPECT_EQ(LocalizationManager::Instance()->current_locale, "en") << "the list sets the locale once it has closed";
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UILanguage), nullptr);
  EXPECT_EQ(LocalizationManager::Instance()->current_locale, "de");
  EXPECT_EQ(Stored(), "de");
  // Exactly one: neither the back key nor the click on the current language has sent the game
  // back.
  EXPECT_EQ(backToLogin, 1);
  EXPECT_EQ(LocalizationManager::Instance()->GetLocalizedString("UI_language_title"), "Sprache");
}

TEST_F(LanguageWindowsTest, TheChooseWindowKeepsOneToggleOnAndOkStoresItFirst) {
  auto* w = M().OpenWindow<UIChooseLanguageController>(UINameConst::UIChooseLanguage);
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  // Captures the window variable by reference, so it looks in whichever window that variable holds
  // when called.
  auto toggle = [&](const std::string& code) {
    return w->transform()->Find(std::string(UIChooseLanguageController::kContent) + "/Toggle_" + code)->gameObject()
        ->GetComponent<engine::Toggle>();
  };
  EXPECT_EQ(w->Selected(), "en");
  EXPECT_TRUE(toggle("en")->isOn());
  toggle("en")->SetIsOn(false);
  EXPECT_TRUE(toggle("en")->isOn()) << "tapping the selected toggle leaves it selected";
  toggle("fr")->SetIsOn(true);
  EXPECT_EQ(w->Selected(), "fr");
  EXPECT_FALSE(toggle("en")->isOn());
  Click(w, "Root/UI/ButtonOK");
  // Unlike the list, this window is checked with no frame run since the click: locale and storage
  // must both have changed already.
  EXPECT_EQ(LocalizationManager::Instance()->current_locale, "fr") << "set before the window closes";
  EXPECT_EQ(Stored(), "fr");
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIChooseLanguage), nullptr);
  EXPECT_EQ(backToLogin, 1);

  // The locale is now "fr", so pressing OK without touching a toggle confirms the current language
  // and the count must stay at 1.
  w = M().OpenWindow<UIChooseLanguageController>(UINameConst::UIChooseLanguage);
  RunFrames(2);
  Click(w, "Root/UI/ButtonOK");
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIChooseLanguage), nullptr);
  EXPECT_EQ(backToLogin, 1) << "OK with the current language only closes";
}

TEST_F(LanguageWindowsTest, TheDebugViewerPagesByAHundredLinesAndSaysWhenThereIsNothing) {
  auto* w = M().OpenWindow<UILanguageDebugTmpController>(UINameConst::DebugLocale);
  ASSERT_NE(w, nullptr);
  RunFrames(2);
  auto text = [&](const char* path) { return w->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text(); };
  EXPECT_EQ(text("Root/Scroll View/Viewport/Content/Text"), "No Data for en") << "the shipped table has no story or mail keys";
  // With no pages to show, both steps only have to get through without a crash; nothing is
  // asserted about them.
  w->OnNext();
  w->OnPrev();
  M().CloseWindow(UINameConst::DebugLocale, true);
  RunFrames(2);

  // Builds a JSON array of 250 rows, Story_0 to Story_249, with a comma before each row but the
  // first. Row 0 reads {"Key":"Story_0","Value":"t"}.
  std::string rows = "[";
  for (int i = 0; i < 250; ++i) rows += std::string(i ? "," : "") + R"({"Key":"Story_)" + std::to_string(i) + R"(","Value":"t"})";
  LocaleConfigManager::Instance()->AddLocaleConfig("en", rows + "]");
  // The window is opened again after the rows are added, and the text lambda follows the
  // reassigned pointer to it.
  w = M().OpenWindow<UILanguageDebugTmpController>(UINameConst::DebugLocale);
  RunFrames(2);
  // 250 lines at 100 a page give pages of 100, 100 and 50. The assertion is fatal because page
  // index 2 is read further down.
  ASSERT_EQ(w->Pages().size(), 3u);
  EXPECT_EQ(text("Root/PageText"), "0");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix of
  // the page.
  EXPECT_EQ(text("Root/Scroll View/Viewport/Content/Text").rfind("Story_0 ----> t\n", 0), 0u);
  w->OnPrev();
  EXPECT_EQ(w->CurrentPage(), 0);
  // Three steps from page 0 go to 1, then 2, then stay at 2, as the last page is the limit;
  // stepping back from 0 stayed at 0 in the same way.
  w->OnNext();
  w->OnNext();
  w->OnNext();
  EXPECT_EQ(w->CurrentPage(), 2);
  EXPECT_EQ(text("Root/PageText"), "2");
  size_t lines = 0;
  // Each row ends in a newline, so counting newlines counts rows: Story_200 to Story_249 make 50.
  for (char c : w->Pages()[2]) lines += c == '\n';
  EXPECT_EQ(lines, 50u);
}

}  // namespace
}  // namespace ui_testing
