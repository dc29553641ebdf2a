// Time stamps and duration texts of the framework.
#include "framework/core/TimeUtils.h"

#include <algorithm>

#include "framework/utils/TextFormat.h"
#include "sdk/util/Utils.h"

namespace Framework {

using namespace engine::WallClock;

// Reads the SDK clock as unsigned stamps and turns instants and durations into text. A negative
// clock reading becomes 0, because the cast to uint64_t would make it a huge number. Date texts go
// from a stamp to a UTC DateTime and back to milliseconds for the local shift, while most duration
// texts are plain integer division of seconds.
uint64_t TimeUtils::GetTimeStampMilliseconds() {
  int64_t ms = QuenlowSDK::Utils::GetTimeStamp();
  return ms < 0 ? 0 : static_cast<uint64_t>(ms);
}

uint64_t TimeUtils::GetTimeStamp() { return GetTimeStampMilliseconds() / 1000; }

DateTime TimeUtils::GetDateTime(int64_t timeStamp) { return ToDateTime(timeStamp); }

// The shift to local time is done on milliseconds, so a change of day, month or year comes out of
// ToDateTime and needs no carry here.
std::string TimeUtils::GetDateTimeString(const DateTime& utc) {
  int64_t ms = FromDateTime(utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, utc.millisecond);
  return TextFormat::FormatDateTime(ToDateTime(UtcToLocalMs(ms)), "yyyy-MM-dd  HH:mm:ss");
}

std::string TimeUtils::GetDateByTimeStamp(int64_t timeStamp) { return GetDateTimeString(GetDateTime(timeStamp)); }

// Shows the two largest units, or just the largest when shortStr is set: 90061 gives 25 hours and
// 1 day, so "1d01h" or "1d"; 3700 gives "1h01m"; 59 gives "0m59s" or "0m".
std::string TimeUtils::GetTimeString(int32_t second, bool shortStr) {
  int32_t hours = second / 3600;
  int32_t minutes = (second % 3600) / 60;
  int32_t days = second / 86400;
  if (hours != 0 && days > 0)
    return shortStr ? TextFormat::Format("{0}d", days) : TextFormat::Format("{0}d{1:d2}h", days, hours - days * 24);
  if (hours != 0) return shortStr ? TextFormat::Format("{0}h", hours) : TextFormat::Format("{0}h{1:d2}m", hours, minutes);
  return shortStr ? TextFormat::Format("{0}m", minutes) : TextFormat::Format("{0}m{1:d2}s", minutes, second % 60);
}

// Hours are not wrapped into days, so 90000 gives "25:00:00"; negative input counts as 0.
std::string TimeSpanExtensions::GetTimeStringByHourMinSec(int64_t sec) {
  sec = std::max<int64_t>(sec, 0);
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", sec / 3600, (sec / 60) % 60, sec % 60);
}

// Hours wrap at 24 here: 90061 gives "1D:01:01:01".
std::string TimeSpanExtensions::GetTimeStringBy_DHMS(int64_t sec) {
  sec = std::max<int64_t>(sec, 0);
  return TextFormat::Format("{0}D:{1:D2}:{2:D2}:{3:D2}", sec / 86400, (sec / 3600) % 24, (sec / 60) % 60, sec % 60);
}

std::string TimeSpanExtensions::GetDateTimeString(int64_t sec) {
  DateTime t = QuenlowSDK::Utils::ParseTime(sec);
  return TextFormat::Format("{0}/{1}/{2} {3:D2}:{4:D2}:{5:D2}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace Framework
