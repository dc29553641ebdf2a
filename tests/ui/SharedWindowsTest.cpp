// The shared windows: message box taps, close animations, touch mask, transition, waiting window, notice and hints.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/UISubSystem.h"

#include "services/HapticsManager.h"
#include "engine/media/Haptics.h"
#include "engine/media/MediaCommon.h"
#include "engine/ui/CanvasGroup.h"
#include "sdk/audio/AudioManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTarv.h"
#include "ui/windows/UINoInternetHintController.h"
#include "framework/core/EventDispatcher.h"
#include "ui/windows/Notice4Controller.h"
#include "ui/windows/NoticeController.h"
#include "ui/windows/UIMsgBoxController.h"
#include "ui/windows/UIMsgBoxWithTextureController.h"
#include "services/LocalizationManager.h"
#include "framework/core/UINameConst.h"
#include "ui/windows/UINotice3Controller.h"
#include "ui/windows/UIPublicTextFlyController.h"
#include "ui/windows/UITextHintController.h"
#include "ui/windows/UITipBoxController.h"
#include "ui/windows/UITouchMaskController.h"
#include "ui/windows/UITransitionController.h"
#include "ui/windows/UIWaitingController.h"
#include "ui/windows/WaitingController.h"
#include "ui/WindowTesting.h"
#include "support/AudioProbe.h"

