// Tests of input per frame: key and button edges, touch phases, taps, drags and the multi-touch switch.
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"

namespace engine {
namespace {

// Feeds made-up key, mouse and touch events through InputInjector, runs frames, and checks what
// Input reports in each one. Injected events wait in a queue until a frame starts, so the tests
// inject first, call RunFrames and only then read. Key tests sample several frames in a row with
// Frames and compare them with EXPECT_KEY_FRAMES; touch tests read the touch list frame by frame.
// The number of frames between two injections matters, because edges and touch phases last a
// single frame.
class InputTest : public engine::testing::EngineTest {};

// What the three key queries answered in one frame; down and up are the edges, held is the state.
struct KeyFrame {
  bool held, down, up;
};

// Samples after each run, so events queued before the call show up in the first entry. `run` has
// to advance exactly one frame, or edges fall between samples.
std::vector<KeyFrame> Frames(KeyCode key, int count, const std::function<void()>& run) {
  std::vector<KeyFrame> out;
  for (int i = 0; i < count; ++i) {
    run();
    out.push_back({Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)});
  }
  return out;
}

// Variadic because the commas between the braced frames would otherwise split into separate macro
// arguments. A size mismatch returns from the test at once, which keeps the indexing below within
// both vectors.
#define EXPECT_KEY_FRAMES(actual, ...)                                              \
  do {                                                                              \
    std::vector<KeyFrame> expected{__VA_ARGS__};                                    \
    ASSERT_EQ((actual).size(), expected.size());                                    \
    for (size_t f = 0; f < expected.size(); ++f) {                                  \
      EXPECT_EQ((actual)[f].held, expected[f].held) << "frame " << f;               \
      EXPECT_EQ((actual)[f].down, expected[f].down) << "frame " << f;               \
      EXPECT_EQ((actual)[f].up, expected[f].up) << "frame " << f;                   \
    }                                                                               \
  } while (0)

TEST_F(InputTest, KeyDownHoldAndUpFallInTheirFrames) {
  auto run = [this] { RunFrames(1); };
  // Queued between frames: applied at the start of the next one.
  InputInjector::KeyDown(KeyCode::A);
  auto held = Frames(KeyCode::A, 3, run);
  EXPECT_KEY_FRAMES(held, {true, true, false}, {true, false, false}, {true, false, false});
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());

  InputInjector::KeyUp(KeyCode::A);
  auto released = Frames(KeyCode::A, 2, run);
  EXPECT_KEY_FRAMES(released, {false, false, true}, {false, false, false});
  EXPECT_FALSE(Input::anyKey());

  // A press and release queued together still show as one frame down, then one frame up.
  engine::testing::PressKey(KeyCode::Return);
  auto press = Frames(KeyCode::Return, 3, run);
  EXPECT_KEY_FRAMES(press, {true, true, false}, {false, false, true}, {false, false, false});

  // Down, up, down: three frames; a second down of a held key is dropped.
  InputInjector::KeyDown(KeyCode::Space);
  InputInjector::KeyUp(KeyCode::Space);
  InputInjector::KeyDown(KeyCode::Space);
  InputInjector::KeyDown(KeyCode::Space);
  auto twice = Frames(KeyCode::Space, 4, run);
  // The up and the next down each wait for a frame of their own. The fourth frame is held without
  // an edge, which shows that the repeated down left nothing behind in the queue.
  EXPECT_KEY_FRAMES(twice, {true, true, false}, {false, false, true}, {true, true, false}, {true, false, false});
}

// The back key seen by game code in Update: one press, one frame.
class BackKeyCounter : public Behaviour {
 public:
  int presses = 0;
  void Update() override {
    if (Input::GetKeyDown(KeyCode::Escape)) ++presses;
  }
};

TEST_F(InputTest, UpdateSeesTheBackKeyOncePerPress) {
  auto counter = GameObject::Create("Device")->AddComponent<BackKeyCounter>();
  RunFrames(1);
  engine::testing::PressKey(KeyCode::Escape);
  RunFrames(3);
  EXPECT_EQ(counter->presses, 1);
  engine::testing::PressKey(KeyCode::Escape);
  // One frame is too short for the whole press: its down is applied and its up is still queued
  // when the third press arrives. The four frames below then play up, down, up and one idle frame,
  // so no press is lost.
  RunFrames(1);
  engine::testing::PressKey(KeyCode::Escape);
  RunFrames(4);
  EXPECT_EQ(counter->presses, 3);
}

TEST_F(InputTest, MouseButtonsPositionAndScroll) {
  InputInjector::MouseMove({10, 20});
  InputInjector::MouseButtonDown(1);
  InputInjector::MouseScroll({0, 1});
  InputInjector::MouseScroll({0, 2});
  InputInjector::MouseButtonDown(7);  // no such button
  RunFrames(1);
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButton(1));
  // Mouse buttons can also be read as keys: button 1 is the same state as KeyCode::Mouse1.
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // An unknown button reads as not pressed instead of throwing.
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_TRUE(Input::anyKeyDown());
  // Scrolls within one frame add up: 1 + 2 = 3.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));

  InputInjector::MouseButtonUp(1);
  RunFrames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // Scroll belongs to its frame and falls back to zero, while the position stays until the next
  // move.
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2::zero());
  EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
  EXPECT_EQ(Input::touchCount(), 0);  // the mouse makes no touches
}

