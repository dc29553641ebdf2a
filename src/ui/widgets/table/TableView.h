// A scroll view of many cells of varying size that keeps live cells only for the visible stretch.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "ui/widgets/table/Internal_TableView.h"

// Hands a caller's cell callbacks to an inner view it owns and adds the engine side: the scroll
// view, drag events, frame ticks and a watch on movement. Init has to come first, then the page
// and floating-cell delegates and ReloadData, because these act on the inner view that Init
// creates. Accessors tolerate a missing scroll view or inner view by returning a fallback such as
// null or zero. The public delegates may stay empty and are tested before they are called.
class TableView : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  using OnStopMove = std::function<void()>;

  // Called from OnDestroy, before the inner view is released.
  std::function<void()> OnDestroyDelegate;
  std::function<void(engine::PointerEventData&)> OnBeginDragDelegate;
  std::function<void(engine::PointerEventData&)> OnEndDragDelegate;
  // Read on each Update, so paging can be switched at run time.
  bool PageScroll = false;
  bool ArcCell = false;
  float ArcRadiusScale = 1.0f;
  float AppendWidthAdEnd = 0.0f;
  // Absent from the serialised list below, so it is set from code.
  engine::RectOffset Offset;
  ENGINE_SERIALIZE(TableView, PageScroll, ArcCell, ArcRadiusScale, AppendWidthAdEnd);

  void Init(Internal_TableView::DelegateNumberOfCells numberOfCells, Internal_TableView::DelegateSizeOfIndex size,
            Internal_TableView::DelegateTransformOfIndex transform, Internal_TableView::DelegateOnInitCell initCell,
            Internal_TableView::DelegateIdentifierOfIndex identifier = {},
            Internal_TableView::DelegateOnCellMove cellMove = {}, OnStopMove onStopMove = {},
            bool centralized = false, bool isReloadMove = false);
  void ReloadData(ReloadType reloadType = ReloadType::Start, int32_t startIndex = 0, bool indexAtCenter = true,
                  bool clearCell = false);
  void ReAllocateCellList();
  // `currentIndex` is not used.
  void ScrollToTargetIndex(int32_t currentIndex, int32_t targetIndex, engine::Ease ease, float duration,
                           std::function<void()> onScrollFinish = {});
  void MoveCellToTargetIndex(int32_t moveIndex, int32_t targetIndex, std::function<void()> callback = {});
  void SetFloatingTransformAndIndex(Internal_TableView::DelegateFloatingCell floatingCell,
                                    Internal_TableView::DelegateFloatingIndex floatingIndex);
  void SetOnPageChangedDelegate(Internal_TableView::DelegateOnPageChanged callback);
  engine::Rect GetCellRect(int32_t index) const;
  TableViewCell* GetCell(int32_t index) const;
  std::vector<TableViewCell*> GetVisibleCells() const;
  int32_t MinVisibleIndex() const;
  int32_t MaxVisibleIndex() const;
  // Still owned by this component. Init replaces the object, so a stored pointer dangles after a
  // second Init.
  Internal_TableView* tableView() const { return _tableView.get(); }

  float ViewportHeight() const;
  float ViewportWidth() const;
  float ViewportHalfHeight() const { return ViewportHeight() * 0.5f; }
  float ViewportHalfWidth() const { return ViewportWidth() * 0.5f; }
  bool ScrollEnable() const;
  void SetScrollEnable(bool enable);

  engine::GameObject* Content() const;
  engine::RectTransform* content() const;
  void SetContent(engine::RectTransform* value);
  bool vertical() const;
  void SetVertical(bool value);
  engine::RectTransform* viewport() const;
  void SetViewport(engine::RectTransform* value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  // Null without a scroll view; otherwise it points into that scroll view and is valid only as
  // long as it lives.
  engine::ScrollRect::ScrollRectEvent* onValueChanged() const;
  engine::ScrollRect::MovementType movementType() const;
  void SetMovementType(engine::ScrollRect::MovementType value);
  engine::ScrollRect* ScrollRect() const { return _scrollRect.get(); }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // Content position stored by Awake and then at each detected move, not at each check.
  engine::Vector2 _lastContentPos;
  // True from a detected move until the first later check that finds none.
  bool _moving = false;
  OnStopMove _onStopMove;
  // Seconds gathered since the last position check.
  float _movingCheckDuration = 0.0f;
  // Empty until Awake or Init finds it, so the methods test it before use.
  engine::Ref<engine::ScrollRect> _scrollRect;
  std::unique_ptr<Internal_TableView> _tableView;
};
