// Device facts: the UTC clock, the platform, identity, system texts and network state.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The protocol's platform enumeration (network/proto/common.proto), declared here to keep the
// generated header out of every includer.
namespace QuenlowSDK::Network::API::Protocol {
enum Platform : int;
}

namespace QuenlowSDK {

enum class NetworkStatus : int32_t { Unknown = 0, NoNetwork = 1, Cellular = 2, Wifi = 3 };
const char* NetworkStatusName(NetworkStatus status);

class DeviceHelper {
 public:
  // The device's UTC clock in milliseconds since 1970-01-01 00:00:00 UTC.
  static uint64_t CurrentTimeMillis();

  // The build's platform: the Android build, so Google (3).
  static Network::API::Protocol::Platform GetPlatform();
  // The stored device id when set; otherwise the machine's stable id, which is then stored.
  // The id kept in the save data once given; the machine's id on first use, then kept.
  static std::string GetDeviceId();
  // Where the device id is kept: the save data registers it. `get` answers "" for none; `set` keeps one.
  struct DeviceIdStore {
    std::function<std::string()> get;
    std::function<void(const std::string& id)> set;
  };
  static void SetDeviceIdStore(DeviceIdStore store);
  static const char* GetPlatformString() { return "Google"; }
  // The product's name, "/", the platform's name, "/", the app's version.
  static std::string GetUserAgent();
  // The product name the user agent carries; the game sets it with its identity.
  static void SetProductName(std::string name);
  static std::string GetAppVersion();
  static std::string GetOSName();
  static std::string GetOSVersion();
  static std::string GetResolution();
  static std::string GetLanguage();
  static std::string GetRegion() { return GetLanguage(); }
  static std::string GetCountry() { return GetLanguage(); }
  static std::string GetDeviceModel();
  static std::string GetCPU();
  static std::string GetDeviceType();
  // Megabytes.
  static int64_t GetTotalMemory();
  // The device's time zone by its standard name; "UNKNOWN" when it cannot be read.
  static std::string GetTimezone();
  static std::string GetSchemeParams() { return ""; }
  static bool IsNative() { return true; }
  static bool IsIOSOrAndroid() { return true; }
  static bool IsFullScreenIOS() { return false; }
  static bool IsFullScreenIOS_Portrait() { return false; }
  // Screen width / height, and whether that is at most 1.5.
  static float GetScreenWHRate();
  static bool IsWideScreenDevice();
  // Local notifications through the native activity; a failure is a warning and no effect.
  static void ScheduleLocalNotification(int32_t id, const std::string& title, const std::string& message,
                                        int32_t seconds, const std::string& sound);
  static void CancelNotification(int32_t id);
  // From the API client's reachability value: 0 NoNetwork, 1 Cellular, 2 Wifi, any other Unknown.
  static NetworkStatus GetNetworkStatus();
  static std::string GetLocalIp() { return "0.0.0.0"; }

  // The system's major and minor version, read once from its description: the API level after "API-" on
  // Android (minor 0), the first number elsewhere; a piece that is not a number reads as 0.
  struct OSVersion {
    int32_t major = 0;
    int32_t minor = 0;
  };
  static OSVersion ParseOSVersion(const std::string& description, bool android);
  static int32_t GetMainOSVersion();
  static int32_t GetSecondaryOSVersion();
};

}  // namespace QuenlowSDK
