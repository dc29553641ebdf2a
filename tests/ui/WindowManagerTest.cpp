// The window manager and UI root: open, hide, reload, close and destroy; layers, the back stack, asset lookup.
#include <gtest/gtest.h>

#include "app/UISubSystem.h"

#include "economy/ItemBarModel.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/util/Utils.h"
#include "storage/CommonRecord.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/UrlOpenerDouble.h"
#include "ui/windows/UIMsgBoxController.h"
#include "ui/UISafeArea.h"
#include "framework/core/UINameConst.h"
#include "ui/WindowTesting.h"
#include "services/LocalizationManager.h"

namespace {

using ui_testing::WindowTest;

// A window that counts what the manager asks of it.
class ProbeWindow : public UIWindowController {
 public:
  // Counts calls of the WindowArgs overload only. An open that carries data reaches both
  // overloads: ProbeB, opened once with data and once without, ends with opens at 2.
  int opens = 0, reloads = 0, closes = 0;
  // Overwritten at each call of the data overload, so it tells about the latest one and a null
  // there sets it back to false.
  bool gotData = false;
  // Names of the windows the back key reached, readable after they are gone.
  static inline std::vector<std::string> backLog;
  // When true, OnBack returns false without reaching the base class, so the base's closing does
  // not run and the window stays.
  bool declinesBack = false;
  bool OnBack() override {
    // The name is logged before the base class acts, because the base may close this very window.
    backLog.push_back(WindowName());
    return !declinesBack && UIWindowController::OnBack();
  }

 protected:
  void PrivateAwake() override {}
  void OnOpenWindow(const WindowArgs&) override { ++opens; }
  void OnOpenWindow(const std::shared_ptr<UIWindowData>& data) override { gotData = data != nullptr; }
  void OnReloadWindow() override { ++reloads; }
  void OnCloseWindow(bool) override { ++closes; }
};
// Open names the class by the string "ProbeWindow", so the registered name and that string have to
// stay the same.
ENGINE_REGISTER_COMPONENT(ProbeWindow, UIWindowController);

// Gives each test an empty probe log, a baseline of root children and counters for the two popup
// events, so a test can compare what a call returned with what the rest of the UI was told.
class WindowManagerTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Short paths such as "ProbeA" are looked up under this folder. Tests that open the game's own
    // home windows clear the prefix first.
    UIRoot::Instance()->CustomeUIPathPrefix = "Tests/UI/Windows/";
    Framework::EventDispatcher::Instance()->AddEventListener(
        "POPUP_OPEN", Framework::EventListener([this](Framework::BaseEvent&) { ++popupOpen; }));
    Framework::EventDispatcher::Instance()->AddEventListener(
        "POPUP_CLOSE", Framework::EventListener([this](Framework::BaseEvent&) { ++popupClose; }));
    // Taken before a test opens its first window, so a later count equal to this one means that no
    // window object was left behind.
    childrenAtStart = UIRoot::Instance()->mRoot->transform()->childCount();
    // The log is static and outlives each test, so names from an earlier one would otherwise show
    // up here.
    ProbeWindow::backLog.clear();
  }
  int childrenAtStart = 0;
  // Asks for PopupTip each time, but a type registered earlier with _WindowMeta wins, so the same
  // call yields a Fixed window for such a path. Gives null when no window opens or when it is not
  // a ProbeWindow.
  ProbeWindow* Open(const std::string& path, UIWindowLayer layer = UIWindowLayer::Tips, WindowArgs args = {}) {
    return dynamic_cast<ProbeWindow*>(
        M().OpenTarvelWindowWithType("ProbeWindow", path, layer, UIWindowType::PopupTip, args));
  }
  // Names run from the bottom of the stack to the top. An entry whose window is gone reads
  // "<destroyed>", so a stale entry fails the comparison instead of being dereferenced.
  std::vector<std::string> StackNames() {
    std::vector<std::string> names;
    for (auto& w : M().StackWindows()) names.push_back(w ? w->WindowName() : "<destroyed>");
    return names;
  }
  int popupOpen = 0, popupClose = 0;
};

