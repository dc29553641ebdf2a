// The haptic tick, behind the player's vibration switch.
#include "services/HapticService.h"

#include <stdexcept>

#include "services/HapticsManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTarv.h"

namespace {
// The player's switch; with no save loaded yet vibration is on, as on a fresh install.
bool VibrateClosed() {
  using QuenlowSDK::Storage::StorageManager;
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return false;
  try {
    return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTarv>()->VibrateClose();
  } catch (const std::out_of_range&) {
    return false;
  }
}
}  // namespace

void HapticService::Vibrate() {
  if (!VibrateClosed()) HapticsManager::Vibrate(35);
}
