// Fires the switched-on level-start boosts.
#include "triplematch/level/TMatchLevelBoostSystem.h"

#include "economy/ItemModel.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchSystem.h"
#include "triplematch/level/TMatchEvents.h"

// The record and the model are read inside the listener, when START fires, so a switch changed
// after Init still counts for the level that starts.
void TMatchLevelBoostSystem::Init() {
  onStart_ = Framework::EventListener([this](Framework::BaseEvent&) {
    auto* record = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
    auto* model = TMatchModel::Instance();
    StartBoost(record->LevelBoost().UseClock(), 50015, model->OuterBoostClockItemId);
    StartBoost(record->LevelBoost().UseLighting(), 50014, model->OuterBoostLightingItemId);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(TMatch::TMatchEventName::START, onStart_);
  listening_ = true;
}

void TMatchLevelBoostSystem::Release() {
  Enable = false;
  // Enable is cleared on every call, but the listener is removed just once; a further call stops
  // here.
  if (!listening_) return;
  listening_ = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(TMatch::TMatchEventName::START, onStart_);
}

void TMatchLevelBoostSystem::StartBoost(bool switchedOn, int32_t unlimitedItem, int32_t boosterId) {
  // The switch or an unlimited period is enough alone, and with both the booster is still used
  // once.
  if (!switchedOn && !ItemModel::Instance()->IsUnlimitedItem(unlimitedItem)) return;
  // boosterId is captured by value because the callback runs after this call has returned.
  TMatchSystem::DelayCareDestory(*this, kDelayMs, [boosterId](bool enabled) {
    if (enabled) TMatch::Dispatch(std::make_shared<TMatch::GameItemUseEvent>(boosterId));
  });
}
