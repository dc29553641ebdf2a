// The reuse pool of one cell identifier.
#include "ui/widgets/table/TableViewGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

// Keeps cells in two lists, the shown ones sorted by index and the hidden ones as a stack. Show
// files a cell under an index, Hide and HideAll deactivate cells and push them on the stack, and
// Dequeue pops one for reuse. A dequeued cell is in neither list and is not activated here, so the
// caller activates it and passes it to Show.
TableViewGroup::TableViewGroup() {
  _visibilityCellQueueDic.reserve(16);
  _invisibilityCellQueue.reserve(16);
}

TableViewGroup::~TableViewGroup() { Clear(); }

TableViewCell* TableViewGroup::Visible(int32_t index) const {
  for (const auto& [i, cell] : _visibilityCellQueueDic)
    if (i == index) return cell.get();
  return nullptr;
}

void TableViewGroup::Show(int32_t index, TableViewCell* cell) {
  // A cell lives in one place only: a pooled copy of it is dropped.
  auto pooled = std::find_if(_invisibilityCellQueue.begin(), _invisibilityCellQueue.end(),
                             [cell](const auto& c) { return c.get() == cell; });
  if (pooled != _invisibilityCellQueue.end()) _invisibilityCellQueue.erase(pooled);
  // Inserting at the lower bound keeps the indices sorted and unique, which this binary search
  // itself relies on.
  auto it = std::lower_bound(_visibilityCellQueueDic.begin(), _visibilityCellQueueDic.end(), index,
                             [](const auto& entry, int32_t i) { return entry.first < i; });
  if (it != _visibilityCellQueueDic.end() && it->first == index) {
    // The former cell of this index is neither hidden nor pooled, so Hide(index) comes first if it
    // is to be reused.
    it->second = engine::Ref<TableViewCell>(cell);
    return;
  }
  _visibilityCellQueueDic.insert(it, {index, engine::Ref<TableViewCell>(cell)});
}

bool TableViewGroup::Hide(int32_t index) {
  for (auto it = _visibilityCellQueueDic.begin(); it != _visibilityCellQueueDic.end(); ++it) {
    if (it->first != index) continue;
    // Copied before the erase, which destroys the entry and invalidates the iterator.
    engine::Ref<TableViewCell> cell = it->second;
    _visibilityCellQueueDic.erase(it);
    if (cell) {
      cell->gameObject()->SetActive(false);
      _invisibilityCellQueue.push_back(cell);
    }
    return true;
  }
  return false;
}

void TableViewGroup::HideAll() {
  for (auto& [index, cell] : _visibilityCellQueueDic) {
    if (!cell) continue;
    cell->gameObject()->SetActive(false);
    // With cells 3, 4 and 5 shown, 5 is pushed last and is the first that Dequeue returns.
    _invisibilityCellQueue.push_back(cell);
  }
  _visibilityCellQueueDic.clear();
}

TableViewCell* TableViewGroup::Dequeue() {
  while (!_invisibilityCellQueue.empty()) {
    engine::Ref<TableViewCell> cell = _invisibilityCellQueue.back();
    _invisibilityCellQueue.pop_back();
    if (cell) return cell.get();  // a destroyed cell is dropped
  }
  return nullptr;
}

void TableViewGroup::Clear() {
  _visibilityCellQueueDic.clear();
  _invisibilityCellQueue.clear();
}
