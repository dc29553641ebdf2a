// The home screen window: its groups' show and hide with the currency bar, the click lock while the page bar
// slides, page drags and flings, the back key on the side pages, the level button and the entrances.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/QLBI.h"
#include "app/UIInterface.h"
#include "economy/CurrencyUtils.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "engine/assets/Sprite.h"
#include "engine/media/MediaCommon.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "services/LocalizationManager.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/UINameConst.h"
#include "home/Room.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/PurchaseShopSubSystem.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "economy/UserData.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "monetisation/passes/HVBattlePass.h"
#include "storage/records/StorageM3Game.h"
#include "ui/RewardTesting.h"
#include "ui/home/UIHomePageParts.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/windows/Notice4Controller.h"
#include "ui/bundle/UINewPlayerBundleController.h"
#include "monetisation/StrategySubSystem.h"
#include "storage/records/StorageMain.h"
#include "framework/utils/CommonUtilsTime.h"
#include "ui/home/roomdecor/UINewAreaController.h"

namespace ui_testing {
namespace {

// The entrances' answers, set by each case; the countdown reads are counted.
struct FakeRules : HomeEntranceRules {
  // The flags start false, so a case meets just the entrances it turns on. The download, clicked
  // and triple match flags work the same way, but clicked is also written by the code under test.
  bool mail = false, download = false, rvShop = false, endless = false, tm = false, clicked = false;
  std::string endlessTime = "1d 2h";
  // Counts of calls made by the home screen. Opening and refreshing the screen may read the
  // countdown too, so a case takes a baseline and compares the difference rather than the total.
  int rvTimeReads = 0, setClicked = 0;
  bool HasUnReadMail() const override { return mail; }
  bool HasRoomResToDownLoad() const override { return download; }
  bool IsDownloadingRoomRes() const override { return false; }
  bool IsRVShopOpen() override { return rvShop; }
  std::string RVShopRestTime() const override {
    // The interface declares this reader const, so the count goes through a const_cast. That is
    // defined behaviour because the object is made non-const by make_shared; a FakeRules declared
    // const would break it.
    ++const_cast<FakeRules*>(this)->rvTimeReads;
    return "00:10:00";
  }
  bool IsEndlessShopShown() const override { return endless; }
  std::string EndlessShopRemainTime() const override { return endlessTime; }
  bool IsClickShopEntrance() const override { return clicked; }
  // Besides counting, this sets the flag that IsClickShopEntrance returns, so a later click finds
  // the entrance already marked as clicked.
  void SetClickShopEntrance() override { clicked = true, ++setClicked; }
  // Null stands for no lobby offer. The same object is handed out on each call, so a case can
  // change a field in place and have the next refresh read it.
  std::shared_ptr<BundleDiscountJson> lobby;
  std::shared_ptr<BundleDiscountJson> LobbyBundle() override { return lobby; }
  bool pass = false;
  bool IsBattlePassShown() const override { return pass; }
  bool IsTMatchUnlocked() const override { return tm; }
  int32_t TMatchMainLevel() const override { return 3; }
  bool TMatchRedPoint() const override { return false; }
};

// Runs the home screen against settable entrance rules and a bare currency bar. The rules and the
// bar are static hooks that must be in place before OpenHome, and TearDown puts them back so that
// nothing leaks into the next case.
class HomeScreenTest : public RewardTest {
 protected:
  void SetUp() override {
    RewardTest::SetUp();
    // The page button case counts animator requests, so recording must be on before the first page
    // button is tapped.
    engine::MediaRequestLog::SetRecording(true);
    // The texts the cases read; the others stay keys here (the shipped table is checked elsewhere).
    LocalizationManager::Instance()->SetText("UI_choose_progress_level", "Level {0}");
    LocalizationManager::Instance()->SetText("UI_room_num", "Room ");
    rules = std::make_shared<FakeRules>();
    // The fixture keeps a second pointer to the same rules, so a case changes the answers through
    // its own member and need not install them again.
    UIMainGroupController::Rules = rules;
    // The bar is a lone component on its own object, enough to record what the screen asks it to
    // show. The Ref owns the object; the raw pointer is valid for as long as the Ref is held.
    barObject = engine::GameObject::Create("CurrencyBar");
    bar = barObject->AddComponent<UICurrencyGroupController>().get();
    CurrencyUtils::InsUi = engine::Ref<UICurrencyGroupController>(bar);
  }
  void TearDown() override {
    // The pass case registers a callback that captures a local by reference. It is dropped here,
    // since that local has ended with the test body.
    HVBattlePass::Model::ServeMainWindow(nullptr);
    CurrencyUtils::InsUi = {};
    // The static outlives the fixture, so a fresh default object replaces the fake instead of
    // leaving its answers to later tests.
    UIMainGroupController::Rules = std::make_shared<HomeEntranceRules>();
    RewardTest::TearDown();
  }
  // Uses EXPECT because a fatal assertion cannot stand in a function that returns a value. Callers
  // therefore assert on the result themselves before using it.
  UIMainGroupController* OpenHome() {
    auto* home = UIMainGroupController::Show();
    EXPECT_NE(home, nullptr);
    RunFrames(1);
    return home;
  }
  static float Y(UIMainGroupController* h, const std::string& path) { return Rect(h, path)->anchoredPosition().y; }
  static float X(UIMainGroupController* h, const std::string& path) { return Rect(h, path)->anchoredPosition().x; }
  // A missing path is reported by name at this point. The cast is unchecked, so a path must lead
  // to an object laid out by a RectTransform.
  static engine::RectTransform* Rect(UIMainGroupController* h, const std::string& path) {
    auto* t = h->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return static_cast<engine::RectTransform*>(t);
  }
  static QuenlowSDK::Storage::StorageM3Game* M3() {
    return QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  }
  // Read from the configuration so that the cases sit exactly at or just below the limit whatever
  // the table holds.
  static int32_t Limit() { return Quenlow::MainDataConfigManager::Instance()->GlobalConfig()->Max_Level_Limit; }
  // Every error line but the look-ups of texts no case set, and the room rows' trace of their enter button, is
  // a failure.
  void ExpectNoErrorsButTexts() const {
    // The two exceptions match differently: a text look-up error is excused wherever its words
    // occur in the line, while rfind from position 0 excuses the trace prefix only at the very
    // start of a line.
    for (const auto& [level, line] : gameLog)
      if (level == QuenlowSDK::DebugLogLevel::Error && line.find("GetLocalString error") == std::string::npos &&
          line.rfind("[UIChooseRoomPart] ", 0) != 0)
        ADD_FAILURE() << line;
  }
  // Counts lines, not occurrences: each line adds the bool of its match, so a line holding the
  // text twice still adds one.
  size_t LogCount(const std::string& text) const {
    size_t n = 0;
    for (const auto& [level, line] : gameLog) n += line.find(text) != std::string::npos;
    return n;
  }

