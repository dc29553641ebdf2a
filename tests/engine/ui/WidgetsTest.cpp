// Toggles and toggle groups, sliders and scroll views driven through the event system and the mouse wheel.
#include <gtest/gtest.h>

#include "engine/assets/Material.h"
#include "engine/core/Input.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

class WidgetsTest : public engine::testing::UITest {};

// Each enabled modifier beside a graphic turns the material it is given into the next, in component order; the
// result is kept until the material or a modifier changes.
struct Tint : Behaviour, IMaterialModifier {
  std::shared_ptr<Material> replacement;
  int asked = 0;
  std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> base) override {
    ++asked;
    return replacement ? replacement : base;
  }
};

TEST_F(WidgetsTest, MaterialModifiersBuildTheDrawnMaterialInOrderOnlyAfterAChange) {
  auto go = GameObject::Create("Image");
  go->AddComponent<RectTransform>();
  auto image = go->AddComponent<Image>();
  auto own = std::make_shared<Material>(Shader::Register("UI/Default"));
  image->SetMaterial(own);
  auto first = go->AddComponent<Tint>();
  auto second = go->AddComponent<Tint>();
  first->replacement = std::make_shared<Material>(Shader::Register("UI/First"));
  EXPECT_EQ(image->materialForRendering(), first->replacement) << "the second passes the first's on";
  EXPECT_EQ(image->materialForRendering(), first->replacement);
  EXPECT_EQ(first->asked, 1) << "kept until something changes";
  second->replacement = std::make_shared<Material>(Shader::Register("UI/Second"));
  first->SetEnabled(false);
  image->SetMaterialDirty();
  EXPECT_EQ(image->materialForRendering(), second->replacement);
  EXPECT_EQ(first->asked, 1) << "a disabled modifier is not asked";
  second->replacement = nullptr;
  image->SetMaterial(own);
  EXPECT_EQ(image->materialForRendering(), own);
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
  auto groupGo = AddRect("Tabs", canvas->transform(), Vector2::zero(), Vector2(300, 100));
  auto group = groupGo->gameObject()->AddComponent<ToggleGroup>();
  std::vector<Ref<Toggle>> tabs;
  std::vector<std::pair<int, bool>> changes;
  for (int i = 0; i < 3; ++i) {
    auto rt = AddRect("Tab" + std::to_string(i), groupGo.get(), Vector2(-100.0f + 100.0f * i, 0), Vector2(90, 90));
    rt->gameObject()->AddComponent<Image>();
    auto t = rt->gameObject()->AddComponent<Toggle>();
    t->SetGroup(group.get());
    t->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back({i, on}); });
    tabs.push_back(t);
  }
  tabs[0]->SetIsOn(true);
  events->Tap(ScreenOf(Vector2(100, 0)));
  EXPECT_FALSE(tabs[0]->isOn());
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_EQ(group->ActiveToggles().size(), 1u);

  // Tapping the toggle that is on keeps it on.
  changes.clear();
  events->Tap(ScreenOf(Vector2(100, 0)));
  EXPECT_TRUE(tabs[2]->isOn());

  group->SetAllowSwitchOff(true);
  events->Tap(ScreenOf(Vector2(100, 0)));
  EXPECT_FALSE(group->AnyTogglesOn());

  tabs[1]->SetIsOnWithoutNotify(true);
  changes.clear();
  tabs[1]->SetInteractable(false);
  events->Tap(ScreenOf(Vector2(0, 0)));
  EXPECT_TRUE(tabs[1]->isOn());
  EXPECT_TRUE(changes.empty());
}

