// The player's inventory of decoration nodes gained from chests: binds the inventory save record for the run.
#pragma once
#include "framework/core/SubSystem.h"

namespace QuenlowSDK::Storage {
class StorageInventory;
}

class InventorySubSystem : public Framework::GlobalSystem<InventorySubSystem> {
 public:
  // Binds the inventory record of the main save record; called once while loading, when the home
  // configuration is read. Without a loaded save the record stays unbound.
  void Init();
  // The bound record; null before Init.
  QuenlowSDK::Storage::StorageInventory* Storage() const { return m_Storage; }

 private:
  QuenlowSDK::Storage::StorageInventory* m_Storage = nullptr;
};
