// Guided hint windows: the page sequence, debounced Next taps, the step's registered action and its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/media/Haptics.h"
#include "engine/media/MediaCommon.h"
#include "services/HapticsManager.h"
#include "framework/core/CoroutineManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "progress/guide/GuideActionRegistry.h"
#include "ui/widgets/UICustomeGuideBase.h"
#include "../WindowTesting.h"

// A three-page hint, as the concrete guide windows are.
class GuideTestHintController : public UICustomeGuideBase {
 protected:
  void PrivateAwake() override {}
};
ENGINE_REGISTER_COMPONENT(GuideTestHintController, UIWindow);

// Stands in for the room decoration window, a receiver the guide rows may drive.
class UIRoomDecor : public engine::Behaviour {
 public:
  // The arguments passed to the bound action, in the order of the calls.
  std::vector<std::string> presses;
};
// Guide steps name their receiver by text in actionParam1, so that text, the name given to
// GuideActionRegistry::Bind and this class have to agree.
ENGINE_REGISTER_COMPONENT(UIRoomDecor);

namespace {

// Writes a prefab into the test's own asset folder, binds one guide action and puts a receiver at
// HomeRoot/PlayButton. A test then opens the window with a step, starts the pages with
// DoInGameHint and moves the clock between taps.
class GuideWindowTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Framework::CoroutineManager::Instance()->Init();
    UIRoot::Instance();  // built from the shipped assets before the test's own folder takes over
    namespace fs = std::filesystem;
    const fs::path root = fs::path(dataDir) / "assets";
    fs::create_directories(root / "Prefabs/UI/Story");
    // The pages are the children of Root named "1" to "3", the names PageShown builds from its
    // number. The temporary stream closes with this statement, so the file is complete before any
    // window is opened.
    std::ofstream(root / "Prefabs/UI/Story/GuideTestHint.prefab.json") << R"({
      "name": "GuideTestHint", "layer": 5,
      "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1] } ],
      "children": [ { "name": "Root", "components": [ { "type": "RectTransform", "sizeDelta": [900, 600] } ],
        "children": [
          { "name": "1", "components": [ { "type": "RectTransform" } ] },
          { "name": "2", "components": [ { "type": "RectTransform" } ] },
          { "name": "3", "components": [ { "type": "RectTransform" } ] },
          { "name": "ButtonNext", "components": [ { "type": "RectTransform", "anchoredPosition": [0, -200],
            "sizeDelta": [300, 120] }, { "type": "Image" }, { "type": "Button" } ] } ] } ] })";
    engine::Resources::SetRoot(root.string());
    // The cast is unchecked, so the type name in the binding has to be the type cast to. Recording
    // the argument lets the tests see which pages ran the action and with what.
    GuideActionRegistry::Bind("UIRoomDecor", "SimBuy", [](engine::Component& c, const std::string& arg) {
      static_cast<UIRoomDecor&>(c).presses.push_back(arg);
    });
    target = engine::GameObject::Create("HomeRoot");
    auto child = engine::GameObject::Create("PlayButton");
    child->transform()->SetParent(target->transform(), false);
    probe = child->AddComponent<UIRoomDecor>();
  }
  // Returns a bare pointer that does not keep the window alive, or null if it did not open. The
  // step is set here, before any DoInGameHint, and its target is looked up at that point, as the
  // SimTarget checks right after opening show.
  GuideTestHintController* Open(const GuideStepJson& step) {
    // The prefab lists no controller component, so the controller comes from the type given here.
    auto* w = M().OpenWindowWithType<GuideTestHintController>("Story/GuideTestHint", nullptr,
                                                              UIWindowType::PopupTip, UIWindowLayer::Guide);
    if (w) w->SetGuideStep(step);
    return w;
  }
  // Pages count from 1. The found child is used without a check, so the page must exist in the
  // prefab.
  bool PageShown(UIWindow* w, int page) {
    return w->transform()->Find("Root/" + std::to_string(page))->gameObject()->activeSelf();
  }
  engine::Ref<engine::GameObject> target;
  engine::Ref<UIRoomDecor> probe;
};

