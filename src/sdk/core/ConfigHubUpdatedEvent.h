// SDK event raised after every successful reply of the configuration hub (no fields).
#pragma once
#include "sdk/core/EventManager.h"

namespace QuenlowSDK {

class ConfigHubUpdatedEvent : public Subject<ConfigHubUpdatedEvent> {
 public:
  ConfigHubUpdatedEvent& Data() { return *this; }
};

}  // namespace QuenlowSDK
