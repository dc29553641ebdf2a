// A native device double whose answers the test sets and which records what the game asked of it.
#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/platform/QuenlowNativeBridge.h"

namespace sdk_testing {

class ScriptedNativeDevice : public QuenlowSDK::INativeDevice {
 public:
  int32_t versionCode = 1;
  std::string versionName = "1.0.0";
  std::string deviceType = "TestPhone";
  std::string deviceId = "native-device";
  bool facebookInstalled = false;
  bool dataAccessExpired = false;
  bool accessTokenActive = true;
  int32_t nextSoundId = 10;
  // What the game asked of the native side, one entry a call: the name and its texts joined by '|'.
  std::vector<std::string> calls;
  // Token refreshes not yet answered; the test answers them in order.
  std::vector<std::function<void()>> pendingRefreshes;

  // The ad-unit ids of the native side's start-up, once per start-up.
  std::vector<std::string> initializedWith;
  void initialize(const std::string& inter, const std::string& rv) override {
    initializedWith.push_back(inter + "|" + rv);
  }
  int32_t GetVersionCode() const override { return versionCode; }
  std::string GetVersionName() const override { return versionName; }
  std::string getDeviceType() const override { return deviceType; }
  std::string getDeviceId() const override { return deviceId; }
  bool IsFacebookInstalled() const override { return facebookInstalled; }
  void openNotificationSetting() override { Note("openNotificationSetting", {}); }
  void OpenFacebookAndroid(const std::string& url, const std::string& pageId) override {
    Note("OpenFacebookAndroid", {url, pageId});
  }
  void ShowRateUsViewController(const std::string& url, const std::string& title, const std::string& message,
                                const std::string& rate, const std::string& later, const std::string& no,
                                const std::string& receiver) override {
    Note("ShowRateUsViewController", {url, title, message, rate, later, no, receiver});
  }
  int32_t playSound(const std::string& name, bool loop) override {
    Note("playSound", {name, loop ? "true" : "false"});
    return nextSoundId++;
  }
  void PauseAllSound() override { Note("PauseAllSound", {}); }
  void ResumeAllSound() override { Note("ResumeAllSound", {}); }
  bool isFaceBookAccessTokenActive() const override { return accessTokenActive; }
  bool isFacebookDataAccessExpired() const override { return dataAccessExpired; }
  void reauthorizeFacebookDataAccess() override { Note("reauthorizeFacebookDataAccess", {}); }
  void refreshCurrentAccessToken(std::function<void()> answered) override {
    Note("refreshCurrentAccessToken", {});
    pendingRefreshes.push_back(std::move(answered));
  }

  // The advertising identifier's answer; a failing activity throws from its calls.
  bool adidSuccess = false;
  std::string adid;
  bool activityFails = false;
  int adidRequests = 0;  // counted apart from the calls: the SDK's start-up asks for it
  void requestAdvertisingIdentifier(
      std::function<void(const std::string&, bool, const std::string&)> answer) override {
    ++adidRequests;
    answer(adidSuccess ? adid : "", adidSuccess, adidSuccess ? "" : "refused");
  }
  void ScheduleLocalNotification(const std::string& id, const std::string& title, const std::string& message,
                                 const std::string& seconds) override {
    if (activityFails) throw std::runtime_error("no activity");
    Note("ScheduleLocalNotification", {id, title, message, seconds});
  }
  void CancelNotification(const std::string& id) override {
    if (activityFails) throw std::runtime_error("no activity");
    Note("CancelNotification", {id});
  }

  // The vibrator: the system description the API level is read from, a service that cannot be reached, and
  // whether the waveform effect class loads. Vibrations are recorded as "vibrate|35",
  // "vibrateWaveform|0,20|0,40|-1" and "vibratePattern|0,20|-1".
  std::string os = "Android OS 10 / API-29 (QKQ1.190910.002)";
  bool vibratorFails = false;
  bool vibrationEffect = true;
  int vibratorOpened = 0;
  std::string operatingSystem() const override { return os; }
  void openVibrator() override {
    ++vibratorOpened;
    if (vibratorFails) throw std::runtime_error("no vibrator service");
  }
  bool hasVibrationEffect() const override { return vibrationEffect; }
  void vibrate(int64_t ms) override { Note("vibrate", {std::to_string(ms)}); }
  void vibrateWaveform(const std::vector<int64_t>& durations, const std::vector<int32_t>& amplitudes,
                       int32_t repeat) override {
    Note("vibrateWaveform", {Join(durations), Join(amplitudes), std::to_string(repeat)});
  }
  void vibratePattern(const std::vector<int64_t>& durations, int32_t repeat) override {
    Note("vibratePattern", {Join(durations), std::to_string(repeat)});
  }

  // Installs a new double as the bridge's device; a test reset takes it out again.
  static std::shared_ptr<ScriptedNativeDevice> Install() {
    auto device = std::make_shared<ScriptedNativeDevice>();
    QuenlowSDK::QuenlowNativeBridge::SetDevice(device);
    return device;
  }

 private:
  template <typename T>
  static std::string Join(const std::vector<T>& values) {
    std::string out;
    for (const auto& v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
  }
  void Note(const std::string& name, const std::vector<std::string>& texts) {
    std::string entry = name;
    for (const auto& t : texts) entry += "|" + t;
    calls.push_back(entry);
  }
};

}  // namespace sdk_testing