TEST_F(GuideWindowTest, PagesAdvanceOnDebouncedTapsAndTheLastEndsTheStep) {
  GuideStepJson step;
  step.id = 7;
  step.actionParam1 = "UIRoomDecor";
  // The prefix marks the rest as a path from the scene root: the object HomeRoot, then its child
  // PlayButton.
  step.actionParam2 = std::string(GuideSubSystem::SceneFindKey) + "HomeRoot/PlayButton";
  step.actionParam3 = "SimBuy";
  // "#" separates the entries and "," a page from its argument: page 1 sends "abc", page 3 sends
  // "xyz" and page 2 sends nothing.
  step.actionParam4 = "1,abc#3,xyz";
  // Held as a Ref because the window is destroyed at the end of this test; the Ref then tests
  // false, where a bare pointer would dangle.
  engine::Ref<GuideTestHintController> w = Open(step);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->SimTarget(), probe.get());
  w->DoInGameHint(3);
  EXPECT_FALSE(PageShown(w.get(), 1));
  RunSeconds(0.85f);
  EXPECT_TRUE(PageShown(w.get(), 1)) << "page 1 shows 0.8 s after opening";

  RunSeconds(0.1f);
  TapAt(w.get(), "Root/ButtonNext");  // 0.5 s after the page change: ignored
  EXPECT_TRUE(PageShown(w.get(), 1));
  EXPECT_TRUE(probe->presses.empty());

  // A press is taken once the page has shown for 0.8 s; the next page comes 0.8 s after it.
  RunSeconds(0.7f);
  TapAt(w.get(), "Root/ButtonNext");
  EXPECT_EQ(probe->presses, std::vector<std::string>{"abc"});
  EXPECT_FALSE(PageShown(w.get(), 1));
  // Covers the 0.8 s before the next page with a little to spare. The further 0.8 s then puts the
  // tap about 0.9 s after the page appeared, late enough to be taken.
  RunSeconds(0.9f);
  EXPECT_TRUE(PageShown(w.get(), 2));
  RunSeconds(0.8f);
  TapAt(w.get(), "Root/ButtonNext");
  EXPECT_EQ(probe->presses.size(), 1u) << "page 2 has no argument";
  RunSeconds(0.9f);
  EXPECT_TRUE(PageShown(w.get(), 3));
  RunSeconds(0.8f);
  TapAt(w.get(), "Root/ButtonNext");
  EXPECT_EQ(probe->presses, (std::vector<std::string>{"abc", "xyz"}));
  RunSeconds(1.0f);
  EXPECT_FALSE(w) << "after the last page the window closes and is destroyed";
  EXPECT_FALSE(GuideSubSystem::Instance()->IsRunning()) << "closing the window ended its step";
}

// Each accepted Next press gives its own tick (the first when the hint opens), beside the bound button's.
TEST_F(GuideWindowTest, AnAcceptedNextPressVibratesAndAnIgnoredOneOnlyTicksTheButton) {
  engine::MediaRequestLog::SetRecording(true);
  HapticsManager::Init();
  // Reads the count and clears it, so each call gives the pulses since the one before.
  auto pulses = [] {
    const size_t n = engine::Haptics::requests().size();
    engine::Haptics::ClearRequests();
    return n;
  };
  // An empty step names no action, so the pages and their ticks are tested without a receiver.
  auto* w = Open(GuideStepJson{});
  ASSERT_NE(w, nullptr);
  // Throws away whatever was recorded while the window opened, so the next count starts at zero.
  pulses();
  w->DoInGameHint(3);
  EXPECT_EQ(pulses(), 1u) << "the press that starts the pages";
  RunSeconds(0.95f);
  TapAt(w, "Root/ButtonNext");  // 0.15 s after page 1 showed: ignored
  EXPECT_EQ(pulses(), 1u) << "the button's own tick only";
  // Page 1 has now been up for about 0.95 s, past the 0.8 s a press needs.
  RunSeconds(0.8f);
  TapAt(w, "Root/ButtonNext");
  EXPECT_EQ(pulses(), 2u) << "the button's tick and the accepted press's";
}

TEST_F(GuideWindowTest, BadTargetsAndArgumentsAreLoggedAndPagesStillWork) {
  GuideStepJson step;
  step.actionParam1 = "UIRoomDecor";
  step.actionParam2 = std::string(GuideSubSystem::SceneFindKey) + "Nowhere/Button";
  step.actionParam3 = "SimBuy";
  step.actionParam4 = "1,abc#1,again";
  auto* w = Open(step);
  ASSERT_NE(w, nullptr);
  // The failed lookup is logged as soon as the step is set, before any page is started.
  EXPECT_TRUE(GameLogContains("Can't find target %board/Nowhere/Button from scene root"));
  EXPECT_EQ(w->SimTarget(), nullptr);
  w->DoInGameHint(3);
  // 0.8 s until page 1 appears and 0.9 s on top, so the first tap is already late enough to be
  // accepted.
  RunSeconds(1.7f);
  TapAt(w, "Root/ButtonNext");
  RunSeconds(0.9f);
  EXPECT_TRUE(PageShown(w, 2)) << "no target: the action is skipped, the pages go on";

  GuideStepJson twice;
  twice.actionParam1 = "UIRoomDecor";
  twice.actionParam2 = std::string(GuideSubSystem::SceneFindKey) + "HomeRoot/PlayButton";
  // Both entries name page 2. The clash is reported when the step is set, so this window needs no
  // DoInGameHint.
  twice.actionParam4 = "2,a#2,b";
  auto* w2 = Open(twice);
  ASSERT_NE(w2, nullptr);
  EXPECT_TRUE(GameLogContains("guide page given twice: 2"));
}

}  // namespace
