// Recycled list, reusable placeholders and paged scroll views.
#include <gtest/gtest.h>

#include "engine/ui/UI.h"
#include "support/InputTesting.h"
#include "support/SdkLogCapture.h"
#include "sdk/util/DebugUtil.h"
#include "ui/widgets/lists/UIList.h"
#include "ui/widgets/lists/UIPageable.h"
#include "ui/widgets/lists/UIReuseable.h"
#include "../../engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// The id equals the entry's index, so an item can show that it was bound to the data of its own
// slot.
struct Row {
  int32_t id = 0;
};

// Records what the list tells an item. The tests read these fields instead of looking at drawn
// content.
class RowItem : public UIListItem<Row> {
 public:
  // Minus one until the first bind. Rows never produces that id, so Live also catches an item that
  // was handed out unbound.
  int32_t shown = -1;
  bool selected = false;
  float closeness = 0.0f;
  int disposed = 0;

 protected:
  // Counts set-ups, not binds. The reuse check depends on this: a recycled item raises no count
  // when it takes new data.
  void InitUI(Framework::Wrapper::UIGameObjectWrapper&) override { ++created; }
  void OnDispose() override { ++disposed; }
  void OnBindData(const Row& data) override { shown = data.id; }
  void OnSelected(bool s) override { selected = s; }
  void OnDistancePercentFromViewCenter(float percent) override { closeness = percent; }

 public:
  // Shared by all items in the process, so BuildView sets it back to zero before a list is made.
  static inline int created = 0;
};

