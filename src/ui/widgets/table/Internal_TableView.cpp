// The engine of a table view: geometry once per reload, binary-searched visibility and per-identifier reuse.
#include "ui/widgets/table/Internal_TableView.h"

#include <cmath>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/table/PageSnap.h"
#include "ui/widgets/table/TableView.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// Sets the anchored position along the view's scroll axis only.
void SetAnchoredAxis(RectTransform* rt, bool vertical, float value) {
  Vector2 p = rt->anchoredPosition();
  (vertical ? p.y : p.x) = value;
  rt->SetAnchoredPosition(p);
}
}  // namespace

// Takes over the callbacks and hooks the proxy's destroy, scroll and drag events to this object
// through lambdas holding a bare `this`. Nothing is laid out yet: cells first appear with
// ReloadData.
Internal_TableView::Internal_TableView(TableView* proxy, DelegateNumberOfCells numberOfCells,
                                       DelegateSizeOfIndex sizeOfIndex, DelegateTransformOfIndex transformOfIndex,
                                       DelegateOnInitCell onInitCell, DelegateIdentifierOfIndex identifierOfIndex,
                                       DelegateOnCellMove onCellMove, bool centralized, bool isReloadMove)
    : _proxy(proxy),
      _delegateNumberOfCells(std::move(numberOfCells)),
      _delegateSizeOfIndex(std::move(sizeOfIndex)),
      _delegateTransformOfIndex(std::move(transformOfIndex)),
      _delegateIdentifierOfIndex(std::move(identifierOfIndex)),
      _delegateOnInitCell(std::move(onInitCell)),
      _delegateOnCellMove(std::move(onCellMove)),
      _centralized(centralized),
      _reloadMove(isReloadMove) {
  _proxy->OnDestroyDelegate = [this] { OnRelease(); };
  if (auto* events = _proxy->onValueChanged()) _onMoveToken = events->AddListener([this](Vector2 p) { OnMove(p); });
  _proxy->OnBeginDragDelegate = [this](engine::PointerEventData& e) { OnBeginDrag(e); };
  _proxy->OnEndDragDelegate = [this](engine::PointerEventData& e) { OnEndDrag(e); };
  // Runs the count delegate while the constructor is still at work, so the caller's data must be
  // ready to be counted by then.
  ReAllocateCellList();
}

// Reads _proxy to take the scroll listener off, so the proxy must still be alive when this object
// dies.
Internal_TableView::~Internal_TableView() {
  if (auto* events = _proxy->onValueChanged()) events->RemoveListener(_onMoveToken);
}

// Runs when the proxy is destroyed. Dropping the callbacks also drops whatever they captured;
// afterwards ReloadData returns at its first check and AddCell finds no transform delegate, so no
// new cell can appear.
void Internal_TableView::OnRelease() {
  _delegateNumberOfCells = nullptr;
  _delegateOnInitCell = nullptr;
  _delegateSizeOfIndex = nullptr;
  _delegateTransformOfIndex = nullptr;
  _delegateIdentifierOfIndex = nullptr;
}

// A missing delegate or a negative count gives an empty list. Geometry and groups are left alone,
// so a changed count takes effect with the next ReloadData.
void Internal_TableView::ReAllocateCellList() {
  int32_t n = _delegateNumberOfCells ? std::max(0, _delegateNumberOfCells(*this)) : 0;
  _cellsList.assign(static_cast<size_t>(n), {});
}

bool Internal_TableView::Vertical() const { return _proxy->vertical(); }
float Internal_TableView::OwnWidth() const {
  auto* rt = _proxy->GetComponent<RectTransform>().get();
  return rt ? rt->rect().width : 0.0f;
}
float Internal_TableView::OwnHeight() const {
  auto* rt = _proxy->GetComponent<RectTransform>().get();
  return rt ? rt->rect().height : 0.0f;
}

// Looking up a new identifier inserts an empty pointer, which is filled at once. The groups live
// on the heap, so the raw pointers in _groupOfIndex stay good while the map grows.
TableViewGroup& Internal_TableView::EnsureGroup(const std::string& identifier) {
  auto& group = _groupDict[identifier];
  if (!group) group = std::make_unique<TableViewGroup>();
  return *group;
}

