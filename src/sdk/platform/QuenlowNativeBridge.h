// The app's version as the native side reports it, through a replaceable device: on the desktop, the build's own values.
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

  // Replaces the device (tests put a double in); null restores the desktop one, as a test reset does.
  static void SetDevice(std::shared_ptr<INativeDevice> device);
};

}  // namespace QuenlowSDK
