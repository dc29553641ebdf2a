// The game's debug window: the tab row and the chosen tab's entries, the two fields handed to an entry, the
// tab it reopens on, its back key and close button, and the entries of the features that close it or restart
// the game; the coin-fly test of the console.
#include <gtest/gtest.h>

#include "config/hub/ConfigHubUtil.h"
#include "debug/ActivityDebugCfg.h"
#include "debug/DebugButtonController.h"
#include "debug/DebugConsoleOptions.h"
#include "debug/DebugModel.h"
#include "economy/CurrencyUtils.h"
#include "economy/DiamondModel.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/ServiceHooks.h"
#include "framework/core/UINameConst.h"
#include "engine/ui/Text.h"
#include "progress/activity/Configure.h"
#include "progress/activity/Model.h"
#include "progress/activity/ProxyCustom.h"
#include "storage/StorageManager.h"
#include "support/InputTesting.h"
#include "ui/RewardTesting.h"
#include "ui/currency/UICurrencyGroupWindow.h"
#include "ui/debug/DebugUiController.h"
#include "ui/story/UINameInputField.h"
#include "ui/windows/NoticeController.h"
#include "config/hub/ConfigHubManager.h"

namespace {

// One record for each time an entry runs: the title of the entry and the texts of the two input
// fields as they were handed over.
struct Pressed {
  std::string title, first, second;
};

class DebugWindowTest : public ui_testing::RewardTest {
 protected:
  // The window is tried with tabs of the test's own: the console of a debug client, which puts in the real
  // tabs with its first frame, stays out in every build type.
  void SetUp() override {
    RewardTest::SetUp();
    // Set after the base class has set up and before the first window opens, so that no frame of
    // the test runs with the console's own tabs.
    ClientBuild::isDebug = false;
  }
  void TearDown() override {
    // Goes back to the value the build was made with, not to one saved earlier.
    ClientBuild::isDebug = ClientBuild::debugBuild;
    // These hooks are static, and the functions tests put in them capture the fixture or variables
    // of the test body. They are cleared or put back here, before those objects are gone.
    DebugModel::Compose = nullptr;
    CurrencyUtils::OpenBar = nullptr;
    Activity::Configure::ReloadGameHandler() = savedRestart;
    Activity::Model::ShowDebugText = savedShow;
    RewardTest::TearDown();
  }
  // Tabs "A" (two entries), "all" (a tab that names the tab list) and "C" (one entry); each entry records the
  // texts it is given.
  void ComposeTabs() {
    // Each entry keeps its own copy of the title and reaches `pressed` through the fixture.
    auto entry = [this](std::string title) {
      return DebugCfg(title, [this, title](const std::string& a, const std::string& b) { pressed.push_back({title, a, b}); });
    };
    // `entry` is captured by value because Compose is called later, when a window opens, and by
    // then ComposeTabs has returned.
    DebugModel::Compose = [entry] {
      auto a = std::make_shared<std::vector<DebugCfg>>(std::vector<DebugCfg>{entry("a1"), entry("a2")});
      auto c = std::make_shared<std::vector<DebugCfg>>(std::vector<DebugCfg>{entry("c1"), entry("wipe")});
      // The last entry of "C" is the one with a confirm text, so it asks before it runs; the other
      // entries run at once.
      c->back().ConfirmText = "Wipe it?";
      return std::vector<DebugTabCfg>{{"A", a, 0, ""}, {"all", nullptr, 1, "all"}, {"C", c, 2, ""}};
    };
  }
  // Opens the window and gives it a few frames to build its tabs and entries. The result can be
  // null when the window does not open, so the tests assert on it before using it.
  DebugUiController* Open() {
    DebugUiController* window = DebugUiController::Open();
    RunFrames(3);
    return window;
  }
  static engine::Transform* Entries(DebugUiController* w) { return w->transform()->Find(DebugUiController::kContent); }
  static engine::Transform* Tabs(DebugUiController* w) { return w->transform()->Find(DebugUiController::kTabContent); }
  static std::string Label(engine::Transform* cell) {
    return cell->Find("Text")->gameObject()->GetComponent<engine::Text>()->text();
  }
  // Taps the middle of the element, so the touch has to find its way to it as a player's would,
  // and anything lying on top would take it. With corners at (100, 200) and (300, 260) the tap
  // lands on (200, 230). The element must have a RectTransform.
  void Tap(engine::Transform* t) {
    engine::Vector3 c[4];
    dynamic_cast<engine::RectTransform*>(t)->GetWorldCorners(c);
    engine::testing::Tap(engine::Vector2((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2));
    RunFrames(3);
  }
  std::vector<Pressed> pressed;
  // Both handlers are read when the fixture is constructed, before SetUp and before a test body
  // can replace them, so TearDown puts back what the start-up registered.
  const std::function<void()> savedRestart = Activity::Configure::ReloadGameHandler();
  const std::function<void(const std::string&)> savedShow = Activity::Model::ShowDebugText;
};

// The debug button plays the tap sound and opens this window; the console stays shut (it has its own key).
TEST_F(DebugWindowTest, TheDebugButtonPlaysTheTapSoundAndOpensTheWindow) {
  std::vector<std::pair<std::string, float>> sounds;
  Framework::ServiceHooks::SetSoundPlayer([&sounds](const std::string& s, float v) { sounds.emplace_back(s, v); });
  engine::ImGuiLayer::Install();
  // Hidden explicitly, so that the last check shows that the button did not open the console,
  // whatever state the panel was left in.
  engine::ImGuiLayer::HidePanel();
  auto button = engine::GameObject::Create("DebugButton")->AddComponent<DebugButtonController>();
  button->OnClick();
  RunFrames(3);
  // Comparing the whole list also rules out a second sound from the same tap.
  EXPECT_EQ(sounds, (std::vector<std::pair<std::string, float>>{{"sfx_ui_btn_tap", 1.0f}}));
  EXPECT_NE(dynamic_cast<DebugUiController*>(M().GetOpenedWindowByPath(UINameConst::UITMatchDebugUI)), nullptr);
  EXPECT_FALSE(engine::ImGuiLayer::panelShown());
}

TEST_F(DebugWindowTest, WithNoTabsBothListsAreEmptyAndTheBackKeyClosesIt) {
  EXPECT_EQ(Activity::Configure::GetDebugWin(), nullptr);
  DebugUiController* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Activity::Configure::GetDebugWin(), window);
  // Asks for the first tab although there is none; the window has to accept this index on an empty
  // list and leave both lists empty.
  window->ReloadTabUi(0);
  RunFrames(1);
  EXPECT_EQ(Tabs(window)->childCount(), 0);
  EXPECT_EQ(Entries(window)->childCount(), 0);
  PressBack();
  // The window does not go away at once, so enough frames run for its closing to end before it is
  // looked up again. The other closings in these tests wait in the same way.
  RunFrames(30);
  EXPECT_EQ(Activity::Configure::GetDebugWin(), nullptr);
  ExpectNoErrors();
}

TEST_F(DebugWindowTest, AnEntryTakesTheTwoFieldsAndTheWindowReopensOnTheLastTab) {
  ComposeTabs();
  DebugUiController* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Tabs(window)->childCount(), 3);
  ASSERT_EQ(Entries(window)->childCount(), 2);
  EXPECT_EQ(Label(Tabs(window)->GetChild(2)), "C");
  EXPECT_EQ(Label(Entries(window)->GetChild(1)), "a2");

