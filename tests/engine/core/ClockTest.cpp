// Tests of the wall clock: zone offsets across daylight-saving changes, civil fields and the default text.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

using WallClock::FromDateTime;
using WallClock::LocalToUtcMs;
using WallClock::ToDateTime;
using WallClock::UtcToLocalMs;

// Checks conversion between UTC and local time, the split of a millisecond count into civil
// fields, and the switching of the process-wide clock. Both UTC and local times are plain
// millisecond counts, and a local count is one whose fields read as the wall time. The conversions
// take no zone argument: they use the installed clock's zone, so a ScopedClock must be alive
// around them.
constexpr int64_t kHour = 3'600'000;

// Applies no zone, so the same helper writes both the UTC and the local side of a case.
int64_t At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return FromDateTime(y, mo, d, h, mi, s);
}

struct ZoneCase {
  const char* zone;
  int64_t utc;
  int64_t expectedLocal;
};

TEST(ClockTest, UtcToLocalFollowsTheZoneRules) {
  const ZoneCase cases[] = {
      // Berlin springs forward at 01:00 UTC: 01:59:59 local is followed by 03:00:00.
      {"Europe/Berlin", At(2024, 3, 31, 0, 59, 59), At(2024, 3, 31, 1, 59, 59)},
      {"Europe/Berlin", At(2024, 3, 31, 1, 0, 0), At(2024, 3, 31, 3, 0, 0)},
      {"Europe/Berlin", At(2024, 10, 27, 0, 59, 59), At(2024, 10, 27, 2, 59, 59)},
      {"Europe/Berlin", At(2024, 10, 27, 1, 0, 0), At(2024, 10, 27, 2, 0, 0)},
      // New York falls back at 06:00 UTC: 01:59:59 EDT is followed by 01:00:00 EST.
      {"America/New_York", At(2024, 11, 3, 5, 59, 59), At(2024, 11, 3, 1, 59, 59)},
      {"America/New_York", At(2024, 11, 3, 6, 0, 0), At(2024, 11, 3, 1, 0, 0)},
      // No daylight saving: the same offset in winter and summer.
      {"Asia/Shanghai", At(2024, 1, 15, 12), At(2024, 1, 15, 20)},
      {"Asia/Shanghai", At(2024, 7, 15, 12), At(2024, 7, 15, 20)},
      {"UTC", At(2024, 7, 15, 12), At(2024, 7, 15, 12)},
  };
  for (const auto& c : cases) {
    ScopedClock clock(c.utc, c.zone);
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.utc);
    EXPECT_EQ(UtcToLocalMs(c.utc), c.expectedLocal);
    // The offset is local minus UTC, so it is negative west of Greenwich: 01:59:59 against
    // 05:59:59 in New York gives minus four hours.
    EXPECT_EQ(WallClock::LocalOffsetMs(c.utc), c.expectedLocal - c.utc);
  }
}

// A time inside the spring gap is read with the offset from before the change: 02:30 in New York
// at minus five hours is 07:30 UTC, which then shows as 03:30. A time that occurs twice takes the
// first offset: 01:30 at minus four hours is 05:30 UTC.
TEST(ClockTest, LocalToUtcHandlesGapsAndAmbiguity) {
  const struct {
    const char* zone;
    int64_t local;
    int64_t expectedUtc;
  } cases[] = {
      {"Europe/Berlin", At(2024, 1, 10, 12), At(2024, 1, 10, 11)},
      {"Europe/Berlin", At(2024, 7, 10, 12), At(2024, 7, 10, 10)},
      // 02:30 does not exist in Berlin on 2024-03-31: it reads as 03:30 local.
      {"Europe/Berlin", At(2024, 3, 31, 2, 30), At(2024, 3, 31, 1, 30)},
      {"America/New_York", At(2024, 3, 10, 2, 30), At(2024, 3, 10, 7, 30)},
      // 01:30 happens twice in New York on 2024-11-03: the earlier one (EDT) wins.
      {"America/New_York", At(2024, 11, 3, 1, 30), At(2024, 11, 3, 5, 30)},
      {"Europe/Berlin", At(2024, 10, 27, 2, 30), At(2024, 10, 27, 0, 30)},
      {"Asia/Shanghai", At(2024, 7, 15, 20), At(2024, 7, 15, 12)},
  };
  for (const auto& c : cases) {
    // The clock stands at 1970 on purpose: the offset must come from the time being converted, not
    // from the clock's present.
    ScopedClock clock(0, c.zone);
    SCOPED_TRACE(testing::Message() << c.zone << " " << c.local);
    EXPECT_EQ(LocalToUtcMs(c.local), c.expectedUtc);
  }
  ScopedClock berlin(0, "Europe/Berlin");
  EXPECT_EQ(UtcToLocalMs(LocalToUtcMs(At(2024, 3, 31, 2, 30))), At(2024, 3, 31, 3, 30));
}

