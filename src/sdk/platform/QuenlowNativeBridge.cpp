// The native bridge: its device, initialised on first use with this package's ad-unit ids, the version
// and device type kept from then on; the desktop device until replaced, and again after a test reset.
#include "sdk/platform/QuenlowNativeBridge.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/Application.h"
#include "engine/media/Haptics.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/audio/AudioManager.h"
#include "sdk/util/DebugUtil.h"
#include "sdk/util/EncryptDecrypt.h"

namespace QuenlowSDK {

namespace {
// Forwards the static bridge calls to one replaceable native device held in shared state. Nearly
// every call goes through Bound, which on first use reads this package's ad-unit ids, initialises
// the device and caches its version and type. Later calls reach the device directly, while the
// version, type and ad-unit getters answer from the cache. SetDevice swaps the device and clears
// the initialised mark, so the next call runs the start-up again for the new one.
struct Bridge {
  std::shared_ptr<INativeDevice> device = std::make_shared<DesktopNativeDevice>();
  bool initialized = false;
  QuenlowNativeBridge::AdUnits adUnits;
  std::string versionName;
  int32_t versionCode = 0;
  std::string deviceType;
};
Bridge& bridge() {
  static Bridge b;
  return b;
}
// Its initialiser registers the hook during static initialisation; the value itself carries
// nothing.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] {
    QuenlowNativeBridge::SetDevice(nullptr);
  });
  return true;
}();

// The class's start-up, once per device: the ad-unit ids, then the native side's version and device type.
INativeDevice& Bound() {
  Bridge& b = bridge();
  if (!b.initialized) {
    // Set before the work below, so a bridge call made from inside the device's initialize gets
    // the device back instead of starting over. The start-up is therefore entered once per device.
    b.initialized = true;
    auto text = Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(QuenlowNativeBridge::kAdUnitResource);
    // Without the resource the device is still initialised, with two empty ids.
    b.adUnits = text ? QuenlowNativeBridge::ReadAdUnits(text->text, engine::Application::identifier())
                     : QuenlowNativeBridge::AdUnits{};
    // Must come before the three reads below, which ask a device that is already bound.
    b.device->initialize(b.adUnits.interstitial, b.adUnits.rewarded);
    b.versionName = b.device->GetVersionName();
    b.versionCode = b.device->GetVersionCode();
    b.deviceType = b.device->getDeviceType();
  }
  // The reference is good only while the bridge or another owner holds the device; after SetDevice
  // it may dangle, so fetch it anew rather than storing it.
  return *b.device;
}
}  // namespace

std::string INativeDevice::getDeviceId() const { return engine::SystemInfo::deviceUniqueIdentifier(); }
std::string INativeDevice::getAndroidID() const { return engine::SystemInfo::deviceUniqueIdentifier(); }
std::string DesktopNativeDevice::GetVersionName() const { return engine::Application::version(); }

// Deciphers the text, parses it as a JSON array and walks the rows in order until the package
// matches. Exceptions from any of these steps end in the one catch, so the caller gets ids or
// empty ones and no throw.
QuenlowNativeBridge::AdUnits QuenlowNativeBridge::ReadAdUnits(const std::string& enciphered,
                                                              const std::string& packageName,
                                                              const std::string& where) {
  // All five are required of a row, though only the package and the two "-a" texts are used.
  static const char* const kMembers[] = {"package", "inter-i", "rv-i", "inter-a", "rv-a"};
  try {
    auto plain = Asset::EncryptDecrypt::Decrypt(enciphered);
    if (!plain) return {};
    auto rows = nlohmann::json::parse(*plain);
    if (!rows.is_array()) throw std::runtime_error("not an array of rows");
    for (const auto& row : rows) {
      if (!row.is_object()) throw std::runtime_error("a row is not an object");
      // Checked before the package is compared, so a bad row ahead of the wanted one costs the
      // ids, while a bad row after it is never reached. With rows A, bad B and C, package A gets
      // its ids and package C gets none.
      for (const char* member : kMembers)
        if (!row.contains(member) || !row[member].is_string())
          throw std::runtime_error(std::string("a row lacks the text \"") + member + "\"");
      // The first match wins; a later row for the same package is not read.
      if (row["package"].get<std::string>() == packageName)
        return {row["inter-a"].get<std::string>(), row["rv-a"].get<std::string>()};
    }
  } catch (const std::exception& e) {
    DebugUtil::LogError(where + ": unreadable ad-unit table, no ad-unit ids (" + e.what() + ")");
  }
  // Reached both when no row matches and after a logged failure.
  return {};
}

