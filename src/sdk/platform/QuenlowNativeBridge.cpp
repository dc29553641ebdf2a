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
bool QuenlowNativeBridge::IsFacebookInstalled() { return device()->IsFacebookInstalled(); }
void QuenlowNativeBridge::OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId) {
  device()->OpenFacebookAndroid(facebookUrl, pageId);
}
void QuenlowNativeBridge::ShowRateUsViewController(const std::string& url, const std::string& title,
                                                   const std::string& message, const std::string& rateButtonText,
                                                   const std::string& laterButtonText, const std::string& noButtonText,
                                                   const std::string& gameObjectName) {
  device()->ShowRateUsViewController(url, title, message, rateButtonText, laterButtonText, noButtonText, gameObjectName);
}
void QuenlowNativeBridge::PauseAllSound() { device()->PauseAllSound(); }
void QuenlowNativeBridge::ResumeAllSound() { device()->ResumeAllSound(); }

void QuenlowNativeBridge::SetDevice(std::shared_ptr<INativeDevice> replacement) {
  device() = replacement ? std::move(replacement) : std::make_shared<DesktopNativeDevice>();
}

}  // namespace QuenlowSDK