TEST(ClockTest, LocalRoundTripsEveryQuarterHourAcrossTheChanges) {
  ScopedClock clock(0, "Europe/Berlin");
  for (int64_t start : {At(2024, 3, 30), At(2024, 10, 26)}) {
    // Three days from the midnight before each change cover it with room on both sides.
    for (int64_t utc = start; utc < start + 72 * kHour; utc += kHour / 4) {
      int64_t back = LocalToUtcMs(UtcToLocalMs(utc));
      // Only the second pass through an ambiguous hour comes back as the first.
      if (back != utc) {
        // On 27 October, 01:30 UTC shows as 02:30 and comes back as 00:30 UTC, exactly one hour
        // early.
        EXPECT_EQ(back, utc - kHour) << utc;
      }
      // Holds even for the ambiguous hour, as both instants show the same wall time.
      EXPECT_EQ(UtcToLocalMs(back), UtcToLocalMs(utc)) << utc;
    }
  }
}

// The last two numbers are the day of the week, with Sunday as 0, and the day of the year, counted
// from 1. The count -1 must round down to the last millisecond of 1969; rounding toward zero would
// leave it in 1970. Day 60 is 29 February in 2024 but 1 March in 2023.
TEST(ClockTest, CivilFieldsIncludingLeapYearsAndNegativeCounts) {
  const struct {
    int64_t ms;
    WallClock::DateTime expected;
  } cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0, 4, 1}},
      {-1, {1969, 12, 31, 23, 59, 59, 999, 3, 365}},
      {1709210096789, {2024, 2, 29, 12, 34, 56, 789, 4, 60}},
      {At(2024, 12, 31, 23, 59, 59), {2024, 12, 31, 23, 59, 59, 0, 2, 366}},
      {At(2023, 12, 31), {2023, 12, 31, 0, 0, 0, 0, 0, 365}},
      {At(2023, 3, 1), {2023, 3, 1, 0, 0, 0, 0, 3, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ms);
    auto dt = ToDateTime(c.ms);
    const auto& e = c.expected;
    EXPECT_EQ(std::tie(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, dt.millisecond),
              std::tie(e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond));
    EXPECT_EQ(dt.dayOfWeek, e.dayOfWeek);
    EXPECT_EQ(dt.dayOfYear, e.dayOfYear);
    // The weekday and day of the year are derived, so they are not needed to get the count back.
    EXPECT_EQ(FromDateTime(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, dt.millisecond),
              c.ms);
  }
}