namespace {

using ui_testing::WindowTest;

// Opens the shared pop-ups one after another, drives them by taps, the back key and simulated
// time, and checks their callbacks, their closing and what they leave behind. Most closes play an
// animation during which the touch mask holds a request, so tests tap, run the animation's time
// and then look at the window count and the outstanding requests. The mask is itself a window and
// is counted as one; a count of zero therefore means that both the pop-up and the mask are gone.
// The window manager, the mask, the storage and the log are shared state, so each step relies on
// the one before having cleaned up.
class SharedWindowsTest : public WindowTest {
 protected:
  UIWindow* Opened(const std::string& path) { return M().GetOpenedWindowByPath(path); }
  // Static, so that the lambdas in the vibration test's table, which capture nothing, can reach
  // the manager without `this`.
  static UIManager& M_() { return *UIManager::Instance(); }
  const std::string box = UINameConst::UIMsgBox;
};

// Opens every listed asset by path and looks up the children by their paths below the window's
// root. Renaming or moving a node in an asset fails here with the full path instead of as a null
// pointer in the controller.
TEST_F(SharedWindowsTest, EveryWindowAssetHasItsClassAndTheChildrenItsCodeFinds) {
  struct Case {
    std::string path;
    std::vector<std::string> children;
  };
  const std::vector<Case> cases = {
      {"Home/UIMsgBox", {"GeneralPopupContent/Text", "GeneralPopupContent/ButtonGroup/ButtonOK/Text",
                         "GeneralPopupContent/ButtonGroup/ButtonCancel/Text", "GeneralPopupContent/Top/Btnclose"}},
      {"Common/UITouchMask", {"Mask"}},
      {"Common/UITransition", {"MiddleGroup1", "MiddleGroup2", "MiddleGroup3", "MiddleGroup4", "MiddleGroup5"}},
      {"Home/UIWaiting", {"Image"}},
      {"Common/UITextHint", {"Text"}},
      {"Home/UITipBox", {"Input", "Input/Image", "Input/Image/Text2"}},
      {"Common/Notice", {"Root/BgPopupCommonSmall/ButtonClose", "Root/BgPopupCommonSmall/Text", "Root/Text",
                         "Root/ButtonObject/MapButton/Text", "Root/ButtonObject/RetryButton/Text", "Root/Button/Root/Text"}},
      {"Home/UINoInternetHint", {"Root/BgPopupCommonMedium/Text", "Root/TextHint", "Root/ButtonOk",
                                 "Root/BgPopupCommonMedium/ButtonClose"}},
      {"Home/UIComingSoon", {"Root/OkButton"}},
      {"UIInDeveloping", {"BtnClose"}},
      {"Home/UIMsgBoxWithTexture", {"Root/TitleText", "Root/DescriptionText", "Root/ConfirmButton/Text",
                                    "Root/Icons/Golds", "Root/CloseButton", "Root/Middle/Person/Person"}},
      {"Common/UINotice3", {"Notice3", "Notice3/close", "Notice3/Button", "Notice3/Text1"}},
      {"Common/UIPublicTextFly", {"Animator", "Animator/TxtType"}},
  };
  for (const auto& c : cases) {
    auto* window = M().OpenWindow(c.path);
    ASSERT_NE(window, nullptr) << c.path;
    // EXPECT rather than ASSERT, so one run reports all missing children.
    for (const auto& child : c.children) EXPECT_NE(window->transform()->Find(child), nullptr) << c.path << "/" << child;
    M().CloseWindow(c.path, true);
  }
  RunFrames(1);
  // Read after the loop, so an error logged while any of the windows opened, ran or closed counts
  // as a failure.
  for (const auto& [level, line] : gameLog)
    // Texts of the assets are localisation keys and the textured box asks the story table for its
    // character; this test loads neither.
    if (level == QuenlowSDK::DebugLogLevel::Error && line.find("GetLocalString") == std::string::npos &&
        line.find("story npc") == std::string::npos)
      ADD_FAILURE() << line;
}

TEST_F(SharedWindowsTest, MessageBoxButtonsReachTheirCallbacksByTap) {
  int ok = 0, cancel = 0;
  UIMsgBoxController::PopupInfo info;
  info.content = "Leave the level?";
  info.txtOk = "Yes";
  info.txtCancel = "No";
  // The cancel button is hidden unless asked for, and the loop below has to tap it.
  info.showCancel = true;
  info.onButtonOk = [&] { ++ok; };
  info.onButtonCancel = [&] { ++cancel; };
  UIMsgBoxController::Popup(info);
  UIWindow* w = Opened(box);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->transform()->Find("GeneralPopupContent/Text")->gameObject()->GetComponent<engine::Text>()->text(),
            "Leave the level?");
  RunFrames(1);
  TapAt(w, "GeneralPopupContent/ButtonGroup/ButtonOK");
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 0);
  // The callback runs as the close animation starts; the box goes once it has played.
  EXPECT_NE(UITouchMaskController::sUI(), nullptr);
  // Covers the close animation. The count of zero afterwards includes the mask's own window.
  RunSeconds(0.4f);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);

  // The cancel button and the cross share the cancel callback: one tap on each makes 2, while `ok`
  // stays at the 1 from the first box.
  for (const char* button : {"GeneralPopupContent/ButtonGroup/ButtonCancel", "GeneralPopupContent/Top/Btnclose"}) {
    UIMsgBoxController::Popup(info);
    RunFrames(1);
    TapAt(Opened(box), button);
    RunSeconds(0.4f);
    EXPECT_EQ(M().GetCurWindowCount(), 0) << button;
  }
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(cancel, 2);
}