// Gives null outside the loaded range and before the first reload; RemoveCell, GetCell and
// DequeueReusabelCell lean on this instead of checking the index themselves.
TableViewGroup* Internal_TableView::GroupOf(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(_groupOfIndex.size())) return nullptr;
  return _groupOfIndex[static_cast<size_t>(index)];
}

// Rebuilds the view in a fixed order: drop the old cells, measure every index into _rects, size
// the content, move it as the reload type asks, then show what lies in range. Each step reads what
// the earlier ones wrote. Without a count delegate or content it returns before changing anything.
// `startIndex` counts only for ScrollTo; Keep leaves the content where it was.
void Internal_TableView::ReloadData(ReloadType reloadType, int32_t startIndex, bool indexAtCenter, bool clearCell) {
  if (!_delegateNumberOfCells) return;
  RectTransform* content = _proxy->content();
  if (!content) return;
  if (clearCell) {
    // The pools are forgotten; their cells stay where they are, hidden ones hidden.
    _groupDict.clear();
  } else {
    // AddCell skips an index that its group still reports as visible, so cells left showing would
    // not be initialised with the new data.
    for (auto& [id, group] : _groupDict) group->HideAll();
  }
  _numberOfCells = std::max(0, _delegateNumberOfCells(*this));
  const size_t n = static_cast<size_t>(_numberOfCells);
  _rects.assign(n, Rect());
  // After a clear the old pointers lead to destroyed groups, so they are blanked here and filled
  // again as the cells are measured.
  _groupOfIndex.assign(n, nullptr);
  if (_cellsList.size() < n) _cellsList.resize(n);  // a caller that forgot ReAllocateCellList
  const float W = OwnWidth(), H = OwnHeight();
  const engine::RectOffset& pad = _proxy->Offset;
  // With no identifier delegate all cells share one group, looked up once here rather than for
  // each index.
  TableViewGroup* defaultGroup = _delegateIdentifierOfIndex ? nullptr : &EnsureGroup(DEFAULT_IDENTIFIER);
  auto groupFor = [&](int32_t i) {
    return defaultGroup ? defaultGroup : &EnsureGroup(_delegateIdentifierOfIndex(*this, i));
  };
  if (Vertical()) {
    float g = static_cast<float>(pad.top);
    for (int32_t i = 0; i < _numberOfCells; ++i) {
      float size = _delegateSizeOfIndex ? _delegateSizeOfIndex(*this, i) : 0.0f;
      // y is the top edge, negative because rows run downwards from the content's top. With a top
      // pad of 10 and heights 50 and 70, the rows get y = -10 and -60.
      _rects[static_cast<size_t>(i)] = Rect(0.0f, -g, W, size);
      _groupOfIndex[static_cast<size_t>(i)] = groupFor(i);
      g += size;
    }
    g += static_cast<float>(pad.bottom);
    // Rows that do not fill the view are laid out again as a block in its middle. The last row's
    // height serves for all of them, so equal heights are assumed, and the padding drops out. With
    // H = 500 and three rows of 100, y becomes -100, -200 and -300. Horizontal tables have no such
    // step.
    if (_centralized && g < H && _numberOfCells > 0) {
      float s = _rects.back().height;
      for (int32_t i = 0; i < _numberOfCells; ++i)
        _rects[static_cast<size_t>(i)] =
            Rect(0.0f, -((H - s * static_cast<float>(_numberOfCells)) * 0.5f + static_cast<float>(i) * s), W, s);
      g = H;
    }
    content->SetSizeDelta(Vector2(content->sizeDelta().x, g));
  } else {
    float x = static_cast<float>(pad.left);
    for (int32_t i = 0; i < _numberOfCells; ++i) {
      float size = _delegateSizeOfIndex ? _delegateSizeOfIndex(*this, i) : 0.0f;
      _rects[static_cast<size_t>(i)] = Rect(x, 0.0f, size, H);
      _groupOfIndex[static_cast<size_t>(i)] = groupFor(i);
      x += size;
    }
    // Unlike the vertical total, this is the part beyond the view's own width plus the end space:
    // x = 900, W = 600 and a right pad of 20 give 320 when nothing is appended.
    content->SetSizeDelta(Vector2(std::max(x - W, 0.0f) + static_cast<float>(pad.right) + _proxy->AppendWidthAdEnd,
                                  content->sizeDelta().y));
  }

  if (reloadType == ReloadType::ScrollTo) {
    GetMinMaxVisibleIndex(_minVisibleIndex, _maxVisibleIndex);
    // Must follow the sizing above, because the scroll target is clamped against the content's
    // current rect.
    scrollToIndex(startIndex, indexAtCenter);
  } else if (reloadType == ReloadType::Start) {
    // One view length past the start: the scroll view's own movement brings it back.
    if (Vertical())
      SetAnchoredAxis(content, true, -H);
    else
      SetAnchoredAxis(content, false, W);
  }
  // The range depends on where the content now stands, so it is taken after the move. An empty
  // table gives 0 to -1, and the loops below do not run.
  GetMinMaxVisibleIndex(_minVisibleIndex, _maxVisibleIndex);
  for (int32_t i = _minVisibleIndex; i <= _maxVisibleIndex; ++i) AddCell(i);

  if (_proxy->PageScroll) {
    // One page per cell. GotoPage merely sets the target; the easing itself happens in
    // UpdatePaging.
    PageSnap::BuildPositions(_posList, _numberOfCells);
    if (reloadType == ReloadType::ScrollTo) GotoPage(startIndex);
  }
  BendCells();
  // Gives the move callback a first pass over the new cells without waiting for a scroll event.
  if (_reloadMove && _delegateOnCellMove)
    for (int32_t i = _minVisibleIndex; i <= _maxVisibleIndex; ++i)
      if (TableViewCell* cell = GetCell(i)) _delegateOnCellMove(cell, i);
}

