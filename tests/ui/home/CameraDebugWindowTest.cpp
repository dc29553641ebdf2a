// The camera debug window: holding a button moves or turns the main camera by the time held at any frame rate,
// and leaving (exit button or back key) puts the camera back exactly, flags included.
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "framework/core/UINameConst.h"
#include "ui/CameraManager.h"
#include "ui/WindowTesting.h"
#include "ui/debug/UICameraDebugController.h"

namespace ui_testing {
namespace {

// Drives the camera debug window with injected touches against a main camera built by the fixture.
// Each hold presses a button's centre for a set number of frames of a set length, so the time held
// is known exactly. The tests then compare the camera's transform and flags with values read
// before the hold or before the window opened. The camera object is created before any window
// opens, and the last test destroys it to cover a window without one.
class CameraDebugWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 7.3f;
    // A tilted start makes the camera's own axes differ from the world's, so a move along the
    // wrong axes would show.
    cameraObject->transform()->SetPositionAndRotation(engine::Vector3(1.5f, -2.25f, -5.0f),
                                                      engine::Quaternion::Euler(10.0f, 20.0f, 0.0f));
    ASSERT_EQ(Framework::CameraManager::MainCamera(), camera.get());
  }
  // Gives null if the opened window is of another type, which callers assert on. The two frames
  // run before any button is touched.
  UICameraDebugController* OpenDebug() {
    auto* window = dynamic_cast<UICameraDebugController*>(M().OpenWindow(UINameConst::UICameraDebug));
    RunFrames(2);
    return window;
  }
  // Holds the button for `frames` frames of `dt` seconds, then lets go.
  void Hold(UIWindow* window, const std::string& button, int frames, float dt) {
    auto* rt = dynamic_cast<engine::RectTransform*>(window->transform()->Find(button));
    ASSERT_NE(rt, nullptr) << button;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre; world
    // units serve directly as touch coordinates.
    const engine::Vector2 at((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    engine::InputInjector::TouchBegin(0, at);
    RunFrames(frames, dt);
    engine::InputInjector::TouchEnd(0, at);
    // The release gets frames of its own, so the hold has ended before the caller reads the camera
    // or presses the next button.
    RunFrames(2, dt);
  }
  static bool Open() { return UIManager::Instance()->GetOpenedWindowByPath(UINameConst::UICameraDebug) != nullptr; }
  // Compares with plain equality, not a tolerance: stepping the moves backwards would leave
  // rounding errors, so only putting back the saved values passes.
  void ExpectRestored(const engine::Vector3& pos, const engine::Quaternion& rot) {
    const engine::Vector3 p = camera->transform()->position();
    const engine::Quaternion q = camera->transform()->rotation();
    EXPECT_EQ(p.x, pos.x);
    EXPECT_EQ(p.y, pos.y);
    EXPECT_EQ(p.z, pos.z);
    EXPECT_EQ(q.x, rot.x);
    EXPECT_EQ(q.y, rot.y);
    EXPECT_EQ(q.z, rot.z);
    EXPECT_EQ(q.w, rot.w);
  }

  engine::Ref<engine::GameObject> cameraObject;
  engine::Ref<engine::Camera> camera;
};

TEST_F(CameraDebugWindowTest, HoldingMovesOneUnitAndTurnsAHundredDegreesASecondAtAnyFrameRate) {
  struct Case {
    const char* button;
    engine::Vector3 move;  // in the camera's own axes, per second
    float turn;            // degrees about its own y axis, per second
  };
  const Case cases[] = {
      {"ButtonRight", {1, 0, 0}, 0},    {"ButtonLeft", {-1, 0, 0}, 0},        {"ButtonUp", {0, 1, 0}, 0},
      {"ButtonDown", {0, -1, 0}, 0},    {"ButtonForward", {0, 0, 1}, 0},      {"ButtonBack", {0, 0, -1}, 0},
      {"ButtonRotateLeft", {}, -100.0f}, {"ButtonRotateRight", {}, 100.0f},
  };
  auto* window = OpenDebug();
  ASSERT_NE(window, nullptr);
  for (const Case& c : cases)
    for (int fps : {30, 60}) {
      SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(fps));
      engine::Transform* t = camera->transform();
      // The camera is not reset between cases, so each one measures from where the last left it.
      const engine::Vector3 start = t->position();
      const engine::Quaternion startRot = t->rotation();
      // 30 frames of 1/30 s or 60 frames of 1/60 s: the same second held, cut into different
      // steps.
      Hold(window, c.button, fps, 1.0f / static_cast<float>(fps));  // one second
      // Turns the world displacement back into the camera's axes at the start, where ButtonForward
      // should read about (0, 0, 1) whatever way the camera faces.
      const engine::Vector3 moved = engine::Quaternion::Inverse(startRot) * (t->position() - start);
      // About 0.0334 units, or 3.34 degrees when scaled by 100 for the turn, which allows for a
      // hold counted one frame longer or shorter.
      const float tolerance = 1.0f / 30.0f + 1e-4f;  // one frame of the slower rate
      EXPECT_NEAR(moved.x, c.move.x, tolerance);
      EXPECT_NEAR(moved.y, c.move.y, tolerance);
      EXPECT_NEAR(moved.z, c.move.z, tolerance);
      const float turned = engine::Quaternion::Angle(startRot, t->rotation());
      // Angle gives the size of a turn without its sign, so -100 and 100 both compare with 100.
      EXPECT_NEAR(turned, std::abs(c.turn), 100.0f * tolerance);
    }
}

TEST_F(CameraDebugWindowTest, LeavingPutsTheCameraBackExactlyFlagsIncluded) {
  struct Case {
    const char* name;
    bool active, enabled, byBackKey;
  };
  const Case cases[] = {
      {"on, exit button", true, true, false},
      {"off, exit button", false, false, false},
      {"object off, back key", false, true, true},
      {"camera off, back key", true, false, true},
  };
  // Read once before the loop, so every case must come back to the same pose and an error left by
  // one would show in the next.
  const engine::Vector3 pos = camera->transform()->position();
  const engine::Quaternion rot = camera->transform()->rotation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are set before opening, because the window switches both on and must bring back
    // what it found.
    cameraObject->SetActive(c.active);
    camera->SetEnabled(c.enabled);
    auto* window = OpenDebug();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(cameraObject->activeSelf()) << "the window shows the camera while it is open";
    EXPECT_TRUE(camera->enabled());
    // Three holds of uneven lengths, about 0.33, 0.29 and 0.28 seconds, leave a pose that is not a
    // round number.
    Hold(window, "ButtonRight", 20, 1.0f / 60.0f);
    Hold(window, "ButtonForward", 13, 1.0f / 45.0f);
    Hold(window, "ButtonRotateLeft", 17, 1.0f / 60.0f);
    camera->orthographicSize = 3.0f;  // a zoom meanwhile
    // Proves the camera has really moved; otherwise the restore check would pass with nothing to
    // restore.
    ASSERT_NE(camera->transform()->position().x, pos.x);
    if (c.byBackKey)
      PressBack();
    else
      TapAt(window, UICameraDebugController::kExit);
    RunSeconds(1.0f);
    EXPECT_FALSE(Open());
    ExpectRestored(pos, rot);
    EXPECT_EQ(cameraObject->activeSelf(), c.active);
    EXPECT_EQ(camera->enabled(), c.enabled);
    EXPECT_EQ(camera->orthographicSize, 3.0f) << "a zoom made meanwhile is not the window's to undo";
    // The window leaves the zoom alone, so the test resets it for the next case.
    camera->orthographicSize = 7.3f;
  }
}

