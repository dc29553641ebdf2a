// A scroll view of many cells of varying size: the component side (scroll view, engine hooks, movement watch).
#include "ui/widgets/table/TableView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

// Joins a scroll view to the Internal_TableView that handles the cells. Awake finds the scroll
// view and prepares its content, and Init builds the inner view from the caller's callbacks; the
// other methods pass requests on to one of the two. Until Init has run, requests to the inner view
// do nothing and queries return a fallback value. Update drives paging while PageScroll is on, and
// FixedUpdate samples the content position to report when movement has stopped.
void TableView::Awake() {
  _scrollRect = GetComponent<engine::ScrollRect>();
  engine::RectTransform* c = content();
  if (!c) return;
  c->SetAnchorMin(engine::Vector2(0.0f, 1.0f));
  c->SetAnchorMax(engine::Vector2(1.0f, 1.0f));
  // The view places the cells itself.
  if (auto fitter = c->GetComponent<engine::ContentSizeFitter>()) fitter->SetEnabled(false);
  if (auto group = c->GetComponent<engine::VerticalLayoutGroup>()) group->SetEnabled(false);
  // Starting point for FixedUpdate: without it, content that begins off the default position would
  // count as moved at the first check.
  _lastContentPos = c->anchoredPosition();
}

// Replaces any earlier inner view together with what was set on it. SetOnPageChangedDelegate and
// SetFloatingTransformAndIndex reach only the current inner view, so they come after Init.
void TableView::Init(Internal_TableView::DelegateNumberOfCells numberOfCells,
                     Internal_TableView::DelegateSizeOfIndex size,
                     Internal_TableView::DelegateTransformOfIndex transform,
                     Internal_TableView::DelegateOnInitCell initCell,
                     Internal_TableView::DelegateIdentifierOfIndex identifier,
                     Internal_TableView::DelegateOnCellMove cellMove, OnStopMove onStopMove, bool centralized,
                     bool isReloadMove) {
  if (!_scrollRect) Awake();  // the scroll view was added after this component
  _onStopMove = std::move(onStopMove);
  _tableView = std::make_unique<Internal_TableView>(this, std::move(numberOfCells), std::move(size),
                                                    std::move(transform), std::move(initCell),
                                                    std::move(identifier), std::move(cellMove), centralized,
                                                    isReloadMove);
}

void TableView::ReloadData(ReloadType reloadType, int32_t startIndex, bool indexAtCenter, bool clearCell) {
  if (_tableView) _tableView->ReloadData(reloadType, startIndex, indexAtCenter, clearCell);
}

void TableView::ReAllocateCellList() {
  if (_tableView) _tableView->ReAllocateCellList();
}

void TableView::ScrollToTargetIndex(int32_t, int32_t targetIndex, engine::Ease ease, float duration,
                                    std::function<void()> onScrollFinish) {
  // Left-over scroll velocity would otherwise keep pushing the content while the eased scroll
  // moves it.
  if (_scrollRect) _scrollRect->StopMovement();
  if (_tableView) _tableView->ScrollToTargetIndex(targetIndex, ease, duration, std::move(onScrollFinish));
}

// Before Init the callback is dropped without being called, so no caller may wait on it; the same
// holds for onScrollFinish above.
void TableView::MoveCellToTargetIndex(int32_t moveIndex, int32_t targetIndex, std::function<void()> callback) {
  if (_tableView) _tableView->MoveCellToTargetIndex(moveIndex, targetIndex, std::move(callback));
}

void TableView::SetFloatingTransformAndIndex(Internal_TableView::DelegateFloatingCell floatingCell,
                                             Internal_TableView::DelegateFloatingIndex floatingIndex) {
  if (_tableView) _tableView->SetFloatingTransformAndIndex(std::move(floatingCell), std::move(floatingIndex));
  // Clamped stops the content at its ends, where Elastic would let it overshoot and spring back.
  // It stays set until SetMovementType changes it.
  if (_scrollRect) _scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
}

void TableView::SetOnPageChangedDelegate(Internal_TableView::DelegateOnPageChanged callback) {
  if (_tableView) _tableView->SetOnPageChangedDelegate(std::move(callback));
}

engine::Rect TableView::GetCellRect(int32_t index) const {
  return _tableView ? _tableView->GetCellRect(index) : engine::Rect();
}
TableViewCell* TableView::GetCell(int32_t index) const { return _tableView ? _tableView->GetCell(index) : nullptr; }
std::vector<TableViewCell*> TableView::GetVisibleCells() const {
  return _tableView ? _tableView->GetVisibleCells() : std::vector<TableViewCell*>{};
}
// With no inner view the range is 0 to -1, so a loop from minimum to maximum runs zero times.
int32_t TableView::MinVisibleIndex() const { return _tableView ? _tableView->MinVisibleIndex() : 0; }
int32_t TableView::MaxVisibleIndex() const { return _tableView ? _tableView->MaxVisibleIndex() : -1; }

