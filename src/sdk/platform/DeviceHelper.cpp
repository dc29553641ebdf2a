// Device facts of the desktop the game runs on.
#include "sdk/platform/DeviceHelper.h"

#include <charconv>
#include <regex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Screen.h"
#include "network/APIManager.h"
#include "network/proto/common.pb.h"
#include "sdk/platform/QuenlowNativeBridge.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

// Answers questions about the device from the engine's clock, system and screen values and from
// the native bridge, and hands local notifications to that bridge. The system texts, screen size
// and memory are taken in one snapshot and the parsed OS version in another, both on first use, so
// later changes do not show in them. The id store and the product name are process-wide and filled
// through their setters; until then the machine's own id and an empty name serve.
const char* NetworkStatusName(NetworkStatus status) {
  switch (status) {
    case NetworkStatus::NoNetwork: return "NoNetwork";
    case NetworkStatus::Cellular: return "Cellular";
    case NetworkStatus::Wifi: return "Wifi";
    // Takes Unknown itself and a number cast to the type that names no member, such as 7.
    default: return "Unknown";
  }
}

uint64_t DeviceHelper::CurrentTimeMillis() {
  int64_t now = engine::WallClock::NowUtcMs();
  // A clock before 1970 is negative, and the cast alone would turn -1 into 18446744073709551615.
  return now < 0 ? 0 : static_cast<uint64_t>(now);
}

Network::API::Protocol::Platform DeviceHelper::GetPlatform() { return Network::API::Protocol::PLATFORM_GOOGLE; }

namespace {
DeviceHelper::DeviceIdStore& IdStore() {
  // Built on first call, so a store can be registered even during static initialisation.
  static DeviceHelper::DeviceIdStore store;
  return store;
}
}  // namespace

void DeviceHelper::SetDeviceIdStore(DeviceIdStore store) { IdStore() = std::move(store); }

std::string DeviceHelper::GetDeviceId() {
  // Either function may be unset, and calling an empty std::function throws, hence the tests here
  // and below.
  const std::string stored = IdStore().get ? IdStore().get() : std::string();
  if (!stored.empty()) return stored;
  const std::string& id = engine::SystemInfo::deviceUniqueIdentifier();
  if (IdStore().set) IdStore().set(id);
  return id;
}

namespace {
// The device's facts, read once on first use.
struct Facts {
  std::string osName = engine::SystemInfo::operatingSystem();
  std::string resolution = std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height());
  std::string language = engine::SystemInfo::systemLanguage();
  int32_t memory = static_cast<int32_t>(engine::SystemInfo::systemMemorySize());
  std::string model = engine::SystemInfo::deviceModel();
  std::string processor = engine::SystemInfo::processorType();
};
const Facts& facts() {
  static const Facts f;
  return f;
}
std::string& productName() {
  static std::string name;
  return name;
}
}  // namespace

std::string DeviceHelper::GetUserAgent() {
  // The name "Game" with version 1.2.0 gives "Game/Google/1.2.0".
  return productName() + "/" + GetPlatformString() + "/" + GetAppVersion();
}
void DeviceHelper::SetProductName(std::string name) { productName() = std::move(name); }
std::string DeviceHelper::GetAppVersion() { return engine::Application::version(); }
std::string DeviceHelper::GetOSName() { return facts().osName; }
std::string DeviceHelper::GetOSVersion() { return facts().osName; }
std::string DeviceHelper::GetResolution() { return facts().resolution; }
std::string DeviceHelper::GetLanguage() { return facts().language; }
std::string DeviceHelper::GetDeviceModel() { return facts().model; }
std::string DeviceHelper::GetCPU() { return facts().processor; }
// Kept by the bridge rather than in the snapshot, so it follows a device swap; the call may start
// the native side.
std::string DeviceHelper::GetDeviceType() { return QuenlowNativeBridge::getDeviceType(); }
int64_t DeviceHelper::GetTotalMemory() { return facts().memory; }