// The first box lets the back key close it, the second forbids it. The key must be consumed in
// both cases, but only the first box may sound and run its callback.
TEST_F(SharedWindowsTest, MessageBoxButtonsAndBackKey) {
  int ok = 0, cancel = 0;
  UIMsgBoxController::PopupInfo info;
  info.title = "Leave?";
  info.content = "Saved.";
  info.onButtonOk = [&] { ++ok; };
  info.onButtonCancel = [&] { ++cancel; };
  // Counts the tap sounds that the probe lists at this moment, not those since the start. That is
  // why the second half first waits for the earlier one to end.
  auto taps = [] {
    const auto names = audio_testing::SoundNames();
    return std::count(names.begin(), names.end(), "yx_botton_tip");
  };
  UIMsgBoxController::Popup(info);
  UIWindow* w = Opened(box);
  // `showCancel` was left at its default, so the cross is the button that remains for cancelling.
  EXPECT_FALSE(w->transform()->Find("GeneralPopupContent/ButtonGroup/ButtonCancel")->gameObject()->activeSelf());
  EXPECT_TRUE(w->transform()->Find("GeneralPopupContent/Top/Btnclose")->gameObject()->activeSelf());
  EXPECT_NE(w->transform()->Find("GeneralPopupContent/Top/Title")->gameObject()->GetComponent<engine::Text>()->text(),
            "Leave?")
      << "this box shows no title";
  PressBack();
  EXPECT_EQ(taps(), 1) << "the back key's tap sound";
  RunFrames(60);  // the closing animation
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(cancel, 1) << "the key takes the cancel path, so whoever waits on the box hears of it";

  info.canBackClose = false;
  UIMsgBoxController::Popup(info);
  RunSeconds(2.0f);  // the first tap sound has played out
  // True means that the key was handled, even though the box stays open. The key press is thus not
  // passed on as if no window were there.
  EXPECT_TRUE(UISubSystem::WindowsBack());
  PressBack();
  EXPECT_NE(Opened(box), nullptr);
  EXPECT_EQ(taps(), 0) << "a box that must be answered keeps the key silently";
}

TEST_F(SharedWindowsTest, ButtonsVibrateUnlessThePlayerSwitchedItOff) {
  engine::MediaRequestLog::SetRecording(true);
  HapticsManager::Init();  // as the main behaviour does at start-up
  // Returns the number of 35 ms pulses since the last call and empties the list, so each case
  // starts from zero. The inner check fails if a request with another pattern is among them.
  auto pulses = [] {
    size_t n = 0;
    for (const auto& r : engine::Haptics::requests()) n += r.pattern == std::vector<int64_t>{35};
    EXPECT_EQ(n, engine::Haptics::requests().size());
    engine::Haptics::ClearRequests();
    return n;
  };
  struct Case {
    std::function<UIWindow*()> open;
    const char* button;
    // With vibration on, the message box and the hint give one pulse and the notice two. With it
    // switched off, all three must give none.
    size_t expected;  // the handler's pulse, and the notice's closing one
  };
  const std::vector<Case> cases = {
      {[] { UIMsgBoxController::Popup({}); return M_().GetOpenedWindowByPath(UINameConst::UIMsgBox); },
       "GeneralPopupContent/ButtonGroup/ButtonOK", 1},
      {[] { UINoInternetHintController::Show("", ""); return M_().GetOpenedWindowByPath(UINameConst::UINoInternetHint); },
       "Root/ButtonOk", 1},
      {[] { return CommonUtils::OpenCommonConfirmWindow(std::make_shared<NoticeUIData>()); }, "Root/Button/Root", 2},
  };
  // The order matters: the second pass sets the switch in storage and nothing sets it back, so the
  // pass with vibration has to come first.
  for (bool switchedOff : {false, true}) {
    if (switchedOff) {
      auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
      // The records must be registered before GetStorage can hand one out.
      storage->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
      storage->GetStorage<QuenlowSDK::Storage::StorageTarv>()->SetVibrateClose(true);
    }
    for (const auto& c : cases) {
      UIWindow* w = c.open();
      // Lets the opening animation finish, so that the tap reaches the button.
      RunSeconds(0.5f);
      TapAt(w, c.button);
      RunSeconds(0.5f);
      // Calling `pulses` also resets the list for the next case.
      EXPECT_EQ(pulses(), switchedOff ? 0u : c.expected) << c.button;
      EXPECT_EQ(M().GetCurWindowCount(), 0) << c.button;
    }
  }
}

