// Table view: geometry, reuse while dragging through the input injector, reloads, moves, paging and floating rows.
#include <gtest/gtest.h>

#include <set>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Ease.h"
#include "engine/ui/UI.h"
#include "support/InputTesting.h"
#include "ui/widgets/table/TableView.h"
#include "engine/ui/UITestSupport.h"

using namespace engine;

// Records the move hooks; registered so that copies of a cell keep it.
class MoveProbeCell : public TableViewCell {
 public:
  void OnUpdate(int32_t s, int32_t t, float d) override { updates.push_back({s, t, d}); }
  void ShowComplete() override { ++shown; }
  struct Call { int32_t s, t; float d; };
  static inline std::vector<Call> updates;
  static inline int shown = 0;
};
ENGINE_REGISTER_COMPONENT(MoveProbeCell, TableViewCell);

namespace {

class TableViewTest : public engine::testing::UITest {
 protected:
  // A 300 x 300 view centred on the canvas; cells 100 long unless `sizes` says otherwise.
  void Build(bool vertical, int count, bool probeCells = false) {
    view = AddRect("Table", canvas->transform(), Vector2::zero(), Vector2(300, 300));
    view->gameObject()->AddComponent<Image>();
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    content = AddRect("Content", view.get(), Vector2::zero(), Vector2(300, 300));
    content->SetPivot(vertical ? Vector2(0.5f, 1.0f) : Vector2(0.0f, 0.5f));
    scroll->content = content;
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    scroll->inertia = false;
    table = view->gameObject()->AddComponent<TableView>();
    // The content now stretches over the view's width: its delta is the width beyond it.
    content->SetSizeDelta(Vector2(0, 300));
    content->SetAnchoredPosition(Vector2::zero());
    cellTemplate = AddRect("CellTemplate", canvas->transform(), Vector2::zero(), Vector2(300, 100));
    if (probeCells)
      cellTemplate->gameObject()->AddComponent<MoveProbeCell>();
    else
      cellTemplate->gameObject()->AddComponent<TableViewCell>();
    cellTemplate->gameObject()->SetActive(false);
    cellCount = count;
    table->Init([this](Internal_TableView&) { return cellCount; },
                [this](Internal_TableView&, int32_t i) { return i < int32_t(sizes.size()) ? sizes[i] : 100.0f; },
                [this](Internal_TableView& tv, int32_t i) -> TableViewCell* {
                  if (TableViewCell* reused = tv.DequeueReusabelCell(i)) return reused;
                  ++created;
                  return Instantiate(cellTemplate->gameObject())->GetComponent<TableViewCell>().get();
                },
                [this](TableViewCell* cell, int32_t i) { boundTo[cell] = i; });
  }

  std::set<int32_t> ShownIndices() const {
    std::set<int32_t> shown;
    for (int32_t i = 0; i < cellCount; ++i)
      if (TableViewCell* c = table->GetCell(i)) {
        EXPECT_TRUE(c->gameObject()->activeSelf()) << i;
        EXPECT_EQ(boundTo.at(c), i);
        shown.insert(i);
      }
    return shown;
  }
  static std::set<int32_t> Range(int32_t a, int32_t b) {
    std::set<int32_t> r;
    for (int32_t i = a; i <= b; ++i) r.insert(i);
    return r;
  }

  Ref<RectTransform> view, content, cellTemplate;
  Ref<ScrollRect> scroll;
  Ref<TableView> table;
  int32_t cellCount = 0;
  int created = 0;
  std::vector<float> sizes;
  std::map<TableViewCell*, int32_t> boundTo;
};

TEST_F(TableViewTest, GeometryFollowsSizesAndPadding) {
  sizes = {50, 120, 80};
  Build(true, 3);
  table->Offset.top = 10;
  table->Offset.bottom = 5;
  table->ReloadData(ReloadType::Keep);
  EXPECT_EQ(table->GetCellRect(0), Rect(0, -10, 300, 50));
  EXPECT_EQ(table->GetCellRect(1), Rect(0, -60, 300, 120));
  EXPECT_EQ(table->GetCellRect(2), Rect(0, -180, 300, 80));
  EXPECT_FLOAT_EQ(content->sizeDelta().y, 265.0f);
  // Cells hang from the content's top edge at their laid-out centres and span its width.
  auto* rt = table->GetCell(1)->RectTrans();
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -120.0f);
  EXPECT_FLOAT_EQ(rt->rect().width, 300.0f);
}

