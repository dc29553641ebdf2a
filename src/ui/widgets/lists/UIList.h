// A recycled list over a window's scroll view: one cheap slot per entry, live items only near the view.
#pragma once
#include <algorithm>
#include <any>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/scene/GameObjectFactory.h"
#include "framework/scene/GameObjectWrapper.h"
#include "framework/utils/CommonUtilsLog.h"
#include "ui/widgets/lists/UIListItem.h"
#include "ui/widgets/lists/UIListSlot.h"

// Shows a long data list through many cheap slots and few live items. Setting or appending data
// opens one slot per entry under the content, whose layout group positions them. Update, which the
// owner has to call, compares the slot indices with the range near the viewport, returns far items
// to a pool and binds pooled or new ones to slots that came close. Slot i stands for entry i
// throughout, so the data, the slots and the selection share one index. Dispose returns the items,
// destroys the slots and releases the pool.
enum class UIListLayout { Vertical = 0, Horizontal = 1, Grid = 2 };

template <typename T, typename D>
class UIList : public Framework::Wrapper::UIGameObjectWrapper {
  static_assert(std::is_base_of_v<UIListItem<D>, T> && std::is_default_constructible_v<T>,
                "list items derive from UIListItem<D> and are built without arguments");

 public:
  using Slot = UIListSlot<D>;

  UIList(engine::GameObject* scrollView, const std::string& itemUnderScrollView, UIListLayout layout,
         std::any context = {})
      : UIGameObjectWrapper(scrollView), _context(std::move(context)) {
    _itemPool.reserve(16);
    try {
      // A missing scroll view, item, content or layout group makes Construct throw. The object
      // then exists half set up, which is why later methods test references for null before using
      // them.
      Construct(itemUnderScrollView, layout);
    } catch (const std::exception& e) {
      CommonUtils::LogError(std::string("UIList: ") + e.what());
    }
  }
  ~UIList() override = default;
  UIList(const UIList&) = delete;
  UIList& operator=(const UIList&) = delete;

  engine::ScrollRect* ScrollRect() const { return _scrollRect.get(); }
  const std::vector<std::unique_ptr<Slot>>& Slots() const { return _slots; }
  float CellSize() const { return _cellSize; }
  float Spacing() const { return _spacing; }

  // Keeps the caller's list: later AddDataRange calls append to it.
  void SetDatas(std::shared_ptr<std::vector<D>> datas) {
    // A null list is allowed: Count() then gives 0 and every slot is closed.
    _datas = std::move(datas);
    _BuildAllSlots();
    ResizeContent();
  }
  void AddDataRange(const std::vector<D>& more) {
    if (!_datas) return;
    // Taken before the insert, so that only the added entries open slots and items already shown
    // keep their binding.
    const int32_t from = static_cast<int32_t>(_datas->size());
    _datas->insert(_datas->end(), more.begin(), more.end());
    for (int32_t i = from; i < static_cast<int32_t>(_datas->size()); ++i) OpenSlot(i);
    _needUpdate = true;
    ResizeContent();
  }
  void ClearDatas() { SetDatas(nullptr); }
  // Binds the current data again to the live items only, for entries changed in place; an entry
  // without an item gets its data when _UpdateContent gives it one.
  void ApplyData() {
    const int32_t n = Count();
    for (int32_t i = 0; i < n && i < static_cast<int32_t>(_slots.size()); ++i)
      if (UIListItem<D>* item = _slots[static_cast<size_t>(i)]->GetItem()) item->ReUse((*_datas)[static_cast<size_t>(i)]);
  }

  // The owner calls it once per rendered frame.
  void Update() {
    // The content is refreshed on a 0.1 second beat, or on the next call when the data changed. A
    // long frame refreshes it just once: 0.08 + 0.15 = 0.23 is reduced to 0.03 before the single
    // call.
    _currentTime += engine::Time::deltaTime();
    if (_currentTime >= _updateInterval) {
      while (_currentTime >= _updateInterval) _currentTime -= _updateInterval;
      _UpdateContent();
    } else if (_needUpdate) {
      _UpdateContent();
    }
  }

