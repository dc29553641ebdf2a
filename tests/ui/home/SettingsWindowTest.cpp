// The settings window and the settings page: the switches with their clicks and tick, stored in the save
// record; the version and id texts; binding; the follow-up windows after the close; the back key.
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/media/Haptics.h"
#include "engine/media/MediaCommon.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/UINameConst.h"
#include "sdk/account/AccountManager.h"
#include "services/AudioManager.h"
#include "services/HapticsManager.h"
#include "services/LocaleConfigManager.h"
#include "services/SetModel.h"
#include "storage/records/StorageTarv.h"
#include "support/AudioProbe.h"
#include "ui/RewardTesting.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/home/UISetController.h"
#include "ui/windows/NoticeController.h"

namespace ui_testing {
namespace {

using QuenlowSDK::Storage::StorageTarv;

// The tests read a click's effect from three places: the save record, the active icons and texts,
// and the logs of sounds and haptic requests. Controls are driven through their button events or
// handlers, while time moves only when a test runs frames or seconds, so a check right after a
// call sees what that call did at once.
class SettingsWindowTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    LocaleConfigManager::Instance()->InitConfigs();
    engine::MediaRequestLog::SetRecording(true);
    HapticsManager::Init();
    Framework::CoroutineManager::Instance()->Init();  // the binding answers through it
  }
  static StorageTarv* Tarv() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageTarv>();
  }
  // The window gets 0.6 seconds after opening before a test touches it. The pointer is handed back
  // unchecked, so a null reaches the caller.
  UISetController* Open() {
    auto* w = M().OpenWindow<UISetController>(UINameConst::Settings);
    RunSeconds(0.6f);
    return w;
  }
  // Clicks the button at `path` below `root`, then counts the effects of `clip` that started and the ticks.
  struct Heard {
    // Clicks count only the clip asked for, while ticks count haptic requests of every kind.
    size_t clicks = 0, ticks = 0;
  };
  // Both logs are compared by length before and after the click: with 3 sounds before and 4 after,
  // only the entry at index 3 is looked at, so earlier clicks don't count again. The event is
  // invoked directly, with no touch sent through the screen, so a hit doesn't prove that the
  // button can be reached. A wrong path fails the test and returns zeros instead of stopping it.
  Heard Click(engine::Transform* root, const std::string& path, const std::string& clip) {
    auto* t = root->Find(path);
    EXPECT_NE(t, nullptr) << path;
    if (!t) return {};
    const size_t before = engine::Haptics::requests().size();
    const auto sounds = audio_testing::SoundNames();
    t->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    Heard heard;
    heard.ticks = engine::Haptics::requests().size() - before;
    auto after = audio_testing::SoundNames();
    for (size_t i = sounds.size(); i < after.size(); ++i) heard.clicks += after[i] == clip;
    return heard;
  }
};

TEST_F(SettingsWindowTest, TheWindowsSoundSwitchIsSilentGoingOffAndHeardComingOnAndIsStored) {
  auto* w = Open();
  ASSERT_NE(w, nullptr);
  auto* root = w->transform();
  EXPECT_FALSE(ActiveAt(root, "Root/MiddleGroup")) << "the page's controls are not the window's";
  EXPECT_TRUE(ActiveAt(root, "Root/ButtonGroupBottom/SoundButton/OpenIcon"));
  const std::string sound = "Root/ButtonGroupBottom/SoundButton";
  Heard off = Click(root, sound, "yx_botton_tip");
  // The switch has to change the setting before it plays its click. Playing first would give 1
  // here and 0 on the way back, the reverse of what is expected. Vibration is still on, hence the
  // single tick.
  EXPECT_EQ(off.clicks, 0u) << "switching effects off plays no click";
  EXPECT_EQ(off.ticks, 1u);
  EXPECT_TRUE(Tarv()->SoundEffectClose());
  EXPECT_TRUE(Quenlow::AudioManager::SoundClose());
  EXPECT_TRUE(ActiveAt(root, sound + "/CloseIcon"));
  EXPECT_FALSE(ActiveAt(root, sound + "/OpenIcon"));
  Heard on = Click(root, sound, "yx_botton_tip");
  EXPECT_EQ(on.clicks, 1u) << "switching them on is heard";
  EXPECT_FALSE(Tarv()->SoundEffectClose());

  // Music plays its click before the switch and pauses the music.
  QuenlowSDK::Audio::AudioManager::PlayMusic(engine::AudioClip::Create("m", 44100 * 30, 1, 44100), 1.0f, true, true);
  Heard music = Click(root, "Root/ButtonGroupBottom/MusicButton", "yx_botton_tip");
  // The click is an effect, so it needs the sound switch that was turned back on above; the music
  // setting doesn't govern it.
  EXPECT_EQ(music.clicks, 1u);
  EXPECT_TRUE(Tarv()->MusicClose());
  EXPECT_TRUE(audio_testing::CurrentMusic()->paused);
  // With vibration off no control vibrates.
  SetModel::Instance()->SetVibrateClose(true);
  // This second click does two jobs: it shows that no tick is requested, and it turns music on
  // again, which the next line checks by the track being unpaused.
  EXPECT_EQ(Click(root, "Root/ButtonGroupBottom/MusicButton", "yx_botton_tip").ticks, 0u);
  EXPECT_FALSE(audio_testing::CurrentMusic()->paused);

  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::Settings), nullptr) << "the back key closes the window";
}

