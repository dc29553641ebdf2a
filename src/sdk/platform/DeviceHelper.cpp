// Device facts of the desktop the game runs on.
#include "sdk/platform/DeviceHelper.h"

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

NetworkStatus DeviceHelper::GetNetworkStatus() {
  using Network::API::APIManager;
  if (!APIManager::HasInstance()) return NetworkStatus::NoNetwork;
  return APIManager::Instance()->HasNetwork() ? NetworkStatus::Wifi : NetworkStatus::NoNetwork;
}

}  // namespace QuenlowSDK