// Creation localises every text the tables know as a key, marked or not and inactive ones too, in the current
// language; other texts are only trimmed, and a marked key known nowhere reads as itself with one error line.
TEST_F(WindowManagerTest, CreationLocalisesEveryTextTheTablesKnowAsAKey) {
  // The language has to be set before the window opens, since the texts are translated while it is
  // created.
  ASSERT_TRUE(LocalizationManager::Instance()->SetCurrentLocale("fr"));
  auto* w = Open("ProbeTexts");
  ASSERT_NE(w, nullptr);
  auto text = [&](const char* path) { return w->transform()->Find(path)->gameObject()->GetComponent<engine::Text>()->text(); };
  std::string ok, yes;
  ASSERT_TRUE(LocalizationManager::Instance()->TryGetLocalizedString("UI_button_ok", ok));
  ASSERT_TRUE(LocalizationManager::Instance()->TryGetLocalizedString("UI_button_yes", yes));
  // If the table gave the key back as its own translation, the checks on Marked and Plain would
  // pass with nothing translated.
  ASSERT_NE(ok, "UI_button_ok");
  EXPECT_EQ(text("Marked"), ok);
  EXPECT_EQ(text("Plain"), ok);
  EXPECT_EQ(text("Padded"), yes);
  EXPECT_EQ(text("Words"), "Not a key");
  EXPECT_EQ(text("Unknown"), "UI_no_such_key");
  // The log quotes the key together with its "&key." mark, while the text on the window has lost
  // it.
  EXPECT_TRUE(GameLogContains("GetLocalString error, key = &key.UI_no_such_key"));
}

TEST_F(WindowManagerTest, OpenHideReloadCloseAndDestroy) {
  auto* a = Open("ProbeA");
  auto* b = Open("ProbeB", UIWindowLayer::Tips, {std::shared_ptr<UIWindowData>(std::make_shared<UIWindowData>())});
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(b->gotData);
  EXPECT_EQ(a->WindowName(), "ProbeA");
  EXPECT_EQ(a->transform()->parent(), UIRoot::Instance()->mRoot->transform());
  EXPECT_EQ(M().GetCurWindowCount(), 2);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"ProbeA", "ProbeB"}));

  // Hiding keeps the window in memory but not on screen; the window below is reloaded.
  EXPECT_TRUE(M().CloseWindow("ProbeB", false));
  // The count covers windows in memory, so it stays at 2, while the lookup by path on the next
  // line answers for shown windows only.
  EXPECT_EQ(M().GetCurWindowCount(), 2);
  EXPECT_EQ(M().GetOpenedWindowByPath("ProbeB"), nullptr);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(a->reloads, 1);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"ProbeA"}));

  // Reopening shows the same instance again.
  EXPECT_EQ(Open("ProbeB"), b);
  EXPECT_EQ(b->opens, 2);
  EXPECT_EQ(M().GetOpenedWindowByPath("ProbeB"), b);

  // A Ref turns false once its object is destroyed; the raw pointer b would dangle, so it must not
  // be used after the frame below.
  engine::Ref<engine::GameObject> bObject(b->gameObject());
  EXPECT_TRUE(M().CloseWindow("ProbeB", true));
  // The path is forgotten as soon as the first close returns, so the second finds nothing to close
  // even before a frame has run.
  EXPECT_FALSE(M().CloseWindow("ProbeB", true));
  RunFrames(1);
  EXPECT_FALSE(bObject);
  EXPECT_EQ(M().GetCurWindowCount(), 1);
  EXPECT_EQ(M().LayerWindows(UIWindowLayer::Tips), (std::vector<UIWindow*>{a}));
  // One reload came from hiding ProbeB and one from destroying it; the refused close in between
  // added none.
  EXPECT_EQ(a->reloads, 2);
  // Three opens (ProbeA, ProbeB, ProbeB again) raise two POPUP_OPEN events, so a window opened
  // does not mean one event. The two closes that succeeded account for both POPUP_CLOSE events.
  EXPECT_EQ(popupOpen, 2);
  EXPECT_EQ(popupClose, 2);
}

