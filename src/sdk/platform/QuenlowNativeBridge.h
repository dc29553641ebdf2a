// The game's one door to the native side of the app, through a replaceable device: the app's version and
// device type, identifiers, store, social and settings pages, the native sound pool, in-app update, sharing,
// the clipboard and the native ad path. The desktop device answers as the app does off Android: a fixed
// version code and name, no installed apps, no settings page opened. Operations of another platform's
// features keep fixed answers here, so callers need no platform tests.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Screen.h"

namespace QuenlowSDK {

// The native side of the app. Each method is the native call of the same name; the defaults are the
// desktop's answers.
class INativeDevice {
 public:
  virtual ~INativeDevice() = default;
  // Binds the native side with the ad-unit ids of this package (empty when there are none).
  virtual void initialize(const std::string& /*interstitialUnitId*/, const std::string& /*rewardedUnitId*/) {}
  virtual int32_t GetVersionCode() const = 0;
  virtual std::string GetVersionName() const = 0;
  virtual std::string getDeviceType() const { return "Desktop"; }

  virtual bool isAppInstalled(const std::string& /*packageName*/) const { return false; }
  virtual bool IsFacebookInstalled() const { return false; }
  virtual int32_t GetAndroidSDKVersion() const { return 0; }
  virtual void openNotificationSetting() {}
  virtual void popupPrivacy(const std::string& /*title*/, const std::string& /*message*/,
                            const std::string& /*linkTitle*/, const std::string& /*linkUrl*/,
                            const std::string& /*agreeTitle*/, const std::string& /*cancelTitle*/,
                            const std::string& /*gameObjectName*/) {}
  virtual void OpenFacebookAndroid(const std::string& /*facebookUrl*/, const std::string& /*pageId*/) {}
  // The tracking-permission prompt of the other platform: none here (-1), so nothing is asked or opened.
  virtual int32_t ATTStatus() const { return -1; }
  virtual void RequestTrackingAuthorization(const std::string& /*gameObjectName*/) {}
  virtual void OpenSettingIOS() {}
  virtual void openTwitterPage(const std::string& /*name*/, const std::string& /*pageId*/) {}
  virtual void openInstagramPage(const std::string& /*name*/, const std::string& /*pageId*/) {}
  // The native rating view of the other platform: none here.
  virtual void ShowRateUsViewController(const std::string& /*url*/, const std::string& /*title*/,
                                        const std::string& /*message*/, const std::string& /*rateButtonText*/,
                                        const std::string& /*laterButtonText*/, const std::string& /*noButtonText*/,
                                        const std::string& /*gameObjectName*/) {}

  // A stable id of the device (the desktop: the machine's stable id for this app).
  virtual std::string getDeviceId() const;
  virtual std::string getIMEI() const { return ""; }
  virtual std::string getAndroidID() const;
  virtual std::string getMacAddress() const { return ""; }

  // The native sound pool; the desktop has none (no sound loads or plays: -1).
  virtual int32_t loadSound(const std::string& /*soundName*/) { return -1; }
  virtual int32_t playSound(const std::string& /*soundName*/, bool /*loop*/) { return -1; }
  virtual void stopSound(int32_t /*soundId*/) {}
  virtual void PauseAllSound() {}
  virtual void ResumeAllSound() {}
  virtual void releaseSoundPool() {}
  virtual void initSoundPool(const std::string& /*path*/) {}
  virtual void testSound() {}
  virtual void RequestAppUpdate() {}
  // The vibrator as the haptics handler reaches it: the system's description (its "API-NN" is the API
  // level), the vibrator service (throws when it cannot be reached), whether the waveform effect class
  // loads, and the plain, waveform and legacy pattern "vibrate" calls. The desktop has no vibrator: it
  // reports API level 26 and hands the calls to the engine's haptics, which records them.
  virtual std::string operatingSystem() const;
  virtual void openVibrator() {}
  virtual bool hasVibrationEffect() const { return true; }
  virtual void vibrate(int64_t milliseconds);
  virtual void vibrateWaveform(const std::vector<int64_t>& durations, const std::vector<int32_t>& amplitudes,
                               int32_t repeat);
  virtual void vibratePattern(const std::vector<int64_t>& durations, int32_t repeat);

  virtual bool FBMessagerShare(const std::string& /*linkUrl*/, const std::string& /*imageUrl*/,
                               const std::string& /*pageId*/, const std::string& /*title*/,
                               const std::string& /*subTitle*/, const std::string& /*buttonText*/) {
    return false;
  }
  virtual bool isFaceBookAccessTokenActive() const { return false; }
  virtual bool isFacebookDataAccessExpired() const { return false; }
  virtual void reauthorizeFacebookDataAccess() {}
  // The social SDK's token refresh: `answered` runs when it answers, whatever the result.
  virtual void refreshCurrentAccessToken(std::function<void()> answered) {
    if (answered) answered();
  }
  virtual bool isUserNotificationEnabled() const { return true; }

  // The desktop keeps the clipboard's text in the process.
  virtual void copy(const std::string& text) { clipboard_ = text; }
  virtual std::string paste() const { return clipboard_; }