TEST_F(SharedWindowsTest, CloseWithinManagerWaitsForTheDisappearStateUnlessFast) {
  UIMsgBoxController::Popup({});
  UIWindow* w = Opened(box);
  // The reference turns false when the object is destroyed. The raw window pointer could not show
  // that and must not be used afterwards.
  engine::Ref<engine::GameObject> obj(w->gameObject());
  w->CloseWindowWithinUIMgr(true);
  // At 0.1 s the animation is still playing: the object lives and the mask holds one request. At
  // 0.4 s in all, both are gone.
  RunSeconds(0.1f);
  EXPECT_TRUE(obj);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 1u);
  RunSeconds(0.3f);
  EXPECT_FALSE(obj);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);

  // Cleared while its close animation plays, the box still goes away when the animation ends.
  UIMsgBoxController::Popup({});
  engine::Ref<engine::GameObject> cleared(Opened(box)->gameObject());
  // Clearing drops the window from the manager while its animation runs. The animation's end must
  // still destroy the object and release the mask, or touches would stay blocked.
  M().ClearAllWindows();
  RunSeconds(0.4f);
  EXPECT_FALSE(cleared);
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);

  UIMsgBoxController::Popup({});
  bool called = false;
  // The last argument skips the animation, so the callback has run and the window is gone when the
  // call returns, with no frame in between.
  Opened(box)->CloseWindowWithinUIMgr(true, [&] { called = true; }, true);
  EXPECT_TRUE(called);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
}

// The mask counts its requests: it appears with the first and goes with the last, and one release
// takes back one request, whoever made it.
TEST_F(SharedWindowsTest, TouchMaskRequestsNestAndTapsReleaseThem) {
  UITouchMaskController::ShowMask();
  UITouchMaskController::ShowMask();
  UITouchMaskController::HideMask();
  EXPECT_NE(UITouchMaskController::sUI(), nullptr);
  UITouchMaskController::HideMask();
  EXPECT_EQ(UITouchMaskController::sUI(), nullptr);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  // One release too many is logged and must not bring the count below zero, where it would swallow
  // a later request.
  UITouchMaskController::HideMask();
  EXPECT_TRUE(GameLogContains("No UITouchMask to Hide"));

  // Two requests with a limit of three taps: the third tap releases one, the fourth the other.
  // A close animation's request and another one, released in either order: the mask stays until both are.
  for (bool animationFirst : {true, false}) {
    UIMsgBoxController::Popup({});
    // When the animation comes second, the other request is made first and released first, and the
    // animation's end takes down the mask. In the opposite order the animation ends first and the
    // mask waits for the explicit release.
    if (!animationFirst) UITouchMaskController::ShowMask();
    Opened(box)->CloseWindowWithinUIMgr(true);
    if (animationFirst) UITouchMaskController::ShowMask();
    EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 2u);
    if (!animationFirst) UITouchMaskController::HideMask();
    RunSeconds(0.4f);  // the box's disappear state ends
    EXPECT_EQ(Opened(box), nullptr);
    // After the animation one request is left if it came first, and none if it came second.
    EXPECT_EQ(UITouchMaskController::sUI() != nullptr, animationFirst) << animationFirst;
    if (animationFirst) UITouchMaskController::HideMask();
    EXPECT_EQ(UITouchMaskController::sUI(), nullptr) << animationFirst;
    RunFrames(1);
    EXPECT_EQ(M().GetCurWindowCount(), 0) << animationFirst;
  }

  UITouchMaskController::ShowMask(3);
  UITouchMaskController::ShowMask(3);
  // Both requests share one mask window, so this pointer serves for all four taps.
  auto* mask = UITouchMaskController::sUI();
  RunFrames(1);
  for (int i = 0; i < 3; ++i) TapAt(mask, "Mask");
  // The taps are counted across both requests and do not start again after a release: the third
  // leaves one request, the fourth none.
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 1u);
  TapAt(mask, "Mask");
  EXPECT_EQ(UITouchMaskController::OutstandingRequests(), 0u);
  EXPECT_EQ(UITouchMaskController::sUI(), nullptr);
}

// The same tap is made twice, with the mask and without it. The second one proves that the mask
// stopped the first, and not a wrong button path or a box that was not ready.
TEST_F(SharedWindowsTest, TouchMaskSwallowsTapsMeantForTheWindowBelow) {
  int ok = 0;
  UIMsgBoxController::PopupInfo info;
  info.onButtonOk = [&] { ++ok; };
  UIMsgBoxController::Popup(info);
  UIWindow* w = Opened(box);
  UITouchMaskController::ShowMask();
  RunFrames(1);
  TapAt(w, "GeneralPopupContent/ButtonGroup/ButtonOK");
  EXPECT_EQ(ok, 0);
  UITouchMaskController::HideMask();
  RunFrames(1);
  TapAt(w, "GeneralPopupContent/ButtonGroup/ButtonOK");
  EXPECT_EQ(ok, 1);
}

