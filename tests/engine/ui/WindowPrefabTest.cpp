// A window prefab from assets/ (canvas, image, text, two buttons) is clickable by screen position.
#include <gtest/gtest.h>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"

using namespace engine;

namespace {

// Instantiates a window prefab under an event system, taps it at computed screen points and counts
// the clicks that reach each button. The resolution is fixed before the window exists, so the
// expected pixel positions are exact. Frames run after the listeners are added and after each tap,
// because clicks are counted once the frame loop has handled the input.
class WindowPrefabTest : public engine::testing::EngineTest {};

// Averages two opposite corners, so the result is the middle of the rectangle wherever its pivot
// sits.
Vector2 ScreenCentre(RectTransform* rt) {
  Vector3 corners[4];
  rt->GetWorldCorners(corners);
  return Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
}

TEST_F(WindowPrefabTest, ButtonsAreClickableByScreenPosition) {
  Screen::SetResolution(1500, 2668);
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto prefab = Resources::Load<Prefab>("Tests/UI/TestWindow");
  ASSERT_TRUE(prefab);
  auto window = Instantiate(prefab);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->GetComponent<Canvas>()->sortingOrder(), 500);
  Transform* ok = window->transform()->Find("Root/ButtonOK");
  Transform* cancel = window->transform()->Find("Root/ButtonCancel");
  ASSERT_TRUE(ok && cancel);
  auto title = window->transform()->Find("Root/Title")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(title->text(), "Notice");
  EXPECT_GT(title->preferredWidth(), 0.0f);

  int okClicks = 0, cancelClicks = 0;
  ok->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++okClicks; });
  cancel->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++cancelClicks; });
  RunFrames(1);

  // The canvas scales 750x1334 up to the 1500x2668 screen: the button is 440x180 pixels.
  auto* okRect = dynamic_cast<RectTransform*>(ok);
  ASSERT_TRUE(okRect);
  Vector2 okCentre = ScreenCentre(okRect);
  // The screen centre is (750, 1334). At scale 2 the offsets of 280 and 240 pixels are 140 and 120
  // canvas units.
  EXPECT_NEAR(okCentre.x, 750 + 280, 1.0f);
  EXPECT_NEAR(okCentre.y, 1334 - 240, 1.0f);
  engine::testing::Tap(okCentre);
  RunFrames(3);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(cancelClicks, 0);

  engine::testing::Tap(ScreenCentre(dynamic_cast<RectTransform*>(cancel)));
  RunFrames(3);
  EXPECT_EQ(cancelClicks, 1);

  // Outside both buttons, on the panel: nothing.
  engine::testing::Tap(Vector2(750, 1334 + 200));
  RunFrames(3);
  // The sum stays at 2, one click from each earlier tap.
  EXPECT_EQ(okClicks + cancelClicks, 2);
}

}  // namespace