  std::shared_ptr<FakeRules> rules;
  engine::Ref<engine::GameObject> barObject;
  UICurrencyGroupController* bar = nullptr;
};

// Each round goes through hide, show and a second hide, then closes its window so that the next
// resolution gets a newly laid out one. Positions are compared after the slide, flags right after
// the call.
TEST_F(HomeScreenTest, HideAndShowSlideTheGroupsToTheirTabledPlacesAndSwitchTheCurrencyBar) {
  struct Case {
    int w, h;
    // In is the resting place on the screen and Out the place after a hide. The top group's value
    // is given before the notch is taken off; its hidden place is the same at both sizes and so
    // has no column.
    float topIn, leftIn, leftOut, rightIn, rightOut;
  };
  // A tablet raises the top group only; the side groups stay at the edges, clear of the room's pieces.
  for (const Case& c : {Case{1080, 1920, -258, 135, -200, -100, 200}, Case{1536, 2048, -210, 135, -200, -100, 200}}) {
    SCOPED_TRACE(c.w);
    // Set before the window opens, so that the places are worked out for this size.
    engine::Screen::SetResolution(c.w, c.h);
    std::vector<bool> announced;
    // Collects the flag of each announcement. The handler refers to a vector local to this round,
    // so it has to be removed before the round ends.
    Framework::EventListener listen([&](Framework::BaseEvent& e) {
      if (auto* d = dynamic_cast<Framework::EventData*>(&e)) announced.push_back(d->Boolean);
    });
    Framework::EventDispatcher::Instance()->AddEventListener("UIMAINGROUP_SHOW_OR_HIDE_BTN", listen);
    auto* home = OpenHome();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(bar->Shown(), static_cast<TopCurrencyType>(7)) << "opening shows energy, coins and diamonds";
    EXPECT_FALSE(bar->ShowInstant);

    // The argument says whether the currency bar is left alone: false takes the counters away with
    // the groups, true hides the groups and leaves the bar.
    UIMainGroupController::AnimHide(false);
    EXPECT_FALSE(home->IsBtnsShowed()) << "set at once, before the slide ends";
    EXPECT_EQ(bar->Shown(), TopCurrencyType::None);
    EXPECT_TRUE(bar->ShowInstant) << "the counters leave at once";
    // Longer than the slide, which is still running after 0.3 s and over by 0.6 s, so the exact
    // end positions can be compared.
    RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(Y(home, "Root/BottomButtonGroup"), -140);
    EXPECT_FLOAT_EQ(Y(home, "BottomGroup"), -500);
    EXPECT_FLOAT_EQ(Y(home, "Root/TopGroup"), 112);
    EXPECT_FLOAT_EQ(X(home, "Root/LeftGroup"), c.leftOut);
    EXPECT_FLOAT_EQ(X(home, "Root/RightGroup"), c.rightOut);

    EXPECT_TRUE(UIMainGroupController::TryAnimShow());
    EXPECT_EQ(bar->Shown(), static_cast<TopCurrencyType>(7));
    EXPECT_FALSE(bar->ShowInstant);
    RunSeconds(0.6f);
    EXPECT_TRUE(home->IsBtnsShowed());
    EXPECT_FLOAT_EQ(Y(home, "Root/BottomButtonGroup"), 360);
    EXPECT_FLOAT_EQ(Y(home, "BottomGroup"), 0);
    // Only the top group gives way to the notch, so the subtraction appears on this line and not
    // for the other groups.
    EXPECT_FLOAT_EQ(Y(home, "Root/TopGroup"), c.topIn - CommonUtils::NotchSize());
    EXPECT_FLOAT_EQ(X(home, "Root/LeftGroup"), c.leftIn);
    EXPECT_FLOAT_EQ(X(home, "Root/RightGroup"), c.rightIn);

    // Hiding without the bar leaves it as it was.
    UIMainGroupController::AnimHide(true);
    EXPECT_EQ(bar->Shown(), static_cast<TopCurrencyType>(7));
    // Gives the last announcement time to arrive. The list then holds the hide, the show and the
    // second hide; opening the window adds no entry.
    RunFrames(2);
    EXPECT_EQ(announced, (std::vector<bool>{false, true, false}));
    Framework::EventDispatcher::Instance()->RemoveEventListener("UIMAINGROUP_SHOW_OR_HIDE_BTN", listen);
    // Without the close, the second round would meet the window laid out for the first size. The
    // static Instance is checked after two frames, as a later show decides by it whether to open a
    // window.
    ASSERT_TRUE(M().CloseWindow(UINameConst::UIMainGroup, true));
    RunFrames(2);
    EXPECT_FALSE(UIMainGroupController::Instance);
  }
}

TEST_F(HomeScreenTest, WithNoWindowAHideOnlyLogsAndAShowOpensOneEvenWithoutTheBar) {
  // Removes the bar the fixture installed, so each hide and show below has to manage without one.
  CurrencyUtils::InsUi = {};
  UIMainGroupController::AnimHide(false);  // no window: only its log line
  EXPECT_TRUE(GameLogContains("uimaingroup is hiding!"));
  EXPECT_TRUE(UIMainGroupController::TryAnimShow());
  EXPECT_TRUE(GameLogContains("uimaingroup is not show!"));
  ASSERT_TRUE(UIMainGroupController::Instance);
  // Now there is a window but still no bar. The slide runs to its end, and the log check at the
  // bottom of the test catches an error line from the missing bar.
  UIMainGroupController::AnimHide(false);
  RunSeconds(0.6f);
  // After a close the next show opens a fresh window, shown.
  ASSERT_TRUE(M().CloseWindow(UINameConst::UIMainGroup, true));
  RunFrames(2);
  EXPECT_FALSE(UIMainGroupController::Instance);
  EXPECT_TRUE(UIMainGroupController::TryAnimShow());
  ASSERT_TRUE(UIMainGroupController::Instance);
  // The previous window was closed while hidden. The new one starts shown, so the hidden state
  // belongs to the window and is not carried over.
  EXPECT_TRUE(UIMainGroupController::Instance->IsBtnsShowed());
  ExpectNoErrorsButTexts();
}

// The item notice covers the home screen; closing it brings the screen back.
TEST_F(HomeScreenTest, ClosingTheItemNoticeShowsTheHomeScreenAgain) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  UIMainGroupController::AnimHide(false);
  RunSeconds(0.6f);
  ASSERT_FALSE(home->IsBtnsShowed());
  // The prefix is global and redirects where window layouts are loaded from. It is cleared right
  // after the notice opens so that later windows use their usual paths.
  UIRoot::Instance()->CustomeUIPathPrefix = "Tests/UI/Windows/";
  // The open call returns the general window type, so the cast also checks that the named
  // controller was built; a different one gives null and fails the assertion below.
  auto* notice = dynamic_cast<Notice4Controller*>(
      M().OpenTarvelWindowWithType("Notice4Controller", "Notice4", UIWindowLayer::Tips, UIWindowType::PopupTip, {}));
  UIRoot::Instance()->CustomeUIPathPrefix.clear();
  ASSERT_NE(notice, nullptr);
  notice->OnClickCloseButton();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath("Notice4"), nullptr);
  EXPECT_TRUE(home->IsBtnsShowed());
}

