// The engine of a table view: cell geometry, the visible range, reuse pools, paging, floating rows and moves.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routines/Ease.h"
#include "ui/widgets/table/TableViewCell.h"
#include "ui/widgets/table/TableViewGroup.h"

// Shows a long list with few cells by measuring all indices at reload and keeping cells just for
// the range in view. The owner supplies callbacks for count, size, cell and content; ReloadData
// turns them into rects and groups, and OnMove then swaps cells as the proxy scrolls. The
// transform callback is expected to try DequeueReusabelCell before making a cell. Paging, bending,
// floating rows and animated moves work on the same rects and visible range, so ReloadData has to
// run first and again whenever the data changes.
class TableView;
namespace engine {
class PointerEventData;
}

// Start shifts the content one view length before the beginning, ScrollTo centres an index, Keep
// leaves the position alone.
enum class ReloadType { Start = 0, ScrollTo = 1, Keep = 2 };

class Internal_TableView {
 public:
  // AutoMoving lasts while a scroll or cell move started by code is running; the floating copies
  // stay hidden meanwhile.
  enum class Status { None = 0, AutoMoving = 1 };

  using DelegateNumberOfCells = std::function<int32_t(Internal_TableView& tbView)>;
  using DelegateSizeOfIndex = std::function<float(Internal_TableView& tbView, int32_t index)>;
  using DelegateTransformOfIndex = std::function<TableViewCell*(Internal_TableView& tbView, int32_t index)>;
  using DelegateIdentifierOfIndex = std::function<std::string(Internal_TableView& tbView, int32_t index)>;
  using DelegateOnInitCell = std::function<void(TableViewCell* cell, int32_t index)>;
  using DelegateOnCellMove = std::function<void(TableViewCell* cell, int32_t index)>;
  using DelegateOnPageChanged = std::function<void(int32_t pageIndex)>;
  using DelegateFloatingCell = std::function<TableViewCell*()>;
  using DelegateFloatingIndex = std::function<int32_t()>;
  using DelegateCellsFading = std::function<void(Internal_TableView& tableView, int32_t minVisibleIndex,
                                                 float minVisiblePercent, int32_t maxVisibleIndex,
                                                 float maxVisiblePercent)>;

  static constexpr const char* DEFAULT_IDENTIFIER = "default.identifier";

  Internal_TableView(TableView* proxy, DelegateNumberOfCells numberOfCells, DelegateSizeOfIndex sizeOfIndex,
                     DelegateTransformOfIndex transformOfIndex, DelegateOnInitCell onInitCell,
                     DelegateIdentifierOfIndex identifierOfIndex, DelegateOnCellMove onCellMove,
                     bool centralized, bool isReloadMove);
  ~Internal_TableView();
  // Callbacks given to the proxy hold this object's address, so a copy would not receive its
  // events.
  Internal_TableView(const Internal_TableView&) = delete;
  Internal_TableView& operator=(const Internal_TableView&) = delete;

  void ReloadData(ReloadType reloadType, int32_t startIndex, bool indexAtCenter, bool clearCell);
  void ReAllocateCellList();
  // An index outside the table is clamped. With no cells the callback runs at once.
  void ScrollToTargetIndex(int32_t targetIndex, engine::Ease ease, float duration,
                           std::function<void()> onScrollFinish);
  // The callback also runs, at once, when both indices are equal or the moved cell is not shown.
  void MoveCellToTargetIndex(int32_t moveIndex, int32_t targetIndex, std::function<void()> onMoveFinish);
  void SetFloatingTransformAndIndex(DelegateFloatingCell floatingCell, DelegateFloatingIndex floatingIndex);
  void SetOnPageChangedDelegate(DelegateOnPageChanged callback) { _delegatePageChanged = std::move(callback); }
  void SetCellFadingDelegate(DelegateCellsFading callback) { _delegateCellsFading = std::move(callback); }

