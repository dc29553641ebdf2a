// Device facts of the desktop the game runs on.
#include "sdk/platform/DeviceHelper.h"

#include <charconv>
#include <regex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Screen.h"
#include "network/APIManager.h"
#include "network/proto/common.pb.h"

namespace QuenlowSDK {

const char* NetworkStatusName(NetworkStatus status) {
  switch (status) {
    case NetworkStatus::NoNetwork: return "NoNetwork";
    case NetworkStatus::Cellular: return "Cellular";
    case NetworkStatus::Wifi: return "Wifi";
    default: return "Unknown";
  }
}

uint64_t DeviceHelper::CurrentTimeMillis() {
  int64_t now = engine::WallClock::NowUtcMs();
  return now < 0 ? 0 : static_cast<uint64_t>(now);
}

Network::API::Protocol::Platform DeviceHelper::GetPlatform() { return Network::API::Protocol::PLATFORM_GOOGLE; }

namespace {
DeviceHelper::DeviceIdStore& IdStore() {
  static DeviceHelper::DeviceIdStore store;
  return store;
}
}  // namespace

void DeviceHelper::SetDeviceIdStore(DeviceIdStore store) { IdStore() = std::move(store); }

std::string DeviceHelper::GetDeviceId() {
  const std::string stored = IdStore().get ? IdStore().get() : std::string();
  if (!stored.empty()) return stored;
  const std::string& id = engine::SystemInfo::deviceUniqueIdentifier();
  if (IdStore().set) IdStore().set(id);
  return id;
}

std::string DeviceHelper::GetOSName() { return engine::SystemInfo::operatingSystem(); }
std::string DeviceHelper::GetOSVersion() { return engine::SystemInfo::operatingSystem(); }
std::string DeviceHelper::GetResolution() {
  return std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height());
}
std::string DeviceHelper::GetLanguage() { return engine::SystemInfo::systemLanguage(); }
std::string DeviceHelper::GetDeviceModel() { return engine::SystemInfo::deviceModel(); }
std::string DeviceHelper::GetDeviceType() { return "Desktop"; }
int64_t DeviceHelper::GetTotalMemory() { return engine::SystemInfo::systemMemorySize(); }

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
    if (!piece.empty()) pieces.push_back(piece);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  auto number = [](const std::string& piece) {
    int32_t value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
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
  if (!APIManager::HasInstance()) return NetworkStatus::NoNetwork;
  return APIManager::Instance()->HasNetwork() ? NetworkStatus::Wifi : NetworkStatus::NoNetwork;
}

}  // namespace QuenlowSDK
