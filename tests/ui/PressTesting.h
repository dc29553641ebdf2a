// What a press gives besides its effect: the haptic requests it makes, and the save and tables the windows
// pressed in the tests read on opening.
#pragma once
#include <cstddef>

#include "economy/ItemModel.h"
#include "engine/media/Haptics.h"
#include "engine/media/MediaCommon.h"
#include "services/HapticsManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "support/EngineTest.h"
#include "triplematch/TMatchModel.h"

namespace ui_testing {

// Haptic requests are kept from here on, with haptics switched on as the main behaviour does at start-up.
inline void RecordHaptics() {
  engine::MediaRequestLog::SetRecording(true);
  HapticsManager::Init();
  engine::Haptics::ClearRequests();
}

// The haptic requests since the last call.
inline size_t TakeTicks() {
  const size_t n = engine::Haptics::requests().size();
  engine::Haptics::ClearRequests();
  return n;
}

// A fresh player's save on a fixed day, with the item and triple-match tables.
inline void UseFreshSaveAndItemTables(engine::ManualClock& clock) {
  clock.SetUtcMs(1767139200000);
  QuenlowSDK::Storage::StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  ItemModel::Instance()->InitCfg();
  TMatchModel::Instance()->Init();
}

}  // namespace ui_testing
