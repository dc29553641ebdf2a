// First-run stamp and the scene state machine's first state.
#include "app/GameStartWarmer.h"

#include <stdexcept>

#include "app/SceneFsm.h"
#include "framework/utils/CommonUtilsTime.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

// Stamps the save's first run, then starts the scene state machine; an out_of_range from the
// storage lookup is caught, so it costs the stamp and not the start.
void GameStartWarmer::Start() {
  try {
    auto* main = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>();
    // Zero means not stamped yet, so a later start keeps the first time.
    if (main->LocalFirstRunTimeStamp() == 0) main->SetLocalFirstRunTimeStamp(CommonUtils::GetCurTime());
  } catch (const std::out_of_range&) {
    QuenlowSDK::DebugUtil::LogError("GameStartWarmer: no save loaded; the first run is not stamped");
  }
  if (SceneFsm::mInstance)
    SceneFsm::mInstance->InitState();
  else
    QuenlowSDK::DebugUtil::LogError("GameStartWarmer: no SceneFsm in the first scene");
}
