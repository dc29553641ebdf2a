// Tap, drag, long-press, slide and slider widgets, played through the input injector and the event system.
#include <gtest/gtest.h>

#include "services/HapticsManager.h"
#include "engine/core/Clock.h"
#include "engine/media/Haptics.h"
#include "engine/ui/UI.h"
#include "economy/CurrencyUtils.h"
#include "support/InputTesting.h"
#include "ui/widgets/input/ButtonLongPress.h"
#include "ui/widgets/input/CurrencySlideCompanion.h"
#include "ui/widgets/input/MBDrag.h"
#include "ui/widgets/input/QLEmptyButton.h"
#include "ui/widgets/input/QLScrollView.h"
#include "ui/widgets/input/SlideButton.h"
#include "ui/widgets/input/SliderZero.h"
#include "../../engine/ui/UITestSupport.h"

using namespace engine;

namespace {

using InputWidgetsTest = engine::testing::UITest;

// One press and release, and whether it has to count as a tap.
struct TapCase {
  const char* name;
  int holdFrames;    // frames of 1/60 s between press and release
  float moveUnits;   // screen units moved before release
  bool tap;
};

TEST_F(InputWidgetsTest, ScrollViewPassesTapsToEveryEmptyButtonUnderTheFinger) {
  auto view = AddRect("Scroll", canvas->transform(), Vector2::zero(), Vector2(400, 400));
  view->gameObject()->AddComponent<Image>();
  auto scroll = view->gameObject()->AddComponent<QLScrollView>();
  // Twice as high as the view, so there is something to scroll; the buttons sit at its centre,
  // under the tested point.
  auto content = AddRect("Content", view.get(), Vector2::zero(), Vector2(400, 800));
  scroll->content = content;
  scroll->horizontal = false;
  std::vector<std::string> order;
  // The name is captured by value because it refers to a temporary that is gone after the call;
  // the list is captured by reference so that all buttons write to one order.
  auto addButton = [&](const std::string& name) {
    auto rt = AddRect(name, content.get(), Vector2::zero(), Vector2(200, 200));
    rt->gameObject()->AddComponent<QLEmptyButton>()->OnPointClick.Add([&order, name] { order.push_back(name); });
  };
  addButton("Lower");
  // Lies exactly on "Lower" and was added later, so it is in front and has to be called first.
  addButton("Upper");
  int presses = 0;
  scroll->OnTapScreen = [&] { ++presses; };

  const Vector2 at = ScreenOf(Vector2::zero());
  // The rows close in on the limits: a move of 100 still counts and 120 does not, and 30 ms is too
  // short while 2 s is not too long. The moved presses last 10 frames, about 167 ms, so there the
  // distance alone decides.
  for (const TapCase& c : {TapCase{"held 2 s still", 120, 0, true}, TapCase{"released after 30 ms", 1, 0, false},
                           TapCase{"moved 120 units", 10, 120, false}, TapCase{"moved 100 units", 10, 100, true}}) {
    order.clear();
    events->ProcessPointer(0, PointerPhase::Down, at);
    RunFrames(c.holdFrames);
    if (c.holdFrames == 1) clock->AdvanceMs(30 - 17);  // the one frame is 1/60 s; make the hold 30 ms
    // No move phase is sent, so the distance has to come from the press and release points.
    events->ProcessPointer(0, PointerPhase::Up, at + Vector2(c.moveUnits, 0));
    if (c.tap)
      EXPECT_EQ(order, (std::vector<std::string>{"Upper", "Lower"})) << c.name;
    else
      EXPECT_TRUE(order.empty()) << c.name;
    // A press may have scrolled the content; putting it back keeps both buttons under the same
    // point for the next row.
    scroll->content->SetAnchoredPosition(Vector2::zero());
    RunFrames(1);
  }
  EXPECT_EQ(presses, 4) << "every press is reported, tap or not";
}

TEST_F(InputWidgetsTest, LongPressRepeatsEveryFrameWhileHeld) {
  auto rt = AddRect("Hold", canvas->transform(), Vector2::zero(), Vector2(200, 200));
  rt->gameObject()->AddComponent<Image>();
  auto press = rt->gameObject()->AddComponent<ButtonLongPress>();
  int count = 0;
  press->onPress.AddListener([&] { ++count; });
  InputInjector::TouchBegin(0, ScreenOf(Vector2::zero()));
  RunFrames(5);
  // Four of five are enough, because the frame that first picks up the touch need not count as
  // held.
  EXPECT_GE(count, 4);
  InputInjector::TouchEnd(0, ScreenOf(Vector2::zero()));
  // Gives the release one frame to be handled before the count is taken as final.
  RunFrames(1);
  const int held = count;
  RunFrames(5);
  EXPECT_EQ(count, held);
}

TEST_F(InputWidgetsTest, DraggedElementReportsTargetAndReturnsHome) {
  auto home = AddRect("Home", canvas->transform(), Vector2(-200, 0), Vector2(100, 100));
  // A child of Home at its centre, so being back home means a local position of zero although the
  // canvas position is x = -200.
  auto item = AddRect("Item", home.get(), Vector2::zero(), Vector2(100, 100));
  item->gameObject()->AddComponent<Image>();
  auto drag = item->gameObject()->AddComponent<MBDrag>();
  auto target = AddRect("Target", canvas->transform(), Vector2(200, 0), Vector2(150, 150));
  drag->target = target;
  // Screen pixels map to the canvas through its own transform (two pixels a unit, origin bottom left).
  auto origin = AddRect("Origin", canvas->transform(), Vector2::zero(), Vector2::zero());
  origin->SetAnchorMin(Vector2::zero());
  origin->SetAnchorMax(Vector2::zero());
  origin->SetAnchoredPosition(Vector2::zero());
  // Halves pixels into canvas units, so a finger at pixel 400 is at unit 200 from the left edge.
  origin->SetLocalScale(Vector3(0.5f, 0.5f, 1));
  drag->screenOrigin = origin.get();
  std::vector<bool> enters, ends;
  drag->onEnterExitTarget = [&](bool in) { enters.push_back(in); };
  drag->onDragEnd = [&](bool in) { ends.push_back(in); };

  // Runs a frame between the steps of the drag. The single entry in enters shows that a change is
  // reported, not every step over the target, and that dropping the item there does not count as
  // leaving.
  engine::testing::Drag(ScreenOf(Vector2(-200, 0)), ScreenOf(Vector2(200, 0)), 6, [this] { RunFrames(1); });
  EXPECT_EQ(enters, std::vector<bool>{true});
  EXPECT_EQ(ends, std::vector<bool>{true});
  EXPECT_EQ(item->localPosition(), Vector3::zero());
  EXPECT_FALSE(drag->IsDragging());
}

// Notes each SlideX call instead of moving anything, so the tests can read the distance and timing
// handed to a companion.
class RecordingCompanion : public SlideCompanion {
 public:
  void SlideX(float dest, float duration, bool instantly) override { calls.push_back({dest, duration, instantly}); }
  struct Call { float dest, duration; bool instantly; };
  std::vector<Call> calls;
};

TEST_F(InputWidgetsTest, SlideButtonMovesPageAndCompanions) {
  auto page = AddRect("Page", canvas->transform(), Vector2::zero(), Vector2(1080, 1920));
  int clicked = -1;
  auto button = AddButton("Tab", canvas->transform(), Vector2(0, -600), Vector2(200, 120), nullptr);
  SlideButton slide;
  slide.Init(2, button.get(), [&](int32_t i) { clicked = i; });
  slide.Bind<Image>(page.get(), "");
  auto companion = std::make_shared<RecordingCompanion>();
  slide.AddCompanion(companion);

  // Recording has to be on before the tap, or there would be no vibration request to look at.
  engine::MediaRequestLog::SetRecording(true);
  HapticsManager::Init();  // as the main behaviour does at start-up
  events->Tap(ScreenOf(Vector2(0, -600)));
  EXPECT_EQ(clicked, 2);
  ASSERT_EQ(engine::Haptics::requests().size(), 1u);  // the tab vibrates before its callback
  EXPECT_EQ(engine::Haptics::requests()[0].pattern, std::vector<int64_t>{35});

  // The tab has index 2 and page 0 is chosen, so its page belongs two widths to the right: 2 *
  // 1080 = 2160.
  slide.UpdateBindPos(0, false, true);
  ASSERT_EQ(companion->calls.size(), 1u);
  EXPECT_FLOAT_EQ(companion->calls[0].dest, 2160.0f);
  EXPECT_FLOAT_EQ(companion->calls[0].duration, 0.2f);
  // Past the companion's 0.2 s but short of the page's 0.4 s, so the page must still be on its
  // way; the next 0.2 s let it arrive.
  RunSeconds(0.3f);
  EXPECT_LT(page->anchoredPosition().x, 2160.0f) << "the page takes 0.4 s";
  RunSeconds(0.2f);
  EXPECT_FLOAT_EQ(page->anchoredPosition().x, 2160.0f);

  // With the tab's own page chosen, the fraction alone shifts it: -0.25 * 1080 = -270. The page
  // follows without animation, and the companion is told to do the same.
  slide.Slide(2, -0.25f);
  EXPECT_FLOAT_EQ(page->anchoredPosition().x, -270.0f);
  EXPECT_FLOAT_EQ(companion->calls.back().duration, 0.0f);
  EXPECT_TRUE(companion->calls.back().instantly);
  // The base class does not move anything and throws, so a companion has to override SlideX.
  EXPECT_THROW(SlideCompanion().SlideX(0, 0, true), std::logic_error);

  // A page wider than 1080 units (a screen wider than 9:16): its neighbours sit its own width away, clear of it.
  page->SetSizeDelta(Vector2(1250, 1660));
  // One page away at the new width: (2 - 1) * 1250 = 1250. The companion gets the same distance,
  // so both stay in step.
  slide.UpdateBindPos(1, true, false);
  EXPECT_FLOAT_EQ(page->anchoredPosition().x, 1250.0f);
  EXPECT_FLOAT_EQ(companion->calls.back().dest, 1250.0f);
  // Half of the page's own width, 0.5 * 1250 = 625; with a fixed 1080 it would be 540.
  slide.Slide(2, 0.5f);
  EXPECT_FLOAT_EQ(page->anchoredPosition().x, 625.0f);
}

TEST_F(InputWidgetsTest, CurrencyCompanionMovesTheOpenBarOnly) {
  CurrencySlideCompanion companion;
  companion.SlideX(100, 0, true);  // no bar: nothing
  auto bar = AddRect("Bar", canvas->transform(), Vector2(0, 500), Vector2(1080, 100));
  // InsUi is shared by the whole program and is how the companion finds the bar. It is reset at
  // the end so that later tests do not meet this test's bar.
  CurrencyUtils::InsUi = bar->gameObject()->AddComponent<UICurrencyGroupController>();
  companion.SlideX(-1080, 0, true);
  // Sliding changes x alone; the bar keeps its height of 500.
  EXPECT_EQ(bar->anchoredPosition(), Vector2(-1080, 500));
  companion.SlideX(0, 0.4f, false);
  RunSeconds(0.5f);
  EXPECT_EQ(bar->anchoredPosition(), Vector2(0, 500));
  CurrencyUtils::InsUi = nullptr;
}

TEST_F(InputWidgetsTest, SliderZeroResetsWhenHidden) {
  auto loading = AddRect("Loading", canvas->transform(), Vector2::zero(), Vector2(750, 1334));
  auto sliderRt = AddRect("Slider", loading.get(), Vector2::zero(), Vector2(600, 40));
  auto slider = sliderRt->gameObject()->AddComponent<Slider>();
  auto info = AddRect("progressinfo", sliderRt.get(), Vector2::zero(), Vector2(200, 40));
  auto text = info->gameObject()->AddComponent<Text>();
  // Sits on the outer object, while the slider is its child and the text lies one level deeper;
  // hiding the outer object has to reset both.
  loading->gameObject()->AddComponent<SliderZero>();
  // Slider and text start away from zero, otherwise the reset could not be seen.
  slider->SetValue(0.7f);
  text->SetText("70.0%");
  // The reset comes with the deactivation itself: no frame runs before the values are read.
  loading->gameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(text->text(), "0.0%");
}

}  // namespace