// The home screen reads touches exactly while the window manager holds three windows (the home set).
TEST_F(HomeScreenTest, TouchesAreReadExactlyWhileThreeWindowsAreHeld) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  // The loop below can only add windows, so it needs to start from three or fewer.
  ASSERT_LE(M().GetCurWindowCount(), 3);
  UIRoot::Instance()->CustomeUIPathPrefix = "Tests/UI/Windows/";
  // Plain probe windows of the window tests.
  const char* probes[] = {"ProbeA", "ProbeB", "ProbeC", "ProbeFixed"};
  auto open = [&](int i) {
    return M().OpenTarvelWindowWithType("ProbeWindow", probes[i], UIWindowLayer::Tips, UIWindowType::PopupTip, {});
  };
  for (int i = 0; M().GetCurWindowCount() < 3; ++i) {
    EXPECT_FALSE(home->ManualInput()->IsMainOnTop());
    ASSERT_NE(open(i), nullptr);
  }
  // Two windows gave false above and four give false below, so the test is for exactly three and
  // not for at least three.
  EXPECT_TRUE(home->ManualInput()->IsMainOnTop());
  ASSERT_NE(open(3), nullptr);
  UIRoot::Instance()->CustomeUIPathPrefix.clear();
  EXPECT_EQ(M().GetCurWindowCount(), 4);
  EXPECT_FALSE(home->ManualInput()->IsMainOnTop());
}

TEST_F(HomeScreenTest, AHideDuringTheShowKeepsTheTripleMatchButtonHiddenUntilTheNextShowEnds) {
  // Set before opening, because the window decides by it whether the button is there at all.
  rules->tm = true;
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  auto* tm = home->transform()->Find("Root/BottomButtonGroup/ButtonTM")->gameObject();
  EXPECT_TRUE(tm->activeSelf());
  // A hide switches the button off at once, whereas a show brings it back only when the slide in
  // has ended. The rest of the test relies on this difference.
  UIMainGroupController::AnimHide(false);
  EXPECT_FALSE(tm->activeSelf());
  UIMainGroupController::TryAnimShow();
  // Lands in the middle of the slide in, so its end step is still to come when the next hide
  // interrupts it.
  RunSeconds(0.2f);
  UIMainGroupController::AnimHide(false);
  // Well past the moment the interrupted slide would have ended. Had its end step survived, the
  // button would be active by now.
  RunSeconds(1.0f);
  EXPECT_FALSE(tm->activeSelf()) << "the killed in-slide does not bring it back";
  UIMainGroupController::TryAnimShow();
  RunSeconds(0.3f);
  EXPECT_FALSE(tm->activeSelf());
  RunSeconds(0.3f);
  EXPECT_TRUE(tm->activeSelf());
}