// Binary search for the cell whose span holds offset `o`. Edges fall as the index grows on both
// axes, horizontal ones being negated to match. An offset before the first cell gives 0 and one
// past the last gives n - 1. With rows of 100, o = -250 gives 2, while o = -100, right on an edge,
// gives the later row, 1.
int32_t Internal_TableView::IndexAtOffset(float o) const {
  const int32_t n = _numberOfCells;
  if (n <= 1) return 0;
  const bool vertical = Vertical();
  auto edge = [&](int32_t i) {
    const Rect& r = _rects[static_cast<size_t>(i)];
    return vertical ? r.y : -r.x;
  };
  int32_t lo = 0, hi = n - 1, mid = hi / 2;
  while (lo < hi) {
    float a = edge(mid), b = edge(mid + 1);
    // mid stays below hi while the loop runs, so mid + 1 is a valid index.
    if (a >= o && o > b) return mid;
    if (b < o)
      hi = mid;
    else
      lo = mid + 1;
    mid = (lo + hi) / 2;
  }
  return mid;
}

// Finds the cells at the two ends of the view and widens the range by half of _extraBuffer on each
// side, within the table. With ten rows of 100, a view of 250 and the content at y = 150, the ends
// fall in rows 1 and 4 and the result is 0 to 5.
void Internal_TableView::GetMinMaxVisibleIndex(int32_t& minIndex, int32_t& maxIndex) const {
  if (_numberOfCells <= 0) {
    minIndex = 0;
    maxIndex = -1;
    return;
  }
  Vector2 p = _proxy->content()->anchoredPosition();
  int32_t first, last;
  if (Vertical()) {
    first = IndexAtOffset(-p.y);
    last = IndexAtOffset(-p.y - OwnHeight());
  } else {
    first = IndexAtOffset(p.x);
    last = IndexAtOffset(p.x - OwnWidth());
  }
  const int32_t e = _extraBuffer / 2;
  minIndex = std::max(first - e, 0);
  maxIndex = std::min(last + e, _numberOfCells - 1);
}

