// Whether the network can be reached, read from the system every few seconds on a thread of its own.
#pragma once
#include <cstdint>
#include <optional>

namespace engine {

enum class NetworkReachability : int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,  // a phone's mobile data
  ReachableViaLocalAreaNetwork = 2,    // wireless on a phone; any network on the desktop
};

class Reachability {
 public:
  // The last reading; the first call reads at once, then the player loop asks again every few seconds and
  // takes the answer in a later frame.
  static NetworkReachability internetReachability();
  // Reads now.
  static void Refresh();
  // Tests: what the system reading reports from now on (none: the system's own). Seen at the next
  // reading, as a real change would be.
  static void SetOverride(std::optional<NetworkReachability> value);
};

}  // namespace engine