TEST_F(HomeScreenTest, ThePageButtonsSlideForFourTenthsOfASecondAndHoldTheClicksMeanwhile) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  auto* slide = home->BottomSlider();
  ASSERT_NE(slide, nullptr);
  // Makes the click lock visible: with all levels passed, a play that gets through opens a window,
  // so finding none proves that the call was ignored.
  M3()->SetPlayedLevelCount(Limit());  // the play button would open the coming-soon notice
  // A fatal assertion inside the helper leaves only the helper. The wrapper stops the test as
  // well, so a tap that never landed is not followed by misleading failures.
  ASSERT_NO_FATAL_FAILURE(TapAt(home, "BottomGroup/ButtonGroup/ButtonSet"));
  EXPECT_EQ(slide->CurPage(), 2);
  EXPECT_FALSE(home->IfCanClickButton());
  home->PlayGame();
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIComingSoon), nullptr) << "the click lock ignores the play button";
  RunSeconds(0.3f);  // 0.35 s in with the tap's frames
  EXPECT_FALSE(home->IfCanClickButton());
  // Brings the total to about 0.45 s, just past the 0.4 s slide, so the lock must have opened.
  RunSeconds(0.1f);
  EXPECT_TRUE(home->IfCanClickButton());
  EXPECT_FLOAT_EQ(X(home, "Root"), -1080) << "the home page sits a page to the left";
  EXPECT_FLOAT_EQ(X(home, "RootRight"), 0);
  EXPECT_TRUE(home->SetPart() && home->SetPart()->ScrollPaused() == false);

  // Towards a lower index the buttons play the Right states, towards a higher one the Left states.
  auto* buttons = home->transform()->Find("BottomGroup/ButtonGroup");
  // The count runs from the start of recording and is never reset, so later expectations include
  // earlier slides. The button for page 2 opens at the first tap and again further down, hence 2
  // there.
  auto plays = [&](int i, const char* state) {
    return buttons->GetChild(i)->gameObject()->GetComponent<engine::Animator>()->CountRequests("Play", state);
  };
  // Going from page 2 to page 0 involves all three buttons: the one left plays Close, the one
  // passed over plays Move and the target plays Open.
  slide->OnButtonClicked(0);
  EXPECT_EQ(plays(2, "RightClose"), 1u);
  EXPECT_EQ(plays(1, "RightMove"), 1u);
  EXPECT_EQ(plays(0, "RightOpen"), 1u);
  // Lets the slide finish, so that the next click is not made while the buttons are locked.
  RunSeconds(0.5f);
  slide->OnButtonClicked(2);
  EXPECT_EQ(plays(0, "LeftClose"), 1u);
  EXPECT_EQ(plays(1, "LeftMove"), 1u);
  EXPECT_EQ(plays(2, "LeftOpen"), 2u) << "the first tap opened it once";
  RunSeconds(0.5f);
  slide->OnButtonClicked(2);
  EXPECT_FALSE(slide->IsSliding()) << "the current page's button moves nothing";
  EXPECT_EQ(plays(2, "LeftOpen"), 2u);
}

TEST_F(HomeScreenTest, DragsSnapToTheRoundedPageAndFastFlicksSwitchOnePage) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  auto* slide = home->BottomSlider();
  ASSERT_NE(slide, nullptr);
  const float w = static_cast<float>(engine::Screen::width());
  struct Case {
    int from;
    float ratio;    // drag as a share of the screen width; positive towards page 0
    float seconds;  // from the first move to the lift
    int to;
  };
  // A slow drag lands on from minus ratio, rounded, with halves going to the even page: 2 - 0.5 =
  // 1.5 gives 2, but 1 - 0.5 = 0.5 gives 0. Likewise 1.3 gives 1, 0.9 gives 1 and 0.3 gives 0. The
  // fourth case would stay on page 1 by rounding 1.2, but its 0.1 s makes it a flick, which moves
  // on to page 2.
  for (const Case& c : {Case{2, 0.5f, 1.0f, 2}, Case{1, 0.5f, 1.0f, 0}, Case{1, -0.3f, 1.0f, 1},
                        Case{1, -0.2f, 0.1f, 2}, Case{0, -0.9f, 1.0f, 1}, Case{1, 0.7f, 1.0f, 0}}) {
    SCOPED_TRACE(testing::Message() << c.from << " by " << c.ratio);
    // Each case starts from a page at rest. When the page is already the current one the click
    // moves nothing, which is fine here.
    slide->OnButtonClicked(c.from);
    RunSeconds(0.5f);
    ASSERT_EQ(slide->CurPage(), c.from);
    const engine::Vector3 start(500, 900, 0), at(500 + c.ratio * w, 900, 0);
    // The last argument tells whether the finger has lifted. While it is false the pages follow
    // the finger and the room list's own scrolling is paused.
    EXPECT_TRUE(slide->OnDragUI(start, at, at, false));
    EXPECT_TRUE(slide->IsSliding()) << "the click lock holds for the whole drag";
    EXPECT_TRUE(home->ChooseRoomPart()->ScrollPaused());
    RunSeconds(c.seconds);
    // Lifts at the same point the drag reached, so the time run in between is what separates a
    // slow drag from a flick.
    EXPECT_TRUE(slide->OnDragUI(start, at, at, true));
    EXPECT_FALSE(home->ChooseRoomPart()->ScrollPaused());
    EXPECT_EQ(slide->CurPage(), c.to);
    RunSeconds(0.5f);
    // Pages lie 1080 apart with the home page, number 1, at zero: page 0 puts Root at 1080 and
    // page 2 puts it at -1080.
    EXPECT_FLOAT_EQ(X(home, "Root"), (1 - c.to) * 1080.0f) << "the pages rest on the page";
  }
  // Beyond the first page the drag is not used and moves nothing.
  slide->OnButtonClicked(0);
  RunSeconds(0.5f);
  // The finger moves right, towards a page before the first. The false result tells the caller
  // that the drag was not taken.
  EXPECT_FALSE(slide->OnDragUI({500, 900, 0}, {800, 900, 0}, {800, 900, 0}, false));
  EXPECT_FLOAT_EQ(X(home, "Root"), 1080.0f);
}