class RecycledListTest : public engine::testing::UITest {
 protected:
  // A 300 x 300 scroll view whose content lays out 300 x 100 items.
  Ref<RectTransform> BuildView(bool grid) {
    RowItem::created = 0;
    auto view = AddRect("List", canvas->transform(), Vector2::zero(), Vector2(300, 300));
    view->SetPivot(Vector2(0, 1));  // the content's local position is its scroll offset
    view->gameObject()->AddComponent<Image>();
    auto scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto content = AddRect("Content", view.get(), Vector2::zero(), Vector2(0, 300));
    // The anchors span the view's width, so the content's own width of 0 means exactly as wide as
    // the view. With the pivot on the top edge, added entries extend the content downwards and
    // leave the first entry in place.
    content->SetAnchorMin(Vector2(0, 1));
    content->SetAnchorMax(Vector2(1, 1));
    content->SetPivot(Vector2(0.5f, 1));
    content->SetAnchoredPosition(Vector2::zero());
    scroll->content = content;
    scroll->horizontal = false;
    if (grid) {
      auto g = content->gameObject()->AddComponent<GridLayoutGroup>();
      // The column pitch is 90 + 10 = 100 and the row pitch 100 + 10 = 110, the same row pitch as
      // in the vertical layout.
      g->cellSize = Vector2(90, 100);
      g->spacing = Vector2(10, 10);
    } else {
      auto v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
      v->spacing = 10;
      // Entry i starts at 20 + 110 * i below the content's top. The live ranges and sizes expected
      // in the tests follow from this.
      v->padding.top = 20;
    }
    // The template that the lists look up by the path Content/Item. It must exist before a list is
    // constructed.
    AddRect("Item", content.get(), Vector2::zero(), Vector2(300, 100));
    return view;
  }
  static std::shared_ptr<std::vector<Row>> Rows(int n) {
    auto rows = std::make_shared<std::vector<Row>>();
    for (int i = 0; i < n; ++i) rows->push_back(Row{i});
    return rows;
  }
  // The owner's per-frame call.
  template <typename L>
  void Frames(L& list, int count) {
    // The list is no component and gets no frame call of its own. The frame runs first so that
    // Update sees the time it added.
    for (int i = 0; i < count; ++i) {
      RunFrames(1);
      list.Update();
    }
  }
  // Collects the indexes whose slot holds an item at this moment, and checks on the way that each
  // item shows its own entry. A stale binding after reuse therefore fails here, even when the
  // range of indexes is right.
  template <typename L>
  static std::vector<int32_t> Live(const L& list) {
    std::vector<int32_t> live;
    for (size_t i = 0; i < list.Slots().size(); ++i)
      if (auto* item = list.template TryGetItem<RowItem>(int32_t(i))) {
        EXPECT_EQ(item->shown, int32_t(i));
        live.push_back(int32_t(i));
      }
    return live;
  }
  // Both ends are included, so Span(8, 13) has six entries.
  static std::vector<int32_t> Span(int a, int b) {
    std::vector<int32_t> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(RecycledListTest, OnlyEntriesNearTheViewHoldItemsAndItemsAreReused) {
  auto view = BuildView(false);
  UIList<RowItem, Row> list(view->gameObject(), "Content/Item", UIListLayout::Vertical);
  EXPECT_FLOAT_EQ(list.CellSize(), 100.0f);
  EXPECT_FLOAT_EQ(list.Spacing(), 10.0f);
  list.SetDatas(Rows(30));
  // Each entry counts with its spacing, the last one too: 20 + 110 * 30 = 3320.
  EXPECT_FLOAT_EQ(list.GetContentSize(), 20.0f + 110.0f * 30);
  list.Update();
  // The view covers 0 to 300. Entry 2 (240 to 340) is cut by the lower edge, and entry 3 (350 to
  // 450) is kept ready just outside it.
  EXPECT_EQ(Live(list), Span(0, 3));

  auto* content = view->transform()->Find("Content");
  // Moving the content up by 1100 shows the stretch from 1100 to 1400. Entries 9 to 12 touch it,
  // and one more on either side makes 8 to 13.
  content->SetLocalPosition(Vector3(0, 1100, 0));
  Frames(list, 1);  // within the interval: waits
  EXPECT_EQ(Live(list), Span(0, 3));
  Frames(list, 6);
  EXPECT_EQ(Live(list), Span(8, 13));
  // The first range held four items, all of which left the view. The new range needs six, so at
  // most two more may be created.
  EXPECT_LE(RowItem::created, 6) << "items leaving the view were reused";

  // Fewer entries: the extra slots close and give their items back; the content still counts every slot.
  list.SetDatas(Rows(10));
  // New data takes effect by this Update, without waiting for the interval. The scroll offset is
  // unchanged, so of the range 8 to 13 only 8 and 9 still have data.
  list.Update();
  EXPECT_EQ(list.Slots().size(), 30u);
  EXPECT_FALSE(list.Slots()[20]->IsActive());
  EXPECT_EQ(Live(list), Span(8, 9));
  EXPECT_FLOAT_EQ(list.GetContentSize(), 20.0f + 110.0f * 30);
  list.Dispose();
  EXPECT_TRUE(list.Slots().empty());
}

TEST_F(RecycledListTest, SelectionFollowsItemsCreatedLater) {
  auto view = BuildView(false);
  UIList<RowItem, Row> list(view->gameObject(), "Content/Item", UIListLayout::Vertical);
  list.SetDatas(Rows(30));
  list.Update();
  list.Select(2);
  EXPECT_TRUE(list.TryGetItem<RowItem>(2)->selected);
  EXPECT_EQ(list.GetSelectedData()->id, 2);
  // A selection is kept by index. The item for 20 does not exist yet and must learn of it when it
  // is bound later.
  list.Select(20);  // not live yet
  EXPECT_FALSE(list.TryGetItem<RowItem>(2)->selected);
  // The view now covers 2000 to 2300, and entry 20 starts at 20 + 110 * 20 = 2220.
  view->transform()->Find("Content")->SetLocalPosition(Vector3(0, 2000, 0));
  Frames(list, 7);
  ASSERT_NE(list.TryGetItem<RowItem>(20), nullptr);
  EXPECT_TRUE(list.TryGetItem<RowItem>(20)->selected);
  // Minus one clears the selection. The live item is told so, and the selected data becomes empty.
  list.Select(-1);
  EXPECT_FALSE(list.TryGetItem<RowItem>(20)->selected);
  EXPECT_FALSE(list.GetSelectedData().has_value());
}

TEST_F(RecycledListTest, GridRowsRoundUpAndScrollPositionsRoundTrip) {
  auto view = BuildView(true);
  UIList<RowItem, Row> list(view->gameObject(), "Content/Item", UIListLayout::Grid);
  list.SetDatas(Rows(7));
  // A flexible grid becomes fixed at floor((300 + 10) / 100) = 3 columns: 7 entries make 3 rows.
  EXPECT_FLOAT_EQ(list.GetContentSize(), 3 * 110.0f);
  // Entry 4 is in row 4 / 3 = 1, one pitch of 110 down. Entry 5 below shares that row and so has
  // the same offset.
  EXPECT_FLOAT_EQ(list.GetItemPosition(4), 110.0f);
  list.ScrollTo(5, 0.0f);
  // The content is 330 high in a view of 300, yet it moves the full 110: ScrollTo does not limit
  // the offset to the 30 units that overflow.
  EXPECT_FLOAT_EQ(view->transform()->Find("Content")->localPosition().y, 110.0f);
  const float pos = list.GetScrollPos();
  list.ScrollTo(pos, 0.0f);
  EXPECT_FLOAT_EQ(list.GetScrollPos(), pos);
}

TEST_F(RecycledListTest, MissingItemPathIsLoggedAndLeavesAnEmptyList) {
  auto view = BuildView(false);
  std::vector<std::string> lines;
  engine::testing::CaptureSdkLog(lines);
  UIList<RowItem, Row> list(view->gameObject(), "Content/Nothing", UIListLayout::Vertical);
  // The sink writes into the local vector, so it must be gone before the vector is.
  QuenlowSDK::DebugUtil::SetSink(nullptr);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("UIList: no item at Content/Nothing"), std::string::npos);
  // A list without a template must accept data and updates and simply make no slots.
  list.SetDatas(Rows(3));
  list.Update();
  EXPECT_TRUE(list.Slots().empty());
}

TEST_F(RecycledListTest, PlaceholdersHandTheirCellOn) {
  // The pool is static. A cell left by an earlier test could be handed out here and upset the
  // check that B gets A's cell.
  UIReuseable::ClearPool();
  auto tmpl = AddRect("Cell", canvas->transform(), Vector2::zero(), Vector2(10, 10));
  tmpl->gameObject()->SetActive(false);
  auto a = AddRect("A", canvas->transform(), Vector2::zero(), Vector2(80, 80));
  // Far above the area, which is 2668 high, so only A qualifies for a cell at first.
  auto b = AddRect("B", canvas->transform(), Vector2(0, 5000), Vector2(80, 80));
  const Rect area(0, 0, 1500, 2668);  // world units: the screen
  int inits = 0;
  auto ra = a->gameObject()->AddComponent<UIReuseable>();
  ra->Init(tmpl->gameObject(), area, [&](GameObject*) { ++inits; });
  auto rb = b->gameObject()->AddComponent<UIReuseable>();
  rb->Init(tmpl->gameObject(), area, [&](GameObject*) { ++inits; });
  RunFrames(3);
  EXPECT_EQ(inits, 0) << "nothing is checked in the first 0.1 s";
  RunSeconds(0.2f);
  ASSERT_TRUE(ra->Using());
  GameObject* cell = ra->Child();
  EXPECT_EQ(cell->transform()->parent(), a.get());
  // The cell takes the placeholder's size, 80 x 80, not the template's 10 x 10.
  EXPECT_EQ(static_cast<RectTransform*>(cell->transform())->sizeDelta(), Vector2(80, 80));

  // The two swap places, so one pass of 0.1 s has to cover both A's return of the cell and B's
  // taking of it.
  a->SetAnchoredPosition(Vector2(0, 5000));
  b->SetAnchoredPosition(Vector2::zero());
  RunSeconds(0.1f);
  EXPECT_FALSE(ra->Using());
  EXPECT_TRUE(cell->activeSelf()) << "given back without hiding";
  EXPECT_EQ(rb->Child(), cell) << "the next placeholder takes that same cell";
  EXPECT_EQ(cell->transform()->parent(), b.get());
  UIReuseable::ClearPool();
}

class PageableTest : public engine::testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    auto view = AddRect("Pages", canvas->transform(), Vector2::zero(), Vector2(300, 300));
    view->gameObject()->AddComponent<Image>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Five pages of 300 make 1500, which leaves 1500 - 300 = 1200 to scroll.
    auto content = AddRect("Content", view.get(), Vector2::zero(), Vector2(1500, 300));
    content->SetPivot(Vector2(0, 0.5f));
    // With the pivot on the content's left edge, -150 puts that edge on the left edge of the view,
    // which is 300 wide.
    content->SetAnchoredPosition(Vector2(-150, 0));
    scroll->content = content;
    scroll->vertical = false;
    // Without inertia, only the page settling moves the content after a release.
    scroll->inertia = false;
    pages = view->gameObject()->AddComponent<UIPageable>();
    pages->DelegatePageChanged = [this](int32_t p) { changed.push_back(p); };
  }
  // The first of the four steps only crosses the drag threshold.
  void DragBy(float units) {
    engine::testing::Drag(ScreenOf(Vector2::zero()), ScreenOf(Vector2(units, 0)), 4, [this] { RunFrames(1); });
  }
  Ref<ScrollRect> scroll;
  Ref<UIPageable> pages;
  std::vector<int32_t> changed;
};

