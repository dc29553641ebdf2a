// Resets the level's continue count at the level's entry.
#include "triplematch/level/TMatchPruchaseBoostSystem.h"

#include "triplematch/level/TMatchEvents.h"

// Sets the continue count back to zero whenever the ENTER event arrives, from Init until Release.
void TMatchPruchaseBoostSystem::Init() {
  onEnter_ = Framework::EventListener([this](Framework::BaseEvent&) { RetainPurchaseCntInSingleLevel = 0; });
  Framework::EventDispatcher::Instance()->AddEventListener(TMatch::TMatchEventName::ENTER, onEnter_);
  listening_ = true;
}

void TMatchPruchaseBoostSystem::Release() {
  Enable = false;
  // A second Release, or one without Init, has no listener to remove.
  if (!listening_) return;
  listening_ = false;
  Framework::EventDispatcher::Instance()->RemoveEventListener(TMatch::TMatchEventName::ENTER, onEnter_);
}