// Cells are swapped only when the visible range changes; fading, floating rows, bending and the
// move callback run on each scroll event, because they depend on the exact position.
void Internal_TableView::OnMove(Vector2) {
  if (_numberOfCells <= 0 || !_proxy->content()) return;
  int32_t newMin, newMax;
  GetMinMaxVisibleIndex(newMin, newMax);
  if (newMin != _minVisibleIndex || newMax != _maxVisibleIndex) {
    // Removal comes first, so that a cell given up here can be dequeued for an index that enters
    // below.
    for (int32_t i = _minVisibleIndex; i <= _maxVisibleIndex; ++i)
      if (i < newMin || i > newMax) RemoveCell(i);
    // Covers the whole new range; AddCell passes over the indices already shown.
    for (int32_t i = newMin; i <= newMax; ++i) AddCell(i);
    _minVisibleIndex = newMin;
    _maxVisibleIndex = newMax;
  }
  if (_delegateCellsFading || _delegateFloatingIndex) UpdateEdges(_proxy->content()->anchoredPosition());
  BendCells();
  if (_delegateOnCellMove)
    for (int32_t i = _minVisibleIndex; i <= _maxVisibleIndex; ++i)
      if (TableViewCell* cell = GetCell(i)) _delegateOnCellMove(cell, i);
}

// Finds the first and last cell in view, without the extra buffer, and how much of each shows. It
// adds up lengths from index 0, so its cost grows with the scroll depth; OnMove calls it only if a
// fading or floating delegate is set.
void Internal_TableView::UpdateEdges(Vector2 p) {
  const bool vertical = Vertical();
  float u, v;
  if (vertical) {
    u = std::max(0.0f, p.y);
    v = std::max(0.0f, p.y + OwnHeight());
  } else {
    u = std::max(0.0f, -p.x);
    v = std::max(0.0f, OwnWidth() - p.x);
  }
  int32_t edgeMin = 0, edgeMax = _numberOfCells - 1;
  for (int32_t i = 0; i < _numberOfCells; ++i) {
    const Rect& r = _rects[static_cast<size_t>(i)];
    const float size = vertical ? r.height : r.width;
    // u and v are the distances from the start to the view's two ends, used up cell by cell. With
    // rows of 100, a scroll of 130 and a view of 250, u ends at -70 on row 1 and v at -20 on row
    // 3.
    if (u >= 0.0f) {
      edgeMin = i;
      u -= size;
    }
    if (v < 0.0f) break;
    v -= size;
    edgeMax = i;
  }
  if (_delegateFloatingIndex) {
    const int32_t f = _delegateFloatingIndex();
    // The start copy shows once the floating row is the first in view or has passed it, the end
    // copy while the row is the last in view or still beyond it.
    ShowFloating(_minFloatingCell, true, f, edgeMin >= f);
    ShowFloating(_maxFloatingCell, false, f, edgeMax <= f);
  }
  if (_delegateCellsFading) {
    auto sizeOf = [&](int32_t i) {
      const Rect& r = _rects[static_cast<size_t>(i)];
      float s = vertical ? r.height : r.width;
      return s != 0.0f ? s : 1.0f;  // a zero-length cell shows nothing either way
    };
    // What is left of u is the visible part of the first cell, what is left of v the hidden part
    // of the last. In the example above these give 0.7 and 0.8.
    _delegateCellsFading(*this, edgeMin, std::fabs(u) / sizeOf(edgeMin), edgeMax,
                         1.0f - std::fabs(v) / sizeOf(edgeMax));
  }
}

// The copy is made when first needed and then just switched on and off. If the index is out of
// range or the delegate gives no template, none is made and a later call tries again.
void Internal_TableView::ShowFloating(engine::Ref<TableViewCell>& copy, bool top, int32_t index, bool show) {
  if (!show) {
    if (copy) copy->gameObject()->SetActive(false);
    return;
  }
  if (!copy && _delegateFloatingCell && index >= 0 && index < _numberOfCells) {
    TableViewCell* tmpl = _delegateFloatingCell();
    if (!tmpl) return;
    auto go = engine::Instantiate(tmpl->gameObject(), _proxy->content()->transform(), false);
    auto cell = go->GetComponent<TableViewCell>();
    if (!cell) cell = go->AddComponent<TableViewCell>();
    // Sets anchors and pivot as for a normal cell, but also puts the copy under the content, so
    // the lines below move it to the view itself, where it does not scroll along.
    initCellTransformSettings(cell.get(), index);
    auto* rt = cell->RectTrans();
    auto* own = _proxy->GetComponent<RectTransform>().get();
    rt->SetParent(own, false);
    rt->SetLocalRotation(engine::Quaternion::identity());
    rt->SetLocalScale(Vector3::one());
    const Rect R = own->rect();
    const float h = tmpl->RectTrans() ? tmpl->RectTrans()->sizeDelta().y : 0.0f;
    // Measured from the top anchor set above. Where the view's rect has y = -250 and height 500, a
    // copy 80 tall goes to -40 at the top and -460 at the bottom, flush with either edge.
    rt->SetAnchoredPosition(top ? Vector2(0.0f, R.y + R.height * 0.5f - h * 0.5f)
                                : Vector2(0.0f, R.y - R.height * 0.5f + h * 0.5f));
    copy = cell;
  }
  // Hidden while the view moves by itself; the first scroll event after that shows it again.
  if (copy) copy->gameObject()->SetActive(_status != Status::AutoMoving);
}