TEST_F(WindowManagerTest, ReopeningAStackedWindowClosesEveryWindowAboveItOnce) {
  auto* a = Open("ProbeA");
  auto* b = Open("ProbeB");
  auto* c = Open("ProbeC");
  engine::Ref<engine::GameObject> bObj(b->gameObject()), cObj(c->gameObject());
  // The stack is A, B, C at this point. Asking for A does not push it a second time: B and C are
  // taken off and A is opened again.
  EXPECT_EQ(Open("ProbeA"), a);
  // Read before the frame runs: b and c are already closed, but their objects live until then.
  // Moved below RunFrames, these two lines would read destroyed windows.
  EXPECT_EQ(b->closes, 1);
  EXPECT_EQ(c->closes, 1);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"ProbeA"}));
  EXPECT_EQ(M().GetCurWindowCount(), 1);
  RunFrames(1);
  EXPECT_FALSE(bObj);
  EXPECT_FALSE(cObj);
  EXPECT_EQ(a->opens, 2);
}

TEST_F(WindowManagerTest, LayersRenumberSiblingsFromFive) {
  // Fixed windows stay off the back stack, so reopening one only moves it within its layer.
  for (const char* path : {"ProbeA", "ProbeB", "ProbeC"}) M()._WindowMeta(path, UIWindowLayer::Normal, UIWindowType::Fixed);
  auto* a = Open("ProbeA", UIWindowLayer::Normal);
  auto* c = Open("ProbeC", UIWindowLayer::Tips);
  // Opened last, yet it ends up below ProbeC, because the layer decides first and the order of
  // opening counts only within a layer.
  auto* b = Open("ProbeB", UIWindowLayer::Normal);
  // Five fixed roots come first under the window root; the layers follow in ascending order.
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 5);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 6);
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 7);
  // Moves ProbeA to the end of its own layer: B drops from 6's place to 5, A goes from 5 to 6, and
  // C in the higher layer keeps 7.
  Open("ProbeA", UIWindowLayer::Normal);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 5);
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 6);
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 7);

  UIWindow* top = nullptr;
  int32_t layer = 0;
  EXPECT_TRUE(M().GetTopWindow(top, layer, 0));
  EXPECT_EQ(top, c);
  EXPECT_EQ(layer, 4);
  // The mask names layers to skip. With layer 4 left out the search goes on to Normal, where
  // ProbeA is on top since it was reopened; a mask of 0 skips nothing.
  EXPECT_TRUE(M().GetTopWindow(top, layer, UIManager::LayerMask(4)));
  EXPECT_EQ(top, a);
  M().ClearAllWindows();
  // Both outputs are written on failure too: top still pointed at ProbeA before this call and
  // comes back null, and layer comes back as 10.
  EXPECT_FALSE(M().GetTopWindow(top, layer, 0));
  EXPECT_EQ(top, nullptr);
  EXPECT_EQ(layer, 10);
}

TEST_F(WindowManagerTest, BackReachesTheTopShownWindowAndADecliningOnePassesItOn) {
  // Registered once, outside the loop, because the entry outlives CloseAllWindows and so serves
  // both passes.
  M()._WindowMeta("ProbeFixed", UIWindowLayer::Normal, UIWindowType::Fixed);
  // Asked directly, and reached from the device back key through the engine's input.
  for (bool byKey : {false, true}) {
    auto back = [&](bool expected) {
      if (byKey) {
        // A key press returns no answer, so on this pass the log and the window counts alone
        // decide.
        PressBack();
      } else {
        EXPECT_EQ(UISubSystem::WindowsBack(), expected);
      }
    };
    auto* fixed = dynamic_cast<ProbeWindow*>(M().OpenTarvelWindowWithType(
        "ProbeWindow", "ProbeFixed", UIWindowLayer::Normal, UIWindowType::PopupTip, {}));
    auto* a = Open("ProbeA");
    auto* b = Open("ProbeB");
    auto* hidden = Open("ProbeC");
    ASSERT_TRUE(fixed && a && b && hidden);
    // Switched off directly and not through CloseWindow, so the manager still counts it: four
    // windows are in memory before the first back.
    hidden->gameObject()->SetActive(false);  // drawn last, but not shown
    ProbeWindow::backLog.clear();
    back(true);
    EXPECT_EQ(ProbeWindow::backLog, (std::vector<std::string>{"ProbeB"})) << "the last drawn shown window " << byKey;
    // ProbeB took the press and left memory; the fixed window, ProbeA and the inactive ProbeC
    // remain.
    EXPECT_EQ(M().GetCurWindowCount(), 3) << byKey;
    a->declinesBack = true;  // a screen that stays: the press goes past it
    // Nobody takes this press: ProbeC is not shown, ProbeA declines, and the fixed window is not
    // even asked, as its name is missing from the log.
    back(false);
    EXPECT_EQ(ProbeWindow::backLog, (std::vector<std::string>{"ProbeB", "ProbeA"})) << byKey;
    EXPECT_EQ(M().GetCurWindowCount(), 3) << "the fixed window is passed by " << byKey;

    // The second pass opens the same paths, and destroying these windows gives it fresh ones, with
    // declinesBack false again.
    M().CloseAllWindows(true);
    EXPECT_EQ(M().GetCurWindowCount(), 0);
    RunFrames(1);
  }
  EXPECT_EQ(GameErrors(), 0u);
}