QuenlowNativeBridge::AdUnits QuenlowNativeBridge::InitializedAdUnits() {
  // Called for its start-up alone; without it the cache read next could be empty or belong to the
  // device before a swap.
  Bound();
  return bridge().adUnits;
}

bool QuenlowNativeBridge::IsAppInstalled(const std::string& packageName) { return Bound().isAppInstalled(packageName); }
bool QuenlowNativeBridge::IsFacebookInstalled() { return Bound().IsFacebookInstalled(); }
int32_t QuenlowNativeBridge::GetAndroidSDKVersion() { return Bound().GetAndroidSDKVersion(); }
void QuenlowNativeBridge::OpenNotifycationSetting() { Bound().openNotificationSetting(); }
void QuenlowNativeBridge::ShowRateUsViewController(const std::string& url, const std::string& title,
                                                   const std::string& message, const std::string& rateButtonText,
                                                   const std::string& laterButtonText, const std::string& noButtonText,
                                                   const std::string& gameObjectName) {
  Bound().ShowRateUsViewController(url, title, message, rateButtonText, laterButtonText, noButtonText, gameObjectName);
}
void QuenlowNativeBridge::ShowPrivacy(const std::string& title, const std::string& message,
                                      const std::string& linkTitle, const std::string& linkUrl,
                                      const std::string& agreeTitle, const std::string& cancelTitle,
                                      const std::string& gameObjectName) {
  Bound().popupPrivacy(title, message, linkTitle, linkUrl, agreeTitle, cancelTitle, gameObjectName);
}
void QuenlowNativeBridge::OpenFacebookAndroid(const std::string& facebookUrl, const std::string& pageId) {
  Bound().OpenFacebookAndroid(facebookUrl, pageId);
}
void QuenlowNativeBridge::OpenTwitterAndroid(const std::string& name, const std::string& pageId) {
  Bound().openTwitterPage(name, pageId);
}
void QuenlowNativeBridge::OpenInstagramAndroid(const std::string& name, const std::string& pageId) {
  Bound().openInstagramPage(name, pageId);
}
std::string QuenlowNativeBridge::GetVersionName() {
  Bound();
  return bridge().versionName;
}
int32_t QuenlowNativeBridge::GetVersionCode() {
  Bound();
  return bridge().versionCode;
}
std::string QuenlowNativeBridge::getDeivceId() { return Bound().getDeviceId(); }
std::string QuenlowNativeBridge::getIMEI() { return Bound().getIMEI(); }
std::string QuenlowNativeBridge::getAndroidID() { return Bound().getAndroidID(); }
std::string QuenlowNativeBridge::getMacAddress() { return Bound().getMacAddress(); }
std::string QuenlowNativeBridge::getDeviceType() {
  Bound();
  return bridge().deviceType;
}

int32_t QuenlowNativeBridge::LoadSound(const std::string& soundName) { return Bound().loadSound(soundName); }
int32_t QuenlowNativeBridge::PlaySound(const std::string& soundName, bool loop) {
  // Tested before Bound, so a muted call does not even start the native side.
  if (Audio::AudioManager::SoundClose()) return -1;
  return Bound().playSound(soundName, loop);
}
INativeDevice& QuenlowNativeBridge::Device() { return Bound(); }

// Puts the API level ahead of the engine's own text, so a search for "API-" finds 26 first, even
// if that text holds another level.
std::string INativeDevice::operatingSystem() const {
  return "Desktop / API-26 (" + engine::SystemInfo::operatingSystem() + ")";
}
void INativeDevice::vibrate(int64_t milliseconds) { engine::Haptics::Vibrate(milliseconds); }
void INativeDevice::vibrateWaveform(const std::vector<int64_t>& durations, const std::vector<int32_t>& amplitudes,
                                    int32_t repeat) {
  engine::Haptics::Vibrate(durations, amplitudes, repeat);
}
void INativeDevice::vibratePattern(const std::vector<int64_t>& durations, int32_t repeat) {
  // The empty amplitude list is what tells a legacy pattern from a waveform in the engine call.
  engine::Haptics::Vibrate(durations, {}, repeat);
}