TEST_F(InputTest, TapPhasesAndTapCount) {
  engine::testing::Tap({100, 200}, 3);
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  // The argument is an index into this frame's touches, not a finger id: finger 3 is found at
  // index 0.
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vector2(100, 200));
  EXPECT_EQ(t.tapCount, 1);
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  // A lifted finger stays in the list for one more frame so that its end can be seen, and is gone
  // in the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), std::out_of_range);

  // A quick second tap nearby counts as the second; one far away starts again.
  engine::testing::Tap({110, 205});
  RunFrames(1);
  // (110, 205) is about 11 units from the first tap and continues its count; (600, 205) is 490
  // units from the second and does not.
  EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
  // Lets the second tap end and leave the list, so that index 0 is the third tap.
  RunFrames(2);
  engine::testing::Tap({600, 205});
  RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, AHeldFingerIsStationaryUntilItMoves) {
  InputInjector::TouchBegin(0, {5, 5});
  // The first frame reports Began; Stationary can only come from the second.
  RunFrames(2);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Stationary);
  EXPECT_EQ(t.deltaPosition, Vector2::zero());
  // Moves within one frame add up; a cancel ends the touch like a lift.
  InputInjector::TouchMove(0, {8, 5});
  InputInjector::TouchMove(0, {8, 9});
  RunFrames(1);
  t = Input::GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  // Measured from the last frame's position: (5, 5) to (8, 9), both moves in one step.
  EXPECT_EQ(t.deltaPosition, Vector2(3, 4));
  EXPECT_NEAR(t.deltaTime, 2.0f / 60.0f, 1e-4f);  // since it went down two frames earlier
  InputInjector::TouchCancel(0);
  RunFrames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MultiTouchSwitch) {
  InputInjector::TouchBegin(0, {0, 0});
  InputInjector::TouchBegin(1, {50, 50});
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touches()[1].fingerId, 1);

  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Input::multiTouchEnabled());
  // The switch acts at once, with no frame in between: the second finger drops out and the first
  // stays.
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

  // A further finger is ignored for as long as it stays down, even after the first lifts.
  InputInjector::TouchBegin(2, {90, 90});
  InputInjector::TouchMove(1, {55, 55});
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  InputInjector::TouchEnd(0, {0, 0});
  // One frame shows the end of finger 0 and the next removes it.
  RunFrames(2);
  // Fingers 1 and 2 are still down here. Moving one must not turn it into a touch, though no other
  // finger is left.
  InputInjector::TouchMove(2, {95, 95});
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);

  Input::SetMultiTouchEnabled(true);
  // New ids, because fingers 1 and 2 were never lifted.
  InputInjector::TouchBegin(4, {1, 1});
  InputInjector::TouchBegin(5, {2, 2});
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, ADragReportsItsSteps) {
  std::vector<Touch> seen;
  engine::testing::Drag({0, 0}, {30, -60}, 3, [this] { RunFrames(1); },
                        [&] { seen.push_back(Input::GetTouch(0)); });
  // One sample for the touch going down, three for the steps and one for the lift.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].phase, TouchPhase::Began);
  EXPECT_EQ(seen[0].deltaPosition, Vector2::zero());
  Vector2 sum;
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].phase, TouchPhase::Moved);
    // A third of the way per step: (30, -60) / 3.
    EXPECT_EQ(seen[i].deltaPosition, Vector2(10, -20));
    EXPECT_NEAR(seen[i].deltaTime, 1.0f / 60.0f, 1e-4f);
    sum += seen[i].deltaPosition;
  }
  EXPECT_EQ(sum, Vector2(30, -60));
  EXPECT_EQ(seen[4].phase, TouchPhase::Ended);
  EXPECT_EQ(seen[4].position, Vector2(30, -60));
  // The last step already reached the end point, so the lift itself adds no movement.
  EXPECT_EQ(seen[4].deltaPosition, Vector2::zero());
  RunFrames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ResetDropsHeldAndQueuedInput) {
  InputInjector::KeyDown(KeyCode::LeftShift);
  InputInjector::TouchBegin(0, {1, 1});
  RunFrames(1);
  Input::SetMultiTouchEnabled(false);
  // Left in the queue with no frame run, whereas the shift key and the touch above are already
  // applied. The reset has to clear both kinds.
  InputInjector::KeyDown(KeyCode::F12);
  Application::ResetForTests();
  // A queued event that survived the reset would take effect in this frame.
  RunFrames(1);
  EXPECT_FALSE(Input::anyKey());
  EXPECT_FALSE(Input::GetKey(KeyCode::F12));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::multiTouchEnabled());
}

}  // namespace
}  // namespace engine
