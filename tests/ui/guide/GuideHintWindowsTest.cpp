// The shipped guide hint windows: each opens as the guide opens it, pages at most once every 1.6 s, ends its
// step when its last page is passed or the back key closes it, and the three-page hint's tablet layout.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/core/CoroutineManager.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "progress/guide/GuideSubSystem.h"
#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageMain.h"
#include "ui/guide/GuideGameHint1Controller.h"
#include "ui/widgets/UICustomeGuideBase.h"
#include "../WindowTesting.h"

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

namespace {

// Tests the windows in two ways: Open shows a hint on its own, while TriggerHint makes the guide
// open it as a step. With the guide running, time has to pass through RunGuide, not RunSeconds.
class GuideHintWindowsTest : public ui_testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Framework::CoroutineManager::Instance()->Init();
    // The records are created before any guide runs, because finished steps are written to storage
    // and Finished reads them back from there.
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    UIRoot::Instance();
    // The shipped English texts, as loading puts them in place.
    std::ifstream in(std::string(HALVORY_ASSETS_DIR) + "/Configs/LocaleConfig/locale_en.json");
    // The texts come from the shipped file, so the label checks measure what players read. A row
    // without Key or Value throws and fails the test.
    for (const auto& row : nlohmann::json::parse(in))
      LocalizationManager::Instance()->SetText(row.at("Key").get<std::string>(), row.at("Value").get<std::string>());
  }
  // The cast gives null if no window opens or if its controller is not a guide hint.
  UICustomeGuideBase* Open(const std::string& name) {
    return dynamic_cast<UICustomeGuideBase*>(
        M().OpenTarvelWindow("Story/" + name, UIWindowLayer::Guide, UIWindowType::PopupTip, {}));
  }
  static bool PageShown(UIWindow* w, int page) {
    engine::Transform* t = w->transform()->Find("Root/" + std::to_string(page));
    return t && t->gameObject()->activeSelf();
  }
  // Pages are children named 1, 2, 3 and so on; counting stops at the first number that is
  // missing.
  static int Pages(UIWindow* w) {
    int n = 0;
    while (w->transform()->Find("Root/" + std::to_string(n + 1))) ++n;
    return n;
  }
  // Runs the guide over the real overlay with one hint step and returns its window once open.
  UICustomeGuideBase* TriggerHint(const std::string& name, int id) {
    // The step is written so that the HomeBeginPlay trigger with parameter 1 starts it, and it
    // names the window to open. The guide is initialised only after this configuration is in
    // place.
    nlohmann::json step = {{"id", id}, {"trigger", 3}, {"triggerParam", "1"}, {"customGuideWindow", name}};
    GuideDataConfigManager::Instance()->InitConfigsFromText(
        nlohmann::json{{"step", std::vector<nlohmann::json>{step}}}.dump());
    GuideSubSystem::Instance()->Init();
    EXPECT_TRUE(GuideSubSystem::Instance()->TriggerGuide(GuideTriggerType::HomeBeginPlay, {1}));
    RunGuide(0.1f);
    return dynamic_cast<UICustomeGuideBase*>(M().GetOpenedWindowByPath("Story/" + name));
  }
  // Advances the engine by a frame and then the guide by 1/60 s, over and over, so that the
  // windows and the guide's own steps move on together.
  void RunGuide(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      RunFrames(1);
      GuideSubSystem::Instance()->Update(1.0f / 60);
    }
  }
  static std::vector<int32_t> Finished() {
    return StorageManager::Instance()->GetStorage<StorageMain>()->Guide().FinishedGuideStep().Raw();
  }
};