  void Dispose() {
    if (_slotTemplate) Framework::GameObjectFactory::Destroy(_slotTemplate);
    for (auto& slot : _slots) {
      // The item sits under the slot's object, so it is moved out to the pool before that object
      // is destroyed.
      ReturnItem(*slot);
      Framework::GameObjectFactory::Destroy(engine::Ref<engine::GameObject>(slot->Slot()));
    }
    _slots.clear();
    // ReturnItem has already run OnDispose on these items and Release runs it again, so OnDispose
    // has to bear repeated calls.
    for (auto& item : _itemPool) item->Release();
    _itemPool.clear();
    _datas.reset();
  }

  // Integer division turns the index into a row: with padding 10, cells of 100, spacing 5 and 4
  // columns, index 9 is in row 2 and starts at 10 + 105 * 2 = 220.
  float GetItemPosition(int32_t index) const {
    return _padding + (_cellSize + _spacing) * static_cast<float>(index / std::max(_groupCount, 1));
  }
  void ScrollTo(int32_t index, float duration) { ScrollToAxis(GetItemPosition(index), duration); }
  // Takes a value as GetScrollPos returns it, hence the sign change: ScrollTo(GetScrollPos(),
  // 0.0f) leaves the content in place. The type of the first argument picks the overload, so 3
  // means an entry and 3.0f a position.
  void ScrollTo(float position, float duration) { ScrollToAxis(-position, duration); }
  float GetScrollPos() const { return _contentRectTransform ? -AxisOf(_contentRectTransform->localPosition()) : 0.0f; }

  // The entries involved need not be live; _UpdateContent applies the selection again when it
  // binds an item. Passing -1 clears the selection.
  void Select(int32_t index) {
    if (UIListItem<D>* item = ItemAt(_currentSelect)) item->SetSelected(false);
    _currentSelect = index;
    if (UIListItem<D>* item = ItemAt(_currentSelect)) item->SetSelected(true);
  }
  // Returns a copy. The selection is not reset when the data changes, so the index is checked
  // against the current count.
  std::optional<D> GetSelectedData() const {
    if (_currentSelect < 0 || _currentSelect >= Count()) return std::nullopt;
    return (*_datas)[static_cast<size_t>(_currentSelect)];
  }
  void Bind(std::function<void(engine::Vector2)> callback) {
    if (_scrollRect) _scrollRect->onValueChanged.AddListener(std::move(callback));
  }
  float GetViewportSize() const {
    if (!_viewportRectTransform) return 0.0f;
    return Horizontal() ? _viewportRectTransform->rect().width : _viewportRectTransform->rect().height;
  }
  float GetContentSize() const {
    if (!_contentRectTransform) return 0.0f;
    return Horizontal() ? _contentRectTransform->rect().width : _contentRectTransform->rect().height;
  }
  template <typename TItem>
  TItem* TryGetItem(int32_t index) const {
    return dynamic_cast<TItem*>(ItemAt(index));
  }
  int32_t CurrentSelect() const { return _currentSelect; }
  size_t PoolCount() const { return _itemPool.size(); }

