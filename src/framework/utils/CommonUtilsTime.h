// Time stamps in the UTC and local wall-clock conventions, day boundaries and countdown texts.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Clock.h"

namespace CommonUtils {

using DateTime = engine::WallClock::DateTime;

// A signed span in milliseconds with the usual components and totals.
struct TimeSpan {
  int64_t milliseconds = 0;
  int32_t Days() const { return static_cast<int32_t>(milliseconds / 86400000); }
  int32_t Hours() const { return static_cast<int32_t>((milliseconds / 3600000) % 24); }
  int32_t Minutes() const { return static_cast<int32_t>((milliseconds / 60000) % 60); }
  int32_t Seconds() const { return static_cast<int32_t>((milliseconds / 1000) % 60); }
  double TotalDays() const { return milliseconds / 86400000.0; }
  double TotalHours() const { return milliseconds / 3600000.0; }
  double TotalSeconds() const { return milliseconds / 1000.0; }
  double TotalMilliseconds() const { return static_cast<double>(milliseconds); }
};

// UTC stamps: milliseconds since the epoch, whatever the zone and its summer time.
int64_t GetTimeStamp();
int64_t GetUTCTime();
// Local wall-clock stamp: the local date-time counted from the epoch as if it were UTC.
int64_t GetCurTime();
int64_t ConvertDateTimeToTimeStamp(const DateTime& date);
DateTime ConvertFromUnixTimestamp(uint64_t timestamp);
DateTime GetTodayZero();
int32_t GetTotalDays(uint64_t milliseconds);
uint64_t GetDayBySeconds(uint64_t seconds);
std::string GetCurTimeStampStr();
std::string ConvertDateNumber(int32_t number);

DateTime Get3ClockAdjustDay(const DateTime& dt);
bool IsDateTimeNextDayLeast(const DateTime& n_day, const DateTime& cur_day);
bool IsTimeOverNextClock(int64_t timestamp, int32_t next_clock);
int64_t TimeOnNextClock(const DateTime& dt, int32_t next_clock);
TimeSpan TimeDiffToNextClock(int64_t timestamp, int32_t next_clock);
// Days since install; the first-run stamp comes from the main save record.
int32_t GetDayCountsFromInstallInLocal(int64_t localFirstRunTimestamp);

std::string GetLeftTimeString(const TimeSpan& span);
std::string ConvertMSDiff2Time(int64_t ms);
std::string FormatLongToTimeStr(int64_t l, bool usingFullFormat);
std::string FormatPropItemTime(int64_t l, bool isShowS);
std::string GetLimitTimeNumText(int32_t num);

}  // namespace CommonUtils