// A waiting transition needs two signals, TryClose and the "GameCreateDone" event, and must accept
// them in either order.
TEST_F(SharedWindowsTest, TransitionClosesAfterTryCloseAndTheSceneBuilt) {
  for (bool createdFirst : {false, true}) {
    int started = 0, ended = 0;
    // The `true` makes it wait for the event as well; the next test leaves it out and TryClose
    // alone is enough.
    UITransitionController::Show([&] { ++started; }, {}, true);
    auto* t = UITransitionController::CurInstance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(started, 0);  // one frame later, not inside Show
    int active = 0;
    // One of the five middle groups is shown. Which one is left open, so the test adds up the
    // active ones.
    for (int i = 1; i <= 5; ++i) active += t->transform()->Find("MiddleGroup" + std::to_string(i))->gameObject()->activeSelf();
    EXPECT_EQ(active, 1);
    RunFrames(1);
    EXPECT_EQ(started, 1);
    engine::Ref<engine::GameObject> obj(t->gameObject());
    auto created = [] {
      Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>("GameCreateDone"));
    };
    // Gives the first of the two signals; the other follows after the wait.
    if (createdFirst) created();
    else t->TryClose([&] { ++ended; });
    // A whole second with one signal alone: the transition must still stand and its callback must
    // not have run.
    RunSeconds(1.0f);
    EXPECT_TRUE(obj) << createdFirst;
    EXPECT_EQ(ended, 0);
    if (createdFirst) t->TryClose([&] { ++ended; });
    else created();
    // The callback runs and CurInstance is cleared within three frames, but the object may live on
    // while it closes, so it gets another half second below.
    RunFrames(3);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(UITransitionController::CurInstance(), nullptr);
    RunSeconds(0.5f);
    EXPECT_FALSE(obj);
    EXPECT_EQ(M().GetCurWindowCount(), 0);
  }
}