 private:
  bool Horizontal() const { return _layout == UIListLayout::Horizontal; }
  float AxisOf(engine::Vector3 v) const { return Horizontal() ? v.x : v.y; }
  int32_t Count() const { return _datas ? static_cast<int32_t>(_datas->size()) : 0; }
  UIListItem<D>* ItemAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_slots.size())) return nullptr;
    return _slots[static_cast<size_t>(index)]->GetItem();
  }

  void Construct(const std::string& itemPath, UIListLayout layout) {
    _scrollRect = UIGameObjectWrapper::TryGetItem<engine::ScrollRect>();
    if (!_scrollRect) throw std::runtime_error("no scroll view on " + Name());
    _itemTemplate = GetItem(itemPath);
    if (!_itemTemplate) throw std::runtime_error("no item at " + itemPath);
    _slotTemplate = BuildSlotTemplate();
    _contentRectTransform = dynamic_cast<engine::RectTransform*>(_itemTemplate->transform()->parent());
    if (!_contentRectTransform) throw std::runtime_error("the item has no content above it");
    _viewportRectTransform = dynamic_cast<engine::RectTransform*>(_contentRectTransform->parent());
    _itemRect = dynamic_cast<engine::RectTransform*>(_itemTemplate->transform());
    // The template stays hidden as the source of clones; UIListItem::Init switches each clone on.
    _itemTemplate->SetActive(false);
    if (auto* own = dynamic_cast<engine::RectTransform*>(Transform())) _scrollRectSize = own->sizeDelta().x;
    _layout = layout;
    engine::GameObject* content = _contentRectTransform->gameObject();
    const engine::Rect itemRect = _itemRect ? _itemRect->rect() : engine::Rect();
    if (layout == UIListLayout::Vertical || layout == UIListLayout::Horizontal) {
      const bool vertical = layout == UIListLayout::Vertical;
      _cellSize = vertical ? itemRect.height : itemRect.width;
      engine::HorizontalOrVerticalLayoutGroup* group =
          vertical ? static_cast<engine::HorizontalOrVerticalLayoutGroup*>(
                         content->GetComponent<engine::VerticalLayoutGroup>().get())
                   : content->GetComponent<engine::HorizontalLayoutGroup>().get();
      if (!group) throw std::runtime_error("no layout group on the content");
      _spacing = group->spacing;
      _padding = static_cast<float>(vertical ? group->padding.top : group->padding.left);
      _groupCount = 1;
    } else if (layout == UIListLayout::Grid) {
      auto grid = content->GetComponent<engine::GridLayoutGroup>();
      if (!grid) throw std::runtime_error("no grid layout on the content");
      _cellSize = grid->cellSize.y;
      _spacing = grid->spacing.y;
      _padding = static_cast<float>(grid->padding.top);
      // A flexible grid is fixed to the columns that fit, since rows are computed from that count.
      // One spacing is added because n cells have n - 1 gaps: width 500, padding 10 and 10,
      // spacing 10 and cells of 110 give 490 / 120, so 4 columns.
      if (grid->constraint == engine::GridLayoutGroup::Constraint::Flexible) {
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        const float width = _viewportRectTransform ? _viewportRectTransform->rect().width : 0.0f;
        grid->constraintCount = static_cast<int32_t>(std::floor(
            (width - grid->padding.left - grid->padding.right + grid->spacing.x) / (grid->spacing.x + grid->cellSize.x)));
      }
      // A view narrower than one cell still shows one column.
      _groupCount = std::max(grid->constraintCount, 1);
    }
  }

  engine::Ref<engine::GameObject> BuildSlotTemplate() {
    auto slot = engine::GameObject::Create("Slot");
    slot->layer = _itemTemplate->layer;
    slot->SetActive(false);
    auto rt = slot->AddComponent<engine::RectTransform>();
    rt->SetParent(_itemTemplate->transform()->parent(), false);
    if (_itemRect) {
      rt->SetPivot(_itemRect->pivot());
      rt->SetAnchorMax(_itemRect->anchorMax());
      rt->SetAnchorMin(_itemRect->anchorMin());
      rt->SetOffsetMax(_itemRect->offsetMax());
      rt->SetOffsetMin(_itemRect->offsetMin());
      rt->SetSizeDelta(_itemRect->sizeDelta());
      rt->SetAnchoredPosition(_itemRect->anchoredPosition());
      rt->SetAnchoredPosition3D(_itemRect->anchoredPosition3D());
    }
    // The layout settings move from the item to the slot and have to be copied before the element
    // is destroyed; items cloned later then carry none.
    if (auto element = _itemTemplate->GetComponent<engine::LayoutElement>()) {
      auto copy = slot->AddComponent<engine::LayoutElement>();
      copy->minWidth = element->minWidth;
      copy->minHeight = element->minHeight;
      copy->ignoreLayout = element->ignoreLayout;
      copy->flexibleWidth = element->flexibleWidth;
      copy->flexibleHeight = element->flexibleHeight;
      copy->layoutPriority = element->layoutPriority;
      copy->preferredWidth = element->preferredWidth;
      copy->preferredHeight = element->preferredHeight;
      // Only the slots take part in the layout.
      engine::DestroyImmediate(element.get());
    }
    return slot;
  }

  // Slots are reused across data sets: with 5 entries after 8, slots 0 to 4 are opened again and 5
  // to 7 are closed, not destroyed.
  void _BuildAllSlots() {
    const int32_t n = Count();
    for (int32_t i = 0; i < n; ++i) OpenSlot(i);
    for (int32_t i = n; i < static_cast<int32_t>(_slots.size()); ++i) CloseSlot(i);
    _needUpdate = true;
  }
  void OpenSlot(int32_t i) {
    if (!_slotTemplate || !_contentRectTransform) return;  // a half-built list has no slots
    if (i < static_cast<int32_t>(_slots.size())) {
      // A live item goes back to the pool so that the next _UpdateContent binds the slot to its
      // new entry.
      ReturnItem(*_slots[static_cast<size_t>(i)]);
      _slots[static_cast<size_t>(i)]->SetActive(true);
      return;
    }
    while (static_cast<int32_t>(_slots.size()) <= i) {
      auto go = Framework::GameObjectFactory::Clone(_slotTemplate.get(), _contentRectTransform->gameObject());
      go->SetActive(true);
      _slots.push_back(std::make_unique<Slot>(go.get()));
    }
  }
  void CloseSlot(int32_t i) {
    ReturnItem(*_slots[static_cast<size_t>(i)]);
    _slots[static_cast<size_t>(i)]->SetActive(false);
  }
  void ReturnItem(Slot& slot) {
    if (!slot.HasItem()) return;
    // OnDispose runs while the item is still in its slot. RemoveItem then hands over the
    // ownership, without which the pool and the slot would share one item.
    slot.GetItem()->Dispose();
    std::shared_ptr<UIListItem<D>> item = slot.RemoveItem();
    item->SetParent(Framework::GameObjectFactory::GetDefaultRoot());
    _itemPool.push_back(std::move(item));
  }

  void ResizeContent() {
    if (!_contentRectTransform) return;
    const int32_t g = std::max(_groupCount, 1);
    // Rounds up to whole rows: 10 slots in 4 columns take (10 + 3) / 4 = 3 rows.
    const int32_t rows = (static_cast<int32_t>(_slots.size()) + g - 1) / g;
    const float length = _padding + (_cellSize + _spacing) * static_cast<float>(rows);
    _contentRectTransform->SetSizeWithCurrentAnchors(
        Horizontal() ? engine::RectTransform::Axis::Horizontal : engine::RectTransform::Axis::Vertical, length);
  }

  // Gives inclusive index ranges that may go below 0 or past the end; the caller's loop bounds
  // them. The hide range is one row wider on both sides than the show range, so small movements
  // near the border do not take and return the same item over and over.
  void _GetShowSlotRange(int32_t& startShow, int32_t& endShow, int32_t& startHide, int32_t& endHide) const {
    const engine::Vector3 local = _contentRectTransform->localPosition();
    const float p = Horizontal() ? std::fabs(local.x) : local.y;
    const float v = _viewportRectTransform
                        ? (Horizontal() ? _viewportRectTransform->rect().width : _viewportRectTransform->rect().height)
                        : 0.0f;
    const float s = _cellSize + _spacing;
    const int32_t g = std::max(_groupCount, 1);
    // With steps of 100, no padding, one column, p 250 and v 300, first is 2 and last is 5: items
    // appear for 1 to 6 and are returned outside 0 to 7.
    const int32_t first = s > 0.0f ? static_cast<int32_t>(std::floor((p - _padding) / s)) : 0;
    const int32_t last = s > 0.0f ? static_cast<int32_t>(std::floor((p + v - _padding) / s)) : 0;
    startShow = (first - 1) * g;
    endShow = (last + 1) * g;
    startHide = (first - 2) * g;
    endHide = (last + 2) * g;
  }

  void _UpdateContent() {
    _needUpdate = false;
    if (!_contentRectTransform) return;
    int32_t startShow, endShow, startHide, endHide;
    _GetShowSlotRange(startShow, endShow, startHide, endHide);
    // The caller shares the data vector and may have changed its size without going through this
    // class, so both sizes limit the loop.
    const int32_t n = std::min(Count(), static_cast<int32_t>(_slots.size()));
    for (int32_t i = 0; i < n; ++i) {
      Slot& slot = *_slots[static_cast<size_t>(i)];
      if (slot.HasItem()) {
        if (i < startHide || i > endHide) ReturnItem(slot);
      } else if (i >= startShow && i <= endShow) {
        std::shared_ptr<UIListItem<D>> item;
        if (!_itemPool.empty()) {
          item = std::move(_itemPool.back());
          _itemPool.pop_back();
        } else {
          item = std::make_shared<T>();
          auto go = Framework::GameObjectFactory::Clone(_itemTemplate.get(), _contentRectTransform->gameObject());
          item->Init(go.get(), _context);
        }
        UIListItem<D>* raw = item.get();
        slot.AddItem(std::move(item));
        // Index and selection are set before ReUse, so OnBindData can read Index(), and both
        // replace what a pooled item kept from its last entry.
        raw->SetIndex(i);
        raw->SetSelected(i == _currentSelect);
        raw->ReUse((*_datas)[static_cast<size_t>(i)]);
      }
    }
    const engine::Vector3 content = _contentRectTransform->localPosition();
    for (auto& slot : _slots) {
      UIListItem<D>* item = slot->GetItem();
      if (!item) continue;
      const engine::Vector3 at = slot->LocalPosition();
      // The distance from the view's leading edge: the slot's place in the content plus the content's scroll.
      const float d = Horizontal() ? at.x - std::fabs(content.x) : at.y + content.y;
      // Falls from 1 at the leading edge: with _scrollRectSize 400, a distance of 200 gives 0.75
      // and one of 800 gives 0. It goes negative beyond that.
      item->DistancePercentFromViewCenter(_scrollRectSize != 0.0f ? 1.0f - std::fabs(d) / _scrollRectSize * 0.5f
                                                                  : 1.0f);
    }
  }

  void ScrollToAxis(float value, float duration) {
    if (!_contentRectTransform) return;
    if (duration > 0.0f) {
      if (Horizontal())
        engine::tween::DOLocalMoveX(_contentRectTransform.get(), value, duration);
      else
        engine::tween::DOLocalMoveY(_contentRectTransform.get(), value, duration);
      return;
    }
    engine::Vector3 local = _contentRectTransform->localPosition();
    (Horizontal() ? local.x : local.y) = value;
    _contentRectTransform->SetLocalPosition(local);
  }

  std::any _context;
  engine::Ref<engine::GameObject> _itemTemplate;
  engine::Ref<engine::GameObject> _slotTemplate;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> _contentRectTransform;
  engine::Ref<engine::RectTransform> _viewportRectTransform;
  engine::Ref<engine::RectTransform> _itemRect;
  UIListLayout _layout = UIListLayout::Vertical;
  float _cellSize = 0.0f;
  float _spacing = 0.0f;
  float _padding = 0.0f;
  // Entries per row; 1 outside a grid.
  int32_t _groupCount = 1;
  // Indexed by entry. Slots are held by pointer, so references to them survive growth of the
  // vector.
  std::vector<std::unique_ptr<Slot>> _slots;
  std::vector<std::shared_ptr<UIListItem<D>>> _itemPool;
  std::shared_ptr<std::vector<D>> _datas;
  bool _needUpdate = false;
  float _updateInterval = 0.1f;
  float _currentTime = 0.0f;
  int32_t _currentSelect = -1;
  float _scrollRectSize = 0.0f;
};
