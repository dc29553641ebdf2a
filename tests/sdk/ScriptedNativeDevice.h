// A native device double whose answers the test sets.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sdk/platform/QuenlowNativeBridge.h"

namespace sdk_testing {

class ScriptedNativeDevice : public QuenlowSDK::INativeDevice {
 public:
  int32_t versionCode = 1;
  std::string versionName = "1.0.0";

  int32_t GetVersionCode() const override { return versionCode; }
  std::string GetVersionName() const override { return versionName; }

  bool facebookInstalled = false;
  // What the game asked of the native side, one entry a call: the name and its texts joined by '|'.
  std::vector<std::string> calls;
  bool IsFacebookInstalled() const override { return facebookInstalled; }
  void OpenFacebookAndroid(const std::string& url, const std::string& pageId) override {
    calls.push_back("OpenFacebookAndroid|" + url + "|" + pageId);
  }
  void ShowRateUsViewController(const std::string& url, const std::string& title, const std::string& message,
                                const std::string& rate, const std::string& later, const std::string& no,
                                const std::string& receiver) override {
    calls.push_back("ShowRateUsViewController|" + url + "|" + title + "|" + message + "|" + rate + "|" + later + "|" +
                    no + "|" + receiver);
  }
  void PauseAllSound() override { calls.push_back("PauseAllSound"); }
  void ResumeAllSound() override { calls.push_back("ResumeAllSound"); }

  // Installs a new double as the bridge's device; a test reset takes it out again.
  static std::shared_ptr<ScriptedNativeDevice> Install() {
    auto device = std::make_shared<ScriptedNativeDevice>();
    QuenlowSDK::QuenlowNativeBridge::SetDevice(device);
    return device;
  }
};

}  // namespace sdk_testing
