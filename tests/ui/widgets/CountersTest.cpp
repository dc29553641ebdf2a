// Animated counters and progress bars, driven by the engine's tick and test clock.
#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "framework/core/CoroutineManager.h"
#include "framework/scene/UINumberText.h"
#include "ui/widgets/counters/UIProgress.h"
#include "../../engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Builds a small bar by hand: Bar holds BgImage/textCount with the label and Fill with the image.
// The widgets are given these names as lookup paths, so renaming an element here breaks the tests
// that pass its path.
class CountersTest : public engine::testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    Framework::CoroutineManager::Instance()->Init();
    root = AddRect("Bar", canvas->transform(), Vector2::zero(), Vector2(400, 60));
    text = AddRect("BgImage", root.get(), Vector2::zero(), Vector2(200, 60));
    auto label = AddRect("textCount", text.get(), Vector2::zero(), Vector2(200, 60));
    label->gameObject()->AddComponent<Text>();
    fill = AddRect("Fill", root.get(), Vector2::zero(), Vector2(400, 60));
    fill->gameObject()->AddComponent<Image>();
  }
  Text* Label() const { return text->transform()->Find("textCount")->gameObject()->GetComponent<Text>().get(); }
  Ref<RectTransform> root, text, fill;
};

TEST_F(CountersTest, NumberCountsDownThroughWholeNumbersAndEndsOnTarget) {
  UINumberText number(root->gameObject(), "BgImage/textCount", "x{0}");
  number.SetCurrent(100);
  EXPECT_EQ(Label()->text(), "x100");
  int finished = 0;
  number.AnimateTo(0, 1.0f, [&] { ++finished; });
  EXPECT_TRUE(number.IsAnimating());
  int last = number.Current();
  // One second is about 60 frames of 1/60 s. The cap of 70 leaves some room and keeps an animation
  // that never ends from hanging the test; the IsAnimating check after the loop would then fail.
  for (int frame = 0; frame < 70 && number.IsAnimating(); ++frame) {
    RunFrames(1);
    // Equal values are allowed because a frame need not reach the next whole number.
    EXPECT_LE(number.Current(), last);
    EXPECT_GE(number.Current(), 0);
    last = number.Current();
  }
  EXPECT_FALSE(number.IsAnimating());
  EXPECT_EQ(number.Current(), 0);
  EXPECT_EQ(Label()->text(), "x0");
  EXPECT_EQ(finished, 1);

  // To the value shown: finished at once, nothing changes.
  number.AnimateTo(0, 1.0f, [&] { ++finished; });
  // No frame has run since the call, so the callback came from inside AnimateTo.
  EXPECT_EQ(finished, 2);
  EXPECT_FALSE(number.IsAnimating());
  // A new animation replaces the running one; the replaced one never calls back.
  number.AnimateTo(50, 1.0f, [&] { finished += 100; });
  RunFrames(5);
  // A zero duration lands on the target within the call and calls back there, taking the count
  // from 2 to 3.
  number.AnimateTo(10, 0.0f, [&] { ++finished; });
  EXPECT_EQ(number.Current(), 10);
  // Longer than the replaced animation's whole second, so a late callback from it would show up as
  // 103 instead of 3.
  RunSeconds(2.0f);
  EXPECT_EQ(finished, 3);
}

TEST_F(CountersTest, ProgressClampsAndReportsFraction) {
  UIProgress bar(root->gameObject(), "Fill", "BgImage/textCount");
  bar.SetData(25, 100, std::string("{0}/{1}"));
  EXPECT_DOUBLE_EQ(bar.GetProgress(), 0.25);
  EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount(), 0.25f);
  struct Case { int value; const char* text; float fill; };
  // The values are held between 0 and the maximum of 100, and label and fill both follow the held
  // value: 150 shows as 100/100 with a full bar, -5 as 0/100 with an empty one.
  for (const Case& c : {Case{150, "100/100", 1.0f}, Case{-5, "0/100", 0.0f}, Case{40, "40/100", 0.4f}}) {
    bar.SetCurrent(c.value);
    EXPECT_EQ(Label()->text(), c.text);
    EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount(), c.fill);
  }
  // A maximum of 0 is replaced by 1, which avoids dividing by zero. The current 40 is then held to
  // that maximum, giving 1/1 and a progress of 1.0.
  bar.SetMax(0);
  EXPECT_TRUE(LogContains("UIProgress.Init, max value is less than zero, reset it to 1"));
  EXPECT_EQ(Label()->text(), "1/1");
  EXPECT_DOUBLE_EQ(bar.GetProgress(), 1.0);
  EXPECT_EQ(bar.GetTransform(), fill.get());
}

TEST_F(CountersTest, ProgressAnimatesSmoothlyWithinBoundsAndStops) {
  UIProgress bar(root->gameObject(), "Fill", "BgImage/textCount");
  bar.SetData(0, 10, std::string("{0}/{1}"));
  int finished = 0;
  // 20 lies past the maximum of 10, so the animation has to end on 10/10 and still call back once.
  bar.Animate(20, 0.5f, [&] { ++finished; });
  // 15 frames are about 0.25 s, half of the duration. Just the bounds are checked there, so the
  // test does not fix the shape of the curve.
  RunFrames(15);
  float mid = fill->GetComponent<Image>()->fillAmount();
  EXPECT_GT(mid, 0.0f);
  EXPECT_LE(mid, 1.0f);
  RunSeconds(0.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Label()->text(), "10/10");

  bar.AnimateTo(0, 1.0f, [&] { ++finished; });
  RunFrames(3);
  // Stops the animation about 0.05 s into its second. The 2 s that follow would be enough for it
  // to finish, overwrite the text and raise the count to 2.
  bar.ForceSetText("done");
  RunSeconds(2.0f);
  EXPECT_EQ(finished, 1) << "ForceSetText stopped the animation";
  EXPECT_EQ(Label()->text(), "done");
}

TEST_F(CountersTest, ProgressWithoutImageOrSliderLogsAndShowsText) {
  // BgImage has no Image or Slider of its own; its label sits on a child. The constructor logs
  // this and the bar goes on with text alone, so GetTransform gives null and callers have to check
  // it.
  UIProgress bar(root->gameObject(), "BgImage", "BgImage/textCount");
  EXPECT_TRUE(LogContains("UIProgress, the key : BgImage, is not an image nor a slider!"));
  bar.SetData(3, 4, std::string("{0} of {1}"));
  EXPECT_EQ(Label()->text(), "3 of 4");
  EXPECT_EQ(bar.GetTransform(), nullptr);
}

}  // namespace
