// The desktop's version name is the application's version text.
#include "sdk/platform/QuenlowNativeBridge.h"

#include "engine/core/Application.h"

namespace QuenlowSDK {

std::string QuenlowNativeBridge::GetVersionName() { return engine::Application::version(); }

}  // namespace QuenlowSDK
