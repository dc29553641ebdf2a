// The native bridge's device: the desktop one until replaced, and again after a test reset.
#include "sdk/platform/QuenlowNativeBridge.h"

#include "engine/core/Application.h"

namespace QuenlowSDK {

namespace {
std::shared_ptr<INativeDevice>& device() {
  static std::shared_ptr<INativeDevice> d = std::make_shared<DesktopNativeDevice>();
  return d;
}
const bool resetHooked = [] {
  engine::Application::AddResetHook([] { QuenlowNativeBridge::SetDevice(nullptr); });
  return true;
}();
}  // namespace

std::string DesktopNativeDevice::GetVersionName() const { return engine::Application::version(); }

int32_t QuenlowNativeBridge::GetVersionCode() { return device()->GetVersionCode(); }
std::string QuenlowNativeBridge::GetVersionName() { return device()->GetVersionName(); }

void QuenlowNativeBridge::SetDevice(std::shared_ptr<INativeDevice> replacement) {
  device() = replacement ? std::move(replacement) : std::make_shared<DesktopNativeDevice>();
}

}  // namespace QuenlowSDK
