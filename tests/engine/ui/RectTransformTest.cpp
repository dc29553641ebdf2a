// Rectangle maths under a scaled canvas: anchors, offsets, edges, corners and screen conversions.
#include <gtest/gtest.h>

#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

// Checks RectTransform against hand-computed numbers on the canvas UITest::SetUp builds, where one
// canvas unit is two screen pixels. Rects, offsets, anchored and local positions are in canvas
// units, while position() and GetWorldCorners give screen pixels, so world expectations are
// doubled. AddRect parents a rectangle before setting its size and anchored position; the tests
// then change anchors, edges, parent or screen size and read the result back at once, without
// running a frame.
class RectTransformTest : public engine::testing::UITest {};

TEST_F(RectTransformTest, CanvasFillsScreenInReferenceUnits) {
  auto root = canvas->rectTransform();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
  EXPECT_FLOAT_EQ(root->rect().width, 750.0f);
  EXPECT_FLOAT_EQ(root->rect().height, 1334.0f);
  Vector3 c[4];
  // Corner 0 is the lower left, 1 the top left and 2 the top right, in pixels: 750 x 1334 units
  // times 2 gives (1500, 2668).
  root->GetWorldCorners(c);
  EXPECT_FLOAT_EQ(c[0].x, 0.0f);
  EXPECT_FLOAT_EQ(c[0].y, 0.0f);
  EXPECT_FLOAT_EQ(c[2].x, 1500.0f);
  EXPECT_FLOAT_EQ(c[2].y, 2668.0f);
}

TEST_F(RectTransformTest, AnchorsAndOffsetsGiveExpectedRect) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
    Rect localRect;        // relative to the pivot
    Vector2 worldMin;      // screen pixels of the lower-left corner
  };
  // For "corner" both anchors lie at (750, 1334), so offsetMin (-130, -80) puts the lower-left
  // corner at (620, 1254) units, or (1240, 2508) pixels. For "stretch" the width is 750 - 10 - 20
  // = 720, and the centred pivot puts its left edge at -360.
  const Case cases[] = {
      // Stretched with 10-unit margins left/bottom and 20 right/top.
      {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {-20, -20}, {-360, -652, 720, 1304}, {20, 20}},
      // A top-right corner box 100 x 50, 30 units in from each edge.
      {"corner", {1, 1}, {1, 1}, {1, 1}, {-130, -80}, {-30, -30}, {-100, -50, 100, 50}, {1240, 2508}},
      // Stretched horizontally across the bottom half.
      {"bottom half", {0, 0}, {1, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 750, 667}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto rt = AddRect(c.name, canvas->transform(), Vector2::zero(), Vector2(100, 100));
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    // The offsets go last, so they replace the 100 x 100 size from AddRect and fix the final
    // placement whatever the anchor and pivot setters did to it.
    rt->SetOffsetMin(c.offsetMin);
    rt->SetOffsetMax(c.offsetMax);
    Rect r = rt->rect();
    EXPECT_NEAR(r.x, c.localRect.x, 1e-3f);
    EXPECT_NEAR(r.y, c.localRect.y, 1e-3f);
    EXPECT_NEAR(r.width, c.localRect.width, 1e-3f);
    EXPECT_NEAR(r.height, c.localRect.height, 1e-3f);
    EXPECT_NEAR(rt->offsetMin().x, c.offsetMin.x, 1e-3f);
    EXPECT_NEAR(rt->offsetMax().y, c.offsetMax.y, 1e-3f);
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, c.worldMin.x, 1e-2f);
    EXPECT_NEAR(corners[0].y, c.worldMin.y, 1e-2f);
  }
}

TEST_F(RectTransformTest, ChildFollowsParentResizeAndScreenChange) {
  auto panel = AddRect("Panel", canvas->transform(), Vector2::zero(), Vector2::zero());
  panel->SetAnchorMin(Vector2::zero());
  panel->SetAnchorMax(Vector2::one());
  auto badge = AddRect("Badge", panel.get(), Vector2(-10, -10), Vector2(40, 40));
  badge->SetAnchorMin(Vector2::one());
  badge->SetAnchorMax(Vector2::one());
  // The panel is 750 wide around a centred pivot, so its right edge is at 375. Moving the badge's
  // anchors there keeps its anchored position of -10, which gives 365.
  EXPECT_NEAR(badge->localPosition().x, 375.0f - 10.0f, 1e-3f);

  // A wider screen keeps the width matched: the canvas stays 750 wide but grows in height.
  Screen::SetResolution(1500, 3000);
  EXPECT_NEAR(canvas->rectTransform()->rect().height, 1500.0f, 1e-3f);
  // The scale stays 1500 / 750 = 2, so the height is 3000 / 2 = 1500 units and the top edge is 750
  // above the centre. Ten units below it are 20 pixels in world space.
  EXPECT_NEAR(badge->localPosition().y, 750.0f - 10.0f, 1e-3f);
  EXPECT_NEAR(badge->position().y, 3000.0f - 20.0f, 1e-2f);
}

