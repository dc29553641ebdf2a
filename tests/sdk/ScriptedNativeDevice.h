// A native device double whose answers the test sets.
#pragma once
#include <memory>
#include <string>

#include "sdk/platform/QuenlowNativeBridge.h"

namespace sdk_testing {

class ScriptedNativeDevice : public QuenlowSDK::INativeDevice {
 public:
  int32_t versionCode = 1;
  std::string versionName = "1.0.0";

  int32_t GetVersionCode() const override { return versionCode; }
  std::string GetVersionName() const override { return versionName; }

  // Installs a new double as the bridge's device; a test reset takes it out again.
  static std::shared_ptr<ScriptedNativeDevice> Install() {
    auto device = std::make_shared<ScriptedNativeDevice>();
    QuenlowSDK::QuenlowNativeBridge::SetDevice(device);
    return device;
  }
};

}  // namespace sdk_testing