// The floating copies belong to no group, so ReloadData does not refill them; the end of a cell
// move calls this for that reason.
void Internal_TableView::RefreshFloatingData() {
  if (!_delegateFloatingIndex || !_delegateOnInitCell) return;
  const int32_t f = _delegateFloatingIndex();
  if (_minFloatingCell) _delegateOnInitCell(_minFloatingCell.get(), f);
  if (_maxFloatingCell) _delegateOnInitCell(_maxFloatingCell.get(), f);
}

// Copies that already exist are kept; the new template is used for a copy not made yet.
void Internal_TableView::SetFloatingTransformAndIndex(DelegateFloatingCell floatingCell,
                                                      DelegateFloatingIndex floatingIndex) {
  _delegateFloatingCell = std::move(floatingCell);
  _delegateFloatingIndex = std::move(floatingIndex);
}

// Obtains a cell from the transform delegate, records it, places it and only then initialises it,
// so the init callback finds it active and in position. Calling it for an index already shown does
// nothing. If the delegate returns null, the index stays empty and GetCell gives null for it.
void Internal_TableView::AddCell(int32_t index) {
  if (index < 0 || index >= _numberOfCells || !_delegateTransformOfIndex) return;
  TableViewGroup* group = GroupOf(index);
  if (!group || group->Visible(index)) return;
  TableViewCell* cell = _delegateTransformOfIndex(*this, index);
  if (!cell) return;
  cell->gameObject()->SetActive(true);
  _cellsList[static_cast<size_t>(index)] = cell;
  group->Show(index, cell);
  initCellTransformSettings(cell, index);
  if (_delegateOnInitCell) _delegateOnInitCell(cell, index);
}

void Internal_TableView::RemoveCell(int32_t index) {
  if (TableViewGroup* group = GroupOf(index)) group->Hide(index);
}

// Places a cell by its rect but does not size it along the scroll axis: the length from the size
// delegate decides the spacing, while the cell keeps its own. Pooled cells may come from another
// index, so the whole placement is set again.
void Internal_TableView::initCellTransformSettings(TableViewCell* cell, int32_t index) {
  RectTransform* rt = cell->RectTrans();
  if (!rt) return;
  const Rect& r = _rects[static_cast<size_t>(index)];
  rt->SetParent(_proxy->content(), false);
  rt->SetLocalScale(Vector3::one());
  Vector3 local = rt->localPosition();
  rt->SetLocalPosition(Vector3(local.x, local.y, 0.0f));
  if (Vertical()) {
    // r.y is the top edge and the pivot is central, so the position lies half a height lower: y =
    // -100 with height 100 gives -150.
    rt->SetAnchoredPosition(Vector2(r.x, r.y - r.height * 0.5f));
    rt->SetAnchorMin(Vector2(0.0f, 1.0f));
    rt->SetAnchorMax(Vector2(1.0f, 1.0f));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    // With anchors at 0 and 1, zero side offsets stretch the row to the content's width. The y
    // offsets are read back so that its height and place survive.
    rt->SetOffsetMin(Vector2(0.0f, rt->offsetMin().y));
    rt->SetOffsetMax(Vector2(0.0f, rt->offsetMax().y));
  } else {
    rt->SetAnchoredPosition(Vector2(r.x + r.width * 0.5f, r.y));
    rt->SetAnchorMin(Vector2(0.0f, 0.5f));
    rt->SetAnchorMax(Vector2(0.0f, 0.5f));
    rt->SetPivot(Vector2(0.5f, 0.5f));
  }
}

