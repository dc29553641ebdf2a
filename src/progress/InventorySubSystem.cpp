// The player's inventory of decoration nodes gained from chests.
#include "progress/InventorySubSystem.h"

#include <stdexcept>

#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

void InventorySubSystem::Init() {
  using namespace QuenlowSDK::Storage;
  try {
    m_Storage = &StorageManager::Instance()->GetStorage<StorageMain>()->InventoryData();
  } catch (const std::out_of_range&) {
    m_Storage = nullptr;
  }
}
