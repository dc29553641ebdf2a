// The debug overlays: the first frame-rate reading, the flag that shows the network text, the release gate.
#include <gtest/gtest.h>

#include "config/hub/ConfigHubUtil.h"
#include "debug/DebugCmdExecute.h"
#include "debug/ActionRecorder.h"
#include "debug/DebugButtonController.h"
#include "debug/DebugConsole.h"
#include "debug/DebugModel.h"
#include "engine/backends/imgui/ImGuiLayer.h"
#include "engine/ui/Selectable.h"
#include "debug/ShowFPS.h"
#include "debug/ShowNetwork.h"
#include "engine/core/GameObject.h"
#include "framework/core/DebugSettings.h"
#include "storage/StorageTestSupport.h"
#include "engine/core/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "sdk/util/DebugUtil.h"
#include "services/LocaleConfigManager.h"
#include "support/SdkLogCapture.h"

namespace {

class DebugOverlaysTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    wasDebug = ClientBuild::isDebug;
    ClientBuild::isDebug = true;
    // DebugSettings is shared by all tests and one of them turns this on, so it is turned off
    // before each.
    DebugSettings::Instance()->ReleaseConfiguration = false;
  }
  void TearDown() override {
    ClientBuild::isDebug = wasDebug;
    StorageTest::TearDown();
  }
  static engine::Ref<engine::Text> Label(const char* name) {
    return engine::Ref<engine::Text>(engine::GameObject::Create(name)->AddComponent<engine::Text>());
  }
  // The overlay on an inactive object, its texts given, then woken as a scene asset's would be.
  template <typename T, typename Give>
  T* Make(Give give) {
    auto go = engine::GameObject::Create("Overlay");
    // Awake does not run while the object is inactive. That leaves time for `give` to fill in the
    // text fields, which the overlays already read when they wake; adding the component to an
    // active object would wake it with empty fields.
    go->SetActive(false);
    T* overlay = go->AddComponent<T>().get();
    give(*overlay);
    go->SetActive(true);
    return overlay;
  }
  bool wasDebug = false;
};

TEST_F(DebugOverlaysTest, TheFirstFrameAlreadyShowsAbout30FramesASecond) {
  auto fps = Label("Fps");
  auto* overlay = Make<ShowFPS>([&](ShowFPS& o) { o.mFpsText = fps; });
  // One frame of 0.03 s reads as 31 frames over 1.03 s, so the counters start at 30 frames and one
  // second. 31 / 1.03 is 30.097, shown as 30.1.
  RunFrames(1, 0.03f);
  EXPECT_NEAR(overlay->fps(), 31.0f / 1.03f, 0.01f) << "31 frames over just over a second";
  EXPECT_EQ(fps->text(), "FPS:30.1");
  // These 32 frames add up to 0.96 s, short of the second that the window needs, so the old
  // reading stays.
  RunFrames(32, 0.03f);
  EXPECT_EQ(fps->text(), "FPS:30.1") << "the next window ends after more than a second";
  // The 33rd frame makes 0.99 s and the 34th 1.02 s, which closes the window: 34 / 1.02 is 33.3.
  // This reading has no head start in it, so it is the true rate.
  RunFrames(2, 0.03f);
  EXPECT_EQ(fps->text(), "FPS:33.3");
}

TEST_F(DebugOverlaysTest, TheNetworkTextFollowsTheFlagEveryFrameAndRefreshesTwiceASecond) {
  auto text = Label("Network");
  Make<ShowNetwork>([&](ShowNetwork& o) { o.mNetworkText = text; });
  DebugCmdExecute::ShowDebugInfo = true;
  // A single frame of 0.1 s is enough to show the text object but not to fill it, which separates
  // the check made every frame from the timed refresh.
  RunFrames(1, 0.1f);
  EXPECT_TRUE(text->gameObject()->activeSelf());
  EXPECT_EQ(text->text(), "") << "not refreshed before half a second";
  // Brings the total to 0.6 s, past the first refresh at half a second.
  RunFrames(5, 0.1f);
  EXPECT_EQ(text->text().rfind("PLAYERID: ", 0), 0u);
  EXPECT_NE(text->text().find("\nLOGIN: LOGOUT\n"), std::string::npos);
  DebugCmdExecute::ShowDebugInfo = false;
  RunFrames(1, 0.1f);
  EXPECT_FALSE(text->gameObject()->activeSelf()) << "hidden on the next frame";
}

TEST_F(DebugOverlaysTest, TheDeviceIdsAreFilledOnlyInADebugBuild) {
  for (bool debug : {true, false}) {
    ClientBuild::isDebug = debug;
    auto android = Label("Android"), device = Label("Device");
    // No frame is run after this, so the ids have to be filled while the object wakes. The
    // frame-rate text is left unset, as the overlay has to wake without it.
    Make<ShowFPS>([&](ShowFPS& o) {
      o.mAndroidIDText = android;
      o.mDeviceIDText = device;
    });
    // Comparing the prefix test with `debug` covers both directions: the id must be there in a
    // debug build and must be absent otherwise.
    EXPECT_EQ(android->text().rfind("ANDROID_ID:", 0) == 0, debug);
    EXPECT_EQ(device->text().rfind("DEVICEID:", 0) == 0, debug);
  }
}

