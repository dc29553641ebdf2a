// The home screen's touch reader: taps behind the interface, horizontal drags past the threshold, and the
// gestures dropped under another window or the tool panel.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "tests/support/EngineTest.h"
#include "ui/widgets/input/UIInput.h"

namespace {

using engine::InputInjector;
using engine::Vector2;

// Each test queues touches through the injector, steps with Frame, then compares what the hooked
// callbacks stored in clicks and drags. The reader has no window of its own here, so onTop stands
// in for the home window being uppermost.
class UIInputTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lambda reads onTop at each call, so a test can cover or uncover home between frames
    // without hooking again.
    input.IsMainOnTop = [this] { return onTop; };
    input.Init();
    input.HookClickCB([this](engine::Vector3 p) {
      clicks.push_back(p);
      return true;
    });
    input.HookDragCB([this](engine::Vector3 start, engine::Vector3 now, engine::Vector3, bool end) {
      drags.push_back({start, now, end});
      return true;
    });
  }
  // One frame: the queued input applies, then the reader runs as the home window's update would.
  void Frame(bool captured = false) {
    RunFrames(1);
    // Capture is set after the frame has run and before the reader does, so this very Update sees
    // it.
    if (captured) engine::Input::SetCaptured(true);
    input.Update();
  }
  // Keeps three of the four callback arguments; the third vector is dropped because no test checks
  // it.
  struct Step {
    engine::Vector3 start, now;
    bool end;
  };
  UIInput input;
  bool onTop = true;
  std::vector<engine::Vector3> clicks;
  std::vector<Step> drags;
};

TEST_F(UIInputTest, AMoveUpAndALittleSidewaysIsAClickWhereThePressBegan) {
  InputInjector::TouchBegin(0, Vector2(300, 300));
  Frame();
  // 50 sideways and 150 up is about 158 pixels in all, so this would be a drag if total distance
  // counted instead of the horizontal part.
  InputInjector::TouchMove(0, Vector2(350, 450));
  Frame();
  InputInjector::TouchEnd(0, Vector2(350, 450));
  Frame();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].x, 300);
  EXPECT_EQ(clicks[0].y, 300);
  EXPECT_TRUE(drags.empty()) << "vertical movement never starts a drag";
}

TEST_F(UIInputTest, AnOwnerHooksItsClickOnceAndARepeatIsAWarning) {
  UIInput own;
  own.IsMainOnTop = [] { return true; };
  own.Init();
  int owner = 0, calls = 0;
  // Both hooks use the same owner key, and the comma expression counts the call before returning
  // false. Had the repeat been added, one tap would give 2.
  for (int i = 0; i < 2; ++i) own.HookClickCB(&owner, [&calls](engine::Vector3) { return ++calls, false; });
  EXPECT_TRUE(LogContains("Repeat hook click cb "));
  InputInjector::TouchBegin(0, Vector2(300, 300));
  // RunFrames is used instead of Frame so that only the local reader is updated.
  RunFrames(1);
  own.Update();
  InputInjector::TouchEnd(0, Vector2(300, 300));
  RunFrames(1);
  own.Update();
  EXPECT_EQ(calls, 1);
}

TEST_F(UIInputTest, ADragStartsPast100PixelsWhereTheThresholdWasCrossed) {
  InputInjector::TouchBegin(0, Vector2(300, 300));
  Frame();
  InputInjector::TouchMove(0, Vector2(400, 300));  // exactly 100: not yet
  Frame();
  InputInjector::TouchMove(0, Vector2(401, 300));
  Frame();
  EXPECT_TRUE(drags.empty()) << "the move that starts the drag calls nothing";
  InputInjector::TouchMove(0, Vector2(450, 300));
  Frame();
  InputInjector::TouchEnd(0, Vector2(460, 300));
  Frame();
  // The two calls are the move to 450 and the release. Their start is 401, where the threshold was
  // crossed, not the press at 300.
  ASSERT_EQ(drags.size(), 2u);
  EXPECT_EQ(drags[0].start.x, 401);
  EXPECT_EQ(drags[0].now.x, 450);
  EXPECT_FALSE(drags[0].end);
  EXPECT_TRUE(drags[1].end);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UIInputTest, AnotherWindowOrTheToolPanelDropsTheGestureWithoutAnEnd) {
  struct Case {
    const char* what;
    bool covered, captured;
  };
  for (const Case c : {Case{"a window over home", true, false}, Case{"the tool panel", false, true}}) {
    SCOPED_TRACE(c.what);
    clicks.clear();
    drags.clear();
    onTop = true;
    InputInjector::TouchBegin(0, Vector2(300, 300));
    Frame();
    InputInjector::TouchMove(0, Vector2(500, 300));
    Frame();
    // The drag is already 200 pixels long here, so a gesture in progress is dropped, not merely
    // kept from starting.
    onTop = !c.covered;
    InputInjector::TouchMove(0, Vector2(600, 300));
    Frame(c.captured);
    // Home is uncovered again before the finger lifts: the gesture must stay dropped, not resume
    // and report its end.
    onTop = true;
    InputInjector::TouchEnd(0, Vector2(650, 300));
    Frame();
    EXPECT_TRUE(drags.empty()) << "no step and no end call";
    EXPECT_TRUE(clicks.empty());
    // A tap while it covers home is no gesture either.
    onTop = !c.covered;
    InputInjector::TouchBegin(0, Vector2(100, 100));
    Frame(c.captured);
    InputInjector::TouchEnd(0, Vector2(100, 100));
    Frame(c.captured);
    EXPECT_TRUE(clicks.empty());
    RunFrames(1);
  }
}

TEST_F(UIInputTest, ASecondFingerDuringAGestureIsIgnored) {
  InputInjector::TouchBegin(0, Vector2(300, 300));
  Frame();
  // The second finger lands 400 pixels away, so mixing up the two positions would look like a drag
  // and lose the final click.
  InputInjector::TouchBegin(1, Vector2(700, 300));
  Frame();
  InputInjector::TouchEnd(1, Vector2(700, 300));
  Frame();
  EXPECT_TRUE(clicks.empty());
  InputInjector::TouchEnd(0, Vector2(300, 300));
  Frame();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].x, 300);
}

}  // namespace