TEST_F(GuideHintWindowsTest, EveryHintWindowOpensWithItsPagesAndClosesAfterTheLast) {
  const std::vector<std::pair<std::string, int>> windows = {
      {"GuideGameHint1", 3}, {"GuideGameHint2", 1}, {"GuideGameHint3", 1}, {"GuideGameHint4", 1},
      {"GuideGameHint5", 1}, {"GuideGameHint6", 1}, {"GuideGameHint7", 1}, {"GuideGameHint8", 1},
      {"GuideGameHint9", 1}, {"GuideMissionChain", 2}, {"GuideSelectUI", 1}};
  for (const auto& [name, pages] : windows) {
    SCOPED_TRACE(name);
    // A Ref and not a plain pointer: it turns false when the window is destroyed, which is how the
    // end of the loop sees that the hint has closed.
    engine::Ref<UICustomeGuideBase> w = Open(name);
    ASSERT_TRUE(w);
    const UICustomeGuideBase* window = w.get();
    // Taking typeid of the object behind the pointer gives its real class, so this checks that
    // each prefab gets its own controller and not just the shared base.
    EXPECT_EQ(engine::ComponentRegistry::NameOf(typeid(*window)), name + "Controller");
    EXPECT_EQ(Pages(w.get()), pages);
    // Every label reads whole in its box.
    for (const auto& text : w->gameObject()->GetComponentsInChildren<engine::Text>(true)) {
      const auto r = static_cast<engine::RectTransform*>(text->transform())->rect();
      // One unit of slack allows for rounding in the text measurement.
      EXPECT_LE(text->preferredHeight(), r.height + 1.0f) << text->gameObject()->name << ": " << text->text();
    }
    EXPECT_FALSE(PageShown(w.get(), 1)) << "page 1 waits 0.8 s";
    RunSeconds(0.85f);
    EXPECT_TRUE(PageShown(w.get(), 1));
    for (int page = 1; page <= pages; ++page) {
      // Together with the wait after the tap this leaves 1.7 s between two taps, just over the 1.6
      // s below which a press is ignored.
      RunSeconds(0.85f);
      TapAt(w.get(), "Root/ButtonNext");
      // The page goes away on the press itself, while the next one takes 0.8 s to appear.
      EXPECT_FALSE(PageShown(w.get(), page));
      RunSeconds(0.85f);
      // The last page has no successor; passing it starts the closing of the window.
      if (page < pages) { EXPECT_TRUE(PageShown(w.get(), page + 1)); }
    }
    RunSeconds(0.5f);  // the closing animation
    EXPECT_FALSE(w) << "the last page passed closes the window";
  }
  // Checked once after all the windows, so a missing text in any of them is caught here.
  EXPECT_EQ(GameErrors(), 0u) << "every label has its English text";
}

TEST_F(GuideHintWindowsTest, PressesInQuickSuccessionTurnAPageAtMostEvery1_6Seconds) {
  engine::Ref<UICustomeGuideBase> w = Open("GuideGameHint1");
  ASSERT_TRUE(w);
  RunSeconds(0.85f);
  ASSERT_EQ(w->CurHint(), 1);
  // A press every 0.1 s for 3.3 s.
  std::vector<float> turns;
  int last = w->CurHint();
  float t = 0;
  // The loop also ends if the window closes, so that no press goes to a destroyed window.
  for (int i = 0; i < 33 && w; ++i) {
    w->OnNextClicked();
    RunSeconds(0.1f);
    t += 0.1f;
    if (w && w->CurHint() != last) {
      turns.push_back(t);
      last = w->CurHint();
    }
  }
  ASSERT_EQ(turns.size(), 2u) << "pages 2 and 3";
  // Turns are only noticed in steps of 0.1 s, so the measured gap can be off by about one step.
  EXPECT_NEAR(turns[1] - turns[0], 1.6f, 0.11f);
  // Within 3.3 s there is no time for a third turn, so the window must still be open on its last
  // page.
  ASSERT_TRUE(w);
  EXPECT_EQ(w->CurHint(), 3);
}

