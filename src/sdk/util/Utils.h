// SDK utilities on the device clock.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"

namespace QuenlowSDK {

class Utils {
 public:
  // UTC milliseconds since 1970-01-01. Not local: delays, freezes and stored expiry times
  // must not jump when the zone's offset changes (summer time).
  static int64_t GetTimeStamp();
  // The UTC date-time 1970-01-01 00:00:00 UTC plus `seconds`.
  static engine::WallClock::DateTime ParseTime(int64_t seconds);
  // Milliseconds since 1970-01-01 UTC shown in the device's local time, in a date-time pattern.
  static std::string GetTimeStampDateString(int64_t timeStamp, const std::string& format);
};

}  // namespace QuenlowSDK
