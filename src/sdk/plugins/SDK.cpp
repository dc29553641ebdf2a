// The desktop plug-in layer: no outside service is set up.
#include "sdk/plugins/SDK.h"

#include "engine/platform/Prefs.h"

namespace QuenlowSDK::Plugins {

void SDK::Initialize(bool) { initialized_ = true; }

void iOSATTManager::SetForbidAutoModeState(bool state) { engine::Prefs::SetInt(kForbidKey, state ? 1 : 0); }

}  // namespace QuenlowSDK::Plugins
