// Pre-level items of a level: the board's view of them until the items themselves are built.
#pragma once
#include <vector>

#include "match3/BlockType.h"

namespace MatchGame {

class PreItemManager {
 public:
  void Init() { m_StepExtra.clear(); }
  void Update() {}
  // True while an item is still to be placed on the board.
  bool HasPreItem() const { return false; }
  void CacheRes() {}
  void AddStepExtraItems(const std::vector<BlockType>& items) { m_StepExtra.insert(m_StepExtra.end(), items.begin(), items.end()); }
  const std::vector<BlockType>& StepExtraItems() const { return m_StepExtra; }

 private:
  std::vector<BlockType> m_StepExtra;
};

}  // namespace MatchGame
