// Looking the common profile record up without creating the storage manager.
#include "storage/CommonRecord.h"

#include <stdexcept>

#include "sdk/platform/DeviceHelper.h"
#include "storage/StorageManager.h"

namespace QuenlowSDK {

Storage::StorageCommon* CommonRecord() {
  using Storage::StorageManager;
  if (!StorageManager::HasInstance()) return nullptr;
  auto* manager = StorageManager::Instance();
  if (!manager->Inited()) return nullptr;
  try {
    return manager->GetStorage<Storage::StorageCommon>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

}  // namespace QuenlowSDK