  // Answers from the groups built by the last ReloadData, so it gives null before the first.
  TableViewCell* DequeueReusabelCell(int32_t index);
  bool IsIdentifierExist(const std::string& identifier) const;
  engine::Rect GetCellRect(int32_t index) const;
  TableViewCell* GetCell(int32_t index) const;
  // Includes the buffered cells beyond the view's edges and may hold nulls.
  std::vector<TableViewCell*> GetVisibleCells() const;
  int32_t MinVisibleIndex() const { return _minVisibleIndex; }
  int32_t MaxVisibleIndex() const { return _maxVisibleIndex; }
  Status status() const { return _status; }
  int32_t CurrentPageIndex() const { return _currentPageIndex; }
  TableViewCell* MinFloatingCell() const { return _minFloatingCell.get(); }
  TableViewCell* MaxFloatingCell() const { return _maxFloatingCell.get(); }

  // Engine hooks of the proxy.
  void OnMove(engine::Vector2 position);
  void OnBeginDrag(engine::PointerEventData& eventData);
  void OnEndDrag(engine::PointerEventData& eventData);
  // To be called regularly while PageScroll is on; it returns at once when no easing is under way.
  void UpdatePaging();
  void OnRelease();

 private:
  bool Vertical() const;
  float OwnWidth() const;
  float OwnHeight() const;
  TableViewGroup& EnsureGroup(const std::string& identifier);
  TableViewGroup* GroupOf(int32_t index) const;
  int32_t IndexAtOffset(float offset) const;
  void GetMinMaxVisibleIndex(int32_t& minIndex, int32_t& maxIndex) const;
  void AddCell(int32_t index);
  void RemoveCell(int32_t index);
  void initCellTransformSettings(TableViewCell* cell, int32_t index);
  void BendCells();
  float ScrollTargetOf(int32_t index, bool clampIndex) const;
  void scrollToIndex(int32_t index, bool indexAtCenter);
  void GotoPage(int32_t index);
  void UpdateEdges(engine::Vector2 p);
  void ShowFloating(engine::Ref<TableViewCell>& copy, bool top, int32_t index, bool show);
  void RefreshFloatingData();
  void SetScrollEnable(bool enable);

  DelegateOnPageChanged _delegatePageChanged;
  // Normalized position, 0 to 1, as are _targethorizontal and _posList.
  float _startDragHorizontal = 0.0f;
  bool _isDrag = false;
  bool _moving = false;
  // Easing progress, not a clock: PageSnap::Step raises it by a fixed amount per call.
  float _startTime = 0.0f;
  float _smooting = 4.0f;
  float _targethorizontal = 0.0f;
  std::vector<float> _posList;
  // Share of a page a drag must cover to turn it.
  float _dragMaxDeltaOfScreen = 0.3f;
  // -1 until a page is chosen, so the first GotoPage reports a change even for page 0.
  int32_t _currentPageIndex = -1;
  DelegateCellsFading _delegateCellsFading;
  DelegateFloatingCell _delegateFloatingCell;
  DelegateFloatingIndex _delegateFloatingIndex;
  engine::Ref<TableViewCell> _minFloatingCell;
  engine::Ref<TableViewCell> _maxFloatingCell;
  // Not owned; it must outlive this object.
  TableView* _proxy;
  DelegateNumberOfCells _delegateNumberOfCells;
  DelegateSizeOfIndex _delegateSizeOfIndex;
  DelegateTransformOfIndex _delegateTransformOfIndex;
  DelegateIdentifierOfIndex _delegateIdentifierOfIndex;
  DelegateOnInitCell _delegateOnInitCell;
  DelegateOnCellMove _delegateOnCellMove;
  // Split between both ends: 2 keeps one more cell shown on each side.
  int32_t _extraBuffer = 2;
  // Positions in content space, one per index; y runs negative downwards in vertical tables.
  std::vector<engine::Rect> _rects;
  // Owns the groups that _groupOfIndex points to, so clearing it calls for refilling that list.
  std::unordered_map<std::string, std::unique_ptr<TableViewGroup>> _groupDict;
  // The group of each index, resolved at reload, so that scrolling never builds identifier texts.
  std::vector<TableViewGroup*> _groupOfIndex;
  int32_t _numberOfCells = 0;
  int32_t _minVisibleIndex = 0;
  // Inclusive. Starting below the minimum makes loops over the range run empty before the first
  // reload.
  int32_t _maxVisibleIndex = -1;
  bool _centralized = false;
  std::vector<engine::Ref<TableViewCell>> _cellsList;
  Status _status = Status::None;
  bool _reloadMove = false;
  engine::EventToken _onMoveToken = 0;
};