TEST_F(HomeScreenTest, AFingerDragOverTheRoomReachesThePageBarThroughTheTouchReader) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  // Plain probe windows stand for the rest of the home set: the reader reads while three windows are held.
  UIRoot::Instance()->CustomeUIPathPrefix = "Tests/UI/Windows/";
  for (const char* probe : {"ProbeA", "ProbeB", "ProbeC"}) {
    if (M().GetCurWindowCount() >= 3) break;
    UIWindow* w = M().OpenTarvelWindowWithType("ProbeWindow", probe, UIWindowLayer::Tips, UIWindowType::PopupTip, {});
    ASSERT_NE(w, nullptr);
    // An inactive window still counts as held, as the check after the loop confirms, so the count
    // of three stands while the finger reaches the home screen.
    w->gameObject()->SetActive(false);  // out of the finger's way
  }
  UIRoot::Instance()->CustomeUIPathPrefix.clear();
  ASSERT_EQ(M().GetCurWindowCount(), 3);
  // Over the room, clear of the buttons; leftwards is towards the settings page.
  engine::testing::Drag({900, 1000}, {300, 1000}, 6, [this] { RunFrames(1); });
  RunFrames(2);
  // The drag moves the finger but never calls the page bar directly, so reaching page 2 shows that
  // the touch reader passed it on.
  EXPECT_EQ(home->BottomSlider()->CurPage(), 2);
}

TEST_F(HomeScreenTest, TheBackKeyOnASidePageGoesHomeAndOnTheHomePageLeavesTheScreen) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  for (int page : {0, 2}) {
    home->BottomSlider()->OnButtonClicked(page);
    RunSeconds(0.5f);
    PressBack();
    EXPECT_EQ(home->BottomSlider()->CurPage(), 1) << "from page " << page;
    // The back key starts a slide of its own. It has to end before the next round clicks a page
    // button.
    RunSeconds(0.5f);
  }
  // With page 1 already current, the key neither closes the window nor moves the pages.
  PressBack();
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIMainGroup), nullptr) << "the home page stays";
  EXPECT_EQ(home->BottomSlider()->CurPage(), 1);
}

TEST_F(HomeScreenTest, EveryLevelPassedAtTheLimitItselfShowsComingSoonOnTheLevelAndThePlayButton) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  auto active = [&](const char* p) { return ActiveAt(home->transform(), std::string("Root/BottomButtonGroup/ButtonLevel/") + p); };
  // The button names the next level to play, one above the number passed, so a count of limit
  // minus one shows the limit as the level.
  M3()->SetPlayedLevelCount(Limit() - 1);
  // Writing the stored count does not redraw the button, so each change is followed by a refresh.
  home->RefreshUI();
  EXPECT_TRUE(active("Root"));
  EXPECT_FALSE(active("RootComingSoon"));
  EXPECT_FALSE(active("Root/TextDifficulty")) << "a normal level has no difficulty text";
  EXPECT_EQ(TextAt(home->transform(), "Root/BottomButtonGroup/ButtonLevel/Root/TextLevel")->text(),
            "Level " + std::to_string(Limit()));

  M3()->SetPlayedLevelCount(Limit());
  home->RefreshUI();
  EXPECT_FALSE(active("Root"));
  EXPECT_TRUE(active("RootComingSoon"));
  EXPECT_TRUE(active("UIBgNormal"));
  EXPECT_FALSE(active("UIBgHard"));
  home->PlayGame();
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIComingSoon), nullptr);
  // The coming-soon window has to replace the level's start window, not open on top of it.
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::GameBegin), nullptr);
}

// The lack-of-coins box's button ("start colouring") runs its caller's step, or, with none, the play button.
TEST_F(HomeScreenTest, TheLackOfCoinsBoxWithoutAStepStartsALevelFromHome) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  M3()->SetPlayedLevelCount(Limit());  // every level passed: the play button answers with its coming-soon window
  Framework::CoroutineManager::Instance()->Init();  // the routine host the box waits a frame on
  // Shows the box with the given step and taps its button. An assertion that fails in here ends
  // the lambda alone, and the checks after the call still run.
  auto confirm = [&](std::function<void()> step) {
    UIInterface::Instance()->ShowLackResMsgBox(static_cast<int32_t>(ResourceId::Coin), std::move(step));
    RunFrames(2);
    auto* box = M().GetOpenedWindowByPath(UINameConst::UIMsgBoxWithTexture);
    ASSERT_NE(box, nullptr);
    TapAt(box, "Root/ConfirmButton");
    RunSeconds(0.5f);
  };
  int ran = 0;
  // The case with a step comes first on purpose: the coming-soon window is not open yet, so its
  // absence shows that the play button was not used.
  confirm([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIComingSoon), nullptr) << "the caller's step instead";
  confirm(nullptr);
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIComingSoon), nullptr);
}