// Lays the shown cells on an arc that falls away to both sides of the view's centre. Positions are
// worked out from _rects, not from where the cells stand, so repeated calls do not add up. It uses
// the horizontal layout's centre points.
void Internal_TableView::BendCells() {
  if (!_proxy->ArcCell) return;
  RectTransform* content = _proxy->content();
  const float R = OwnWidth() * _proxy->ArcRadiusScale;
  engine::Canvas* canvas = _proxy->GetComponentInParent<engine::Canvas>().get();
  if (canvas) canvas = canvas->rootCanvas();
  const float ppu = canvas ? canvas->referencePixelsPerUnit() : 100.0f;
  const float ownX = _proxy->transform()->position().x;
  for (int32_t i = _minVisibleIndex; i <= _maxVisibleIndex; ++i) {
    TableViewCell* cell = GetCell(i);
    if (!cell || !cell->RectTrans()) continue;
    const Rect& r = _rects[static_cast<size_t>(i)];
    const float c = content->transform()->TransformPoint(Vector3(r.x + r.width * 0.5f, r.y, 0.0f)).x;
    // World distance from the view's position turned into canvas units, so that it can be compared
    // with R; positive means the cell is to the left.
    const float d = (ownX - c) * ppu;
    float drop = R, angle = 90.0f;
    // Past the radius the cell stands on the arc's end, upright to it.
    if (R > std::fabs(d)) {
      // With R = 500 and d = 300 the root is 400, so the cell drops by 100 and tilts by about 36.9
      // degrees. A zero R never gets here, which keeps the division below valid.
      drop = R - std::sqrt(R * R - d * d);
      angle = std::asin(std::fabs(d) / R) * engine::Mathf::Rad2Deg;
    }
    if (d <= 0.0f) angle = -angle;
    cell->RectTrans()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, angle));
    cell->RectTrans()->SetAnchoredPosition(Vector2(r.x + r.width * 0.5f, r.y - drop));
  }
}

// Content position that puts the cell's centre in the middle of the viewport, held within the
// scrollable range. With `clampIndex` a bad index becomes the nearest valid one; without it the
// result is 0, the start.
float Internal_TableView::ScrollTargetOf(int32_t index, bool clampIndex) const {
  if (clampIndex) index = std::clamp(index, 0, std::max(0, _numberOfCells - 1));
  if (index < 0 || index >= _numberOfCells) return 0.0f;
  const Rect& r = _rects[static_cast<size_t>(index)];
  RectTransform* content = _proxy->content();
  if (Vertical()) {
    const float vh = _proxy->ViewportHeight();
    // Row 5 of ten rows of 100 has its centre at 550; in a viewport of 400 the target is 350. Row
    // 0 would give -150 and is held at 0.
    return engine::Mathf::Clamp(-(r.y - r.height * 0.5f) - vh * 0.5f, 0.0f, content->rect().height - vh);
  }
  const float vw = _proxy->ViewportWidth();
  // The horizontal range is negative, since the content moves left: 0 is the start and viewport
  // minus content width the end.
  return engine::Mathf::Clamp(vw * 0.5f - (r.x + r.width * 0.5f), vw - content->rect().width, 0.0f);
}

// The cell is centred whatever the flag says; `indexAtCenter` decides whether a bad index is
// clamped or leaves the content unmoved.
void Internal_TableView::scrollToIndex(int32_t index, bool indexAtCenter) {
  if (_numberOfCells <= 0) return;
  if (!indexAtCenter && (index < 0 || index >= _numberOfCells)) return;  // no cell to centre on
  SetAnchoredAxis(_proxy->content(), Vertical(), ScrollTargetOf(index, indexAtCenter));
}

void Internal_TableView::SetScrollEnable(bool enable) { _proxy->SetScrollEnable(enable); }

