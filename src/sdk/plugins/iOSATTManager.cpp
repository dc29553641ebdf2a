// The tracking permission's stored switches.
#include "sdk/plugins/iOSATTManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "sdk/platform/QuenlowNativeBridge.h"

namespace Pluvex {

ENGINE_REGISTER_COMPONENT(iOSATTManager);

void iOSATTManager::SetForbidAutoModeState(bool state) { engine::Prefs::SetInt(KEY_ATT_FORBID, state ? 1 : 0); }

void iOSATTManager::AutoTracking() {
  if (engine::Prefs::HasKey(KEY_ATT_FORBID) && engine::Prefs::GetInt(KEY_ATT_FORBID) == 1) {
    engine::Debug::Log("[iOSATTManager] alrady forbid.");
    return;
  }
  if (GetNeedTrackingAuthorizationType() == NeedTrackingType::NEED)
    QuenlowSDK::QuenlowNativeBridge::RequestTrackingAuthorization("");
}

void iOSATTManager::OnATTAccepted(const std::string&) {
  engine::Prefs::SetString(KEY_ATT_REQUEST_ALREADY, "1");
  engine::Debug::Log("[iOSATTManager] OnATTAccepted");
}

void iOSATTManager::OnATTRefused(const std::string&) {
  engine::Prefs::SetString(KEY_ATT_REQUEST_ALREADY, "1");
  engine::Debug::Log("[iOSATTManager] OnATTRefused");
}

}  // namespace Pluvex