TEST_F(RectTransformTest, InsetFromEdgeAndSizeWithAnchors) {
  auto rt = AddRect("Bar", canvas->transform(), Vector2::zero(), Vector2(100, 100));
  // Each call places one axis only, so Top and Left are both needed. The lower edge ends 20 + 80 =
  // 100 units, or 200 pixels, below the screen top.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20.0f, 80.0f);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0.0f, 750.0f);
  Vector3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[1].y, 2668.0f - 40.0f, 1e-2f);  // top edge 20 units (40 px) below the screen top
  EXPECT_NEAR(c[0].y, 2668.0f - 200.0f, 1e-2f);
  EXPECT_NEAR(c[0].x, 0.0f, 1e-2f);

  auto stretched = AddRect("Stretched", canvas->transform(), Vector2::zero(), Vector2::zero());
  stretched->SetAnchorMin(Vector2(0.0f, 0.5f));
  stretched->SetAnchorMax(Vector2(1.0f, 0.5f));
  stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 700.0f);
  // Between stretched anchors sizeDelta is the difference from the anchored span: 700 - 750 = -50.
  EXPECT_NEAR(stretched->sizeDelta().x, -50.0f, 1e-3f);
  EXPECT_NEAR(stretched->rect().width, 700.0f, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredPlacementOrWorldPosition) {
  auto a = AddRect("A", canvas->transform(), Vector2(100, 0), Vector2(200, 200));
  auto b = AddRect("B", canvas->transform(), Vector2(-100, 0), Vector2(200, 200));
  auto item = AddRect("Item", a.get(), Vector2(10, 20), Vector2(10, 10));

  item->SetParent(b.get(), false);
  EXPECT_NEAR(item->anchoredPosition().x, 10.0f, 1e-3f);
  EXPECT_NEAR(item->anchoredPosition().y, 20.0f, 1e-3f);

  Vector3 world = item->position();
  // Under b the item is at -100 + 10 = -90 units from the canvas centre. Keeping that place under
  // a, whose centre is at 100, takes an anchored x of -190.
  item->SetParent(a.get(), true);
  EXPECT_NEAR(item->position().x, world.x, 1e-2f);
  EXPECT_NEAR(item->anchoredPosition().x, -190.0f, 1e-3f);

  // Moving the transform directly moves the anchored position with it.
  item->SetLocalPosition(Vector3(5, 6, 0));
  EXPECT_NEAR(item->anchoredPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(item->anchoredPosition().y, 6.0f, 1e-3f);
}

// A rectangle added to an object that has components already replaces its transform for every one of
// them: each reaches the new transform, which keeps the placement and the children.
TEST_F(RectTransformTest, AddedToAnObjectWithComponentsItIsTheirTransform) {
  auto go = GameObject::Create("Late");
  auto image = go->AddComponent<Image>();
  auto child = GameObject::Create("Child");
  child->transform()->SetParent(go->transform(), false);
  go->transform()->SetLocalPosition(Vector3(3, 4, 0));
  // One Image is added before the RectTransform and one after, so the loop below covers both a
  // component that started with the former transform and one that never had it.
  auto rt = go->AddComponent<RectTransform>();
  auto image2 = go->AddComponent<Image>();
  ASSERT_TRUE(rt);
  EXPECT_EQ(go->transform(), rt.get());
  for (Component* c : {static_cast<Component*>(rt.get()), static_cast<Component*>(image.get()),
                       static_cast<Component*>(image2.get())})
    EXPECT_EQ(c->transform(), rt.get()) << c->GetTypeName();
  EXPECT_EQ(child->transform()->parent(), rt.get());
  EXPECT_FLOAT_EQ(image->transform()->localPosition().x, 3.0f);
}

TEST_F(RectTransformTest, ScreenPointConversions) {
  auto rt = AddRect("Box", canvas->transform(), Vector2(100, 50), Vector2(200, 100));
  Vector2 local;
  // A null camera suits the overlay canvas, whose world coordinates are screen pixels. The box is
  // centred at (100, 50), so the point (150, 60) is (50, 10) from its pivot.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt.get(), ScreenOf(Vector2(150, 60)), nullptr,
                                                                       local));
  EXPECT_NEAR(local.x, 50.0f, 1e-3f);
  EXPECT_NEAR(local.y, 10.0f, 1e-3f);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt.get(), ScreenOf(Vector2(10, 10))));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt.get(), ScreenOf(Vector2(-10, 10))));

  // A zero z scale (flattened element) still converts.
  rt->SetLocalScale(Vector3(1, 1, 0));
  // A matrix with a zero z scale has no inverse, so the conversion must not depend on inverting it
  // in full.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt.get(), ScreenOf(Vector2(100, 50)), nullptr,
                                                                       local));
  EXPECT_NEAR(local.x, 0.0f, 1e-3f);
  Vector2 screen = RectTransformUtility::WorldToScreenPoint(nullptr, rt->position());
  EXPECT_NEAR(screen.x, 950.0f, 1e-2f);
}
