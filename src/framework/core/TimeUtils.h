// The framework's time-stamp and duration texts.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"

namespace Framework {

class TimeUtils {
 public:
  // UTC milliseconds and seconds since the epoch.
  static uint64_t GetTimeStampMilliseconds();
  static uint64_t GetTimeStamp();
  // The UTC instant of a millisecond stamp.
  static engine::WallClock::DateTime GetDateTime(int64_t timeStamp);
  // A UTC instant in local time as "yyyy-MM-dd  HH:mm:ss".
  static std::string GetDateTimeString(const engine::WallClock::DateTime& utc);
  static std::string GetDateByTimeStamp(int64_t timeStamp);
  static std::string GetTimeString(int32_t second, bool shortStr);
};

class TimeSpanExtensions {
 public:
  static std::string GetTimeStringByHourMinSec(int64_t sec);
  static std::string GetTimeStringBy_DHMS(int64_t sec);
  static std::string GetDateTimeString(int64_t sec);
};

}  // namespace Framework