TEST_F(SharedWindowsTest, TransitionWithoutWaitClosesTheFrameAfterTryCloseAndBlocksTouchMeanwhile) {
  using Player = QuenlowSDK::Audio::AudioManager;
  // 44100 * 60 samples at 44100 Hz last 60 s, and the effect below lasts 5 s. Neither can end by
  // itself during the test, so a stop must come from the transition.
  Player::PlayMusic(engine::AudioClip::Create("bgm", 44100 * 60, 2, 44100), 1.0f, true, true);
  Player::PlaySound(engine::AudioClip::Create("sfx", 44100 * 5, 1, 44100), true);
  RunFrames(1);
  UITransitionController::Show(nullptr);
  ASSERT_EQ(Player::musicAudio().size(), 1u);
  EXPECT_TRUE(Player::musicAudio().begin()->second->stopping) << "the music fades out";
  // Other sounds may be in the list, so the check picks the test's own clip by name.
  for (const auto& [id, sound] : Player::soundsAudio())
    if (sound->clip()->name == "sfx") { EXPECT_TRUE(sound->stopping) << "the effects stop"; }
  // With this flag off on the root canvas, no UI below it receives touches. The transition must
  // set it back when it closes, or the whole UI would stay dead.
  auto group = UIRoot::Instance()->mRootCanvas->GetComponent<engine::CanvasGroup>();
  EXPECT_FALSE(group->blocksRaycasts);
  bool ended = false;
  UITransitionController::CurInstance()->TryClose([&] { ended = true; });
  // TryClose does not run the callback itself; it comes in a later frame.
  EXPECT_FALSE(ended);
  RunFrames(2);
  EXPECT_TRUE(ended);
  RunSeconds(0.5f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
}

TEST_F(SharedWindowsTest, WaitingWindowTimesOutOnceOrClosesWhenAsked) {
  int timeouts = 0;
  WaitingManager::Instance()->OpenWindow(2.0f, [&] { ++timeouts; });
  // 1.5 s of the 2 s have passed, so the window is still waiting.
  RunSeconds(1.5f);
  EXPECT_NE(Opened(UINameConst::UIWaiting), nullptr);
  // A second request restarts the count-down.
  WaitingManager::Instance()->OpenWindow(2.0f, [&] { ++timeouts; });
  // 3 s after the first request and 1.5 s after the second. Had the count-down not restarted, the
  // window would have closed at 2 s.
  RunSeconds(1.5f);
  EXPECT_NE(Opened(UINameConst::UIWaiting), nullptr);
  // 2.5 s after the second request. Two callbacks were passed in, yet one time-out is reported.
  RunSeconds(1.0f);
  EXPECT_EQ(timeouts, 1);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  // Long enough for a leftover timer to fire a second time.
  RunSeconds(3.0f);
  EXPECT_EQ(timeouts, 1);

  // Closed well before its time-out and with no callback given; the window is gone without a frame
  // having run.
  WaitingManager::Instance()->OpenWindow(30.0f);
  WaitingManager::Instance()->CloseWindow();
  EXPECT_EQ(M().GetCurWindowCount(), 0);
}

TEST_F(SharedWindowsTest, NoticeLayoutsAndCallbacks) {
  // Without a cancel button the notice uses the single big button, and its two-button group stays
  // hidden.
  auto only = std::make_shared<NoticeUIData>();
  only->DescString = "Download failed";
  auto* n = CommonUtils::OpenCommonConfirmWindow(only);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->uiWindowLayer, UIWindowLayer::Waiting);
  // The layout is switched on the button's parent, so that is the object to check, not the button.
  EXPECT_TRUE(n->BigOKButton->transform()->parent()->gameObject()->activeSelf());
  EXPECT_FALSE(n->transform()->Find("Root/ButtonObject")->gameObject()->activeSelf());
  EXPECT_TRUE(n->CloseButton->activeSelf());
  EXPECT_EQ(n->DescText->text(), "Download failed");
  M().CloseWindow(UINameConst::UINotice, true);

  int retry = 0, giveUp = 0;
  auto two = std::make_shared<NoticeUIData>();
  // Switches to the two-button layout, whose texts fall back to "OK" and "No" when none are given.
  two->HasCancelButton = true;
  two->IsLockSystemBack = true;
  two->OKCallback = [&] { ++retry; };
  two->CancelCallback = [&] { ++giveUp; };
  n = CommonUtils::OpenCommonConfirmWindow(two);
  EXPECT_EQ(n->OKButtonText->text(), "OK");
  EXPECT_EQ(n->CancelButtonText->text(), "No");
  EXPECT_FALSE(n->BigOKButton->transform()->parent()->gameObject()->activeSelf());
  EXPECT_TRUE(NoticeController::IsLockSystemBack());
  RunSeconds(0.5f);  // the opening pop-in
  // The retry button is the OK side of the pair, so it must run OKCallback and not the cancel one.
  TapAt(n, "Root/ButtonObject/RetryButton");
  EXPECT_EQ(retry, 1);
  EXPECT_EQ(giveUp, 0);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  // The lock on the back key belongs to the open notice. If it outlived the notice, the key would
  // stay dead.
  EXPECT_FALSE(NoticeController::IsLockSystemBack());
}

TEST_F(SharedWindowsTest, TextHintShowsOneAtATimeAndItsAnimationClosesIt) {
  UITextHintController::ShowTip("first");
  // Dropped rather than queued, because the first hint is still showing: the text stays "first"
  // and no other hint follows it.
  UITextHintController::ShowTip("second");
  auto* hint = Opened(UINameConst::UITextHint);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>()->text(), "first");
  RunSeconds(1.0f);
  EXPECT_TRUE(UITextHintController::IsShown());
  // The hint is still there at 1 s and gone by 2 s, closed by its own animation. A hint asked for
  // afterwards opens as usual, so the shown state must have been reset.
  RunSeconds(1.0f);
  EXPECT_FALSE(UITextHintController::IsShown());
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  UITextHintController::ShowTip("third");
  EXPECT_NE(Opened(UINameConst::UITextHint), nullptr);
}

