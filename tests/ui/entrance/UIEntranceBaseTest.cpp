// The activity entrance: its two looks and the download text, the count-down period, hiding once the
// activity is over and showing again on an update, the red point left out, and the guarded tap.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/net/Reachability.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/Events.h"
#include "framework/core/UINameConst.h"
#include "services/LocalizationManager.h"
#include "support/AudioProbe.h"
#include "ui/entrance/UIEntranceBase.h"
#include "ui/widgets/RedPointController.h"
#include "ui/windows/NoticeController.h"
#include "tests/ui/WindowTesting.h"

namespace {

// Answers the base class's questions from public fields, so a test can change the activity's state
// between frames, and counts the calls that reach UpdateTime and OnClick.
class TestEntrance : public UIEntranceBase {
 public:
  bool ready = false, opened = true, inReward = false;
  float progress = 0.0f;
  int updateTimes = 0, clicks = 0;

 protected:
  std::string ActivityId() const override { return "act-1"; }
  bool IsActivityResReady() override { return ready; }
  // The argument is ignored here and in IsActivityInReward, so both give the same answer however
  // the base class asks.
  bool IsActivityOpened(bool) override { return opened; }
  bool IsActivityInReward(bool) override { return inReward; }
  float GetProgress() override { return progress; }
  void UpdateTime() override { ++updateTimes; }
  void OnClick() override { ++clicks; }
};

// Builds the entrance's object tree by hand. The entrance component itself is added later by Make,
// once the children it looks up exist.
class UIEntranceBaseTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    auto* locale = LocalizationManager::Instance();
    // Real texts are set for the keys so that a notice showing a translation can be told from one
    // showing the bare key.
    locale->SetText("UI_common_notice", "Notice");
    locale->SetText("UI_common_download_newroom", "Downloading");
    locale->SetText("UI_download_resources_error", "No connection");
    view = engine::GameObject::Create("Entrance");
    auto root = Child("Root", view.get());
    auto countdown = Child("Countdown", root.get());
    countText = Child("Count", countdown.get())->AddComponent<engine::Text>();
    auto progressGroup = Child("Progress", root.get());
    progressGroup->AddComponent<engine::Slider>();
    Child("Reminder", Child("Badge", root.get()).get());
    down = Child("DownGroup", view.get());
    // There are two sliders named Progress: this one under DownGroup belongs to the download look,
    // the one under Root must stay hidden in both looks.
    auto downSlider = Child("Progress", down.get());
    downBar = downSlider->AddComponent<engine::Slider>();
    downText = Child("Count", downSlider.get())->AddComponent<engine::Text>();
  }
  // The override is static and would carry over into later tests, so it is removed before the base
  // fixture is torn down.
  void TearDown() override {
    engine::Reachability::SetOverride(std::nullopt);
    WindowTest::TearDown();
  }
  engine::Ref<engine::GameObject> Child(const std::string& name, engine::GameObject* parent) {
    auto go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  // The flag is set after the component is added but before the first frame, and that frame is the
  // one the tests count on for set-up. The object in view keeps the component; the caller gets a
  // plain pointer.
  TestEntrance* Make(bool ready) {
    auto* e = view->AddComponent<TestEntrance>().get();
    e->ready = ready;
    RunFrames(1);
    return e;
  }
  bool Shown(const char* path) const { return view->transform()->Find(path)->gameObject()->activeSelf(); }

  engine::Ref<engine::GameObject> view, down;
  engine::Ref<engine::Text> countText, downText;
  engine::Ref<engine::Slider> downBar;
};

TEST_F(UIEntranceBaseTest, DownloadLookFollowsProgressThenSwitchesToTheCountDown) {
  auto* e = Make(false);
  EXPECT_TRUE(Shown("DownGroup"));
  EXPECT_FALSE(Shown("Root/Countdown"));
  EXPECT_FALSE(Shown("Root/Progress"));
  EXPECT_FALSE(Shown("Root/Badge/Reminder"));
  EXPECT_FALSE(view->transform()->Find("Root/Badge/Reminder")->gameObject()->GetComponent<RedPointController>());
  // The text rounds down while the bar takes the exact value: 0.999 reads 99%, so 100% appears
  // only once the download is complete.
  for (auto [p, text] : {std::pair{0.0f, "0%"}, {0.999f, "99%"}, {1.0f, "100%"}}) {
    e->progress = p;
    RunFrames(1);
    EXPECT_EQ(downText->text(), text);
    EXPECT_FLOAT_EQ(downBar->value(), p);
  }
  e->ready = true;
  RunFrames(1);
  EXPECT_FALSE(Shown("DownGroup"));
  EXPECT_TRUE(Shown("Root/Countdown"));
  EXPECT_FALSE(Shown("Root/Progress"));
  // Once at set-up, then every fourth frame of 0.3 s.
  const int base = e->updateTimes;
  EXPECT_EQ(base, 1);
  // Three frames add up to 0.9 s and bring no update; the fourth makes 1.2 s and does. Eight
  // frames, or 2.4 s, give two updates in all.
  RunFrames(3, 0.3f);
  EXPECT_EQ(e->updateTimes, base);
  RunFrames(1, 0.3f);
  EXPECT_EQ(e->updateTimes, base + 1);
  RunFrames(4, 0.3f);
  EXPECT_EQ(e->updateTimes, base + 2);
}