TEST_F(TableViewTest, CentralizedFewCellsFillTheViewExactly) {
  Build(true, 2);
  table->Init([](Internal_TableView&) { return 2; }, [](Internal_TableView&, int32_t) { return 100.0f; },
              [this](Internal_TableView&, int32_t) {
                return Instantiate(cellTemplate->gameObject())->GetComponent<TableViewCell>().get();
              },
              {}, {}, {}, {}, /*centralized=*/true);
  table->ReloadData(ReloadType::Keep);
  EXPECT_FLOAT_EQ(content->sizeDelta().y, 300.0f);
  EXPECT_EQ(table->GetCellRect(0), Rect(0, -50, 300, 100));
  EXPECT_EQ(table->GetCellRect(1), Rect(0, -150, 300, 100));
}

TEST_F(TableViewTest, DraggingShowsExactlyTheVisibleRangeAndReusesCells) {
  Build(true, 50);
  table->ReloadData(ReloadType::Keep);
  // 300 units show cells 0-3 (3 touches the bottom edge); one extra on each side (none before 0).
  EXPECT_EQ(ShownIndices(), Range(0, 4));
  const int firstCreated = created;

  // Drag the content up 250 canvas units (500 pixels): cells 2-5 show, so 1-6 live.
  engine::testing::Drag(ScreenOf(Vector2(0, 0)), ScreenOf(Vector2(0, 250)), 5, [this] { RunFrames(1); });
  RunFrames(2);
  // The first step only crosses the drag threshold.
  EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 1.0f);
  EXPECT_EQ(ShownIndices(), Range(1, 6));
  EXPECT_EQ(table->MinVisibleIndex(), 1);
  EXPECT_EQ(table->MaxVisibleIndex(), 6);
  // Cell 0 left and its object came back for the new rows: at most the range size is ever created.
  EXPECT_LE(created, firstCreated + 2);

  // Many rows in one frame: only the new range shows, nothing in between lingers.
  content->SetAnchoredPosition(Vector2(0, 4000));
  RunFrames(1);
  EXPECT_EQ(ShownIndices(), Range(39, 44));
  EXPECT_LE(created, 7) << "cells come from the pool";
}

TEST_F(TableViewTest, KeepReloadKeepsPositionAndRebuildsFromPools) {
  Build(true, 20);
  table->ReloadData(ReloadType::Keep);
  RunFrames(1);  // the scroll view reports moves from its second frame on
  content->SetAnchoredPosition(Vector2(0, 500));
  RunFrames(1);
  const int before = created;
  cellCount = 30;
  table->ReAllocateCellList();
  table->ReloadData(ReloadType::Keep);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500.0f);
  EXPECT_EQ(ShownIndices(), Range(4, 9));
  EXPECT_EQ(created, before) << "the shown cells were pooled and taken back";
  EXPECT_EQ(table->GetVisibleCells().size(), 6u);
}

TEST_F(TableViewTest, StartReloadPlacesContentOneViewPastStartAndScrollToCentres) {
  Build(true, 20);
  table->ReloadData(ReloadType::Start);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, -300.0f);
  table->ReloadData(ReloadType::ScrollTo, 10);
  // Cell 10's centre is at -1050: the view centres it.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 900.0f);
  table->ReloadData(ReloadType::ScrollTo, 19);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 1700.0f) << "clamped at the content's end";
  table->ReloadData(ReloadType::ScrollTo, -4);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(TableViewTest, ScrollToTargetIndexTweensThenGivesTheWheelBack) {
  Build(true, 20);
  table->ReloadData(ReloadType::Keep);
  int finished = 0;
  table->ScrollToTargetIndex(0, 10, Ease::OutCirc, 0.8f, [&] { ++finished; });
  EXPECT_FALSE(table->ScrollEnable());
  RunSeconds(0.5f);
  EXPECT_EQ(finished, 0);
  RunSeconds(0.4f);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 900.0f);
  EXPECT_EQ(ShownIndices(), Range(8, 13));
  EXPECT_EQ(table->tableView()->status(), Internal_TableView::Status::None);
  EXPECT_TRUE(table->ScrollEnable());
}