// Eases the content to the clamped target with user scrolling off. AutoMoving keeps the floating
// copies hidden on the way.
void Internal_TableView::ScrollToTargetIndex(int32_t targetIndex, engine::Ease ease, float duration,
                                             std::function<void()> onScrollFinish) {
  if (_numberOfCells <= 0) {
    // Nowhere to scroll: finished at once, the wheel left as it was.
    if (onScrollFinish) onScrollFinish();
    return;
  }
  SetScrollEnable(false);
  _status = Status::AutoMoving;
  RectTransform* content = _proxy->content();
  const float end = ScrollTargetOf(targetIndex, true);
  auto move = Vertical() ? engine::tween::DOAnchorPosY(content, end, duration)
                         : engine::tween::DOAnchorPosX(content, end, duration);
  move->SetEase(ease);
  auto seq = engine::Sequence::Create();
  seq->Append(move);
  // The wheel and the status come back when the scroll ends, or the view would stay frozen; the sequence
  // dies with the table's object, so its callback never reaches a destroyed view.
  seq->SetTarget(_proxy->gameObject());
  seq->OnComplete([this, onScrollFinish = std::move(onScrollFinish)] {
    // Restored before the callback, so that a scroll started from within it is not switched back
    // to the idle state.
    _status = Status::None;
    SetScrollEnable(true);
    if (onScrollFinish) onScrollFinish();
  });
}

// Plays a move with a copy of the cell while the content follows, then reloads. It does not
// reorder any data: the reload asks the delegates afresh before onMoveFinish runs, so the caller's
// data must be in the new order by then.
void Internal_TableView::MoveCellToTargetIndex(int32_t moveIndex, int32_t targetIndex,
                                               std::function<void()> onMoveFinish) {
  if (moveIndex == targetIndex) {
    if (onMoveFinish) onMoveFinish();
    return;
  }
  TableViewCell* moving = GetCell(moveIndex);
  if (!moving || _numberOfCells <= 0) {
    // Nothing shown to move: the order is taken as it stands.
    if (onMoveFinish) onMoveFinish();
    return;
  }
  SetScrollEnable(false);
  _status = Status::AutoMoving;
  const int32_t c = std::clamp(targetIndex, 0, _numberOfCells - 1);
  const int32_t k = std::abs(targetIndex - moveIndex);
  // Longer moves take less time per step: 3 steps take 0.9, 4 take 0.8 and 7 take 0.7. The steps
  // are counted to the target as given, not as clamped.
  const float duration = k <= 3 ? k * 0.3f : (k <= 6 ? k * 0.2f : k * 0.1f);
  const bool vertical = Vertical();

  // The copy does the flying because the real cell belongs to its group and may be hidden or
  // reused as the content scrolls.
  auto copyGo = engine::Instantiate(moving->gameObject(), moving->transform()->parent(), false);
  moving->gameObject()->SetActive(false);
  engine::Ref<TableViewCell> copyCell = copyGo->GetComponent<TableViewCell>();
  RectTransform* copyRt = copyGo->GetComponent<RectTransform>().get();
  const Rect& rt = _rects[static_cast<size_t>(c)];
  auto moveCopy = vertical ? engine::tween::DOAnchorPosY(copyRt, rt.y - rt.height * 0.5f, duration)
                           : engine::tween::DOAnchorPosX(copyRt, rt.x + rt.width * 0.5f, duration);
  moveCopy->SetEase(engine::Ease::InSine);
  engine::Ref<engine::GameObject> copyRef = copyGo;
  auto a = engine::Sequence::Create();
  a->Append(engine::tween::DOScale(copyGo->transform(), 1.03f, 0.1f));
  a->Append(moveCopy);
  a->Append(engine::tween::DOScale(copyGo->transform(), 1.0f, 0.1f));
  a->OnUpdate([copyRef] {
    // Repeated on every update, as rows added during the scroll are parented to the same content
    // and would otherwise be drawn over the copy.
    if (copyRef) copyRef->transform()->SetAsLastSibling();
  });
  // The three sequences die with the table's object, so a table destroyed mid-move is never reached.
  a->SetTarget(_proxy->gameObject());
  a->OnComplete([this, copyRef, targetIndex, onMoveFinish = std::move(onMoveFinish)] {
    RefreshFloatingData();
    // Keep holds the position the content has just reached, and the groups stay for reuse. The
    // copy goes after this, so the real cells are in place before it disappears.
    ReloadData(ReloadType::Keep, 0, true, false);
    if (copyRef) engine::Destroy(copyRef.get());
    _status = Status::None;
    if (onMoveFinish) onMoveFinish();
    SetScrollEnable(true);
    // Null when the target is out of range or not in view, in which case nothing is played.
    if (TableViewCell* shown = GetCell(targetIndex)) shown->ShowComplete();
  });

  RectTransform* content = _proxy->content();
  auto b = engine::Sequence::Create();
  // Waits out the copy's opening scale step, so that content and copy travel together.
  b->AppendInterval(0.1f);
  // Brings the target's leading edge to the start of the view, where ScrollTargetOf would centre
  // it.
  auto moveContent = vertical ? engine::tween::DOAnchorPosY(content, -_rects[static_cast<size_t>(c)].y, duration)
                              : engine::tween::DOAnchorPosX(content, -_rects[static_cast<size_t>(c)].x, duration);
  moveContent->SetEase(engine::Ease::InSine);
  b->Append(moveContent);
  b->SetTarget(_proxy->gameObject());

  auto seqC = engine::Sequence::Create();
  seqC->SetTarget(_proxy->gameObject());
  seqC->AppendInterval(0.1f);
  seqC->AppendCallback([copyCell, moveIndex, targetIndex, duration] {
    if (copyCell) copyCell->OnUpdate(moveIndex, targetIndex, duration);
  });
}

