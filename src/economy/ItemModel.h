// The item store of the economy as far as the game reads it yet: the end times of timed items.
#pragma once
#include <cstdint>

#include "framework/core/Manager.h"

class ItemModel : public Framework::Manager<ItemModel> {
 public:
  // The stored end time (server ms) of the item's timed effect; 0 without an entry.
  uint64_t GetTimestamp(int32_t id) const;
  // Milliseconds from the server time to the end time; 0 without an entry or once it has passed.
  uint64_t GetCountdown(int32_t id) const;
  // An unlimited period of the item runs.
  bool IsUnlimitedItem(int32_t id) const { return GetCountdown(id) != 0; }
};
