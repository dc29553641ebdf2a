// Calendar and tick constants of the 100-nanosecond date-time model (tick 0 = 0001-01-01), for code that
// reads or writes such ticks (server dates, stored stamps of the old client format).
#pragma once
#include <array>
#include <cstdint>
#include <limits>

// Derives calendar and tick constants at compile time, the larger from the smaller, so that a date
// becomes a count of days since 0001-01-01 times TicksPerDay. The day counts follow the Gregorian
// cycle of 4, 100 and 400 years, and the epoch offsets are built on them. A second group packs
// such a tick count and a two-bit kind into one 64-bit word. The assertions after the struct check
// the results while compiling, so a wrong epoch offset stops the build.
struct TimeConst {
  static constexpr int64_t TicksPerMillisecond = 10000;
  static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  static constexpr int32_t MillisPerSecond = 1000;
  static constexpr int32_t MillisPerMinute = MillisPerSecond * 60;
  static constexpr int32_t MillisPerHour = MillisPerMinute * 60;
  // 86,400,000 fits in 32 bits, but 25 days of milliseconds do not: widen to 64 bits before
  // multiplying by a day count.
  static constexpr int32_t MillisPerDay = MillisPerHour * 24;

  static constexpr int32_t DaysPerYear = 365;
  static constexpr int32_t DaysPer4Years = DaysPerYear * 4 + 1;
  // The last year of a century is normally not a leap year: 1461 * 25 - 1 = 36524. Every fourth
  // century keeps that day, hence the + 1 that gives 146097 for 400 years.
  static constexpr int32_t DaysPer100Years = DaysPer4Years * 25 - 1;
  static constexpr int32_t DaysPer400Years = DaysPer100Years * 4 + 1;

  static constexpr int32_t DaysTo1601 = DaysPer400Years * 4;
  // 1600 + 300 years lead to 1901-01-01, day 693960. Taking off the 365 days of 1900 and two more
  // gives 1899-12-30, day zero of OLE dates.
  static constexpr int32_t DaysTo1899 = DaysPer400Years * 4 + DaysPer100Years * 3 - 367;
  // 17 four-year blocks after 1901-01-01 reach 1969, and one common year reaches 1970: 693960 +
  // 24837 + 365 = 719162.
  static constexpr int32_t DaysTo1970 = DaysPer400Years * 4 + DaysPer100Years * 3 + DaysPer4Years * 17 + DaysPerYear;
  // 25 cycles end at 10001-01-01, and the year 10000 is a leap year, so 366 days come off.
  static constexpr int32_t DaysTo10000 = DaysPer400Years * 25 - 366;

  static constexpr int64_t MinTicks = 0;
  static constexpr int64_t MaxTicks = DaysTo10000 * TicksPerDay - 1;
  static constexpr int64_t MinMillis = 0;
  // Both factors are 32-bit and their product is not, hence the cast. Nothing is subtracted here,
  // so unlike MaxTicks this is the first value past the range.
  static constexpr int64_t MaxMillis = static_cast<int64_t>(DaysTo10000) * MillisPerDay;

  static constexpr int64_t UnixEpochTicks = DaysTo1970 * TicksPerDay;
  static constexpr int64_t FileTimeOffset = DaysTo1601 * TicksPerDay;
  static constexpr int64_t DoubleDateOffset = DaysTo1899 * TicksPerDay;
  // The first day an OLE date can name (0100-01-01), and the range of its day numbers.
  static constexpr int64_t OADateMinAsTicks = (DaysPer100Years - DaysPerYear) * TicksPerDay;
  // Both limits lie just outside the range: 0100-01-01 is day 36159 - 693593 = -657434, and
  // 2958466 is 10000-01-01.
  static constexpr double OADateMinAsDouble = -657435.0;
  static constexpr double OADateMaxAsDouble = 2958466.0;

  static constexpr int32_t DatePartYear = 0;
  static constexpr int32_t DatePartDayOfYear = 1;
  static constexpr int32_t DatePartMonth = 2;
  static constexpr int32_t DatePartDay = 3;

  // Days before each month (and the year's length at [12]).
  static constexpr std::array<int32_t, 13> DaysToMonth365{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  // From index 2 on, each entry is one more than in the common-year table. A month's length is the
  // difference of neighbours: February has 60 - 31 = 29 days.
  static constexpr std::array<int32_t, 13> DaysToMonth366{0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

  // A date is its ticks with the kind in the top two bits.
  static constexpr uint64_t TicksMask = 0x3FFFFFFFFFFFFFFFull;
  static constexpr uint64_t FlagsMask = 0xC000000000000000ull;
  // This bit is set in both KindLocal and KindLocalAmbiguousDst, so one test finds either.
  static constexpr uint64_t LocalMask = 0x8000000000000000ull;
  static constexpr int64_t TicksCeiling = 0x4000000000000000ll;
  static constexpr uint64_t KindUnspecified = 0x0000000000000000ull;
  static constexpr uint64_t KindUtc = 0x4000000000000000ull;
  static constexpr uint64_t KindLocal = 0x8000000000000000ull;
  static constexpr uint64_t KindLocalAmbiguousDst = 0xC000000000000000ull;
  static constexpr int32_t KindShift = 62;

  static constexpr uint64_t MinDate = static_cast<uint64_t>(MinTicks) | KindUnspecified;
  // The OR loses nothing because MaxTicks is below TicksCeiling (2^62), which leaves the top two
  // bits free for the kind.
  static constexpr uint64_t MaxDate = static_cast<uint64_t>(MaxTicks) | KindUnspecified;
  static constexpr uint64_t UnixEpochDate = static_cast<uint64_t>(UnixEpochTicks) | KindUtc;

  static constexpr double MillisecondsPerTick = 1.0 / TicksPerMillisecond;
  static constexpr double SecondsPerTick = 1.0 / TicksPerSecond;
  static constexpr double MinutesPerTick = 1.0 / TicksPerMinute;
  static constexpr double HoursPerTick = 1.0 / TicksPerHour;
  static constexpr double DaysPerTick = 1.0 / TicksPerDay;

  // Time spans are signed tick counts.
  static constexpr int64_t MinTimeSpanTicks = std::numeric_limits<int64_t>::min();
  static constexpr int64_t MaxTimeSpanTicks = std::numeric_limits<int64_t>::max();
  // Division truncates toward zero, so a whole number of seconds within these limits (922337203685
  // either way) can be multiplied back into ticks without overflow.
  static constexpr int64_t MaxSeconds = MaxTimeSpanTicks / TicksPerSecond;
  static constexpr int64_t MinSeconds = MinTimeSpanTicks / TicksPerSecond;
  static constexpr int64_t MaxMilliSeconds = MaxTimeSpanTicks / TicksPerMillisecond;
  static constexpr int64_t MinMilliSeconds = MinTimeSpanTicks / TicksPerMillisecond;
};

// The values other systems exchange, pinned so that a slip in the derivations above cannot go unseen.
static_assert(TimeConst::UnixEpochTicks == 621355968000000000);
static_assert(TimeConst::MaxTicks == 3155378975999999999);
static_assert(TimeConst::FileTimeOffset == 504911232000000000);
static_assert(TimeConst::DoubleDateOffset == 599264352000000000);
static_assert(TimeConst::DaysTo1601 == 584388 && TimeConst::DaysTo1899 == 693593 && TimeConst::DaysTo1970 == 719162 &&
              TimeConst::DaysTo10000 == 3652059);
static_assert(TimeConst::MaxMillis == 315537897600000);
static_assert((TimeConst::UnixEpochDate >> TimeConst::KindShift) == 1);