TEST_F(GuideHintWindowsTest, TheGuideOpensItsHintAndTheStepEndsWhenThePagesEndOrTheBackKeyCloses) {
  UICustomeGuideBase* w = TriggerHint("GuideGameHint2", 5001);
  ASSERT_NE(w, nullptr) << "the custom-window step opens Story/GuideGameHint2";
  EXPECT_EQ(w->uiWindowLayer, UIWindowLayer::Guide);
  EXPECT_TRUE(GuideSubSystem::Instance()->IsRunning());
  // Covers the 0.8 s until the page shows and the time until a press is accepted.
  RunGuide(1.7f);
  TapAt(w, "Root/ButtonNext");
  // Only 0.5 s of the 0.8 s have passed, so the step must still be running; the next 0.6 s bring
  // the total to 1.1 s and cover the closing.
  RunGuide(0.5f);
  EXPECT_TRUE(GuideSubSystem::Instance()->IsRunning()) << "the page closes 0.8 s after the press";
  RunGuide(0.6f);  // the closing animation
  // The window is looked up again by its path, because the plain pointer w may no longer be valid
  // once it has closed.
  EXPECT_EQ(M().GetOpenedWindowByPath("Story/GuideGameHint2"), nullptr);
  EXPECT_FALSE(GuideSubSystem::Instance()->IsRunning());
  EXPECT_EQ(Finished(), std::vector<int32_t>{5001});
}

TEST_F(GuideHintWindowsTest, TheBackKeyClosesAHintAndEndsItsStep) {
  UICustomeGuideBase* w = TriggerHint("GuideMissionChain", 5002);
  ASSERT_NE(w, nullptr);
  // Long enough for the first page to show. The hint has two pages and none has been passed when
  // the back key comes.
  RunGuide(1.0f);
  PressBack();
  RunGuide(0.1f);
  EXPECT_EQ(M().GetOpenedWindowByPath("Story/GuideMissionChain"), nullptr);
  EXPECT_FALSE(GuideSubSystem::Instance()->IsRunning()) << "no screen left waiting on the closed hint";
  // Closing early counts as finishing: the step is stored as done although the second page was
  // never seen.
  EXPECT_EQ(Finished(), std::vector<int32_t>{5002});
}

TEST_F(GuideHintWindowsTest, TheThreePageHintTakesTheTabletLayoutOnlyOnScreens1_6Tall) {
  struct Case {
    int w, h;
    bool shifted;
  };
  // The heights divided by the widths are 1920 / 1200 = 1.6, which takes the tablet layout, and
  // 1920 / 1080 = 1.78, which does not.
  for (const Case c : {Case{1200, 1920, true}, Case{1080, 1920, false}}) {
    SCOPED_TRACE(c.h * 1.0f / c.w);
    // The resolution is set before the window opens, as the layout is chosen for the screen it
    // opens on.
    engine::Screen::SetResolution(c.w, c.h);
    engine::Ref<UICustomeGuideBase> w = Open("GuideGameHint1");
    ASSERT_TRUE(w);
    auto* rt2 = dynamic_cast<engine::RectTransform*>(w->transform()->Find("Root/2"));
    auto* rt3 = dynamic_cast<engine::RectTransform*>(w->transform()->Find("Root/3"));
    ASSERT_TRUE(rt2 && rt3);
    if (c.shifted) {
      EXPECT_NEAR(rt2->offsetMax().y, -30.0f, 1e-3f);
      EXPECT_NEAR(rt2->offsetMin().x, -118.7f, 1e-3f);
      EXPECT_NEAR(rt3->offsetMax().y, -35.0f, 1e-3f);
      EXPECT_NEAR(rt3->offsetMin().x, 110.0f, 1e-3f);
    } else {
      EXPECT_NEAR(rt2->offsetMin().x, 0.0f, 1e-3f);
      EXPECT_NEAR(rt3->offsetMin().x, 0.0f, 1e-3f);
    }
    EXPECT_TRUE(GameLogContains(c.shifted ? "flag = True" : "flag = False"));
    w->CloseWindowWithinUIMgr(true);
    RunSeconds(0.5f);
    // The first window must be gone before the second case opens the same hint at another
    // resolution.
    ASSERT_FALSE(w);
  }
}

}  // namespace