  // A tap focuses a field; the keys type into the focused one only.
  Tap(window->transform()->Find(DebugUiController::kInput1));
  // The keys are pressed one at a time with a frame between them, so that each is read as a
  // separate character; together they make "12".
  for (auto key : {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2}) {
    engine::testing::PressKey(key);
    RunFrames(1);
  }
  // Moving the focus is part of the test: the X typed next must reach the second field and leave
  // "12" in the first.
  Tap(window->transform()->Find(DebugUiController::kInput2));
  engine::testing::PressKey(engine::KeyCode::X);
  RunFrames(1);
  EXPECT_EQ(window->InputText1(), "12");
  EXPECT_EQ(window->InputText2(), "x");
  Tap(Entries(window)->GetChild(1));
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0].title, "a2");
  EXPECT_EQ(pressed[0].first, "12");
  EXPECT_EQ(pressed[0].second, "x");

  // The tab "C": its entry shows, its cell turns green, the others stay white.
  Tap(Tabs(window)->GetChild(2));
  EXPECT_EQ(DebugUiController::_lastSelectValue, 2);
  ASSERT_EQ(Entries(window)->childCount(), 2);
  EXPECT_EQ(Label(Entries(window)->GetChild(0)), "c1");
  auto colour = [&](int i) { return Tabs(window)->GetChild(i)->Find("Image")->gameObject()->GetComponent<engine::Graphic>()->color(); };
  // Green has no red in it and white has it in full, so the red channel alone tells the chosen
  // cell from the others.
  EXPECT_EQ(colour(2).r, 0.0f);
  EXPECT_EQ(colour(0).r, 1.0f);

  window->SimulateButtonClick("DebugUi/Title/close");
  RunFrames(30);
  EXPECT_EQ(Activity::Configure::GetDebugWin(), nullptr);
  // The chosen tab is kept in a static member and not in the window, which is why a new window
  // after the close starts on index 2 again.
  window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(Entries(window)->childCount(), 2) << "back on the last tab";
  EXPECT_EQ(Label(Entries(window)->GetChild(0)), "c1");

  window->OnTabClick(1);  // the tab named "all" stores the first tab
  EXPECT_EQ(DebugUiController::_lastSelectValue, 0);
  ExpectNoErrors();
}

