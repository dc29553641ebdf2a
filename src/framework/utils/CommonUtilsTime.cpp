// Time stamps, day boundaries and countdown texts of CommonUtils.
#include "framework/utils/CommonUtilsTime.h"

#include <algorithm>
#include <cstdio>

#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "framework/core/ServiceHooks.h"

namespace CommonUtils {

using namespace engine::WallClock;

namespace {
// Converts between time stamps, calendar days and countdown texts, all in milliseconds unless a
// name or parameter says seconds. Day arithmetic cuts a stamp down to its midnight with DateOnly
// and then adds or compares whole days. "Now" exists on two scales, UTC and local, and the day and
// clock functions below use the local one, so the stamps handed to them must be local too. Two of
// the longer text functions share Decompose, while the others divide for themselves.
constexpr int64_t kDayMs = 86400000;

int64_t LocalNowMs() { return UtcToLocalMs(NowUtcMs()); }
// The double remainder rounds down for negative stamps as well: -1 gives the midnight before zero,
// where a single remainder would give 0.
int64_t DateOnly(int64_t ms) { return ms - (((ms % kDayMs) + kDayMs) % kDayMs); }
int64_t ToMs(const DateTime& d) { return FromDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond); }
std::string Word(const char* key) { return Framework::ServiceHooks::Localize(key); }

struct Parts {
  int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
};
// Negative input counts as 0 and part seconds are dropped. 90061000 ms is 90061 s: first 1501 min
// 1 s, then 25 h 1 min, then 1 day 1 h 1 min 1 s.
Parts Decompose(int64_t l) {
  Parts p;
  int64_t total = std::max<int64_t>(l, 0) / 1000;
  p.seconds = total;
  if (total >= 60) {
    p.minutes = total / 60;
    p.seconds = total % 60;
  }
  if (total >= 3600) {
    p.minutes %= 60;
    p.hours = total / 3600;
  }
  if (total >= 86400) {
    p.hours %= 24;
    p.days = total / 86400;
  }
  return p;
}
}  // namespace

int64_t GetTimeStamp() { return NowUtcMs(); }
int64_t GetUTCTime() { return NowUtcMs(); }
int64_t GetCurTime() { return LocalNowMs(); }
int64_t ConvertDateTimeToTimeStamp(const DateTime& date) { return ToMs(date); }
DateTime ConvertFromUnixTimestamp(uint64_t timestamp) { return ToDateTime(static_cast<int64_t>(timestamp)); }
DateTime GetTodayZero() { return ToDateTime(DateOnly(LocalNowMs())); }
int32_t GetTotalDays(uint64_t milliseconds) { return static_cast<int32_t>(milliseconds / static_cast<uint64_t>(kDayMs)); }
uint64_t GetDayBySeconds(uint64_t seconds) { return seconds / 86400; }

std::string GetCurTimeStampStr() {
  DateTime now = LocalNow();
  return TextFormat::Format("{0}:{1}:{2}.{3}", now.hour, now.minute, now.second, now.millisecond);
}

std::string ConvertDateNumber(int32_t number) { return number > 9 ? std::to_string(number) : "0" + std::to_string(number); }

// The day turns at 3 o'clock: 02:59 on the 10th gives the 9th, 03:00 gives the 10th. The result is
// that day's midnight, not its 3 o'clock.
DateTime Get3ClockAdjustDay(const DateTime& dt) {
  int64_t ms = ToMs(dt);
  int64_t day = DateOnly(ms);
  if (ms < day + 3 * 3600000) day -= kDayMs;
  return ToDateTime(day);
}

// True when n_day has a later date than cur_day; the time of day plays no part.
bool IsDateTimeNextDayLeast(const DateTime& n_day, const DateTime& cur_day) {
  // Compared as (year, day of year), so a later year is never "before" across the turn of a year.
  if (cur_day.year != n_day.year) return cur_day.year < n_day.year;
  return cur_day.dayOfYear < n_day.dayOfYear;
}

// Takes the hour on the following day, even when it is still ahead today: the 10th at 01:00 with
// clock 3 gives the 11th at 03:00.
int64_t TimeOnNextClock(const DateTime& dt, int32_t next_clock) {
  return DateOnly(ToMs(dt)) + kDayMs + static_cast<int64_t>(next_clock) * 3600000;
}

bool IsTimeOverNextClock(int64_t timestamp, int32_t next_clock) {
  return LocalNowMs() >= TimeOnNextClock(ToDateTime(timestamp), next_clock);
}

// Turns negative once that moment has passed.
TimeSpan TimeDiffToNextClock(int64_t timestamp, int32_t next_clock) {
  return TimeSpan{TimeOnNextClock(ToDateTime(timestamp), next_clock) - LocalNowMs()};
}