// The flag holds UpdatePaging back while the finger is down, and the start position lets OnEndDrag
// measure the drag.
void Internal_TableView::OnBeginDrag(engine::PointerEventData&) {
  if (!_proxy->PageScroll) return;
  _isDrag = true;
  _moving = true;
  _startDragHorizontal = _proxy->horizontalNormalizedPosition();
}

void Internal_TableView::OnEndDrag(engine::PointerEventData&) {
  if (!_proxy->PageScroll || _posList.empty()) return;
  const float delta = _proxy->horizontalNormalizedPosition() - _startDragHorizontal;
  // The result can lie one page outside the table, for example after dragging on from the last
  // page; GotoPage clamps it.
  GotoPage(PageSnap::DragEndPage(_currentPageIndex, delta, _numberOfCells, _dragMaxDeltaOfScreen));
}

// Sets a new easing target and restarts the easing. It ends any drag, so UpdatePaging may take
// over. Going to the current page glides back to it without a page-changed call.
void Internal_TableView::GotoPage(int32_t index) {
  if (_posList.empty()) return;
  index = std::clamp(index, 0, static_cast<int32_t>(_posList.size()) - 1);
  _isDrag = false;
  _moving = true;
  _startTime = 0.0f;
  _targethorizontal = _posList[static_cast<size_t>(index)];
  if (index != _currentPageIndex) {
    _currentPageIndex = index;
    // Called last, when target and page index already agree, so the callback may read them or
    // choose another page.
    if (_delegatePageChanged) _delegatePageChanged(index);
  }
}

// Makes one easing step per call, so it has to be called repeatedly until the target is reached.
void Internal_TableView::UpdatePaging() {
  if (_isDrag || !_moving) return;
  bool done = false;
  _proxy->SetHorizontalNormalizedPosition(
      PageSnap::Step(_startTime, _smooting, _proxy->horizontalNormalizedPosition(), _targethorizontal, done));
  if (done) _moving = false;
}

// Meant for the transform delegate: the index selects the group, so the cell returned is of the
// kind that index needs. Null means the caller must supply a cell itself.
TableViewCell* Internal_TableView::DequeueReusabelCell(int32_t index) {
  TableViewGroup* group = GroupOf(index);
  return group ? group->Dequeue() : nullptr;
}

bool Internal_TableView::IsIdentifierExist(const std::string& identifier) const {
  return _groupDict.count(identifier + "_v") > 0;
}

Rect Internal_TableView::GetCellRect(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(_rects.size())) return Rect();
  return _rects[static_cast<size_t>(index)];
}

TableViewCell* Internal_TableView::GetCell(int32_t index) const {
  TableViewGroup* group = GroupOf(index);
  return group ? group->Visible(index) : nullptr;
}

// Entry k belongs to index _minVisibleIndex + k. Indices without a cell give null entries, so
// callers must check each one.
std::vector<TableViewCell*> Internal_TableView::GetVisibleCells() const {
  std::vector<TableViewCell*> cells;
  for (int32_t i = _minVisibleIndex; i <= _maxVisibleIndex; ++i) cells.push_back(GetCell(i));
  return cells;
}
