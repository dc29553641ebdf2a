// Canvas scaler modes and canvas sorting.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

// Checks how the canvas scale follows from the screen size and scaler settings, and which canvas
// decides sorting when canvases are nested. The canvas and its scaler come from the base fixture.
// Results are read straight after a setting changes, with no frame run in between, so a change has
// to be visible on the next read.
class CanvasTest : public engine::testing::UITest {};

TEST_F(CanvasTest, ScalerModes) {
  struct Case {
    const char* name;
    int w, h;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float expected;
  };
  // Averaging the logarithms gives the geometric mean of the two ratios: sqrt(1.44 * 1.799) is
  // about 1.610, where a plain average would give 1.620.
  const float blend = std::pow(2.0f, 0.5f * std::log2(1080.0f / 750.0f) + 0.5f * std::log2(2400.0f / 1334.0f));
  const Case cases[] = {
      {"match width", 1080, 2400, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1080.0f / 750.0f},
      {"match height", 1080, 2400, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 2400.0f / 1334.0f},
      {"halfway is logarithmic", 1080, 2400, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, blend},
      {"expand takes the smaller", 1080, 2400, CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1080.0f / 750.0f},
      {"shrink takes the larger", 1080, 2400, CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2400.0f / 1334.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen::SetResolution(c.w, c.h);
    scaler->SetScreenMatchMode(c.mode);
    scaler->SetMatchWidthOrHeight(c.match);
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The canvas measures the screen in scaled units: 1080 / 1.44 = 750 wide when matching the
    // width.
    EXPECT_NEAR(canvas->rectTransform()->rect().width, c.w / c.expected, 1e-2f);
    EXPECT_NEAR(canvas->rectTransform()->rect().height, c.h / c.expected, 1e-2f);
  }

  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
  scaler->SetScaleFactor(1.5f);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
  // A disabled scaler no longer applies its 1.5, and the canvas goes back to 1.
  scaler->SetEnabled(false);
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(CanvasTest, NestedCanvasSortsWithParentUnlessOverriding) {
  auto child = GameObject::Create("Popup");
  child->transform()->SetParent(canvas->transform(), false);
  auto nested = child->AddComponent<Canvas>();
  // The order has no say until the override is set, so the parent still sorts this canvas.
  nested->SetSortingOrder(10);
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(nested->rootCanvas(), canvas.get());
  EXPECT_EQ(nested->sortingCanvas(), canvas.get());
  nested->SetOverrideSorting(true);
  EXPECT_EQ(nested->sortingCanvas(), nested.get());
}

TEST_F(CanvasTest, ComponentsAreCreatedByNameWithARectTransform) {
  auto go = GameObject::Create("FromPrefab");
  for (const char* name : {"Image", "Text", "Button", "ScrollRect", "GridLayoutGroup", "CanvasGroup", "Mask"})
    EXPECT_NE(go->AddComponent(name), nullptr) << name;
  // Adding UI components has to leave the object with a RectTransform.
  EXPECT_NE(dynamic_cast<RectTransform*>(go->transform()), nullptr);
}