TEST_F(WidgetsTest, SliderValueClampsRoundsAndFollowsTheDrag) {
  auto root = AddRect("Slider", canvas->transform(), Vector2::zero(), Vector2(200, 20));
  auto area = AddRect("Fill Area", root.get(), Vector2::zero(), Vector2::zero());
  area->SetAnchorMin(Vector2::zero());
  area->SetAnchorMax(Vector2::one());
  auto fill = AddRect("Fill", area.get(), Vector2::zero(), Vector2::zero());
  root->gameObject()->AddComponent<Image>();
  auto slider = root->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

  slider->SetMaxValue(10.0f);
  slider->SetWholeNumbers(true);
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  slider->SetValue(3.2f);  // rounds to the same value: no event
  slider->SetValue(42.0f);
  EXPECT_FLOAT_EQ(slider->value(), 10.0f);
  EXPECT_EQ(values, (std::vector<float>{3.0f, 10.0f}));
  slider->SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider->value(), 5.0f);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
  EXPECT_FLOAT_EQ(fill->rect().width, 100.0f);

  // Pressing at 80% of the track sets the value there; dragging follows.
  events->ProcessPointer(0, PointerPhase::Down, ScreenOf(Vector2(60, 0)));
  EXPECT_FLOAT_EQ(slider->value(), 8.0f);
  events->ProcessPointer(0, PointerPhase::Move, ScreenOf(Vector2(-100, 0)));
  events->ProcessPointer(0, PointerPhase::Up, ScreenOf(Vector2(-100, 0)));
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(WidgetsTest, ASliderShownAtItsFirstValueLaysItsFillOutForIt) {
  // As a layout loads one: the fill stretched over the bar, the value never set off its start.
  auto root = AddRect("Slider", canvas->transform(), Vector2::zero(), Vector2(200, 20));
  auto fill = AddRect("Fill", root.get(), Vector2::zero(), Vector2::zero());
  fill->SetAnchorMin(Vector2::zero());
  fill->SetAnchorMax(Vector2::one());
  root->gameObject()->SetActive(false);
  auto slider = root->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->SetValue(0.0f);
  root->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.0f) << "an empty bar is drawn full";
  EXPECT_FLOAT_EQ(fill->rect().width, 0.0f);
}

class ScrollRectTest : public engine::testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    view = AddRect("Scroll", canvas->transform(), Vector2::zero(), Vector2(300, 300));
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<Mask>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = AddRect("Content", view.get(), Vector2::zero(), Vector2(300, 900));
    content->SetAnchorMin(Vector2(0.5f, 1.0f));
    content->SetAnchorMax(Vector2(0.5f, 1.0f));
    content->SetPivot(Vector2(0.5f, 1.0f));
    content->SetAnchoredPosition(Vector2::zero());
    scroll->content = content;
    scroll->horizontal = false;
    scroll->onValueChanged.AddListener([this](Vector2) { ++changes; });
  }
  // Drags by `dy` screen pixels over `steps` frames, then lifts.
  void Drag(float dy, int steps) {
    Vector2 p = ScreenOf(Vector2::zero());
    events->ProcessPointer(0, PointerPhase::Down, p);
    p.y += 20.0f;  // crosses the drag threshold; the drag starts here
    events->ProcessPointer(0, PointerPhase::Move, p);
    for (int i = 0; i < steps; ++i) {
      RunFrames(1);
      p.y += dy / steps;
      events->ProcessPointer(0, PointerPhase::Move, p);
    }
    RunFrames(1);
    events->ProcessPointer(0, PointerPhase::Up, p);
  }
  Ref<RectTransform> view, content;
  Ref<ScrollRect> scroll;
  int changes = 0;
};

TEST_F(ScrollRectTest, NormalizedPositionMapsToContentPosition) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 1e-3f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->anchoredPosition().y, 450.0f, 1e-3f);
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-4f);
  // Horizontal is off and the content is as wide as the view.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollRectTest, DragMovesContentAndInertiaCarriesOn) {
  scroll->inertia = false;
  Drag(100.0f, 4);  // 100 pixels are 50 canvas units
  EXPECT_NEAR(content->anchoredPosition().y, 50.0f, 1e-3f);
  EXPECT_GT(changes, 0);

  scroll->inertia = true;
  Drag(200.0f, 4);
  float released = content->anchoredPosition().y;
  EXPECT_NEAR(released, 150.0f, 1e-3f);
  EXPECT_GT(scroll->velocity().y, 0.0f);
  RunFrames(5);
  EXPECT_GT(content->anchoredPosition().y, released) << "keeps moving after release";
  RunSeconds(5.0f);
  EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0f);
  float rest = content->anchoredPosition().y;
  RunFrames(3);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, rest);

  scroll->SetVelocity(Vector2(0, 500));
  scroll->StopMovement();
  RunFrames(2);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, rest);
}