TEST_F(HomeScreenTest, EachEntranceKeepsOneCountdownHoweverOftenTheScreenRefreshes) {
  rules->rvShop = true;
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  // Ten refreshes in all. Were a countdown started by each of them, the chain count and the reads
  // per second would grow with them.
  for (int i = 0; i < 5; ++i) {
    home->RefreshUI();
    UIMainGroupController::TryAnimShow();
  }
  EXPECT_EQ(home->CountdownChains(), 1);
  // Taken after the refreshes, so that only the ticks of the countdown are counted from here.
  const int reads = rules->rvTimeReads;
  // Covers three one-second ticks with a little to spare; a second chain would give six reads
  // instead of three.
  RunSeconds(3.05f);
  EXPECT_EQ(rules->rvTimeReads - reads, 3) << "one rewrite a second";
  EXPECT_EQ(TextAt(home->transform(), "Root/RightGroup/ButtonRVShop/TextGroup/Text")->text(), "00:10:00");

  // The shop closes with the screen open: the text freezes and the entrance stays until the next refresh.
  rules->rvShop = false;
  // The chain notices the closed shop at its next tick and ends. It does not touch the button,
  // which is why a refresh is needed below to hide it.
  RunSeconds(1.05f);
  EXPECT_EQ(home->CountdownChains(), 0);
  EXPECT_TRUE(ActiveAt(home->transform(), "Root/RightGroup/ButtonRVShop"));
  home->RefreshUI();
  EXPECT_FALSE(ActiveAt(home->transform(), "Root/RightGroup/ButtonRVShop"));

  // The endless shop hides itself once its time text comes back empty.
  rules->endless = true;
  home->RefreshUI();
  EXPECT_TRUE(ActiveAt(home->transform(), "Root/RightGroup/ButtonEndlessShop"));
  // Here the tick itself hides the entrance, with no refresh in between, unlike the video shop
  // above.
  rules->endlessTime.clear();
  RunSeconds(1.05f);
  EXPECT_FALSE(ActiveAt(home->transform(), "Root/RightGroup/ButtonEndlessShop"));
  EXPECT_EQ(home->CountdownChains(), 0);
}

TEST_F(HomeScreenTest, TheEndlessShopEntranceOpensItsWindowReportsEachClickAndClearsItsMarkOnce) {
  // The smallest set of rows that lets the shop window open: chain 1 names list 1, and that list
  // names discount 11. An unlock level of 0 keeps the player's level out of it.
  Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({
    "global": [{"EndlessShopUnlockLevel": 0, "EndlessShopChain": 1, "EndlessShopDuration": 2}],
    "endlessshopchain": [{"id": 1, "chain": [1]}], "endlessshoplist": [{"id": 1, "list": [11], "colorlist": [0]}],
    "endlessshop_discount": [{"id": 11, "type": 0, "rewards": [1]}]})");
  rules->endless = true;
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  // The mark shows while the rules say that the entrance has not been clicked yet.
  EXPECT_TRUE(ActiveAt(home->transform(), "Root/RightGroup/ButtonEndlessShop/CountGroup"));
  // The second round tells apart what happens once, clearing the mark, from what happens on each
  // click: opening the window and reporting.
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click);
    ASSERT_NO_FATAL_FAILURE(TapAt(home, "Root/RightGroup/ButtonEndlessShop"));
    RunSeconds(0.6f);
    auto* shop = M().GetOpenedWindowByPath("Shop/UIEndlessPurchaseShop");
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(ActiveAt(home->transform(), "Root/RightGroup/ButtonEndlessShop/CountGroup"));
    PressBack();
    // The shop has to be gone before the next round, or it would cover the button to be tapped.
    RunSeconds(1.0f);
    EXPECT_EQ(M().GetOpenedWindowByPath("Shop/UIEndlessPurchaseShop"), nullptr);
  }
  EXPECT_EQ(rules->setClicked, 1) << "the first click alone clears the mark";
  EXPECT_EQ(LogCount("打点：点击无尽礼包入口"), 2u) << "each click reports the event";
  ExpectNoErrorsButTexts();
}

TEST_F(HomeScreenTest, TheHomePassEntranceShowsWithItsRunAndItsTapOpensThePassWindow) {
  int opened = 0;
  // Counts the calls in place of opening a real pass window. TearDown removes the callback.
  HVBattlePass::Model::ServeMainWindow([&] { ++opened; });
  rules->pass = true;
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(ActiveAt(home->transform(), "Root/RightGroup/Entrance_MatchBattlePass"));
  ASSERT_NO_FATAL_FAILURE(TapAt(home, "Root/RightGroup/Entrance_MatchBattlePass"));
  EXPECT_EQ(opened, 1);
}

TEST_F(HomeScreenTest, TheNewPlayerBundleClickReportsTheStoreProductOfItsPurchaseRow) {
  IapDataConfigManager::Instance()->InitConfigsFromText(
      R"({"all": [{"id": 12, "product_id": "halvory.boost", "price": 1.99}], "shopmain": [], "privilege": []})");
  // The cost field holds the id of a purchase row, not an amount of money: 12 leads to the row
  // above, and that row's product id is what the click must report.
  rules->lobby = std::make_shared<BundleDiscountJson>();
  rules->lobby->id = 1;
  rules->lobby->type = 1;
  rules->lobby->cost = 12;  // the purchase row
  rules->lobby->lobby_name = "NoSuchFace";
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(ActiveAt(home->transform(), "Root/RightGroup/BundleGroup/Bundle")) << "a face the area lacks shows none";
  rules->lobby->lobby_name = "Bundle";
  // The rules hand out the same object, so the new face name is picked up by this refresh without
  // reopening the screen.
  home->RefreshUI();
  ASSERT_TRUE(ActiveAt(home->transform(), "Root/RightGroup/BundleGroup/Bundle"));
  // The event list holds everything sent so far, so the search starts from here and sees just what
  // the tap sends.
  const size_t before = QLBI::SentGameEvents().size();
  ASSERT_NO_FATAL_FAILURE(TapAt(home, "Root/RightGroup/BundleGroup/Bundle"));
  std::vector<std::string> data1;
  for (size_t i = before; i < QLBI::SentGameEvents().size(); ++i)
    if (QLBI::SentGameEvents()[i].type == static_cast<GameEventType>(108))
      data1.push_back(QLBI::SentGameEvents()[i].data.at(0));
  // Comparing the whole list also rules out a second report of the same click.
  EXPECT_EQ(data1, std::vector<std::string>{"halvory.boost"});
}