// Counts midnights passed, not spans of 24 hours: a first run at 23:59 gives 1 two minutes later.
int32_t GetDayCountsFromInstallInLocal(int64_t localFirstRunTimestamp) {
  int64_t installDay = DateOnly(localFirstRunTimestamp);
  int64_t today = DateOnly(LocalNowMs());
  auto days = static_cast<int32_t>((today - installDay) / kDayMs);
  Log(TextFormat::Format("GetDayCountsFromInstallInLocal day interval {0}", days), ColorOfLog::black);
  return days;
}

std::string GetLeftTimeString(const TimeSpan& span) {
  // Short enough to stay inside the string: a countdown shown every second costs no allocation.
  char out[24];
  // Less than one full second left, or a time already past, shows the placeholder.
  if (span.milliseconds / 1000 <= 0) return "--:--";
  // Only the largest form is shown: 90061000 ms gives "01d", 3660000 gives "01h01m", 65000 gives
  // "01:05".
  if (span.Days() >= 1) {
    std::snprintf(out, sizeof out, "%02dd", span.Days());
  } else if (span.milliseconds >= 3600000) {
    std::snprintf(out, sizeof out, "%02dh%02dm", span.Hours(), span.Minutes());
  } else {
    std::snprintf(out, sizeof out, "%02d:%02d", span.Minutes(), span.Seconds());
  }
  return out;
}

std::string ConvertMSDiff2Time(int64_t ms) {
  // The limits end in 999 so that the form changes on a full second: 86400999 still reads "24h00m"
  // and 86401000 reads "2D", as a started day counts whole.
  if (ms > 86400999) return TextFormat::Format("{0}D", ms / 86400000 + 1);
  if (ms > 3600999) {
    int64_t hours = ms / 3600000;
    // Minutes left after the hours: 7500000 ms is 125 minutes, less 120, so "02h05m".
    return TextFormat::Format("{0:D2}h{1:D2}m", hours, ms / 60000 - 60 * hours);
  }
  int64_t minutes = ms / 60000;
  return TextFormat::Format("{0:D2}:{1:D2}", minutes, ms / 1000 - 60 * minutes);
}

std::string FormatLongToTimeStr(int64_t l, bool usingFullFormat) {
  Parts p = Decompose(l);
  if (p.days > 0) {
    std::string D = Word("&key.UI_common_time_d"), H = Word("&key.UI_common_time_h");
    if (usingFullFormat) return TextFormat::Format("{0}{1} {2:D2}:{3:D2}", p.days, D, p.hours, p.minutes);
    if (p.hours > 0) return TextFormat::Format("{0}{1} {2}{3}", p.days, D, p.hours, H);
    // With no full hour, 30 minutes or more round up to one: 1 day 45 minutes shows as 1 day 1
    // hour. Once there are hours, the minutes are dropped.
    if (p.minutes >= 30) return TextFormat::Format("{0}{1} 1{2}", p.days, D, H);
    return TextFormat::Format("{0}{1}", p.days, D);
  }
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", p.hours, p.minutes, p.seconds);
}

// Shows at most the two largest units. isShowS matters only below one hour: 125000 ms gives 2
// minutes 5 seconds with it and 2 minutes without.
std::string FormatPropItemTime(int64_t l, bool isShowS) {
  Parts p = Decompose(l);
  std::string D = Word("&key.UI_common_time_d"), H = Word("&key.UI_common_time_h");
  std::string M = Word("&key.UI_common_time_m"), S = Word("&key.UI_common_time_s");
  if (p.days > 0) {
    if (p.hours > 0) return TextFormat::Format("{0}{1} {2}{3}", p.days, D, p.hours, H);
    if (p.minutes >= 30) return TextFormat::Format("{0}{1} 1{2}", p.days, D, H);
    return TextFormat::Format("{0}{1}", p.days, D);
  }
  if (p.hours > 0) {
    if (p.minutes > 0) return TextFormat::Format("{0}{1} {2}{3}", p.hours, H, p.minutes, M);
    return TextFormat::Format("{0}{1}", p.hours, H);
  }
  if (p.minutes == 0) return TextFormat::Format("{0}{1}", p.seconds, S);
  if (isShowS && p.seconds > 0) return TextFormat::Format("{0}{1} {2}{3}", p.minutes, M, p.seconds, S);
  return TextFormat::Format("{0}{1}", p.minutes, M);
}

// num is in seconds, and the integer divisions drop the remainder before formatting: 90 shows 1
// minute. Hours don't turn into days, so 90000 shows 25 hours.
std::string GetLimitTimeNumText(int32_t num) {
  if (num < 60) return TextFormat::Format("{0:0.##}s", num);
  if (num < 3600) return TextFormat::Format("{0:0.##}", num / 60) + Word("&key.UI_common_time_m");
  int32_t hours = num / 3600, minutes = (num / 60) % 60;
  std::string text = TextFormat::Format("{0:0.##}", hours) + Word("&key.UI_common_time_h");
  if (minutes > 0) text += TextFormat::Format("{0:0.##}", minutes) + Word("&key.UI_common_time_m");
  return text;
}

}  // namespace CommonUtils
