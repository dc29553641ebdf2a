// Reachability from the machine's interfaces: up, running, not loopback and holding an address.
#include "engine/platform/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
struct ReachState {
  bool read = false;
  NetworkReachability value = NetworkReachability::NotReachable;
  std::optional<NetworkReachability> override;
  float lastRead = 0;
};
ReachState& state() {
  static ReachState s;
  return s;
}

NetworkReachability ReadSystem() {
  if (state().override) return *state().override;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
    if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
      continue;
    up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

const bool hooked = [] {
  Application::AddLoopHook(LoopPhase::Input, [] {
    auto& s = state();
    if (s.read && Time::realtimeSinceStartup() - s.lastRead >= 1.0f) Reachability::Refresh();
  });
  Application::AddResetHook([] { state() = ReachState{}; });
  return true;
}();
}  // namespace

NetworkReachability Reachability::internetReachability() {
  if (!state().read) Refresh();
  return state().value;
}

void Reachability::Refresh() {
  auto& s = state();
  s.value = ReadSystem();
  s.read = true;
  s.lastRead = Time::realtimeSinceStartup();
}

void Reachability::SetOverride(std::optional<NetworkReachability> value) { state().override = value; }

}  // namespace engine