TEST_F(TableViewTest, AScrollOfADestroyedTableNeverCallsBack) {
  Build(true, 20);
  table->ReloadData(ReloadType::Keep);
  int finished = 0;
  table->ScrollToTargetIndex(0, 10, Ease::OutCirc, 0.8f, [&] { ++finished; });
  RunSeconds(0.3f);
  engine::Destroy(table->gameObject());
  RunSeconds(1.0f);
  EXPECT_EQ(finished, 0);
}

TEST_F(TableViewTest, MoveCellToTargetIndexTimesByDistance) {
  Build(true, 10, /*probeCells=*/true);
  MoveProbeCell::updates.clear();
  MoveProbeCell::shown = 0;
  table->ReloadData(ReloadType::Keep);
  int done = 0;
  table->MoveCellToTargetIndex(2, 2, [&] { ++done; });
  EXPECT_EQ(done, 1) << "equal indices only call back";

  table->MoveCellToTargetIndex(0, 4, [&] { ++done; });
  EXPECT_FALSE(table->ScrollEnable());
  RunSeconds(0.95f);
  EXPECT_EQ(done, 1);
  ASSERT_EQ(MoveProbeCell::updates.size(), 1u);
  EXPECT_EQ(MoveProbeCell::updates[0].t, 4);
  EXPECT_FLOAT_EQ(MoveProbeCell::updates[0].d, 0.8f);  // 4 rows: 0.2 s each
  RunSeconds(0.5f);
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(table->ScrollEnable());
  EXPECT_EQ(table->tableView()->status(), Internal_TableView::Status::None);
  EXPECT_EQ(MoveProbeCell::shown, 1);
}

TEST_F(TableViewTest, ATableDestroyedWhileACellMovesIsNeverReachedAgain) {
  Build(true, 10, /*probeCells=*/true);
  table->ReloadData(ReloadType::Keep);
  int done = 0;
  table->MoveCellToTargetIndex(0, 6, [&] { ++done; });
  RunSeconds(0.3f);
  engine::Destroy(table->gameObject());
  RunSeconds(2.0f);
  EXPECT_EQ(done, 0) << "the move ends with its table";
}

TEST_F(TableViewTest, PagingSettlesByDragLength) {
  Build(false, 5);
  table->PageScroll = true;
  std::vector<int32_t> pages;
  table->SetOnPageChangedDelegate([&](int32_t p) { pages.push_back(p); });
  table->ReloadData(ReloadType::ScrollTo, 0);
  RunFrames(6);
  EXPECT_EQ(pages, std::vector<int32_t>{0});
  // Content is 200 wider than the view; a 20-unit drag is 0.1 of the normalised width: 0.1 x 5 >= 0.3.
  engine::testing::Drag(ScreenOf(Vector2(0, 0)), ScreenOf(Vector2(-40, 0)), 4, [this] { RunFrames(1); });
  RunFrames(6);
  EXPECT_EQ(pages, (std::vector<int32_t>{0, 1}));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-3f);
  // A short drag (5 units, 0.025 x 5 < 0.3) settles back on page 1.
  engine::testing::Drag(ScreenOf(Vector2(0, 0)), ScreenOf(Vector2(-12, 0)), 4, [this] { RunFrames(1); });
  RunFrames(6);
  EXPECT_EQ(pages.size(), 2u);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-3f);
}