TEST_F(PageableTest, DragsSettleOnNeighbourPagesWithinBounds) {
  // Page 2 of 0 to 4 lies at 2 / 4 = 0.5 of the scroll range. The starting page is reported as a
  // change too.
  pages->Init(scroll.get(), 5, 2);
  RunFrames(1);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.5f) << "the first frame jumps to the page";
  EXPECT_EQ(changed, std::vector<int32_t>{2});

  // A drag of 90 of the 1200 scrollable units moves one page: 0.075 x 5 >= 0.3.
  DragBy(-120.0f);
  RunFrames(6);
  EXPECT_EQ(pages->CurrentPageIndex(), 3);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.75f);
  // A short drag settles back without a page change.
  DragBy(-40.0f);
  // The drag counts for 30 units: 30 / 1200 * 5 = 0.125, below the 0.3 that turns a page.
  RunFrames(6);
  EXPECT_EQ(pages->CurrentPageIndex(), 3);
  EXPECT_EQ(changed, (std::vector<int32_t>{2, 3}));
  // A long drag still moves one page, and never past the last.
  DragBy(-600.0f);
  // This drag counts for 450 units, 1.875 pages, but goes from 3 to 4 only. The next one starts on
  // the last page and must stay there.
  RunFrames(6);
  DragBy(-600.0f);
  RunFrames(6);
  EXPECT_EQ(pages->CurrentPageIndex(), 4);
  EXPECT_FALSE(pages->Moving());
}

}  // namespace
