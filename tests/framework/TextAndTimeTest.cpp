// Composite formats, timers and the time texts and day boundaries, under zones with and without daylight saving.
#include <gtest/gtest.h>

#include "framework/core/Timer.h"
#include "framework/core/TimeUtils.h"
#include "framework/utils/ColorUtils.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/Utils.h"
#include "services/LocalizationManager.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace engine::WallClock;

namespace {

// Compares formatted texts with tables of expected strings, and checks the clock-dependent helpers
// by first setting the test clock's zone and instant. SetLocal does this from a local wall-clock
// time, while the last test sets the UTC instant directly. Two kinds of stamp run through these
// tests: GetCurTime moves with the zone, and the others give the same UTC instant wherever the
// clock is.
class TextAndTimeTest : public engine::testing::EngineTest {
 protected:
  void SetLocal(const char* zone, int y, int mo, int d, int h, int mi, int s = 0) {
    // The zone comes first because the next line converts with the clock's current zone. In the
    // other order a New York time would be converted with the offset of whichever zone was set
    // before.
    clock->SetZone(zone);
    clock->SetUtcMs(LocalToUtcMs(FromDateTime(y, mo, d, h, mi, s)));
  }
};

// D2 pads the digits without counting the sign, so -5 gives -05, and it does not shorten 123. N0
// groups thousands, and "#" drops places that are not needed, so 3 stays 3. A half rounds away
// from zero: 0.25 becomes 0.3. Doubled braces give literal ones, and a placeholder with no
// argument stays in the text as written.
TEST_F(TextAndTimeTest, CompositeFormats) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {TextFormat::Format("{0}", 42), "42"},
      {TextFormat::Format("{0:D2}", 5), "05"},
      {TextFormat::Format("{0:D2}", -5), "-05"},
      {TextFormat::Format("{0:d2}h", 123), "123h"},
      {TextFormat::Format("{0:N0}", 1234567), "1,234,567"},
      {TextFormat::Format("{0:N2}", -1234.5), "-1,234.50"},
      {TextFormat::Format("{0:0.##}", 2.5), "2.5"},
      {TextFormat::Format("{0:0.##}", 3), "3"},
      {TextFormat::Format("{0:#0.0}", 0.25), "0.3"},
      {TextFormat::Format("{0}", 0.1f), "0.1"},
      {TextFormat::Format("{1}-{0}", "a", "b"), "b-a"},
      {TextFormat::Format("{{{0}}}", 1), "{1}"},
      {TextFormat::Format("a {0} {1}", 1), "a 1 {1}"},
      {TextFormat::Format("{0}", true), "True"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(TextAndTimeTest, TimersAndDurationTexts) {
  Framework::Timer timer(2);
  EXPECT_FALSE(timer.Update(1.5f));
  // The two steps add up to 2.5 s, but the current time is held at the timer's length of 2.
  EXPECT_TRUE(timer.Update(1.0f));
  EXPECT_FLOAT_EQ(timer.Current(), 2.0f);
  // A timer of zero length counts as complete, so its normalised value is 1 and not the result of
  // dividing by zero.
  EXPECT_FLOAT_EQ(Framework::Timer(0).Normalize(), 1.0f);

  Framework::AdvancedTimer adv(10, 1);
  int cycles = 0, ends = 0;
  adv.onCycle = [&](Framework::AdvancedTimer&) { ++cycles; };
  adv.onEnd = [&](Framework::AdvancedTimer&) { ++ends; };
  // One update raises at most one cycle here: 3.5 s with a cycle of 1 s calls back once and
  // carries 2.5 s over, instead of calling three times.
  adv.Update(3.5f);
  EXPECT_EQ(cycles, 1);
  EXPECT_FLOAT_EQ(adv.CycleTime(), 2.5f);
  // This brings the total to exactly 10 s, which ends the timer once and pauses it, so the
  // following update returns false.
  adv.Update(6.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(adv.IsPaused());
  EXPECT_FALSE(adv.Update(1));

  // A failing end callback still ends the timer.
  Framework::AdvancedTimer failing(1, 10);
  failing.onEnd = [](Framework::AdvancedTimer&) { throw std::runtime_error("x"); };
  // The exception reaches the caller, yet the timer is already paused afterwards.
  EXPECT_THROW(failing.Update(2), std::runtime_error);
  EXPECT_TRUE(failing.IsPaused());

  using Framework::TimeSpanExtensions;
  using Framework::TimeUtils;
  EXPECT_EQ(TimeUtils::GetTimeString(59, false), "0m59s");
  EXPECT_EQ(TimeUtils::GetTimeString(3600, true), "1h");
  // 90000 s is 25 hours, which splits into one day and a two-digit hour.
  EXPECT_EQ(TimeUtils::GetTimeString(90000, false), "1d01h");
  EXPECT_EQ(TimeUtils::GetTimeString(3599, false), "59m59s");
  // 90061 s is one day, one hour, one minute and one second. This form lets the hours run past 24,
  // while the next but one splits off the day. Negative input shows as zero.
  EXPECT_EQ(TimeSpanExtensions::GetTimeStringByHourMinSec(90061), "25:01:01");
  EXPECT_EQ(TimeSpanExtensions::GetTimeStringByHourMinSec(-5), "00:00:00");
  EXPECT_EQ(TimeSpanExtensions::GetTimeStringBy_DHMS(90061), "1D:01:01:01");
  EXPECT_EQ(TimeSpanExtensions::GetDateTimeString(90061), "1970/1/2 01:01:01");

  clock->SetZone("Asia/Shanghai");
  // Stamp 0 is midnight UTC, and Shanghai is eight hours ahead. The two spaces between date and
  // time belong to the format.
  EXPECT_EQ(TimeUtils::GetDateByTimeStamp(0), "1970-01-01  08:00:00");
}

TEST_F(TextAndTimeTest, CountdownTexts) {
  auto* loc = LocalizationManager::Instance();
  // The unit letters come from the localised texts, so they must be set before the table below is
  // built, as its entries are formatted at that moment.
  loc->SetText("UI_common_time_d", "d");
  loc->SetText("UI_common_time_h", "h");
  loc->SetText("UI_common_time_m", "m");
  loc->SetText("UI_common_time_s", "s");
  const int64_t s = 1000, m = 60 * s, h = 60 * m, d = 24 * h;
  using namespace CommonUtils;
  // Limits worth keeping in mind: with days left, 45 minutes show as 1h, although 5 h 7 min stays
  // 5h. ConvertMSDiff2Time compares whole seconds, so 3600999 ms is still "60:00" and 3601000 ms
  // is the first to show hours. One second past 24 hours it changes to days and rounds up, giving
  // "2D". No time left reads "--:--" in GetLeftTimeString but "00:00:00" or "0s" in the helpers
  // given negative input.
  struct Case {
    std::string got, want;
  } cases[] = {
      {FormatLongToTimeStr(2 * d + 5 * h + 7 * m, true), "2d 05:07"},
      {FormatLongToTimeStr(2 * d + 5 * h + 7 * m, false), "2d 5h"},
      {FormatLongToTimeStr(2 * d + 45 * m, false), "2d 1h"},
      {FormatLongToTimeStr(5 * h + 7 * m + 9 * s, false), "05:07:09"},
      {FormatLongToTimeStr(-5, false), "00:00:00"},
      {FormatPropItemTime(2 * d + 5 * h, false), "2d 5h"},
      {FormatPropItemTime(5 * h, false), "5h"},
      {FormatPropItemTime(7 * m + 9 * s, true), "7m 9s"},
      {FormatPropItemTime(7 * m + 9 * s, false), "7m"},
      {FormatPropItemTime(9 * s, false), "9s"},
      {FormatPropItemTime(-1, false), "0s"},
      {GetLeftTimeString({d}), "01d"},
      {GetLeftTimeString({h}), "01h00m"},
      {GetLeftTimeString({59 * m + 59 * s}), "59:59"},
      {GetLeftTimeString({0}), "--:--"},
      {ConvertMSDiff2Time(3600999), "60:00"},
      {ConvertMSDiff2Time(3601000), "01h00m"},
      {ConvertMSDiff2Time(86400999), "24h00m"},
      {ConvertMSDiff2Time(86401000), "2D"},
      {GetLimitTimeNumText(59), "59s"},
      {GetLimitTimeNumText(3600), "1h"},
      {GetLimitTimeNumText(9000), "2h30m"},
      {ConvertDateNumber(9), "09"},
      {ConvertDateNumber(10), "10"},
  };
  for (auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(TextAndTimeTest, DayBoundariesInTwoZones) {
  using namespace CommonUtils;
  auto dt = [](int y, int mo, int d, int h, int mi, int s, int ms) { return ToDateTime(FromDateTime(y, mo, d, h, mi, s, ms)); };
  // The adjusted day starts at three in the morning, so the last millisecond before it still
  // belongs to the 9th.
  EXPECT_EQ(Get3ClockAdjustDay(dt(2024, 3, 10, 2, 59, 59, 999)).day, 9);
  EXPECT_EQ(Get3ClockAdjustDay(dt(2024, 3, 10, 3, 0, 0, 0)).day, 10);
  // The first date must lie on a later calendar day than the second. This pair crosses a year end,
  // where day-of-year numbers alone (1 against 366 or 365) would give the wrong order.
  EXPECT_TRUE(IsDateTimeNextDayLeast(dt(2024, 1, 1, 0, 0, 0, 0), dt(2023, 12, 31, 0, 0, 0, 0)));
  EXPECT_TRUE(IsDateTimeNextDayLeast(dt(2024, 5, 2, 0, 0, 0, 0), dt(2024, 5, 1, 0, 0, 0, 0)));
  EXPECT_FALSE(IsDateTimeNextDayLeast(dt(2024, 5, 2, 0, 0, 0, 0), dt(2024, 5, 2, 0, 0, 0, 0)));
  // A later year is not before, whatever its day of year.
  EXPECT_FALSE(IsDateTimeNextDayLeast(dt(2024, 12, 31, 0, 0, 0, 0), dt(2025, 1, 1, 0, 0, 0, 0)));

  for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
    SCOPED_TRACE(zone);
    // 2024-03-10 is the spring-forward day in New York.
    SetLocal(zone, 2024, 3, 10, 23, 59);
    // The stamp is taken one minute before midnight, so with a boundary hour of 0 that single
    // minute decides the result.
    int64_t stamp = GetCurTime();
    EXPECT_FALSE(IsTimeOverNextClock(stamp, 0));
    SetLocal(zone, 2024, 3, 11, 0, 0);
    EXPECT_TRUE(IsTimeOverNextClock(stamp, 0));
    // A stamp of 0 counts as already past the boundary.
    EXPECT_TRUE(IsTimeOverNextClock(0, 0));
    EXPECT_EQ(TimeDiffToNextClock(stamp, 0).milliseconds, 0);

    // From the 9th at 22:00 to the 11th at 01:00 is 27 hours on the wall clock and 26 real hours
    // in New York, but the count is 2 because calendar days are counted, not spans of 24 hours.
    SetLocal(zone, 2024, 3, 9, 22, 0);
    int64_t installed = GetCurTime();
    SetLocal(zone, 2024, 3, 11, 1, 0);
    EXPECT_EQ(GetDayCountsFromInstallInLocal(installed), 2);
    EXPECT_EQ(GetTodayZero().day, 11);
    // The UTC stamp and the local wall-clock stamp differ by the zone offset.
    EXPECT_EQ(GetCurTime() - GetUTCTime(), LocalOffsetMs(NowUtcMs()));
  }
}

// Every stamp called UTC is the clock's UTC instant, on both sides of summer-time changes and in
// zones whose offset is not the one they had in 1970; only the wall-clock stamp moves with the zone.
TEST_F(TextAndTimeTest, UtcStampsIgnoreTheZoneAndItsSummerTime) {
  constexpr int64_t h = 3600000;
  // The instants are given in UTC and localOffset is what the zone adds to them. The New York and
  // Lord Howe pairs stand one millisecond or one minute either side of a change, so an offset
  // taken for the wrong moment shows up.
  struct Case {
    const char* zone;
    int64_t utc;
    int64_t localOffset;
  } cases[] = {
      {"UTC", FromDateTime(2024, 7, 1, 12, 0), 0},
      {"America/New_York", FromDateTime(2024, 3, 10, 6, 59, 59, 999), -5 * h},  // just before spring forward
      {"America/New_York", FromDateTime(2024, 3, 10, 7, 0), -4 * h},
      {"America/New_York", FromDateTime(2024, 11, 3, 5, 59, 59, 999), -4 * h},  // just before falling back
      {"America/New_York", FromDateTime(2024, 11, 3, 6, 0), -5 * h},
      {"Europe/London", FromDateTime(2024, 1, 15, 12, 0), 0},  // on British Standard Time (+1) in 1970
      {"Europe/London", FromDateTime(2024, 3, 31, 1, 0), 1 * h},
      {"Europe/London", FromDateTime(2024, 10, 27, 1, 0), 0},
      {"Australia/Lord_Howe", FromDateTime(2024, 4, 6, 14, 59), 11 * h},  // half-hour summer time
      {"Australia/Lord_Howe", FromDateTime(2024, 4, 6, 15, 0), 10 * h + h / 2},
      {"Pacific/Kiritimati", FromDateTime(2024, 7, 1, 12, 0), 14 * h},  // was UTC-10:40 in 1970
      {"Asia/Shanghai", FromDateTime(2024, 7, 1, 12, 0), 8 * h},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.utc));
    clock->SetZone(c.zone);
    clock->SetUtcMs(c.utc);
    EXPECT_EQ(CommonUtils::GetTimeStamp(), c.utc);
    EXPECT_EQ(CommonUtils::GetUTCTime(), c.utc);
    EXPECT_EQ(QuenlowSDK::Utils::GetTimeStamp(), c.utc);
    EXPECT_EQ(ColorUtils::GetTimeStamp(), c.utc);
    EXPECT_EQ(Framework::TimeUtils::GetTimeStampMilliseconds(), static_cast<uint64_t>(c.utc));
    // The seconds form drops the milliseconds, so an instant ending in 59.999 still belongs to the
    // second that has begun.
    EXPECT_EQ(Framework::TimeUtils::GetTimeStamp(), static_cast<uint64_t>(c.utc / 1000));
    EXPECT_EQ(CommonUtils::GetCurTime(), c.utc + c.localOffset);
  }
}

}  // namespace