  // The activity's local notifications (the desktop's notification service is not this one: no effect).
  virtual void ScheduleLocalNotification(const std::string& /*id*/, const std::string& /*title*/,
                                         const std::string& /*message*/, const std::string& /*seconds*/) {}
  virtual void CancelNotification(const std::string& /*id*/) {}
  // The advertising identifier, answered once: the desktop has none (a failed answer).
  virtual void requestAdvertisingIdentifier(
      std::function<void(const std::string& adid, bool success, const std::string& error)> answer) {
    if (answer) answer("", false, "advertising id not available on this device");
  }

  virtual void requestAndLoadInterstitialAd() {}
  virtual bool isInterstitialAdReady() const { return false; }
  virtual void tryShowInterstitialAd() {}
  virtual void requestAndLoadRVAd() {}
  virtual bool isRVAdReady() const { return false; }
  virtual void tryShowRVAd() {}

 private:
  std::string clipboard_;
};

// The desktop build: version code 1 and the application's version text.
class DesktopNativeDevice : public INativeDevice {
 public:
  int32_t GetVersionCode() const override { return 1; }
  std::string GetVersionName() const override;
};

class QuenlowNativeBridge {
 public:
  // The name of the enciphered ad-unit resource.
  static constexpr const char* kAdUnitResource = "AppLovinSetting";
  struct AdUnits {
    std::string interstitial;
    std::string rewarded;
  };
  // The ad-unit table's text (enciphered with EncryptDecrypt): the "inter-a" and "rv-a" of the first row whose
  // "package" is `packageName`. No row for it gives empty ids; a text that does not decipher or parse, or a row
  // without its five members, is one line naming `where` and empty ids.
  static AdUnits ReadAdUnits(const std::string& enciphered, const std::string& packageName,
                             const std::string& where = kAdUnitResource);
  // The ids the native side was initialised with (read from the resource on first use).
  static AdUnits InitializedAdUnits();

  static bool IsAppInstalled(const std::string& packageName);
  static bool IsFacebookInstalled();
  static int32_t GetAndroidSDKVersion();
  static void OpenSettingIOS() { Device().OpenSettingIOS(); }
  static void OpenNotifycationSetting();
  static void OpenAppStoreRate(const std::string& /*rateUrl*/) {}
  static void SaveDataToKeyChain(const std::string& /*key*/, const std::string& /*data*/) {}
  static bool IsNotificationPermissionOpen() { return true; }
  static std::string GetDataFromKeyChain(const std::string& /*key*/) { return ""; }
  static void ShowRateUsViewController(const std::string& url, const std::string& title, const std::string& message,
                                       const std::string& rateButtonText, const std::string& laterButtonText,
                                       const std::string& noButtonText, const std::string& gameObjectName);
  static void ShowPrivacy(const std::string& title, const std::string& message, const std::string& linkTitle,
                          const std::string& linkUrl, const std::string& agreeTitle, const std::string& cancelTitle,
                          const std::string& gameObjectName);
  static void OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId);
  static void OpenTwitterAndroid(const std::string& name, const std::string& pageId);
  static void OpenInstagramAndroid(const std::string& name, const std::string& pageId);
  static std::string GetVersionName();
  static int32_t GetVersionCode();
  static std::string getDeivceId();
  static std::string getIMEI();
  static std::string getAndroidID();
  static std::string getMacAddress();
  static std::string getDeviceType();
  static engine::ScreenOrientation GetScreenOrientation() { return engine::Screen::orientation(); }

  static int32_t LoadSound(const std::string& soundName);
  // -1 without a native call while sound is switched off in the audio manager.
  static int32_t PlaySound(const std::string& soundName, bool loop);
  static void StopSound(int32_t soundId);
  static void PauseAllSound();
  static void ResumeAllSound();
  static void ReleaseSoundPool();
  static void InitSound(const std::string& path);
  static void TestSound();
  static void RequestInAppUpdate();
  // The bound device, for the handlers that speak to the native side through it (haptics).
  static INativeDevice& Device();

  static bool FBMessagerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                              const std::string& title, const std::string& subTitle, const std::string& buttonText);
  static bool isFaceBookAccessTokenActive();
  static bool isFacebookDataAccessExpired();
  // Asks the native side, then refreshes the social token twice; `callback` learns whether the data access
  // is current afterwards.
  static void ReauthorizeFacebookDataAccess(std::function<void(bool)> callback);
  static bool IsUserNotificationEnabled();
  static bool NeedTrackingAuthorization() { return false; }
  static int32_t ATTStatus() { return Device().ATTStatus(); }
  static void RequestTrackingAuthorization(const std::string& gameObjectName) {
    Device().RequestTrackingAuthorization(gameObjectName);
  }
  static void Copy(const std::string& text);
  static std::string Paste();
  static bool IOSSAvailableFourteenFive() { return false; }

  // The activity's calls, with their texts as the activity takes them.
  static void ScheduleLocalNotification(const std::string& id, const std::string& title, const std::string& message,
                                        const std::string& seconds);
  static void CancelNotification(const std::string& id);
  static void RequestAdvertisingIdentifier(
      std::function<void(const std::string& adid, bool success, const std::string& error)> answer);

  static void RequestAndLoadInterstitialAd();
  static bool IsInterstitialAdReady();
  static void TryShowInterstitialAd();
  static void RequestAndLoadRVAd();
  static bool IsRVAdReady();
  static void TryShowRVAd();

  // Replaces the device (tests put a double in); null restores the desktop one, as a test reset does. The
  // next use initialises the new device.
  static void SetDevice(std::shared_ptr<INativeDevice> device);
};

}  // namespace QuenlowSDK