TEST_F(ScrollRectTest, EdgesAreElasticOrClamped) {
  scroll->inertia = false;
  // Pull the top edge down by 100 units: elastic gives way less, then springs back.
  Drag(-200.0f, 4);
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -100.0f);
  RunSeconds(2.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);

  scroll->movementType = ScrollRect::MovementType::Clamped;
  Drag(-200.0f, 4);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
  Drag(2000.0f, 4);
  EXPECT_NEAR(content->anchoredPosition().y, 600.0f, 1e-3f);
}

// The mouse wheel over the view (or a child that takes no scroll itself) scrolls it by notches times the
// sensitivity, down showing what lies below; a wheel elsewhere, or at sensitivity 0, leaves it.
TEST_F(ScrollRectTest, TheWheelOverTheViewScrollsItBySensitivity) {
  scroll->inertia = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  auto wheel = [&](Vector2 at, float notches) {
    InputInjector::MouseMove(at);
    RunFrames(1);
    InputInjector::MouseScroll(Vector2(0, notches));
    RunFrames(1);
  };
  const float notch = EventSystem::kScrollUnitsPerNotch;
  wheel(ScreenOf(Vector2::zero()), -2.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 2 * notch, 1e-3f);
  int clicks = 0;
  AddButton("Cell", content.get(), Vector2(0, -150), Vector2(300, 300), &clicks);
  wheel(ScreenOf(Vector2(0, 100)), 1.0f);
  EXPECT_NEAR(content->anchoredPosition().y, notch, 1e-3f) << "over a cell";
  wheel(ScreenOf(Vector2(400, 0)), -3.0f);
  EXPECT_NEAR(content->anchoredPosition().y, notch, 1e-3f) << "outside the view";
  scroll->scrollSensitivity = 0.0f;
  wheel(ScreenOf(Vector2::zero()), -3.0f);
  EXPECT_NEAR(content->anchoredPosition().y, notch, 1e-3f) << "wheel turned off";
  EXPECT_EQ(clicks, 0);
}

// A scroll view at rest works out nothing in a frame, on screen or off it, until something its bounds come
// from changes: the content placed from outside, the content's size alone, or the view scaled.
TEST_F(ScrollRectTest, AtRestItWorksOutNoBoundsUntilItsViewOrContentChanges) {
  auto rests = [&](const char* where) {
    RunFrames(2);
    const uint64_t before = ScrollRect::boundsWorkedOut();
    RunFrames(10);
    EXPECT_EQ(ScrollRect::boundsWorkedOut(), before) << where;
  };
  rests("on screen");
  view->SetAnchoredPosition(Vector2(2000, 0));
  rests("off screen");
  view->SetAnchoredPosition(Vector2::zero());
  // Pulled past its top edge from outside: it springs back.
  content->SetAnchoredPosition(Vector2(0, -100));
  RunSeconds(2.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
  rests("back at the top");
  // Showing its bottom end, then made shorter with its top where it was: it springs to the new bottom.
  scroll->SetVerticalNormalizedPosition(0.0f);
  rests("at the bottom");
  content->SetSizeDelta(Vector2(300, 600));
  RunSeconds(2.0f);
  EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 0.5f);
  rests("at the new bottom");
  // The view scaled: the view and the content scale together and nothing springs, but the bounds are read again.
  const uint64_t before = ScrollRect::boundsWorkedOut();
  view->SetLocalScale(Vector3(0.5f, 0.5f, 1.0f));
  RunFrames(1);
  EXPECT_GT(ScrollRect::boundsWorkedOut(), before);
  EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 0.5f);
}

TEST_F(ScrollRectTest, TapOnCellInsideScrollClicksAndDragDoesNot) {
  int clicks = 0;
  auto cell = AddButton("Cell", content.get(), Vector2(0, -150), Vector2(300, 300), &clicks);
  auto cellRect = cell->gameObject()->GetComponent<Image>()->rectTransform();
  cellRect->SetAnchorMin(Vector2(0.5f, 1.0f));
  cellRect->SetAnchorMax(Vector2(0.5f, 1.0f));
  events->Tap(ScreenOf(Vector2::zero()));
  EXPECT_EQ(clicks, 1);
  Drag(100.0f, 2);
  EXPECT_EQ(clicks, 1);
}