TEST_F(SettingsWindowTest, ThePageSwitchesVibrationJudgingTheTickByTheOldValue) {
  // Music is switched off before the part exists. No frame runs between adding the part and the
  // checks below, so the part must take its state from the model as it is added.
  SetModel::Instance()->SetMusicClose(true);
  auto page = engine::Instantiate(engine::Resources::Load<engine::Prefab>(UISetPart::PrefabPath));
  ASSERT_TRUE(page);
  auto part = page->AddComponent<UISetPart>();
  auto* root = page->transform();
  const std::string content = UISetPart::kContent;
  EXPECT_FALSE(ActiveAt(root, "Root/ButtonGroupTop")) << "the window's controls are not the page's";
  EXPECT_TRUE(ActiveAt(root, content + "TopGroup/ToggleMusic/Background/UIClose")) << "music was off";
  EXPECT_FALSE(ActiveAt(root, content + "TopGroup/ToggleSound/Background/UIClose"));
  EXPECT_FALSE(ActiveAt(root, content + "ButtonRestorePurchase"));
  EXPECT_FALSE(ActiveAt(root, content + "ButtonSignInApple"));
  EXPECT_TRUE(ActiveAt(root, content + "ButtonSignInFaceBook"));
  const std::string vibrate = content + "TopGroup/ToggleVibrate";
  EXPECT_EQ(TextAt(root, vibrate + "/Background/Text")->text(), "On");
  EXPECT_EQ(TextAt(root, vibrate + "/Background/Text")->rectTransform()->anchorMax().x, 0.5f)
      << "on, the knob is at the right end: the word takes the left half";

  Heard off = Click(root, vibrate, "click_common_1");
  // The tick follows the old value, so on to off gives 1 and off to on gives 0. Judging by the new
  // value would swap the two.
  EXPECT_EQ(off.ticks, 1u) << "judged before the switch: still on";
  EXPECT_EQ(off.clicks, 1u);
  EXPECT_TRUE(Tarv()->VibrateClose());
  EXPECT_EQ(TextAt(root, vibrate + "/Background/Text")->text(), "Close");
  EXPECT_EQ(TextAt(root, vibrate + "/Background/Text")->rectTransform()->anchorMin().x, 0.5f)
      << "off, the knob is at the left end: the word takes the right half";
  Heard on = Click(root, vibrate, "click_common_1");
  EXPECT_EQ(on.ticks, 0u) << "switching vibration on does not vibrate on that click";
  EXPECT_FALSE(Tarv()->VibrateClose());

  Heard sound = Click(root, content + "TopGroup/ToggleSound", "click_common_1");
  // The same step on the window gives 0 clicks, because there the setting changes first. The two
  // orders differ on purpose in these tests, so code shared between window and page must keep
  // both.
  EXPECT_EQ(sound.clicks, 1u) << "the page clicks before the switch";
  EXPECT_TRUE(Tarv()->SoundEffectClose());
  EXPECT_TRUE(ActiveAt(root, content + "TopGroup/ToggleSound/Background/UIClose"));
  EXPECT_EQ(part->ScrollPaused(), false);
  // Pausing disables the scroll component and leaves its object alone.
  part->PauseScroll(true);
  EXPECT_FALSE(root->Find("Root/MiddleGroup/Scroll View")->gameObject()->GetComponent<engine::ScrollRect>()->enabled());
}

