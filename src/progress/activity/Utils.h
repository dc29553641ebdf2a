// Static helpers of the live-activity framework: the activity clock, the two log lines, day numbers and
// whether a locally cached configuration is still fresh.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Activity {

class Utils {
 public:
  static constexpr uint64_t kMillisecondsPerDay = 86400000ULL;

  // Information and error lines, prefixed "Activity -> ".
  static void L(std::string_view log);
  static void E(std::string_view log);

  // The activity clock: the device's UTC milliseconds corrected by the offset the API client learned from the
  // server.
  static uint64_t GetServerTime();
  static uint64_t GetDayByMillisecond(uint64_t millisecond) { return millisecond / kMillisecondsPerDay; }

  // Fresh while the device's UTC seconds are below `timestamp` + `CdTime` (both seconds, `timestamp` ≥ 1).
  static bool IsLocalConfigValid(int64_t timestamp, int32_t CdTime);
  static bool IsLocalConfigValid(const std::string* timeout, int32_t CdTime);

  // Whether the client-defined scheduler knows the activity type; false without a scheduler.
  static bool IsActivityValid(const std::string& activityType);

  template <typename Map>
  static void AddAllKVPFrom(Map& dest, const Map& source) {
    for (const auto& [key, value] : source) dest[key] = value;
  }
};

}  // namespace Activity
