// Paging of a horizontal scroll view.
#include "ui/widgets/lists/UIPageable.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "ui/widgets/table/PageSnap.h"

// Moves a horizontal scroll view to one of a row of page positions. Init builds the positions and
// GotoPage picks a target, which Update then approaches frame by frame through PageSnap::Step. A
// drag suspends that movement until OnEndDrag chooses a page from the distance dragged. Init has
// to come first, since GotoPage does nothing without positions.
void UIPageable::Init(engine::ScrollRect* scrollRect, int32_t cellCount, int32_t initIndex) {
  _scrollRect = scrollRect;
  PageSnap::BuildPositions(_posList, cellCount);
  GotoPage(initIndex, 100.0f);  // lands on the page at the next frame
}

void UIPageable::GotoPage(int32_t index, float smooting) {
  if (_posList.empty()) return;
  index = std::clamp(index, 0, static_cast<int32_t>(_posList.size()) - 1);
  // The page delegate fires only for a change: a first Init with index 0 stays silent, since
  // _currentPageIndex starts at 0, while index 2 of 5 pages is reported on arrival.
  _invokeDelegatePageChanged = index != _currentPageIndex;
  _isDrag = false;
  _moving = true;
  _startTime = 0.0f;
  _currentPageIndex = index;
  _targethorizontal = _posList[static_cast<size_t>(index)];
  _smooting = smooting == -1.0f ? _fixedSmooting : smooting;
}

void UIPageable::OnBeginDrag(engine::PointerEventData&) {
  _isDrag = true;
  _moving = true;
  if (_scrollRect) _startDragHorizontal = _scrollRect->horizontalNormalizedPosition();
  if (OnBeginDragDelegate) OnBeginDragDelegate();
}

void UIPageable::OnEndDrag(engine::PointerEventData&) {
  if (OnEndDragDelegate) OnEndDragDelegate();
  if (!_scrollRect) return;
  const float delta = _scrollRect->horizontalNormalizedPosition() - _startDragHorizontal;
  GotoPage(PageSnap::DragEndPage(_currentPageIndex, delta, static_cast<int32_t>(_posList.size()),
                                 _dragMaxDeltaOfScreen),
           _fixedSmooting);
}

void UIPageable::Update() {
  if (_isDrag || !_moving || !_scrollRect) return;
  bool done = false;
  _scrollRect->SetHorizontalNormalizedPosition(
      PageSnap::Step(_startTime, _smooting, _scrollRect->horizontalNormalizedPosition(), _targethorizontal, done));
  if (!done) return;
  // The state is settled before the delegate runs, so a GotoPage call made inside it starts a new
  // move that is not overwritten.
  _moving = false;
  _smooting = _fixedSmooting;
  if (_invokeDelegatePageChanged && DelegatePageChanged) DelegatePageChanged(_currentPageIndex);
}

ENGINE_REGISTER_COMPONENT(UIPageable);