TEST_F(DebugOverlaysTest, TheReleaseConfigurationHidesBothAtWakeAndTheyNeverUpdate) {
  DebugSettings::Instance()->ReleaseConfiguration = true;
  // The flag is on, so the texts stay hidden because of the release configuration and not because
  // nobody asked for them.
  DebugCmdExecute::ShowDebugInfo = true;
  auto fps = Label("Fps"), android = Label("Android"), device = Label("Device"), net = Label("Network");
  Make<ShowFPS>([&](ShowFPS& o) {
    o.mFpsText = fps;
    o.mAndroidIDText = android;
    o.mDeviceIDText = device;
  });
  Make<ShowNetwork>([&](ShowNetwork& o) { o.mNetworkText = net; });
  // 40 frames of 0.05 s make 2 s, longer than both the one-second frame-rate window and the
  // half-second network refresh, so an overlay that still updated would have written its text by
  // now.
  RunFrames(40, 0.05f);
  for (auto* t : {fps.get(), android.get(), device.get(), net.get()}) {
    EXPECT_FALSE(t->gameObject()->activeSelf()) << t->gameObject()->name;
    EXPECT_EQ(t->text(), "");
  }
}

TEST_F(DebugOverlaysTest, TheConsolePutsBothOverlaysOverTheGameHiddenUntilTheFlagIsSet) {
  DebugConsole::Init();
  RunFrames(1);
  auto fps = engine::GameObject::Find("DebugOverlays/Fps");
  auto net = engine::GameObject::Find("DebugOverlays/Network");
  EXPECT_FALSE(fps) << "inactive objects are not found";
  EXPECT_FALSE(net);
  DebugCmdExecute::ShowDebugInfo = true;
  // The overlays wait hidden, so setting the flag has to activate them again without their being
  // created anew. Two seconds also give both texts time to refresh.
  RunFrames(40, 0.05f);
  fps = engine::GameObject::Find("DebugOverlays/Fps");
  net = engine::GameObject::Find("DebugOverlays/Network");
  ASSERT_TRUE(fps && net);
  EXPECT_EQ(fps->GetComponent<engine::Text>()->text().rfind("FPS:", 0), 0u);
  EXPECT_EQ(net->GetComponent<engine::Text>()->text().rfind("PLAYERID: ", 0), 0u);
}

TEST_F(DebugOverlaysTest, TheDebugButtonShowsInADebugBuildUnlessTheModelHidesIt) {
  struct Case {
    const char* what;
    bool debug, closed, shown;
  };
  engine::ImGuiLayer::Install();
  for (const Case c : {Case{"debug build", true, false, true}, Case{"closed by the model", true, true, false},
                       Case{"player's build", false, false, false}}) {
    SCOPED_TRACE(c.what);
    ClientBuild::isDebug = c.debug;
    // The model is shared, so each case sets the value outright instead of building on the one
    // before. In the last case it does not hide the button, which leaves the build type as the
    // reason.
    DebugModel::Instance()->CloseDebug = c.closed;
    auto go = engine::GameObject::Create("DebugButton");
    go->AddComponent<engine::Button>();
    go->AddComponent<DebugButtonController>();
    RunFrames(1);
    EXPECT_EQ(go->activeSelf(), c.shown);
  }
  // The last case has left the build flag off, so both conditions are put back before the console
  // is asked for its own button.
  ClientBuild::isDebug = true;
  DebugModel::Instance()->CloseDebug = false;
  DebugConsole::Init();
  RunFrames(1);
  EXPECT_TRUE(engine::GameObject::Find("DebugOverlays/DebugButton")) << "the console puts one over every scene";
}

// On the first screen only the loading tables are read: the button already reads its label, logs no missing
// key, and lies inside the screen.
TEST_F(DebugOverlaysTest, TheDebugButtonReadsItsLabelOnTheFirstScreenInsideTheScreen) {
  std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>> gameLog;
  engine::testing::CaptureSdkLog(gameLog);
  // The screen and the camera get the same size, so that the button's corners can be compared
  // directly with the screen's width of 720 below.
  engine::Screen::SetResolution(720, 1280);
  engine::Camera::SetScreenSize(720, 1280);
  LocaleConfigManager::Instance()->LoadBakLocale();
  DebugConsole::Init();
  RunFrames(30);
  auto button = engine::GameObject::Find("DebugOverlays/DebugButton");
  ASSERT_TRUE(button);
  auto* label = button->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>().get();
  EXPECT_EQ(label->text(), "DEBUG");
  for (const auto& [level, line] : gameLog) EXPECT_EQ(line.find("GetLocalString error"), std::string::npos) << line;
  engine::Vector3 c[4];
  // Corner 0 is the lower left and corner 2 the upper right, so their x values are the button's
  // left and right edges.
  dynamic_cast<engine::RectTransform*>(button->transform())->GetWorldCorners(c);
  EXPECT_GE(c[0].x, 0.0f);
  EXPECT_LE(c[2].x, 720.0f) << "the button lies over the screen's right edge";
  // The text's natural width has to fit the rectangle; a label could hold the right text and still
  // be cut off or wrapped.
  EXPECT_LE(label->preferredWidth(), label->rectTransform()->rect().width) << "its label fits the button";
  QuenlowSDK::DebugUtil::SetSink(nullptr);
}

// Covers the three cases in which a separator could go wrong: nothing recorded, one action without
// a leading or trailing bar, and several with a bar between each pair.
TEST(ActionRecorderTest, ActionsJoinWithASeparatorBetweenThem) {
  ActionRecorder recorder;
  EXPECT_EQ(recorder.ToString(), "");
  recorder.DoAction("a");
  EXPECT_EQ(recorder.ToString(), "a");
  recorder.DoAction("b");
  recorder.DoAction("c");
  EXPECT_EQ(recorder.ToString(), "a|b|c");
}

}  // namespace
