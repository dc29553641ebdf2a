// Grid, horizontal and vertical layout groups, layout elements and the content size fitter.
#include <gtest/gtest.h>

#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

// Places children under layout groups and compares their rectangles with sums done by hand from
// sizes, spacing and padding. Most checks read a rectangle straight after a change, without
// running a frame, so reading has to bring a pending layout up to date. The last test looks at the
// opposite side, that nothing is laid out again while nothing changes, by counting layout calls.
class LayoutTest : public engine::testing::UITest {};

TEST_F(LayoutTest, GridOfSevenInThreeColumns) {
  auto grid = AddRect("Grid", canvas->transform(), Vector2::zero(), Vector2(400, 400));
  auto layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
  layout->cellSize = Vector2(100, 80);
  layout->spacing = Vector2(10, 5);
  layout->padding.left = 20;
  layout->padding.top = 30;
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 3;
  std::vector<Ref<RectTransform>> items;
  for (int i = 0; i < 7; ++i) {
    items.push_back(AddRect("Item" + std::to_string(i), grid.get(), Vector2::zero(), Vector2(1, 1)));
    items.back()->gameObject()->AddComponent<Image>();
  }

  // One step is cell plus spacing: 100 + 10 = 110 across and 80 + 5 = 85 down. Item 4, in column 1
  // and row 1, is centred at 20 + 110 + 50 = 180 and -(30 + 85 + 40) = -155.
  auto expectCell = [&](RectTransform* item, int col, int row) {
    // Cells hang from the grid's top-left corner; the anchored position is the cell centre.
    EXPECT_NEAR(item->anchoredPosition().x, 20.0f + 110.0f * col + 50.0f, 1e-3f);
    EXPECT_NEAR(item->anchoredPosition().y, -(30.0f + 85.0f * row + 40.0f), 1e-3f);
    EXPECT_NEAR(item->rect().width, 100.0f, 1e-3f);
    EXPECT_NEAR(item->rect().height, 80.0f, 1e-3f);
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    expectCell(items[i].get(), i % 3, i / 3);
  }
  // Seven items in three columns take three rows. Spacing lies just between cells, so one is taken
  // off: 30 + 255 - 5 = 280 high and 20 + 330 - 10 = 340 wide.
  EXPECT_NEAR(LayoutUtility::GetPreferredHeight(grid.get()), 30.0f + 85.0f * 3 - 5.0f, 1e-3f);
  EXPECT_NEAR(LayoutUtility::GetPreferredWidth(grid.get()), 20.0f + 110.0f * 3 - 10.0f, 1e-3f);

  // An inactive item leaves no gap.
  items[3]->gameObject()->SetActive(false);
  expectCell(items[4].get(), 0, 1);
  expectCell(items[6].get(), 2, 1);

  // Starting at the lower right and filling columns first mirrors the order.
  items[3]->gameObject()->SetActive(true);
  layout->startCorner = GridLayoutGroup::Corner::LowerRight;
  layout->startAxis = GridLayoutGroup::Axis::Vertical;
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid.get());
  // Three columns of three rows at most: item 0 in the bottom-right cell, item 1 above it.
  expectCell(items[0].get(), 2, 2);
  expectCell(items[1].get(), 2, 1);
  // Items 0 to 2 fill the right column upwards, so item 3 starts the next column to the left,
  // again at the bottom.
  expectCell(items[3].get(), 1, 2);
  // After a frame the transform positions agree as well.
  RunFrames(1);
  // Measured from the grid's centre, the left edge is at -200, which puts column 2 at -200 + 20 +
  // 220 + 50 = 90.
  EXPECT_NEAR(items[0]->localPosition().x, -200.0f + 20.0f + 110.0f * 2 + 50.0f, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupSharesSurplusByFlexibleWidth) {
  auto row = AddRect("Row", canvas->transform(), Vector2::zero(), Vector2(400, 60));
  auto layout = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  // Without this, children that ask for no flexible width would share in the surplus too.
  layout->childForceExpandWidth = false;
  layout->spacing = 10;
  auto add = [&](const char* name, float preferred, float flexible) {
    auto rt = AddRect(name, row.get(), Vector2::zero(), Vector2(5, 5));
    auto e = rt->gameObject()->AddComponent<LayoutElement>();
    e->preferredWidth = preferred;
    e->flexibleWidth = flexible;
    return rt;
  };
  auto a = add("A", 100, -1);
  auto b = add("B", 50, 1);
  auto c = add("C", 50, -1);
  // Counting its 500 units would leave no surplus, so the widths below also show that it is left
  // out. It keeps the size it was made with.
  auto ignored = add("Ignored", 500, 1);
  ignored->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;

  Vector3 corners[4];
  b->GetLocalCorners(corners);
  EXPECT_NEAR(a->rect().width, 100.0f, 1e-3f);
  // The preferred widths add up to 200 and the two gaps to 20, leaving 180 of 400. B is the one
  // with a flexible width and takes it all: 50 + 180 = 230.
  EXPECT_NEAR(b->rect().width, 230.0f, 1e-3f);
  EXPECT_NEAR(c->rect().width, 50.0f, 1e-3f);
  EXPECT_NEAR(c->localPosition().x, 200.0f - 25.0f, 1e-3f);
  EXPECT_NEAR(b->rect().height, 60.0f, 1e-3f) << "heights expand to the row";
  EXPECT_NEAR(ignored->rect().width, 5.0f, 1e-3f);

  // With less room than preferred, children shrink from preferred towards minimum.
  a->gameObject()->GetComponent<LayoutElement>()->minWidth = 50;
  row->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 195);
  // The minimum total is 50 + 20 = 70 and the preferred total 200 + 20 = 220. At 195 the children
  // get 125 / 150 of the way between: A is about 91.7 wide and B about 41.7.
  float t = (195.0f - 70.0f) / (220.0f - 70.0f);
  EXPECT_NEAR(a->rect().width, 50.0f + 50.0f * t, 1e-3f);
  EXPECT_NEAR(b->rect().width, 50.0f * t, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupWithFitterGrowsWithWrappedText) {
  auto column = AddRect("Column", canvas->transform(), Vector2::zero(), Vector2(200, 10));
  auto layout = column->gameObject()->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 4;
  layout->childForceExpandHeight = false;
  layout->padding.top = 6;
  // The fitter sets the column's height from its content, so the 10 it was made with doesn't last.
  column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto title = AddRect("Title", column.get(), Vector2::zero(), Vector2(10, 10))->gameObject()->AddComponent<Text>();
  title->SetFontSize(20);
  title->SetText("Short");
  auto body = AddRect("Body", column.get(), Vector2::zero(), Vector2(10, 10))->gameObject()->AddComponent<Text>();
  body->SetFontSize(20);
  body->SetText("one line");

  float line = textmetrics::LineHeight(20);
  EXPECT_NEAR(column->rect().height, 6.0f + line + 4.0f + line, 1e-3f);
  EXPECT_NEAR(body->rectTransform()->rect().width, 200.0f, 1e-3f) << "widths are set before heights are measured";

  body->SetText("a much longer text that cannot fit in two hundred units and wraps onto more lines");
  EXPECT_GT(body->lineCount(), 2);
  // The title keeps its single line, so the growth comes from the body's extra lines alone.
  EXPECT_NEAR(column->rect().height, 6.0f + line + 4.0f + line * body->lineCount(), 1e-3f);
}

