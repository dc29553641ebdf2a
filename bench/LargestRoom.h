// The shipped room with the most node rows, for the room benchmarks.
#pragma once
#include <cstddef>
#include <cstdint>

#include "home/model/HomeDataConfigManager.h"

namespace bench {

inline int32_t LargestRoom() {
  int32_t best = 1;
  size_t most = 0;
  for (const auto& row : HomeDataConfigManager::Instance()->GetAllRoomData()) {
    const auto* nodes = HomeDataConfigManager::Instance()->GetRoomNodesByRes(row.prefabPath_ID);
    if (nodes && nodes->size() > most && !HomeDataConfigManager::Instance()->IsToBeContinuedRoom(row.roomID)) {
      most = nodes->size();
      best = row.roomID;
    }
  }
  return best;
}

}  // namespace bench