TEST_F(SharedWindowsTest, TipBubbleClosesOnAPressOutsideItsBody) {
  int closed = 0;
  UITipBoxController::Show("Tap to collect", [&] { ++closed; });
  auto* tip = dynamic_cast<UITipBoxController*>(Opened(UINameConst::UITipBox));
  ASSERT_NE(tip, nullptr);
  // Places the bubble at the window's own transform, which keeps its body away from the corner
  // tapped below.
  tip->ShowTipMsg("Tap to collect", tip->transform(), 0, 0);
  RunFrames(1);
  // A tap on the body is not an outside press, so the bubble stays and `closed` is still 0.
  TapAt(tip, "Input/Image");
  EXPECT_NE(Opened(UINameConst::UITipBox), nullptr);
  engine::testing::Tap(engine::Vector2(40, 40));
  RunFrames(3);
  EXPECT_EQ(Opened(UINameConst::UITipBox), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(SharedWindowsTest, TexturedBoxShowsItsTextsAndConfirms) {
  int ok = 0, cancel = 0;
  UIMsgBoxController::PopupInfo info;
  info.title = "Not enough coins";
  info.content = "Play a level to earn more.";
  info.onButtonOk = [&] { ++ok; };
  info.onButtonCancel = [&] { ++cancel; };
  UIMsgBoxWithTextureController::Popup(info);
  auto* w = Opened(UINameConst::UIMsgBoxWithTexture);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->transform()->Find("Root/TitleText")->gameObject()->GetComponent<engine::Text>()->text(),
            "Not enough coins");
  RunFrames(1);
  // The cross takes the cancel path, as in the plain message box, and leaves the OK callback
  // alone.
  TapAt(w, "Root/CloseButton");
  RunSeconds(0.4f);
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
}

TEST_F(SharedWindowsTest, ItemNoticeCountsWithAnXAndClosesAfterItsTween) {
  UIRoot::Instance()->CustomeUIPathPrefix = "Tests/UI/Windows/";
  auto* n = dynamic_cast<Notice4Controller*>(
      M().OpenTarvelWindowWithType("Notice4Controller", "Notice4", UIWindowLayer::Tips, UIWindowType::PopupTip, {}));
  ASSERT_NE(n, nullptr);
  int ok = 0;
  // The third argument of the first call is the item's name; the number before it appears with a
  // capital X, so 3 gives "X3".
  n->SetData(nullptr, 3, "Hammer", [&] { ++ok; }, 1);
  EXPECT_EQ(n->NumText->text(), "X3");
  EXPECT_FALSE(n->CloseButton->activeSelf());
  n->SetData(nullptr, 4, "Hammer", nullptr, 1);  // no callback keeps the earlier one
  // Runs the callback from the first SetData call, since the second passed null and must not erase
  // it.
  n->OnClickOKButton();
  EXPECT_EQ(ok, 1);
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
}

TEST_F(SharedWindowsTest, SpinnerShowsAfterItsDelayAndHidesAtTheTimeOut) {
  int finished = 0;
  // The two numbers are the time-out and the delay before the spinner shows, both in seconds from
  // the opening.
  auto* w = dynamic_cast<WaitingController*>(M().OpenTarvelWindowWithType(
      "WaitingController", UINameConst::UIWaiting, UIWindowLayer::Waiting, UIWindowType::PopupTip,
      {2.0f, 0.5f}));
  ASSERT_NE(w, nullptr);
  w->FinishAction = [&] { ++finished; };
  EXPECT_FALSE(w->ImageImage()->gameObject()->activeSelf());
  // 0.6 s is past the delay of 0.5 s. A wait shorter than that would end without a spinner.
  RunSeconds(0.6f);
  EXPECT_TRUE(w->ImageImage()->gameObject()->activeSelf());
  // 0.6 + 1.6 = 2.2 s, past the time-out of 2 s, so FinishAction has run once.
  RunSeconds(1.6f);
  EXPECT_EQ(finished, 1);
  // The look-up by path leaves out hidden windows while the count includes them, hence null here
  // and 1 below.
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIWaiting), nullptr);
  EXPECT_EQ(M().GetCurWindowCount(), 1);  // hidden, not destroyed
}