std::string DeviceHelper::GetTimezone() {
  try {
    std::string zone = engine::WallClock::Current().ZoneName();
    return zone.empty() ? "UNKNOWN" : zone;
  } catch (const std::exception&) {
    return "UNKNOWN";
  }
}

float DeviceHelper::GetScreenWHRate() {
  // Converted before dividing: 1080 by 1920 gives 0.5625, where whole-number division would give
  // 0.
  return static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
}
bool DeviceHelper::IsWideScreenDevice() { return GetScreenWHRate() <= 1.5f; }

void DeviceHelper::ScheduleLocalNotification(int32_t id, const std::string& title, const std::string& message,
                                             int32_t seconds, const std::string& /*sound*/) {
  try {
    QuenlowNativeBridge::ScheduleLocalNotification(std::to_string(id), title, message, std::to_string(seconds));
  } catch (const std::exception& e) {
    DebugUtil::LogWarning("{0}", e.what());
  }
}
void DeviceHelper::CancelNotification(int32_t id) {
  try {
    // The same decimal text that scheduling passes, so the notification scheduled as 42 is
    // cancelled as "42".
    QuenlowNativeBridge::CancelNotification(std::to_string(id));
  } catch (const std::exception& e) {
    DebugUtil::LogWarning("{0}", e.what());
  }
}

// Finds the version text, splits it at the dots and reads the leading pieces. "Desktop / API-26
// (x)" read as Android gives 26 and 0; "Mac OS X 10.15.7" read otherwise gives 10 and 15. Without
// a match or a digit both stay 0.
DeviceHelper::OSVersion DeviceHelper::ParseOSVersion(const std::string& description, bool android) {
  // "[\d.]": a class of digits and dots (a "|" in it would only add the bar).
  static const std::regex androidPattern("API-([\\d.]*)", std::regex::icase);
  static const std::regex otherPattern("[^\\d]*([\\d.]*)", std::regex::icase);
  OSVersion version;
  std::smatch match;
  if (!std::regex_search(description, match, android ? androidPattern : otherPattern)) return version;
  std::vector<std::string> pieces;
  std::string group = match[1].str();
  for (size_t start = 0; start <= group.size();) {
    size_t dot = group.find('.', start);
    std::string piece = group.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Empty pieces are dropped, so "10..3" splits into 10 and 3.
    if (!piece.empty()) pieces.push_back(piece);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  auto number = [](const std::string& piece) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be read; one too large for 32 bits also gives 0.
    return error == std::errc() && end == piece.data() + piece.size() ? value : 0;
  };
  if (!pieces.empty()) version.major = number(pieces[0]);
  if (!android && pieces.size() > 1) version.minor = number(pieces[1]);
  return version;
}

namespace {
// The build runs as the Android build (see GetPlatform).
const DeviceHelper::OSVersion& OSVersionOnce() {
  static const DeviceHelper::OSVersion version =
      DeviceHelper::ParseOSVersion(engine::SystemInfo::operatingSystem(), /*android=*/true);
  return version;
}
}  // namespace

int32_t DeviceHelper::GetMainOSVersion() { return OSVersionOnce().major; }
int32_t DeviceHelper::GetSecondaryOSVersion() { return OSVersionOnce().minor; }

NetworkStatus DeviceHelper::GetNetworkStatus() {
  using Network::API::APIManager;
  // Before the API client exists the answer is NoNetwork, not Unknown.
  if (!APIManager::HasInstance()) return NetworkStatus::NoNetwork;
  // The engine's reachability: 0 none, 1 mobile data, 2 a local network.
  switch (APIManager::Instance()->GetNetworkStatus()) {
    // The numberings differ: reachability 0 is NoNetwork, whose own value is 1, so a plain cast
    // would report Unknown.
    case 0: return NetworkStatus::NoNetwork;
    case 1: return NetworkStatus::Cellular;
    case 2: return NetworkStatus::Wifi;
    default: return NetworkStatus::Unknown;
  }
}

}  // namespace QuenlowSDK