TEST_F(WindowManagerTest, BackAnswersWithTheFirstWindowInMemoryThatIsNotFixed) {
  M()._WindowMeta("ProbeFixed", UIWindowLayer::Normal, UIWindowType::Fixed);
  EXPECT_FALSE(M().Back());
  M().OpenTarvelWindowWithType("ProbeWindow", "ProbeFixed", UIWindowLayer::Normal, UIWindowType::PopupTip, {});
  EXPECT_FALSE(M().Back()) << "only a fixed window";
  auto* a = Open("ProbeA");
  Open("ProbeB");
  a->gameObject()->SetActive(false);  // hidden, still in memory
  a->declinesBack = true;
  ProbeWindow::backLog.clear();
  // Unlike WindowsBack, this ignores what is on screen: the hidden ProbeA was opened before
  // ProbeB, so it alone is asked and the shown ProbeB is not.
  EXPECT_FALSE(M().Back());
  EXPECT_EQ(ProbeWindow::backLog, (std::vector<std::string>{"ProbeA"})) << "its answer stands; nothing is passed on";
  EXPECT_EQ(GameErrors(), 0u);
}

TEST_F(WindowManagerTest, ClosingEverythingLeavesNoDestroyedWindowInTheStackOrLayers) {
  // Called before a frame has run, so the entries have to be gone when the closing call returns,
  // not only once the objects are.
  auto noDestroyed = [&] {
    for (auto& w : M().StackWindows()) EXPECT_TRUE(w && !w->IsWindowDestroyed()) << (w ? w->WindowName() : "null");
  };
  // A window hidden while not on top keeps its stack entry; the clear destroys it with the rest.
  Open("ProbeA");
  Open("ProbeB");
  Open("ProbeC");
  M().CloseWindow("ProbeB", false);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"ProbeA", "ProbeB", "ProbeC"}));
  M().ClearAllWindows();
  noDestroyed();
  EXPECT_TRUE(M().StackWindows().empty());
  EXPECT_TRUE(M().LayerWindows(UIWindowLayer::Tips).empty());

  // A fixed window sits in a layer but not on the stack, so this round checks that closing empties
  // both lists when their contents differ.
  M()._WindowMeta("ProbeFixed", UIWindowLayer::Normal, UIWindowType::Fixed);
  Open("ProbeA");
  M().OpenTarvelWindowWithType("ProbeWindow", "ProbeFixed", UIWindowLayer::Normal, UIWindowType::PopupTip, {});
  Open("ProbeB");
  Open("ProbeC");
  M().CloseAllWindows(true);
  noDestroyed();
  EXPECT_TRUE(M().StackWindows().empty());
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  UIWindow* top = nullptr;
  int32_t layer = 0;
  EXPECT_FALSE(M().GetTopWindow(top, layer, 0));
  // Objects go away when the frame runs; only then can the child count be compared, and it covers
  // the windows of both rounds.
  RunFrames(1);
  EXPECT_EQ(UIRoot::Instance()->mRoot->transform()->childCount(), childrenAtStart);
}