TEST_F(DebugWindowTest, AWipingEntryAsksFirstAndRunsOnlyOnSure) {
  ComposeTabs();
  DebugUiController* window = Open();
  ASSERT_NE(window, nullptr);
  // Chooses the tab by a direct call, since tapping tabs is covered above; the entry itself is
  // tapped, because the question must come from the real press.
  window->OnTabClick(2);
  RunFrames(2);
  window->Input(1)->SetText("9");
  Tap(Entries(window)->GetChild(1));
  RunFrames(30);
  EXPECT_TRUE(pressed.empty()) << "nothing wiped before the answer";
  // The debug window closes when the question appears, so from here on the notice alone holds the
  // pending action.
  EXPECT_EQ(Activity::Configure::GetDebugWin(), nullptr);
  auto notice = engine::FindObjectOfType<NoticeController>();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Data()->DescString, "Wipe it?");
  notice->OnClickOKButton();
  RunFrames(2);
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0].title, "wipe");
  // The field was filled in a window that has since closed, so its text has to be taken when the
  // entry is pressed and not when the answer comes.
  EXPECT_EQ(pressed[0].first, "9");
}

TEST_F(DebugWindowTest, AFirstTabThatNamesTheListSwitchesToItOnce) {
  DebugModel::Compose = [] { return std::vector<DebugTabCfg>{{"x", nullptr, 0, "x"}}; };
  DebugUiController* window = Open();  // would rebuild the row without end
  ASSERT_NE(window, nullptr);
  // With a single tab that has no entries of its own, the switch leads back to the same tab. The
  // name is stored, and the row is built once with its one cell.
  EXPECT_EQ(DebugModel::Instance()->TabName, "x");
  EXPECT_EQ(Tabs(window)->childCount(), 1);
}