TEST_F(CameraDebugWindowTest, AMissingButtonLogsAndWithoutACameraTheWindowOnlyCloses) {
  auto* window = OpenDebug();
  ASSERT_NE(window, nullptr);
  // A path that leads to no button gives null and a log line naming the window and the path, while
  // a real button gives a non-null result.
  EXPECT_EQ(window->BindLongPress("ButtonNowhere", window->gameObject(), [](engine::GameObject*) {}), nullptr);
  EXPECT_TRUE(GameLogContains("未找到　" + window->gameObject()->name + "/ButtonNowhere"));
  EXPECT_NE(window->BindLongPress("ButtonUp", window->gameObject(), [](engine::GameObject*) {}), nullptr);
  TapAt(window, UICameraDebugController::kExit);
  RunSeconds(1.0f);
  EXPECT_FALSE(Open());

  // The frame after the destroy lets it take effect before the window opens again, so that opening
  // finds no main camera.
  engine::Destroy(cameraObject);
  RunFrames(1);
  window = OpenDebug();
  ASSERT_NE(window, nullptr);
  Hold(window, "ButtonRight", 10, 1.0f / 60.0f);  // nothing to move
  TapAt(window, UICameraDebugController::kExit);
  RunSeconds(1.0f);
  EXPECT_FALSE(Open());
}

}  // namespace
}  // namespace ui_testing