TEST_F(WindowManagerTest, PathsWithoutAssetOrWindowClassGiveNoWindow) {
  int children = UIRoot::Instance()->mRoot->transform()->childCount();
  // Compared as a difference, so errors logged earlier do not matter.
  size_t errors = GameErrors();
  EXPECT_EQ(M().OpenWindow("Home/UINoSuchWindow"), nullptr);
  EXPECT_TRUE(GameLogContains("UIRoot.CreateWindow, cannot find window resource : Home/UINoSuchWindow"));
  EXPECT_TRUE(GameLogContains("Create ui fail: Home/UINoSuchWindow"));
  EXPECT_EQ(GameErrors(), errors + 2) << "the root's cause, then the manager's error";

  // The asset is found this time, but the class name, made by adding "Controller" to the window's
  // name, is not registered.
  EXPECT_EQ(M().OpenWindow("UINoClass"), nullptr);
  EXPECT_TRUE(GameLogContains("Cant find UIWindow: UINoClassController, check the name or remove any outter namespace."));
  RunFrames(1);
  EXPECT_EQ(UIRoot::Instance()->mRoot->transform()->childCount(), children);
  EXPECT_EQ(M().GetCurWindowCount(), 0);
  EXPECT_TRUE(M().StackWindows().empty());
  EXPECT_EQ(popupOpen, 0);
}

TEST_F(WindowManagerTest, MetaTableTypesAndHomeWindows) {
  EXPECT_EQ(M().GetWindowType("Home/UIMsgBox"), UIWindowType::PopupTip);
  EXPECT_EQ(M().GetWindowType("TMatch/UITMatchMain/UITMatchMain"), UIWindowType::Fixed);
  EXPECT_EQ(M().GetWindowType("TMatch/UITMatchMain/UIGuide"), UIWindowType::Fixed);
  EXPECT_EQ(M().GetWindowType(UINameConst::UITextHint), UIWindowType::PopupTip);
  EXPECT_EQ(M().GetWindowInfo(UINameConst::UINotice)->windowLayer, UIWindowLayer::Waiting);
  // The entries checked above show that the table is filled already, so filling it again is
  // refused with an exception.
  EXPECT_THROW(M().Init(), std::invalid_argument);

  UIRoot::Instance()->CustomeUIPathPrefix.clear();
  // No entry exists for this path, so the window is refused, although GetWindowType above answered
  // PopupTip for it.
  EXPECT_EQ(M().OpenHomeWindow(UINameConst::UITextHint), nullptr);
  EXPECT_TRUE(GameLogContains("Create ui fail: Common/UITextHint, no windows info inited"));
  auto* box = M().OpenHomeWindow(UINameConst::UIMsgBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->uiWindowLayer, UIWindowLayer::Tips);
  EXPECT_TRUE(M().StackWindows().empty());  // home windows are never stacked
  // The typed lookup throws when the open window is of another class; it does not return null as
  // it might seem to.
  EXPECT_THROW(M().GetOpenedWindowByPath<ProbeWindow>(UINameConst::UIMsgBox), std::bad_cast);
  EXPECT_EQ(M().GetOpenedWindow<UIMsgBoxController>(), box);
}

TEST_F(WindowManagerTest, TabletScreensTakeThePadVariant) {
  UIRoot::Instance()->CustomeUIPathPrefix.clear();
  struct Case {
    int w, h;
    const char* object;
  };
  // 1536x2048 and 2048x1536 both take the pad variant, so turning the screen does not change the
  // choice; 1080x2340 takes the plain one.
  for (Case c : {Case{1536, 2048, "UIMsgBox_Pad (Clone)"}, Case{1080, 2340, "UIMsgBox (Clone)"},
                 Case{2048, 1536, "UIMsgBox_Pad (Clone)"}}) {
    engine::Screen::SetResolution(c.w, c.h);
    auto* box = M().OpenHomeWindow(UINameConst::UIMsgBox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->gameObject()->name, c.object) << c.w << "x" << c.h;
    EXPECT_NE(box->transform()->Find("GeneralPopupContent/ButtonGroup/ButtonOK"), nullptr);
    // Destroyed, not hidden: a hidden window would come back as the same instance and keep the
    // variant of the previous screen.
    M().CloseWindow(UINameConst::UIMsgBox, true);
    RunFrames(1);
  }
  // A window shipped only with the loading screen is found under "Loading/".
  auto* notice = M().OpenHomeWindow(UINameConst::UINotice);
  ASSERT_NE(notice, nullptr);
  // The screen is still 2048x1536 from the last case, yet this name has no "_Pad": the plain asset
  // is used here.
  EXPECT_EQ(notice->gameObject()->name, "Notice (Clone)");
}