TEST(ClockTest, FromDateTimeRefusesFieldsOutOfRange) {
  EXPECT_THROW(FromDateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(FromDateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(FromDateTime(2024, 0, 1), std::out_of_range);
  EXPECT_THROW(FromDateTime(2024, -1, 1), std::out_of_range);
  EXPECT_THROW(FromDateTime(2024, 4, 31), std::out_of_range);
  EXPECT_THROW(FromDateTime(2024, 1, 1, 24), std::out_of_range);
  EXPECT_THROW(FromDateTime(2024, 1, 1, 0, 60), std::out_of_range);
  EXPECT_THROW(FromDateTime(2024, 1, 1, 0, 0, 0, 1000), std::out_of_range);
  // The largest value of each time field, on a leap day, is still accepted.
  EXPECT_NO_THROW(FromDateTime(2024, 2, 29, 23, 59, 59, 999));
}

// Hours 0 and 12 both print as 12, told apart by AM and PM. Minutes and seconds are padded to two
// digits; month, day and hour are not.
TEST(ClockTest, FormatDefaultUsesTwelveHourInvariantText) {
  const struct {
    int64_t ms;
    const char* text;
  } cases[] = {
      {At(2024, 3, 7, 16, 5, 9), "3/7/2024 4:05:09 PM"},
      {At(2024, 12, 25, 9, 30, 0), "12/25/2024 9:30:00 AM"},
      {At(2024, 1, 1, 0, 0, 0), "1/1/2024 12:00:00 AM"},
      {At(2024, 1, 1, 12, 0, 7), "1/1/2024 12:00:07 PM"},
  };
  for (const auto& c : cases) EXPECT_EQ(WallClock::FormatDefault(ToDateTime(c.ms)), c.text);
}

TEST(ClockTest, NowReadsTheInstalledClockAndScopesRestoreThePrevious) {
  auto outer = std::make_shared<ManualClock>(At(2024, 7, 1, 10), "Europe/Berlin");
  WallClock::Set(outer);
  {
    ScopedClock inner(At(2000, 1, 1), "Asia/Shanghai");
    EXPECT_EQ(WallClock::UtcNow().year, 2000);
    // Midnight UTC is 08:00 in Shanghai.
    EXPECT_EQ(WallClock::LocalNow().hour, 8);
    inner->AdvanceMs(kHour);
    EXPECT_EQ(WallClock::LocalNow().hour, 9);
  }
  // Compares addresses: the very same clock object must be back, not an equal one.
  EXPECT_EQ(&WallClock::Current(), outer.get());
  EXPECT_EQ(WallClock::LocalNow().hour, 12);
  outer->SetZone("America/New_York");
  // The instant is still 10:00 UTC; only the zone moved, from plus two hours to minus four.
  EXPECT_EQ(WallClock::LocalNow().hour, 6);
  EXPECT_THROW(outer->SetZone("Nowhere/Atlantis"), std::invalid_argument);
  // A refused zone leaves the earlier one in force.
  EXPECT_EQ(outer->ZoneName(), "America/New_York");
  // The installed clock is global and would otherwise carry over into later tests.
  WallClock::Reset();
  EXPECT_NE(dynamic_cast<SystemClock*>(&WallClock::Current()), nullptr);
}

TEST(ClockTest, SystemClockTakesItsZoneFromTz) {
  const char* saved = std::getenv("TZ");
  // Copied at once, because the setenv calls below may invalidate the pointer getenv returned. The
  // optional keeps an unset TZ apart from a set one, so that the end of the test can restore
  // either state.
  std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  const struct {
    const char* tz;
    const char* expected;  // null: anything known but this
  } cases[] = {
      {"Asia/Tokyo", "Asia/Tokyo"},
      {":Europe/Berlin", "Europe/Berlin"},
      {"/usr/share/zoneinfo/America/New_York", "America/New_York"},
      {"Nowhere/Atlantis", nullptr},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.tz, 1);
    // Built after TZ is set, and anew for each case, so that it picks up this value.
    SystemClock clock;
    if (c.expected)
      EXPECT_EQ(clock.ZoneName(), c.expected);
    else
      EXPECT_NE(clock.ZoneName(), "Nowhere/Atlantis");
  }
  if (previous)
    setenv("TZ", previous->c_str(), 1);
  else
    unsetenv("TZ");
}

}  // namespace
}  // namespace engine