TEST_F(DebugWindowTest, TheActivityAndHubEntriesCloseTheWindowAndTheResetsRestartTheGame) {
  ASSERT_TRUE(static_cast<bool>(Activity::Configure::ReloadGameHandler())) << "the start-up registers the restart";
  int restarts = 0;
  std::vector<std::string> shown;
  Activity::Configure::ReloadGameHandler() = [&] { ++restarts; };
  Activity::Model::ShowDebugText = [&](const std::string& text) { shown.push_back(text); };
  // The list depends on whether a custom proxy is present: one entry without it and ten once it is
  // set below. The order of these steps therefore matters.
  EXPECT_EQ(ActivityDebugCfg::GetDebugCfg().size(), 1u) << "without a scheduler, the registry's entry alone";
  Activity::Model::Instance()->CustomProxy = std::make_shared<Activity::ProxyCustom>();
  const auto entries = ActivityDebugCfg::GetDebugCfg();
  ASSERT_EQ(entries.size(), 10u);
  // Finds an entry by its title in the list taken above and presses it with both fields empty. A
  // title that is not there is reported as a failure, so a renamed entry cannot be skipped
  // unnoticed.
  auto run = [&](const std::string& title) {
    for (const DebugCfg& e : entries)
      if (e.TitleStr == title) return e.ClickCallBack("", "");
    ADD_FAILURE() << title;
  };

  ASSERT_NE(Open(), nullptr);
  run("打印活动");
  RunFrames(30);
  EXPECT_EQ(Activity::Configure::GetDebugWin(), nullptr);
  ASSERT_NE(Open(), nullptr);
  DebugModel::GetConfigHubCfg()[1].ClickCallBack("", "");  // the hub's groups
  RunFrames(30);
  EXPECT_EQ(Activity::Configure::GetDebugWin(), nullptr);
  // The hub's text stands in the common confirm window until the tester answers it.
  auto hubNotice = engine::FindObjectOfType<NoticeController>();
  ASSERT_TRUE(hubNotice);
  EXPECT_EQ(hubNotice->Data()->DescString, ConfigHubManager::Instance()->DebugGroupList());
  hubNotice->OnClickOKButton();
  RunFrames(30);

  run("查看活动状态");
  run("切换活动状态");  // None stays None
  // The two status entries account for the last two texts, so exactly one came from the steps
  // before them.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[1], "status:None");
  EXPECT_EQ(shown[2], "the status cannot be changed, status:None");
  EXPECT_EQ(restarts, 0);
  run("打开互斥");
  // The title is fixed when the list is built, so the list is fetched again to see the switch
  // reversed; `entries` still holds the old title.
  EXPECT_EQ(ActivityDebugCfg::GetDebugCfg()[2].TitleStr, "关闭互斥");

  auto* custom = &Activity::Configure::GetData()->Custom();
  // A record with nothing filled in gives the 0 and the False in the line expected below.
  custom->MainActivity().Set("Bingo", std::make_shared<QuenlowSDK::Storage::StorageActivityMain>());
  run("当前的主活动");
  EXPECT_EQ(shown.back(), "Bingo   0  IsTest:False\n");
  run("清除主活动");
  EXPECT_EQ(custom->MainActivity().Count(), 0);
  // A value other than 0 is stored first, so that the reset has something to undo.
  custom->SetStatus(2);
  run("重置所有活动");
  // Read again through GetData() and not through `custom`, since a reset may put a new object in
  // place of the old one.
  EXPECT_EQ(Activity::Configure::GetData()->Custom().Status(), 0);
  // The count was still 0 before the last four entries ran, and two of them restart the game; the
  // other two leave it running.
  EXPECT_EQ(restarts, 2);
}

TEST_F(DebugWindowTest, TheCoinFlyTestShowsTheBarAHundredShortAndFliesThemIn) {
  // Registers the function that opens the currency bar; without it Show() below would have nothing
  // to open the bar with. TearDown clears it again.
  UICurrencyGroupWindow::RegisterOpener();
  DiamondModel::Instance()->SetDiamondNumber(500);
  CurrencyUtils::Show(static_cast<TopCurrencyType>(7));
  // Gives the bar time to come up before it is fetched, as the coin-fly test works on the bar that
  // is on screen.
  RunSeconds(0.6f);
  auto* bar = CurrencyUtils::InsUi.get();
  ASSERT_NE(bar, nullptr);
  DebugConsoleOptions::Current().FlyCoinTest();
  // The bar first drops to 500 - 100 = 400, so that the 100 flying in can bring it back to the
  // real balance.
  EXPECT_EQ(bar->shownDiamond(), 400);
  auto* fly = UIManager::Instance()->GetOpenedWindowByPath("Common/UIRewardFlyCoin");
  ASSERT_NE(fly, nullptr);
  EXPECT_EQ(fly->transform()->Find("Root/Text")->gameObject()->GetComponent<engine::Text>()->text(), "+100");
  RunSeconds(3.0f);
  EXPECT_EQ(bar->shownDiamond(), 500);
  // The balance in the model was never touched; had the test granted the coins it would read 600.
  EXPECT_EQ(DiamondModel::Instance()->DiamondNumber(), 500) << "nothing granted";
}

}  // namespace