TEST_F(WindowManagerTest, HistoryKeepsSixNamesAndTriggerEventsReportTheLatest) {
  auto* root = UIRoot::Instance();
  for (const char* name : {"UIA", "UIB", "UITouchMask", "UIC", "UID", "UIE", "UITransition", "UIF", "UIG"})
    root->PushNewWindow(name);
  // Nine names go in. UITouchMask and UITransition are not recorded, which leaves seven, and the
  // oldest, UIA, drops out to keep six.
  EXPECT_EQ(root->UsedWindows(), (std::vector<std::string>{"UIB", "UIC", "UID", "UIE", "UIF", "UIG"}));
  // With true the newest name, UIG, is skipped and the three before it are logged, newest first;
  // with false the list starts at UIG itself.
  root->TriggerWindowEvent("E1", true);
  EXPECT_TRUE(GameLogContains("E1 pre ui UIF|UIE|UID"));
  root->TriggerWindowEvent("E2", false, "x", "y");
  EXPECT_TRUE(GameLogContains("E2 pre ui UIG|UIF|UIE"));
  EXPECT_EQ(root->TriggeredEvents().size(), 2u);
  root->PushNewWindow("UIH");
  // Triggered events belong to the latest window, so recording a new one empties the list.
  EXPECT_TRUE(root->TriggeredEvents().empty());
}

TEST_F(WindowManagerTest, SupportMailEscapesEachPartOnce) {
  struct Case {
    const char *address, *player, *device, *link;
  };
  for (Case c : {
           // The '+' and '@' of the address stay as they are, while the space in the player part
           // becomes %20 and the '&' in the device part %26, which would otherwise start a new
           // field of the link.
           Case{"help+game@example.com", "12 34", "dev&1",
                "mailto:help+game@example.com?subject=HelpMail_from_12%2034&body="
                "%0A%0Aplayer_id%3A12%2034_device_id%3Adev%261"},
           // An address that itself needs escaping is escaped once; a '%' in a part is escaped, never re-escaped.
           Case{"help desk@example.com", "5%", "d?x", "mailto:help%20desk@example.com?subject=HelpMail_from_5%25&body="
                                                      "%0A%0Aplayer_id%3A5%25_device_id%3Ad%3Fx"},
       }) {
    std::string link = UIRoot::SupportMailLink(c.address, c.player, c.device);
    EXPECT_EQ(link, c.link);
    EXPECT_TRUE(engine::UrlOpener::IsWellFormed(link)) << link;
  }
}

TEST_F(WindowManagerTest, TheLoadingScreensMailButtonHandsTheLinkToTheOpener) {
  // Installed before the tap, so that the link lands in opener->opened.
  auto opener = engine::testing::RecordingUrlOpener::Install();
  M().ShowLoading();
  RunFrames(1);
  TapAt(UIRoot::Instance()->mUILoading->transform(), "MailButton");
  ASSERT_EQ(opener->opened.size(), 1u);
  // No profile is set up in this test, so the player part is empty.
  EXPECT_EQ(opener->opened[0], UIRoot::SupportMailLink(UIRoot::SupportMailAddress(), "",
                                                       QuenlowSDK::DeviceHelper::GetDeviceId()));
  // The log shows the link without the device id, which is personal.
  EXPECT_FALSE(GameLogContains(opener->opened[0]));
  EXPECT_FALSE(GameLogContains(QuenlowSDK::DeviceHelper::GetDeviceId()));
  // Built by the same function with "*" for both ids, so the expected line follows changes to the
  // link's wording or escaping.
  EXPECT_TRUE(GameLogContains(UIRoot::SupportMailLink(UIRoot::SupportMailAddress(), "*", "*")));
}

// With a profile, the mail names the player by the id the player sees, which support reads back.
TEST_F(WindowManagerTest, TheSupportMailNamesThePlayerByTheShownId) {
  QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  // Records have to be initialised before CommonRecord is used, and the id set before the tap that
  // builds the link.
  QuenlowSDK::CommonRecord()->SetPlayerId(4242);
  auto opener = engine::testing::RecordingUrlOpener::Install();
  M().ShowLoading();
  RunFrames(1);
  TapAt(UIRoot::Instance()->mUILoading->transform(), "MailButton");
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_EQ(opener->opened[0], UIRoot::SupportMailLink(UIRoot::SupportMailAddress(),
                                                       QuenlowSDK::Utils::PlayerIdToString(4242),
                                                       QuenlowSDK::DeviceHelper::GetDeviceId()));
}

