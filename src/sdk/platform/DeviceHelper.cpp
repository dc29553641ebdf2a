// Device facts of the desktop the game runs on, gathered once.
#include "sdk/platform/DeviceHelper.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Clock.h"
#include "engine/ui/Screen.h"
#include "network/APIManager.h"
#include "sdk/util/CommonRecord.h"

namespace QuenlowSDK {

namespace {
struct Facts {
  std::string osName, machineId, model;
  int64_t memoryMb = 0;
  Facts() {
    utsname u{};
    if (uname(&u) == 0) {
      osName = std::string(u.sysname) + " " + u.release;
      model = u.machine;
    }
    std::ifstream id("/etc/machine-id");
    std::getline(id, machineId);
    if (machineId.empty()) machineId = "desktop-" + std::to_string(gethostid());
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && size > 0) memoryMb = static_cast<int64_t>(pages) * size / (1024 * 1024);
  }
};
const Facts& facts() {
  static const Facts f;
  return f;
}
}  // namespace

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

std::string DeviceHelper::GetDeviceId() {
  auto* common = CommonRecord();
  if (common && !Text(common->DeviceId()).empty()) return *common->DeviceId();
  const std::string& id = facts().machineId;
  if (common) common->SetDeviceId(id);
  return id;
}

std::string DeviceHelper::GetOSName() { return facts().osName; }
std::string DeviceHelper::GetOSVersion() { return facts().osName; }
std::string DeviceHelper::GetResolution() {
  return std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height());
}
std::string DeviceHelper::GetLanguage() { return "English"; }
std::string DeviceHelper::GetDeviceModel() { return facts().model; }
std::string DeviceHelper::GetDeviceType() { return "Desktop"; }
int64_t DeviceHelper::GetTotalMemory() { return facts().memoryMb; }

NetworkStatus DeviceHelper::GetNetworkStatus() {
  using Network::API::APIManager;
  if (!APIManager::HasInstance()) return NetworkStatus::NoNetwork;
  return APIManager::Instance()->HasNetwork() ? NetworkStatus::Wifi : NetworkStatus::NoNetwork;
}

}  // namespace QuenlowSDK
