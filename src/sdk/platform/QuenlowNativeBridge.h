// The native side of the device, through a replaceable device: the app's version, the social app, the rating
// view and the native sound bank. On the desktop, the build's own values and no native services.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace QuenlowSDK {

// What the native side of the device reports about the app.
class INativeDevice {
 public:
  virtual ~INativeDevice() = default;
  virtual int32_t GetVersionCode() const = 0;
  virtual std::string GetVersionName() const = 0;
  // The social network's app, the native rating view and the native sound bank; a device without them
  // answers as the desktop does.
  virtual bool IsFacebookInstalled() const { return false; }
  virtual void OpenFacebookAndroid(const std::string& /*facebookUrl*/, const std::string& /*pageId*/) {}
  virtual void ShowRateUsViewController(const std::string& /*url*/, const std::string& /*title*/,
                                        const std::string& /*message*/, const std::string& /*rateButtonText*/,
                                        const std::string& /*laterButtonText*/, const std::string& /*noButtonText*/,
                                        const std::string& /*gameObjectName*/) {}
  virtual void PauseAllSound() {}
  virtual void ResumeAllSound() {}
};

// The desktop build: version code 1 and the application's version text.
class DesktopNativeDevice : public INativeDevice {
 public:
  int32_t GetVersionCode() const override { return 1; }
  std::string GetVersionName() const override;
};

class QuenlowNativeBridge {
 public:
  static int32_t GetVersionCode();
  static std::string GetVersionName();
  static bool IsFacebookInstalled();
  static void OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId);
  static void ShowRateUsViewController(const std::string& url, const std::string& title, const std::string& message,
                                       const std::string& rateButtonText, const std::string& laterButtonText,
                                       const std::string& noButtonText, const std::string& gameObjectName);
  static void PauseAllSound();
  static void ResumeAllSound();

  // Replaces the device (tests put a double in); null restores the desktop one, as a test reset does.
  static void SetDevice(std::shared_ptr<INativeDevice> device);
};

}  // namespace QuenlowSDK
