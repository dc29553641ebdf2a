// A connected area of board cells and its bounding box; the level build makes one per area for the border art.
#pragma once
#include <cstdint>
#include <limits>
#include <vector>

namespace MatchGame {

class BoardBlock;

class BoardBlockGroup {
 public:
  std::vector<BoardBlock*> blocks;
  // Start at the extremes so that the first cell sets the box.
  int32_t xMax = std::numeric_limits<int32_t>::min();
  int32_t xMin = std::numeric_limits<int32_t>::max();
  int32_t yMax = std::numeric_limits<int32_t>::min();
  int32_t yMin = std::numeric_limits<int32_t>::max();

  // Adds a cell and widens the box over it.
  void Add(BoardBlock* bb);
};

}  // namespace MatchGame
