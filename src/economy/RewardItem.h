// One reward cell of a window ("Icon", "Text", "InfiniteGroup" with its "Icon" and "Text") filled from a bonus row.
#pragma once
#include <cstdint>

#include "engine/core/GameObject.h"

class RewardItem {
 public:
  // A bonus id the table does not hold leaves the cell as it is (the table says so).
  RewardItem(engine::GameObject* go, int32_t id);
};