namespace {
class CountingGroup : public VerticalLayoutGroup {
 public:
  int passes = 0;
  // Counts calls per axis, not whole rebuilds, so the test compares counts before and after and
  // relies on no exact number.
  void SetLayout(int axis) override {
    ++passes;
    VerticalLayoutGroup::SetLayout(axis);
  }
};
}  // namespace

// Layout runs when something changed, not every frame: quiet frames leave the groups alone.
TEST_F(LayoutTest, QuietFramesDoNotRebuildAndAChangeDoesByTheNextFrame) {
  auto column = AddRect("Column", canvas->transform(), Vector2::zero(), Vector2(200, 400));
  auto group = column->gameObject()->AddComponent<CountingGroup>();
  group->childForceExpandHeight = false;
  auto item = AddRect("Item", column.get(), Vector2::zero(), Vector2(50, 50));
  auto element = item->gameObject()->AddComponent<LayoutElement>();
  element->preferredHeight = 30.0f;
  // Lets the first layout settle, so the count taken next is the baseline for the quiet frames.
  RunFrames(2);
  const int settled = group->passes;
  EXPECT_GT(settled, 0);
  RunFrames(5);
  EXPECT_EQ(group->passes, settled);

  item->SetSizeDelta(Vector2(60, 60));  // any rectangle change makes the layout run again
  RunFrames(1);
  EXPECT_GT(group->passes, settled);
  // The group sets the height back to the preferred 30, overriding the 60 just given.
  EXPECT_NEAR(item->rect().height, 30.0f, 1e-3f);
}
