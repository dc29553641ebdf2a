// The injectable wall clock: UTC milliseconds and the local zone, with civil date helpers.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Everything that needs the date or time of day asks the process-wide clock (WallClock)
// so tests can fix both the instant and the zone.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowUtcMs() const = 0;     // milliseconds since 1970-01-01 UTC
  virtual std::string ZoneName() const = 0;  // IANA zone, e.g. "Europe/Berlin"
};

// Real time. The zone comes from $TZ, else /etc/localtime, else /etc/timezone, and is
// read once at construction; a name the tz database does not know falls back to "UTC".
class SystemClock : public Clock {
 public:
  SystemClock();
  int64_t NowUtcMs() const override;
  std::string ZoneName() const override { return zone_; }

 private:
  std::string zone_;
};

// A clock that moves only when told to: for tests and the headless back end.
class ManualClock : public Clock {
 public:
  explicit ManualClock(int64_t utcMs = 0, std::string zone = "UTC");
  // The time may be read from any thread while the main thread moves it.
  int64_t NowUtcMs() const override { return utcMs_.load(std::memory_order_relaxed); }
  std::string ZoneName() const override { return zone_; }
  void SetUtcMs(int64_t utcMs) { utcMs_.store(utcMs, std::memory_order_relaxed); }
  void AdvanceMs(int64_t deltaMs) { utcMs_.fetch_add(deltaMs, std::memory_order_relaxed); }
  // Throws std::invalid_argument for a zone the tz database does not know.
  void SetZone(std::string zone);

 private:
  std::atomic<int64_t> utcMs_;
  std::string zone_;
};

namespace WallClock {

// The clock in use. Set and Reset belong to the main thread (start-up and tests).
Clock& Current();
void Set(std::shared_ptr<Clock> clock);  // null means the system clock
void Reset();                           // back to a SystemClock

int64_t NowUtcMs();

// Local time through the current clock's zone and its daylight-saving rules.
int64_t LocalOffsetMs(int64_t utcMs);  // local - utc at that instant
// "Local wall-clock milliseconds": the local date-time counted from the epoch as if it were UTC.
int64_t UtcToLocalMs(int64_t utcMs);
// Inverse. A local time inside a spring-forward gap maps forward by the gap (02:30 in a
// 02:00->03:00 gap reads as 03:30); an ambiguous one picks the earlier instant.
int64_t LocalToUtcMs(int64_t localMs);

struct DateTime {
  int year, month, day, hour, minute, second, millisecond;
  int dayOfWeek;  // 0 = Sunday
  int dayOfYear;  // 1..366
};

// Civil fields of a millisecond count; no zone is applied.
DateTime ToDateTime(int64_t ms);
// Civil fields to milliseconds; no zone is applied. Throws std::out_of_range for a field
// outside its range (month 1-12, a day the month has, hour 0-23, minute and second 0-59, ms 0-999).
int64_t FromDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                     int ms = 0);

DateTime LocalNow();
DateTime UtcNow();

// The platform's default date-and-time text, "M/d/yyyy h:mm:ss tt": "3/7/2024 4:05:09 PM".
std::string FormatDefault(const DateTime& dt);

}  // namespace WallClock

// Test helper: installs a ManualClock for its lifetime and puts the previous clock back.
class ScopedClock {
 public:
  explicit ScopedClock(int64_t utcMs = 0, std::string zone = "UTC");
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

  ManualClock& clock() { return *clock_; }
  ManualClock* operator->() { return clock_.get(); }

 private:
  std::shared_ptr<ManualClock> clock_;
  std::shared_ptr<Clock> previous_;
};

}  // namespace engine