TEST_F(WindowManagerTest, AFontTextureRebuildRefreshesTheTextsOfThatFontOnce) {
  auto* root = UIRoot::Instance();
  // Neither object is placed under the UI root, so the refresh has to reach texts wherever they
  // are.
  auto same = engine::GameObject::Create("Same")->AddComponent<engine::Text>();
  auto other = engine::GameObject::Create("Other")->AddComponent<engine::Text>();
  other->font = "OtherFont";
  // Raises the engine's notice by hand. The root only marks itself dirty and remembers the font
  // here; the texts are refreshed later in the frame.
  engine::Font::textureRebuilt().Invoke(same->font);
  EXPECT_TRUE(root->isDirty);
  EXPECT_EQ(same->fontTextureChangeCount(), 0);  // not inside the notice: once the frame's updates ran
  RunFrames(1);
  EXPECT_EQ(same->fontTextureChangeCount(), 1);
  EXPECT_EQ(other->fontTextureChangeCount(), 0);
  EXPECT_FALSE(root->isDirty);
  EXPECT_TRUE(root->dirtyFont.empty());
  // Further frames must not refresh again, which would happen if the dirty mark or the remembered
  // font stayed behind.
  RunFrames(2);
  EXPECT_EQ(same->fontTextureChangeCount(), 1);
}

TEST_F(WindowManagerTest, LoadingPercentFillsSliderAndText) {
  M().ShowLoading();
  M().SetLoadingPercent(42.5f);
  // This pointer stays good through the hide and show below, because hiding only deactivates the
  // object.
  auto* loading = UIRoot::Instance()->mUILoading.get();
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->activeSelf());
  auto slider = loading->transform()->Find("Slider")->gameObject()->GetComponent<engine::Slider>();
  ASSERT_TRUE(slider);
  // 42.5 percent fills the slider to 42.5 / 100 = 0.425, while the text shows the percentage
  // itself with one decimal, so 7 reads "7.0%".
  EXPECT_FLOAT_EQ(slider->value(), 0.425f);
  auto text = loading->transform()->Find("Slider/progressinfo")->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(text->text(), "42.5%");
  M().SetLoadingPercent(7);
  EXPECT_EQ(text->text(), "7.0%");
  M().SetLoadingPercent(100);
  M().HideLoading();
  EXPECT_FALSE(loading->activeSelf());
  // Hidden, the bar goes back to nothing, so the next loading screen does not start full.
  M().ShowLoading();
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(text->text(), "0.0%");
}

}  // namespace

