// The reuse pool of one cell identifier: the cells shown by index and the hidden ones, newest reused first.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "ui/widgets/table/TableViewCell.h"

class TableViewGroup {
 public:
  TableViewGroup();
  ~TableViewGroup();
  TableViewGroup(const TableViewGroup&) = delete;
  TableViewGroup& operator=(const TableViewGroup&) = delete;

  // The shown cell of `index`, or null.
  TableViewCell* Visible(int32_t index) const;
  void Show(int32_t index, TableViewCell* cell);
  // Moves the shown cell of `index` to the pool and hides it; false when none is shown.
  bool Hide(int32_t index);
  // Hides every shown cell, moving them to the pool in index order.
  void HideAll();
  // Takes the most recently hidden live cell out of the pool, or null.
  TableViewCell* Dequeue();
  // Forgets every cell without touching its object.
  void Clear();

  size_t VisibleCount() const { return _visibilityCellQueueDic.size(); }
  size_t PooledCount() const { return _invisibilityCellQueue.size(); }

 private:
  // Kept as flat vectors: once their capacity is reached, scrolling reuses it without allocating.
  std::vector<std::pair<int32_t, engine::Ref<TableViewCell>>> _visibilityCellQueueDic;
  std::vector<engine::Ref<TableViewCell>> _invisibilityCellQueue;
};