float TableView::ViewportHeight() const {
  engine::RectTransform* view = _scrollRect ? _scrollRect->viewRect() : nullptr;
  return view ? view->rect().height : 0.0f;
}
float TableView::ViewportWidth() const {
  engine::RectTransform* view = _scrollRect ? _scrollRect->viewRect() : nullptr;
  return view ? view->rect().width : 0.0f;
}
// Only a sensitivity of exactly 1 reads as enabled. A scroll view configured with 2 reads as
// disabled, and SetScrollEnable(true) overwrites the 2 with 1.
bool TableView::ScrollEnable() const { return _scrollRect && _scrollRect->scrollSensitivity == 1.0f; }
void TableView::SetScrollEnable(bool enable) {
  if (_scrollRect) _scrollRect->scrollSensitivity = enable ? 1.0f : 0.0f;
}

engine::GameObject* TableView::Content() const {
  engine::RectTransform* c = content();
  return c ? c->gameObject() : nullptr;
}
engine::RectTransform* TableView::content() const { return _scrollRect ? _scrollRect->content.get() : nullptr; }
void TableView::SetContent(engine::RectTransform* value) {
  if (_scrollRect) _scrollRect->content = value;
}
bool TableView::vertical() const { return _scrollRect && _scrollRect->vertical; }
void TableView::SetVertical(bool value) {
  if (_scrollRect) _scrollRect->vertical = value;
}
engine::RectTransform* TableView::viewport() const { return _scrollRect ? _scrollRect->viewport.get() : nullptr; }
void TableView::SetViewport(engine::RectTransform* value) {
  if (_scrollRect) _scrollRect->viewport = value;
}
float TableView::horizontalNormalizedPosition() const {
  return _scrollRect ? _scrollRect->horizontalNormalizedPosition() : 0.0f;
}
void TableView::SetHorizontalNormalizedPosition(float value) {
  if (_scrollRect) _scrollRect->SetHorizontalNormalizedPosition(value);
}
engine::ScrollRect::ScrollRectEvent* TableView::onValueChanged() const {
  return _scrollRect ? &_scrollRect->onValueChanged : nullptr;
}
engine::ScrollRect::MovementType TableView::movementType() const {
  return _scrollRect ? _scrollRect->movementType : engine::ScrollRect::MovementType::Elastic;
}
void TableView::SetMovementType(engine::ScrollRect::MovementType value) {
  if (_scrollRect) _scrollRect->movementType = value;
}

// The scroll view on the same object has handled the drag already: it comes first on the object.
void TableView::OnBeginDrag(engine::PointerEventData& eventData) {
  if (OnBeginDragDelegate) OnBeginDragDelegate(eventData);
}
void TableView::OnEndDrag(engine::PointerEventData& eventData) {
  if (OnEndDragDelegate) OnEndDragDelegate(eventData);
}

void TableView::Update() {
  if (_tableView && PageScroll) _tableView->UpdatePaging();
}

void TableView::FixedUpdate() {
  _movingCheckDuration += engine::Time::deltaTime();
  // The position is compared only once more than 0.2 s has built up: with ticks of 0.03 s that is
  // the seventh, at 0.21 s. A move that returns to its start between two checks goes unseen.
  if (_movingCheckDuration <= 0.2f) return;
  _movingCheckDuration = 0.0f;
  engine::RectTransform* c = content();
  if (!c) return;
  engine::Vector2 pos = c->anchoredPosition();
  // The squared limit of about 1e-10 means a distance of about 0.00001. The stored position
  // changes only on a detected move, so slower drift adds up against it until it counts.
  if ((pos - _lastContentPos).sqrMagnitude() >= 9.99999944e-11f) {
    _moving = true;
    _lastContentPos = pos;
  } else if (_moving) {
    // This is the first check without movement after one with it. The flag is cleared before the
    // call, so one stop gives one call; a finger holding the content still also counts as a stop.
    _moving = false;
    if (_onStopMove) _onStopMove();
  }
}

// The inner view is not released here, so the delegate can still query it.
void TableView::OnDestroy() {
  if (OnDestroyDelegate) OnDestroyDelegate();
}

ENGINE_REGISTER_COMPONENT(TableView);