namespace {

using ui_testing::WindowTest;

// Kept apart from WindowManagerTest because its set-up puts a path prefix in place, while the
// activity test here expects the prefix to be empty after its call.
class UIRootFittingTest : public WindowTest {};

TEST_F(UIRootFittingTest, SafeAreaOffsetsFollowTheInsets) {
  struct Case {
    float left, right;
    float expected;
  };
  // The cases fit an inset less 30 that stops at zero: 44 gives 14, and 20 gives 0, not -10.
  for (Case c : {Case{44, 44, 14}, Case{20, 20, 0}, Case{0, 0, 0}}) {
    engine::Screen::SetResolution(2340, 1080);
    engine::Screen::SetSafeArea(engine::Rect(c.left, 0, 2340 - c.left - c.right, 1080));
    auto go = engine::GameObject::Create("Bar");
    go->AddComponent<engine::RectTransform>();
    // Added last: the offsets are checked right after this, with no frame in between, so the
    // screen and the RectTransform have to be set up already.
    auto safe = go->AddComponent<UISafeArea>();
    auto* rt = dynamic_cast<engine::RectTransform*>(go->transform());
    EXPECT_FLOAT_EQ(rt->offsetMin().x, c.expected) << c.left;
    // Negative because moving the right edge inwards lowers offsetMax, while moving the left edge
    // inwards raises offsetMin.
    EXPECT_FLOAT_EQ(rt->offsetMax().x, -c.expected) << c.left;
    safe->CloseSafeArea();
    EXPECT_FLOAT_EQ(rt->offsetMin().x, 0);
  }
}

TEST_F(UIRootFittingTest, FitUIPosPullsAnElementBackInsideTheRoot) {
  auto* root = UIRoot::Instance();
  RunFrames(1);
  auto go = engine::GameObject::Create("Bubble");
  auto rt = go->AddComponent<engine::RectTransform>();
  go->transform()->SetParent(root->mRoot->transform(), false);
  rt->SetSizeDelta(engine::Vector2(200, 100));
  auto* r = rt.get();
  r->SetLocalPosition(engine::Vector3(100, 100, 0));
  // False means that the element was inside already and was not moved.
  EXPECT_FALSE(root->FitUIPos(r));
  EXPECT_FLOAT_EQ(r->localPosition().x, 100);
  float halfWidth = dynamic_cast<engine::RectTransform*>(root->mRoot->transform())->rect().width / 2;
  r->SetLocalPosition(engine::Vector3(halfWidth + 50, 0, 3));
  // The last argument is the margin at the right edge. The bubble is 200 wide, so its centre has
  // to stay 40 + 100 inside that edge, at halfWidth - 140. The depth of 3 is kept.
  EXPECT_TRUE(root->FitUIPos(r, 0, 0, 0, 40));
  EXPECT_NEAR(r->localPosition().x, halfWidth - 40 - 100, 0.01f);
  EXPECT_FLOAT_EQ(r->localPosition().z, 3);
  EXPECT_FALSE(root->FitUIPos(nullptr, nullptr));
}

TEST_F(UIRootFittingTest, ActivityWindowsLoadUnderTheActivityFolderOnly) {
  EXPECT_EQ(M().OpenActivityWindow("TMBattlePass/Prefabs/UINoSuchWindow"), nullptr);
  EXPECT_TRUE(GameLogContains("Load Window TMBattlePass/Prefabs/UINoSuchWindow with prefix Activity/"));
  // The activity prefix applies to that one call and is taken back even though the window was not
  // found.
  EXPECT_TRUE(UIRoot::Instance()->CustomeUIPathPrefix.empty());
  UIRoot::Instance()->EventTimeEnd("Shop");
  EXPECT_TRUE(GameLogContains("End Event Shop with no start"));
}

// A window's item bar lasts as long as the window: a close, hidden or destroyed, takes its layout away.
TEST_F(WindowManagerTest, AWindowThatClosesTakesAwayTheItemBarItShowed) {
  auto* bars = ItemBarModel::Instance();
  // The hidden pass comes first, so the second reopens the same instance and shows that it can put
  // up a bar again.
  for (bool destroy : {false, true}) {
    ProbeWindow* w = Open("ProbeA");
    ASSERT_NE(w, nullptr);
    auto ticket = std::make_shared<ItemBarSlot>(50002);
    w->ShowItemBar(ticket, nullptr, nullptr, ItemBarModel::ItemBarStyle::TMatchRoot);
    EXPECT_TRUE(w->isShowItemBar);
    ASSERT_EQ(bars->datas().size(), 1u);
    EXPECT_EQ(bars->datas()[0].Left1Data, ticket);
    EXPECT_EQ(bars->datas()[0].Style, ItemBarModel::ItemBarStyle::TMatchRoot);
    w->HideItemBar();  // an empty bar of its own on top
    ASSERT_EQ(bars->datas().size(), 2u);
    EXPECT_EQ(bars->datas()[1].Left1Data, nullptr);
    EXPECT_EQ(bars->datas()[1].Style, ItemBarModel::ItemBarStyle::Normal);
    // One close removes both bars the window put up, the ticket's and the empty one above it.
    M().CloseWindow("ProbeA", destroy);
    EXPECT_TRUE(bars->datas().empty()) << (destroy ? "destroyed" : "hidden");
    // Has to come before the frame, which on the second pass destroys w.
    EXPECT_FALSE(w->isShowItemBar);
    RunFrames(1);
  }
  // A window that showed none leaves the bars of the others alone.
  ProbeWindow* other = Open("ProbeB");
  auto* mine = Open("ProbeA");
  // A bar with nothing in its slots is still an entry of its own, so the count of 1 below is this
  // one, still there after ProbeA has closed.
  other->ShowItemBar(nullptr, nullptr, nullptr);
  M().CloseWindow("ProbeA", true);
  EXPECT_EQ(bars->datas().size(), 1u);
  (void)mine;
}

}  // namespace