// The lobby offer's entrance: the face its row names with the row's countdown text, and a tap that opens the
// offer's window (not recorded as an automatic pop-up).
TEST_F(HomeScreenTest, TheLobbyOfferEntranceCountsDownInItsNamedTextAndATapOpensTheOffer) {
  Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(R"({"bundle_discount": [
    {"id": 1, "type": 1, "cost": 3, "rewards": [1], "discount": 60, "pos": 0, "last_time": 2,
     "ui_path": "Home/UINewPlayerBundle", "lobby_name": "Bundle", "time_text": "TextGroup/Text"}]})");
  auto& strategy = QuenlowSDK::Storage::StorageManager::Instance()
                       ->GetStorage<QuenlowSDK::Storage::StorageMain>()
                       ->StrategyData();
  // The three records share key 0, the position given in the row: offer 1 is active there and its
  // time starts now.
  strategy.ActiveBundles().Set(0, 1);
  strategy.BundleStartTime().Set(0, CommonUtils::GetCurTime());
  strategy.BundleIsAlong().Set(0, false);
  // Asked for after the records are written, since the look-up works from them. The fake then
  // passes on a real offer row.
  rules->lobby = StrategySubSystem::Instance()->GetActiveBundle(BundleShowPos::Lobby);
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  const std::string face = "Root/RightGroup/BundleGroup/Bundle";
  ASSERT_TRUE(ActiveAt(home->transform(), face));
  // The row's last_time of 2 is in hours, and the offer has only just started.
  EXPECT_EQ(TextAt(home->transform(), face + "/TextGroup/Text")->text(), "02:00:00");
  RunSeconds(1.1f);
  // A little over a second has gone when the text is rewritten, so the time left lies between
  // 01:59:58 and 01:59:59 and shows as the lower whole second.
  EXPECT_EQ(TextAt(home->transform(), face + "/TextGroup/Text")->text(), "01:59:58");
  ASSERT_NO_FATAL_FAILURE(TapAt(home, face));
  RunSeconds(0.6f);
  EXPECT_NE(M().GetOpenedWindow<UINewPlayerBundleController>(), nullptr);
  EXPECT_EQ(strategy.LastBundlePopupTime(), 0);
}

TEST_F(HomeScreenTest, TheModelsRulesShowTheShopEntrancesWithTheCountdownsTheShopsGive) {
  // Replaces the fake, so that the answers come from the shops' own configuration and clock.
  UIMainGroupController::Rules = std::make_shared<HomeEntranceRules>();
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  const std::string rv = "Root/RightGroup/ButtonRVShop", endless = "Root/RightGroup/ButtonEndlessShop";
  EXPECT_FALSE(ActiveAt(home->transform(), rv)) << "neither shop is open";
  EXPECT_FALSE(ActiveAt(home->transform(), endless));
  // The video shop opens its chain of the day at 21:57:59 and counts down to midnight; an endless shop open to
  // every player, two days long, is first shown then too.
  clock->SetZone("UTC");
  // Day 20000 in milliseconds plus the time of day. Midnight is then 24:00:00 - 21:57:59 =
  // 02:02:01 away, the text expected below; the UTC zone makes the local midnight fall on the same
  // moment.
  clock->SetUtcMs(20000LL * 86400000 + (21 * 3600 + 57 * 60 + 59) * 1000LL);
  Quenlow::AdDataConfigManager::Instance()->InitConfigsByText(R"({"version": [{"adVersion": 1}], "rvad": [],
    "bonus": [], "rvshoplist": [], "rvshopchain": [{"id": 4, "chain": [1]}], "global": [{"RVShopOpenLevel": 0}],
    "control": [{"user_type": 100, "order": 1, "rvshop_chains": "4"}], "activitycontrol": []})");
  // Follows the new configuration, so that the video shop starts from the rows just loaded. The
  // control row's chain 4 is the one defined in the shop chain table.
  AdSubSystem::Instance()->Init();
  Quenlow::StrategyDataConfigManager::Instance()->InitConfigsFromText(
      R"({"global": [{"EndlessShopUnlockLevel": 0, "EndlessShopChain": 1, "EndlessShopDuration": 2}]})");
  home->RefreshUI();
  ASSERT_TRUE(ActiveAt(home->transform(), rv));
  ASSERT_TRUE(ActiveAt(home->transform(), endless));
  // A missing text gives a string with its path in it, so a failed comparison names the label
  // instead of crashing on null.
  auto text = [&](const std::string& path) {
    auto* t = TextAt(home->transform(), path + "/TextGroup/Text");
    return t ? t->text() : "<missing " + path + ">";
  };
  EXPECT_EQ(text(rv), "02:02:01");
  // The two days are counted by calendar day: the time left is 02:02:01 to the first midnight plus
  // 24 hours, which is 26:02:01 and reads as one day and two hours.
  EXPECT_EQ(text(endless), "1d 2h");
  // The entrance opens the video shop; its back key closes it.
  TapAt(home->transform(), rv);
  RunSeconds(1.0f);
  EXPECT_NE(M().GetOpenedWindowByPath(UINameConst::UIRVShop), nullptr);
  PressBack();
  RunSeconds(1.0f);
  EXPECT_EQ(M().GetOpenedWindowByPath(UINameConst::UIRVShop), nullptr);
}