TEST_F(SettingsWindowTest, VersionTextWithAndWithoutABuildNumber) {
  struct Case {
    UISetController::BuildInfo build;
    std::string text;
  };
  // A build number of "-1" drops the whole suffix, branch included: "main" doesn't appear in the
  // first result. With "57" both the number and the branch follow the version.
  const std::vector<Case> cases = {{{"-1", "main"}, "v1.2.3"}, {{"57", "release/1.2"}, "v1.2.3 JBN:57 GITrelease/1.2"}};
  for (const auto& c : cases) EXPECT_EQ(UISetController::VersionText("v1.2.3", c.build), c.text);
  // With no source set, the call without arguments falls back to "v0.0.0" and adds no suffix; the
  // window's label below must show that same text.
  UISetController::BuildInfoSource = nullptr;
  EXPECT_EQ(UISetController::VersionText(), "v0.0.0") << "no downloaded version file";
  auto* w = Open();
  EXPECT_EQ(TextAt(w->transform(), "Root/Text/Version")->text(), "v0.0.0");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // leaves the id itself open.
  EXPECT_EQ(TextAt(w->transform(), "Root/Text/UserID")->text().rfind("ID: ", 0), 0u);
}

TEST_F(SettingsWindowTest, AFailedBindingShowsTheNoticeAndTheFollowUpsOpenAfterTheClose) {
  auto* w = Open();
  // The waiting window must be up as soon as the handler returns. The failure arrives only while
  // time runs, which is why the notice is looked for after the half second.
  w->OnClickFBButton();
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIWaiting), nullptr);
  RunSeconds(0.5f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIWaiting), nullptr) << "the failed binding closes the waiting";
  auto* notice = M().GetOpenedWindowByPath<NoticeController>(UINameConst::UINotice);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Data()->DescString, "&key.UI_social_login_unavailable_text")
      << "a machine without the sign-in service tells so, not that a sign-in expired";
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::Settings), nullptr) << "the window stays for a retry";
  notice->OnClickCloseButton();
  RunSeconds(1.0f);

  // No frame runs between this call and the two checks, so the handler itself must close the
  // settings window and open the language one.
  w->OnChooseLanguageClicked();
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::Settings), nullptr) << "closed before the next one opens";
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UILanguage), nullptr);
  M().CloseWindow(UINameConst::UILanguage, true);
  RunSeconds(1.0f);

  // No announcements: the button is hidden, and a click opens nothing.
  w = Open();
  // The window was closed by the language step, so the pointer had to be taken afresh from a new
  // opening.
  EXPECT_FALSE(ActiveAt(w->transform(), "Root/ButtonGroupBottom/NewEventButton"));
  // The handler is called directly because its button is hidden. It still closes the settings
  // window, though no announcement window follows.
  w->OnShowEvent();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::Settings), nullptr);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIAnnouncement), nullptr);
}

// A binding that failed for want of the sign-in service and one the provider refused read differently.
TEST_F(SettingsWindowTest, ABindingFailureSaysWhetherSignInIsUnavailableOrExpired) {
  using QuenlowSDK::Account::AccountManager;
  struct Case {
    std::string why;
    bool apple;
    const char* text;
  } cases[] = {{AccountManager::kFacebookUnavailable, false, "&key.UI_social_login_unavailable_text"},
               {AccountManager::kAppleUnavailable, true, "&key.UI_social_login_unavailable_text"},
               {"token revoked", false, "&key.UI_fb_accesstoken_ru_pwchange_text"},
               {"token revoked", true, "&key.UI_Apple_accesstoken_ru_pwchange_text"}};
  // The failure text is chosen from the account manager's last error, which each case sets first.
  // Either unavailable message gives the same key whatever the provider; another reason, such as
  // "token revoked", gives a key that depends on the apple flag.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    AccountManager::Instance()->LastErrorMessage = c.why;
    // The texts are compared by content, not by pointer.
    EXPECT_STREQ(UISetController::BindFailedText(c.apple), c.text);
  }
}

}  // namespace
}  // namespace ui_testing
