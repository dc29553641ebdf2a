// A connected area of board cells and its bounding box.
#include "match3/BoardBlockGroup.h"

#include <algorithm>

#include "match3/BoardBlock.h"

namespace MatchGame {

void BoardBlockGroup::Add(BoardBlock* bb) {
  if (!bb) return;
  blocks.push_back(bb);
  xMax = std::max(xMax, bb->X);
  xMin = std::min(xMin, bb->X);
  yMax = std::max(yMax, bb->Y);
  yMin = std::min(yMin, bb->Y);
}

}  // namespace MatchGame