void QuenlowNativeBridge::StopSound(int32_t soundId) { Bound().stopSound(soundId); }
void QuenlowNativeBridge::PauseAllSound() { Bound().PauseAllSound(); }
void QuenlowNativeBridge::ResumeAllSound() { Bound().ResumeAllSound(); }
void QuenlowNativeBridge::ReleaseSoundPool() { Bound().releaseSoundPool(); }
void QuenlowNativeBridge::InitSound(const std::string& path) {
  DebugUtil::Log("InitSound " + path);
  Bound().initSoundPool(path);
}
void QuenlowNativeBridge::TestSound() { Bound().testSound(); }
void QuenlowNativeBridge::RequestInAppUpdate() { Bound().RequestAppUpdate(); }

bool QuenlowNativeBridge::FBMessagerShare(const std::string& linkUrl, const std::string& imageUrl,
                                          const std::string& pageId, const std::string& title,
                                          const std::string& subTitle, const std::string& buttonText) {
  return Bound().FBMessagerShare(linkUrl, imageUrl, pageId, title, subTitle, buttonText);
}
bool QuenlowNativeBridge::isFaceBookAccessTokenActive() { return Bound().isFaceBookAccessTokenActive(); }
bool QuenlowNativeBridge::isFacebookDataAccessExpired() { return Bound().isFacebookDataAccessExpired(); }
// Starts the native reauthorisation, then chains two token refreshes and reads the expiry only
// after the second answer. A device that answers at once, as the desktop one does, runs the
// callback before this returns, there with true; one that never answers never runs it.
void QuenlowNativeBridge::ReauthorizeFacebookDataAccess(std::function<void(bool)> callback) {
  INativeDevice& device = Bound();
  device.reauthorizeFacebookDataAccess();
  // The device is held so that a reply after a device swap still reaches the one that was asked.
  std::shared_ptr<INativeDevice> held = bridge().device;
  // The pending answer owns the device, so it stays alive until the chain ends even if SetDevice
  // drops it meanwhile.
  held->refreshCurrentAccessToken([held, callback = std::move(callback)] {
    // The callback is copied here, not moved, because captures are const inside a lambda that is
    // not mutable.
    held->refreshCurrentAccessToken([held, callback] {
      // An empty callback is allowed; the refreshes still run.
      if (callback) callback(!held->isFacebookDataAccessExpired());
    });
  });
}
bool QuenlowNativeBridge::IsUserNotificationEnabled() { return Bound().isUserNotificationEnabled(); }
void QuenlowNativeBridge::Copy(const std::string& text) { Bound().copy(text); }
std::string QuenlowNativeBridge::Paste() { return Bound().paste(); }

void QuenlowNativeBridge::ScheduleLocalNotification(const std::string& id, const std::string& title,
                                                    const std::string& message, const std::string& seconds) {
  Bound().ScheduleLocalNotification(id, title, message, seconds);
}
void QuenlowNativeBridge::CancelNotification(const std::string& id) { Bound().CancelNotification(id); }
void QuenlowNativeBridge::RequestAdvertisingIdentifier(
    std::function<void(const std::string& adid, bool success, const std::string& error)> answer) {
  Bound().requestAdvertisingIdentifier(std::move(answer));
}

void QuenlowNativeBridge::RequestAndLoadInterstitialAd() { Bound().requestAndLoadInterstitialAd(); }
bool QuenlowNativeBridge::IsInterstitialAdReady() { return Bound().isInterstitialAdReady(); }
void QuenlowNativeBridge::TryShowInterstitialAd() { Bound().tryShowInterstitialAd(); }
void QuenlowNativeBridge::RequestAndLoadRVAd() { Bound().requestAndLoadRVAd(); }
bool QuenlowNativeBridge::IsRVAdReady() { return Bound().isRVAdReady(); }
void QuenlowNativeBridge::TryShowRVAd() { Bound().tryShowRVAd(); }


// Takes shared ownership of the new device and lets go of the old one, which is destroyed unless
// someone else holds it. Nothing native is called here.
void QuenlowNativeBridge::SetDevice(std::shared_ptr<INativeDevice> replacement) {
  Bridge& b = bridge();
  // Null makes a fresh desktop device, so text copied to the earlier one's clipboard is gone.
  b.device = replacement ? std::move(replacement) : std::make_shared<DesktopNativeDevice>();
  // The old version, type and ids stay in place until the next Bound overwrites them; the getters
  // call it first, so they do not return the old values.
  b.initialized = false;
}

}  // namespace QuenlowSDK
