// The analytics plug-in's event shortcut.
#include "framework/utils/CommonUtilsFireBase.h"

#include "sdk/plugins/SDK.h"

namespace CommonUtils {

void SendFireBaseEvent(const std::string& event_name, const std::string& info) {
  auto* sdk = Pluvex::SDK::GetInstance();
  if (sdk && sdk->firebasePlugin) sdk->firebasePlugin->TrackEvent(event_name, 0, info);
}

}  // namespace CommonUtils