TEST_F(SharedWindowsTest, ScaledNoticeClosesByEitherButtonAfterItsScaleOut) {
  for (const char* button : {"Notice3/Button", "Notice3/close"}) {
    auto* n = dynamic_cast<UINotice3Controller*>(M().OpenWindow("Common/UINotice3"));
    ASSERT_NE(n, nullptr);
    ASSERT_NE(n->ButtonButton(), nullptr);
    ASSERT_NE(n->LevelText(), nullptr);
    engine::Ref<engine::GameObject> obj(n->gameObject());
    RunSeconds(0.4f);  // the scale-in
    // The scale comes from a tween, so it is compared with a small tolerance.
    EXPECT_NEAR(n->transform()->Find("Notice3")->localScale().x, 1.0f, 1e-3f);
    TapAt(n, button);
    EXPECT_TRUE(obj) << button;  // still scaling out
    RunSeconds(0.4f);
    EXPECT_FALSE(obj) << button;
    EXPECT_EQ(M().GetCurWindowCount(), 0) << button;
  }
}

TEST_F(SharedWindowsTest, TextFlightCapsItsLinesAndClosesItselfAfterTheLastOne) {
  // Popup opens nothing for this text, so no window may be left behind.
  UIPublicTextFlyController::Popup("ignored");
  EXPECT_EQ(M().GetCurWindowCount(), 0);

  // ShowMessage takes a localisation key, so the text has to be registered before the line is
  // shown.
  LocalizationManager::Instance()->SetText("fly_test_line", "Level cleared!");
  auto* fly = dynamic_cast<UIPublicTextFlyController*>(M().OpenWindow("Common/UIPublicTextFly"));
  ASSERT_NE(fly, nullptr);
  engine::Ref<engine::GameObject> obj(fly->gameObject());
  auto* list = fly->transform();
  // The asset's own line is inactive and is not one of the shown lines, which are added as further
  // children. The newest is therefore the last child, and `activeLines` leaves the inactive one
  // out.
  EXPECT_FALSE(list->Find("Animator")->gameObject()->activeSelf());
  auto activeLines = [&] {
    int n = 0;
    for (int32_t i = 0; i < list->childCount(); ++i) n += list->GetChild(i)->gameObject()->activeSelf();
    return n;
  };
  fly->ShowMessage("fly_test_line");
  EXPECT_EQ(activeLines(), 1);
  EXPECT_EQ(list->GetChild(list->childCount() - 1)->Find("TxtType")->gameObject()->GetComponent<engine::Text>()->text(),
            "Level cleared!");
  // A new line restarts the wait.
  RunSeconds(4.0f);
  // 8 s pass after the first line but 4 s after this one, and the window is still open: the wait
  // counts from the latest line.
  fly->ShowMessage("fly_test_line");
  RunSeconds(4.0f);
  EXPECT_TRUE(obj);
  // More lines than the cap allows. Both the controller's own count and the active children must
  // stop at the limit, so surplus lines may not linger on screen.
  for (int i = 0; i < 12; ++i) fly->ShowMessage("fly_test_line");
  EXPECT_EQ(fly->ShownCount(), UIPublicTextFlyController::_maxMsgCount);
  EXPECT_EQ(activeLines(), UIPublicTextFlyController::_maxMsgCount);
  // 5.5 s without a new line is enough for the window to close by itself.
  RunSeconds(5.5f);
  EXPECT_FALSE(obj);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
}

}  // namespace
