// The notch test window: no slide on a 16:9 screen without a notch, a negative distance covered in the first
// moving frame, and the three taps (slide down, back and slide up, close).
#include <gtest/gtest.h>

#include "engine/math/Rect.h"
#include "engine/ui/Screen.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageTarv.h"
#include "ui/PressTesting.h"
#include "ui/WindowTesting.h"
#include "ui/debug/TestController.h"

namespace ui_testing {
namespace {

class TestWindowTest : public WindowTest {
 protected:
  void Screen(int w, int h, float notch = 0) {
    engine::Screen::SetResolution(w, h);
    engine::Screen::SetSafeArea(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h) - notch));
  }
  TestController* Open() {
    auto* window = dynamic_cast<TestController*>(M().OpenWindow("Test/Test"));
    RunFrames(2);
    return window;
  }
  static float RootY(TestController* w) {
    return dynamic_cast<engine::RectTransform*>(w->transform()->Find("Root"))->anchoredPosition().y;
  }
};

TEST_F(TestWindowTest, DistancesFollowTheScreensShapeAndNotch) {
  struct Case {
    int w, h;
    float notch, up, down;
  };
  const Case cases[] = {
      {1080, 1920, 0, 0, 0},                 // 16:9, no notch: nothing moves
      {1080, 1920, 96, -96, 0},              // its notch, in 1920ths of the screen, comes off the up slide
      {1080, 2340, 0, 210, -210},            // taller than 16:9
      {1536, 2048, 0, 0, 0},                 // 4:3 against its own reference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " notch " << c.notch);
    Screen(c.w, c.h, c.notch);
    EXPECT_NEAR(TestController::UpDistance(), c.up, 0.5f);
    EXPECT_NEAR(TestController::DownDistance(), c.down, 0.5f);
  }
}

TEST_F(TestWindowTest, TheTapsSlideDownThenBackAndUpThenClose) {
  Screen(1080, 2340);  // taller than 16:9: the down slide is negative, the up slide positive
  TestController* w = Open();
  ASSERT_NE(w, nullptr);
  const float start = RootY(w);
  w->OnTestClick();
  RunFrames(24, 1.0f / 60.0f);  // the slide's animation raises "Down"
  RunFrames(2, 1.0f / 60.0f);   // a negative distance is covered in the first moving frame
  EXPECT_NEAR(RootY(w) - start, TestController::DownDistance(), 0.01f);
  w->OnTestClick();
  EXPECT_EQ(RootY(w), 0.0f) << "back where it started";
  RunFrames(26, 1.0f / 60.0f);  // "Up", then the cover starts
  RunFrames(40, 1.0f / 60.0f);  // 0.6 s of cover
  EXPECT_NEAR(RootY(w), TestController::UpDistance(), 0.01f);
  w->OnTestClick();
  RunFrames(2);
  EXPECT_EQ(M().GetOpenedWindowByPath("Test/Test"), nullptr);
}

TEST_F(TestWindowTest, TheTapTicksOnlyWhileThePlayerKeepsVibrationOn) {
  RecordHaptics();
  auto* storage = QuenlowSDK::Storage::StorageManager::Instance();
  storage->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  for (bool off : {false, true}) {
    storage->GetStorage<QuenlowSDK::Storage::StorageTarv>()->SetVibrateClose(off);
    TestController* w = Open();
    ASSERT_NE(w, nullptr);
    TakeTicks();
    w->OnTestClick();
    EXPECT_EQ(TakeTicks(), off ? 0u : 1u) << (off ? "switched off" : "on");
    M().CloseWindow("Test/Test", true);
    RunFrames(2);
  }
}

}  // namespace
}  // namespace ui_testing
