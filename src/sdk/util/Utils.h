// SDK utilities: the clock and calendar in UTC, duration texts, sizes, weighted random choice, the link
// query parser and digests.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Clock.h"

namespace QuenlowSDK {

// The name-value pairs of a link's query, in their order; a name may occur more than once.
using NameValueCollection = std::vector<std::pair<std::string, std::string>>;

class Utils {
 public:
  // UTC milliseconds since 1970-01-01. Not local: delays, freezes and stored expiry times
  // must not jump when the zone's offset changes (summer time).
  static int64_t GetTimeStamp();
  static int64_t GetTimeStampSeconds() { return GetTimeStamp() / 1000; }
  static int64_t TotalSeconds();
  static int64_t TotalMilliseconds() { return GetTimeStamp(); }
  // Seconds from now to the UNIX time `seconds`; negative once it has passed.
  static double Countdown(int64_t seconds);
  // The UTC date-time 1970-01-01 00:00:00 UTC plus `seconds`.
  static engine::WallClock::DateTime ParseTime(int64_t seconds);
  static engine::WallClock::DateTime ParseTimeMilliSecond(int64_t milliseconds);
  static engine::WallClock::DateTime Now();
  // UTC day numbers.
  static int32_t GetDayBySeconds(int64_t seconds) { return static_cast<int32_t>(seconds / 86400); }
  static int32_t GetDayInterval(int64_t seconds1, int64_t seconds2);
  static bool IsSameDay(int64_t seconds1, int64_t seconds2) { return GetDayInterval(seconds1, seconds2) == 0; }
  // UNIX seconds of the next UTC midnight.
  static int64_t GetTomorrowTimestamp();
  // Milliseconds since 1970-01-01 UTC shown in the device's local time, with the zone's offset at that
  // date (a summer date in summer time, a winter date in winter time), in a date-time pattern.
  static std::string GetTimeStampDateString(int64_t timeStamp, const std::string& format);

  // Fills "%dd"/"%d" days, "%hh"/"%h" hours, "%mm"/"%m" minutes, "%ss"/"%s" seconds and "%ms"; a unit
  // whose larger unit has no token keeps its total ("%m:%ss" of 3,725 s is 62:05).
  static std::string GetTimeString(std::string format, int32_t seconds);
  // "0K", "0.1K", "{0:F1}K" below 1 MiB, else "{0:F1}M".
  static std::string FormatSize(double fBytes);
  static std::string GetLevelDisplay(int32_t levelId) { return std::to_string(levelId % 100); }
  // MD5 of the text as ASCII (other characters count as "?"), 32 upper-case hexadecimal digits.
  static std::string GetMD5Hash(const std::string& input);

  // The id of the first entry at which a draw below the weights' sum falls; the last id when every weight
  // is 0, and 0 for no entries.
  static int32_t RandomByWeight(const tsl::ordered_map<int32_t, int32_t>& idWeights);
  // The same over a list, answering the index; 0 when none qualifies.
  static int32_t RandomByWeight(const std::vector<int32_t>& weightList);
  // beginInt..endInt inclusive, shuffled; empty when endInt < beginInt.
  static std::vector<int32_t> GetRandomList(int32_t beginInt, int32_t endInt);

  // The query after the first "?", split at "&" and "=": a piece of exactly two parts is (name, value),
  // any other (first part, ""). Nothing is percent-decoded.
  static NameValueCollection ParseQueryString(const std::string& s);
};

}  // namespace QuenlowSDK