TEST_F(UIEntranceBaseTest, HidesWhenOverAndShowsAgainOnAnUpdateWhileRunning) {
  auto* e = Make(true);
  // Neither opened nor in its reward period, which is what counts as over; the next frame hides
  // the whole object.
  e->opened = false;
  RunFrames(1);
  EXPECT_FALSE(view->activeSelf());
  auto* bus = Framework::EventDispatcher::Instance();
  bus->DispatchEvent(std::make_shared<Framework::ActivityUpdateEvent>());
  // The bus is updated by hand and no frame runs, so what the check sees comes from the event
  // alone.
  bus->Update();
  EXPECT_FALSE(view->activeSelf());
  // The activity is still not opened, so the reward period on its own is enough to bring the
  // entrance back.
  e->inReward = true;
  bus->DispatchEvent(std::make_shared<Framework::ActivityUpdateEvent>());
  bus->Update();
  EXPECT_TRUE(view->activeSelf());
}

TEST_F(UIEntranceBaseTest, TapOpensOnlyWithResourcesAndOtherwiseNoticesAndDownloads) {
  auto* e = Make(true);
  // OnClickCall is the guarded way in; OnClick, which the counter follows, runs only if the guards
  // let the tap through.
  e->OnClickCall();
  EXPECT_EQ(e->clicks, 1);

  e->opened = false;
  e->OnClickCall();
  EXPECT_EQ(e->clicks, 1);
  EXPECT_TRUE(LogContains("活动没开始"));

  struct Case {
    engine::NetworkReachability net;
    const char* key;
  };
  // The activity is open but its resources are missing in both cases, so only the network decides
  // between the download notice and the error.
  for (const Case& c : {Case{engine::NetworkReachability::ReachableViaLocalAreaNetwork, "UI_common_download_newroom"},
                        Case{engine::NetworkReachability::NotReachable, "UI_download_resources_error"}}) {
    engine::Reachability::SetOverride(c.net);
    // The new reachability is refreshed before the tap, so that the tap is judged by this case and
    // not by the one before.
    engine::Reachability::Refresh();
    e->opened = true;
    e->ready = false;
    e->OnClickCall();
    EXPECT_EQ(e->clicks, 1);
    EXPECT_FALSE(e->CurrentResState());
    // The entrance was set up as ready, so the tap itself must have turned it back to the download
    // look; no frame has run since.
    EXPECT_TRUE(Shown("DownGroup"));
    auto* notice = dynamic_cast<NoticeController*>(M().GetOpenedWindowByPath(UINameConst::UINotice));
    ASSERT_NE(notice, nullptr) << c.key;
    EXPECT_EQ(notice->Data()->DescString, LocalizationManager::Instance()->GetLocalizedString(c.key));
    // Without this the line above would also pass if the lookup merely returned the key for a text
    // that is not there.
    EXPECT_NE(notice->Data()->DescString, c.key);
    EXPECT_EQ(notice->Data()->TitleText, "Notice");
    // The notice is closed and a frame run so that the second case finds its own notice and not
    // the first one.
    M().CloseWindow(UINameConst::UINotice, true);
    RunFrames(1);
  }
}

TEST_F(UIEntranceBaseTest, ButtonTapIsTheGuardedClickWithTheCommonSound) {
  // The button is in place before Make runs the set-up frame, so the entrance can find it and
  // attach its click.
  auto button = view->AddComponent<engine::Button>();
  auto* e = Make(true);
  button->Press();
  EXPECT_EQ(e->clicks, 1);
  EXPECT_EQ(audio_testing::SoundNames(), (std::vector<std::string>{"click_common_1", "sfx_ui_btn_tap"}));
  // A second tap inside the shared tap lock is not taken; after it, it is.
  button->Press();
  EXPECT_EQ(e->clicks, 1);
  // Four frames of 0.2 s make 0.8 s, enough for the tap lock to have ended.
  RunFrames(4, 0.2f);
  button->Press();
  EXPECT_EQ(e->clicks, 2);
}

}  // namespace