TEST_F(HomeScreenTest, TheMailButtonFollowsTheUnreadMail) {
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  EXPECT_FALSE(ActiveAt(home->transform(), "Root/LeftGroup/ButtonMail"));
  // Changing the answer alone does not move the button; the event below makes the screen ask
  // again.
  rules->mail = true;
  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>("THERE_IS_UNREAD_MAIL"));
  RunFrames(2);
  EXPECT_TRUE(ActiveAt(home->transform(), "Root/LeftGroup/ButtonMail"));
  // An envelope, not the coin the currency bar draws, and no countdown: mail does not run out.
  engine::Transform* icon = home->transform()->Find("Root/LeftGroup/ButtonMail/Icon");
  ASSERT_NE(icon, nullptr);
  auto image = icon->gameObject()->GetComponent<engine::Image>();
  ASSERT_TRUE(image && image->sprite());
  EXPECT_NE(image->sprite()->name, "icon_coin");
  EXPECT_FALSE(ActiveAt(home->transform(), "Root/LeftGroup/ButtonMail/TextGroup"));
  // Hides the button directly, although the rules still report unread mail.
  home->HideMail();
  EXPECT_FALSE(ActiveAt(home->transform(), "Root/LeftGroup/ButtonMail"));
}

TEST_F(HomeScreenTest, TheAreaButtonShowsTheRoomsProgressAndOnceItsMainNodesAreOwnedTheWayOn) {
  // The order matters: room storage is built on the loaded configuration, and the unlocked room is
  // looked up in that storage.
  HomeDataConfigManager::Instance()->InitConfigs();
  RoomManager::Instance()->InitStorage();
  Room* room = RoomManager::Instance()->MaxUnlockedRoom();
  ASSERT_NE(room, nullptr);
  auto* home = OpenHome();
  ASSERT_NE(home, nullptr);
  const std::string area = "Root/BottomButtonGroup/ButtonArea/";
  EXPECT_TRUE(ActiveAt(home->transform(), "Root/BottomButtonGroup/ButtonArea"));
  EXPECT_FALSE(ActiveAt(home->transform(), "Root/BottomButtonGroup/ButtonReturn"));
  EXPECT_TRUE(ActiveAt(home->transform(), area + "Root"));
  EXPECT_FALSE(ActiveAt(home->transform(), area + "RootUnlock"));
  EXPECT_EQ(TextAt(home->transform(), area + "Root/TextArea")->text(), "Room " + std::to_string(room->Id()));
  EXPECT_EQ(TextAt(home->transform(), area + "Root/Slider/Text")->text(), room->GetMainNodesFinishString());
  // While main nodes are still open, the mark follows whether the room has something left to do,
  // whichever way that is.
  EXPECT_EQ(ActiveAt(home->transform(), area + "CountGroup"), room->HasDecor2Do());

  // A node bought from its bubble, not the list: the room page reads as the area button does.
  RunSeconds(0.5f);  // the page builds its rows
  for (const auto& row : room->Data()->NodeConfigs())
    if (row->node_Type == 1 && !room->Data()->IsNodeOwned(row->id)) {
      // Buys through the room's data, past the windows, and stops after the first main node so
      // that the room stays unfinished.
      room->Data()->BuyNode(row->id);
      break;
    }
  // This call alone has to bring both places up to date, the area button and the room's row on the
  // side page; no full refresh comes before the comparison.
  home->UpdateAreaButton();
  ASSERT_NE(UIChooseRoomPart::Instance, nullptr);
  engine::Text* onPage = TextAt(UIChooseRoomPart::Instance->transform(),
                                std::string(UIChooseRoomPart::kContent) + "/Room" + std::to_string(room->Id()) +
                                    "/NormalGroup/Slider/Text");
  ASSERT_NE(onPage, nullptr);
  // Both texts are compared with the room and with each other, so neither can keep the progress
  // from before the purchase.
  EXPECT_EQ(onPage->text(), room->GetMainNodesFinishString());
  EXPECT_EQ(TextAt(home->transform(), area + "Root/Slider/Text")->text(), onPage->text());

  // Every main node owned and nothing left to do: the face leads to the next room's window.
  for (const auto& row : room->Data()->NodeConfigs())
    if (row->node_Type == 1) room->Data()->BuyNode(row->id);
  // The node chests those purchases opened are taken, so nothing is left to do in the room.
  if (const auto chests = HomeDataConfigManager::Instance()->GetRoomNodesRewards(room->ResId()))
    for (const auto& chest : *chests) room->TakeChest(chest.id);
  // With an empty purse, nodes outside the room's progress that are still unsold cannot be paid
  // for and do not count as something to do.
  UserData::Instance()->SetRes(ResourceId::Coin, 0);
  home->RefreshUI();
  ASSERT_FALSE(room->HasDecor2Do());
  // The look-up gives -1 when no room follows. The way on needs a next room, so this is checked
  // before the button is.
  ASSERT_NE(HomeDataConfigManager::Instance()->GetNextRoomID(room->Id()), -1);
  EXPECT_FALSE(ActiveAt(home->transform(), area + "Root"));
  EXPECT_TRUE(ActiveAt(home->transform(), area + "RootUnlock"));
  // The mark is on here although nothing is left to do in the room: on this face it draws the
  // player to the next room.
  EXPECT_TRUE(ActiveAt(home->transform(), area + "CountGroup"));
  ASSERT_NO_FATAL_FAILURE(TapAt(home, area + "RootUnlock"));
  auto* newArea = M().GetOpenedWindowByPath<UINewAreaController>(UINameConst::UIUnlockNewRoom);
  ASSERT_NE(newArea, nullptr);
  // Compares with the configuration's own answer, so the window must have been given the room that
  // follows this one.
  EXPECT_EQ(newArea->NextRoom(), HomeDataConfigManager::Instance()->GetNextRoomID(room->Id()));
  ExpectNoErrorsButTexts();
}

}  // namespace
}  // namespace ui_testing