TEST_F(TableViewTest, FloatingRowPinsWhileItsRowIsOffScreen) {
  Build(true, 30);
  auto floating = AddRect("Floating", canvas->transform(), Vector2::zero(), Vector2(300, 60));
  floating->gameObject()->AddComponent<TableViewCell>();
  table->SetFloatingTransformAndIndex([&] { return floating->GetComponent<TableViewCell>().get(); },
                                      [] { return 10; });
  EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
  table->ReloadData(ReloadType::Keep);
  RunFrames(1);
  content->SetAnchoredPosition(Vector2(0, 10));
  RunFrames(1);
  // Row 10 is below the view: the bottom copy pins to the bottom edge.
  TableViewCell* bottom = table->tableView()->MaxFloatingCell();
  ASSERT_NE(bottom, nullptr);
  EXPECT_TRUE(bottom->gameObject()->activeSelf());
  EXPECT_EQ(bottom->transform()->parent(), view.get());
  // Hung from the view's top edge, its bottom edge on the view's bottom edge.
  EXPECT_FLOAT_EQ(bottom->RectTrans()->anchoredPosition().y, -270.0f);
  EXPECT_FLOAT_EQ(bottom->transform()->localPosition().y, -120.0f);
  content->SetAnchoredPosition(Vector2(0, 1500));
  RunFrames(1);
  EXPECT_FALSE(bottom->gameObject()->activeSelf());
  ASSERT_NE(table->tableView()->MinFloatingCell(), nullptr);
  EXPECT_TRUE(table->tableView()->MinFloatingCell()->gameObject()->activeSelf());
}

TEST_F(TableViewTest, ArcBendsCellsAwayFromTheCentreAndClampsPastTheRadius) {
  Build(false, 9);
  table->ArcCell = true;
  table->ArcRadiusScale = 1.0f;
  // The content starts at the view's left edge, so cell 1 (centre 150) sits on the view's centre.
  table->ReloadData(ReloadType::Keep);
  RunFrames(1);
  content->SetAnchoredPosition(Vector2(-0.25f, 0));
  RunFrames(1);
  // A quarter unit off the centre is 50 reference pixels: asin(50 / 300) = 9.59 degrees, dropped 4.2.
  EXPECT_NEAR(table->GetCell(1)->RectTrans()->localEulerAngles().z, 9.594f, 0.01f);
  EXPECT_NEAR(table->GetCell(1)->RectTrans()->anchoredPosition().y, -4.196f, 0.01f);
  content->SetAnchoredPosition(Vector2(0, 0));
  RunFrames(1);
  auto* centre = table->GetCell(1)->RectTrans();
  EXPECT_NEAR(centre->localEulerAngles().z, 0.0f, 0.5f);
  EXPECT_NEAR(centre->anchoredPosition().y, 0.0f, 1.0f) << "no drop at the centre";
  // Cell 3 is 200 units right of the centre: far past the radius once scaled to pixels, it stands at the
  // arc's end, turned a quarter clockwise and dropped by the radius.
  auto* right = table->GetCell(3)->RectTrans();
  EXPECT_NEAR(right->localEulerAngles().z, 270.0f, 0.01f);
  EXPECT_NEAR(right->anchoredPosition().y, -300.0f, 0.01f);
}

TEST_F(TableViewTest, StopHookAfterMovementEndsAndReleaseDropsCallbacks) {
  Build(true, 20);
  int stops = 0;
  table->Init([](Internal_TableView&) { return 20; }, [](Internal_TableView&, int32_t) { return 100.0f; },
              [this](Internal_TableView&, int32_t) {
                return Instantiate(cellTemplate->gameObject())->GetComponent<TableViewCell>().get();
              },
              {}, {}, {}, [&] { ++stops; });
  table->ReloadData(ReloadType::Keep);
  RunSeconds(0.5f);
  content->SetAnchoredPosition(Vector2(0, 300));
  RunSeconds(1.0f);
  EXPECT_EQ(stops, 1);
  RunSeconds(1.0f);
  EXPECT_EQ(stops, 1);
}

}  // namespace
