// The wall clock: system and manual clocks, the process-wide accessor and tz-database lookups.
#include "engine/core/Clock.h"

#include <date/date.h>
#include <date/tz.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include <fmt/format.h>

namespace engine {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Serves time and zone conversions from one shared clock in a mutex-guarded slot, which starts as
// a SystemClock on first use and is swapped by Set, Reset or a ScopedClock. The local conversions
// fetch that clock's zone name on each call, resolve it through a cached tz lookup and treat a
// null zone as offset zero. ToDateTime and FromDateTime are plain arithmetic on milliseconds, so
// local fields come from shifting the count first and splitting it afterwards.
constexpr int64_t kMsPerDay = 86'400'000;

// The zone lookup is cached per name: locate_zone searches the whole database.
// A null entry means UTC (the name is UTC itself, or unknown).
struct ZoneCache {
  std::mutex mutex;
  std::unordered_map<std::string, const date::time_zone*> zones;
};

ZoneCache& zoneCache() {
  static auto* cache = new ZoneCache;  // never destroyed: lookups may run during exit
  return *cache;
}

bool IsUtcName(const std::string& name) {
  return name == "UTC" || name == "Etc/UTC" || name == "Etc/Universal" || name == "Universal" ||
         name == "Zulu" || name == "Etc/Zulu";
}

// Returns the database zone, or null for UTC. `known` is false when the database has no such zone.
const date::time_zone* FindZone(const std::string& name, bool* known = nullptr) {
  if (known) *known = true;
  if (IsUtcName(name)) return nullptr;
  ZoneCache& cache = zoneCache();
  std::lock_guard lock(cache.mutex);
  auto it = cache.zones.find(name);
  if (it != cache.zones.end()) {
    // UTC names returned before reaching the cache, so a null entry found here can only be a name
    // whose search failed.
    if (known) *known = it->second != nullptr;
    return it->second;
  }
  const date::time_zone* zone = nullptr;
  try {
    zone = date::locate_zone(name);
  } catch (const std::exception&) {
    zone = nullptr;
  }
  // Failures are stored too, so an unknown name costs one failed search, not one per call.
  cache.zones.emplace(name, zone);
  if (known) *known = zone != nullptr;
  return zone;
}

bool ZoneKnown(const std::string& name) {
  bool known = false;
  FindZone(name, &known);
  return known;
}

std::string Trim(std::string s) {
  const char* ws = " \t\r\n";
  s.erase(0, s.find_first_not_of(ws));
  s.erase(s.find_last_not_of(ws) + 1);
  return s;
}

// "/usr/share/zoneinfo/Europe/Berlin" -> "Europe/Berlin"; other paths give "".
std::string ZoneFromPath(const std::string& path) {
  const std::string marker = "zoneinfo/";
  auto pos = path.rfind(marker);
  if (pos == std::string::npos) return "";
  std::string name = path.substr(pos + marker.size());
  // Debian also ships posix/ and right/ copies of every zone.
  for (const char* prefix : {"posix/", "right/"})
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  return name;
}

std::string DetectSystemZone() {
  // An empty TZ counts as unset, and a value that gives no known zone falls through to the system
  // files. A leading colon is dropped, so ":Europe/Berlin" gives "Europe/Berlin", and an absolute
  // path is cut to its zone part.
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    std::string name = tz[0] == ':' ? tz + 1 : tz;
    if (!name.empty() && name[0] == '/') name = ZoneFromPath(name);
    if (!name.empty() && ZoneKnown(name)) return name;
  }
  std::error_code ec;
  auto target = std::filesystem::read_symlink("/etc/localtime", ec);
  if (!ec) {
    std::string name = ZoneFromPath(target.string());
    if (!name.empty() && ZoneKnown(name)) return name;
  }
  std::ifstream file("/etc/timezone");
  std::string line;
  if (file && std::getline(file, line)) {
    line = Trim(line);
    if (!line.empty() && ZoneKnown(line)) return line;
  }
  return "UTC";
}

struct ClockSlot {
  std::mutex mutex;
  std::shared_ptr<Clock> clock;
};

ClockSlot& clockSlot() {
  static auto* slot = new ClockSlot;
  return *slot;
}

std::shared_ptr<Clock> CurrentShared() {
  ClockSlot& slot = clockSlot();
  std::lock_guard lock(slot.mutex);
  if (!slot.clock) slot.clock = std::make_shared<SystemClock>();
  // The copy is made under the lock and keeps the clock alive for the caller even if another is
  // installed meanwhile.
  return slot.clock;
}

void Install(std::shared_ptr<Clock> clock) {
  if (!clock) clock = std::make_shared<SystemClock>();
  ClockSlot& slot = clockSlot();
  std::lock_guard lock(slot.mutex);
  slot.clock = std::move(clock);
}

const date::time_zone* CurrentZone() { return FindZone(CurrentShared()->ZoneName()); }

// Rounds down where / truncates toward zero, so times before 1970 land in the right day: -1 over
// 86,400,000 truncates to 0 with a remainder, and becomes day -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

SystemClock::SystemClock() : zone_(DetectSystemZone()) {}

int64_t SystemClock::NowUtcMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(int64_t utcMs, std::string zone) : utcMs_(utcMs), zone_("UTC") {
  SetZone(std::move(zone));
}

void ManualClock::SetZone(std::string zone) {
  // Checked before the assignment, so a rejected name leaves the old zone in place.
  if (!ZoneKnown(zone)) throw std::invalid_argument("unknown time zone: " + zone);
  zone_ = std::move(zone);
}

namespace WallClock {

// The temporary shared_ptr ends with this statement, so the reference is good only while the slot
// or another owner still holds that clock.
Clock& Current() { return *CurrentShared(); }
void Set(std::shared_ptr<Clock> clock) { Install(std::move(clock)); }
void Reset() { Install(nullptr); }

int64_t NowUtcMs() { return CurrentShared()->NowUtcMs(); }

int64_t LocalOffsetMs(int64_t utcMs) {
  const date::time_zone* zone = CurrentZone();
  if (!zone) return 0;
  date::sys_time<milliseconds> t{milliseconds{utcMs}};
  auto info = zone->get_info(t);
  return std::chrono::duration_cast<milliseconds>(info.offset).count();
}

int64_t UtcToLocalMs(int64_t utcMs) { return utcMs + LocalOffsetMs(utcMs); }

int64_t LocalToUtcMs(int64_t localMs) {
  const date::time_zone* zone = CurrentZone();
  if (!zone) return localMs;
  date::local_time<milliseconds> t{milliseconds{localMs}};
  // Whole seconds are enough to find the period; the milliseconds stay in localMs. For 02:30 in a
  // 02:00->03:00 gap with +1 h before it, the result is 01:30 UTC, which reads back as 03:30 at +2
  // h.
  auto info = zone->get_info(date::floor<seconds>(t));
  // In every case the offset in force before the local time is the right one: unique has
  // only that, ambiguous wants the earlier instant (the first period), and a gap moves the
  // time forward by the jump when read with the offset from before it.
  return localMs - std::chrono::duration_cast<milliseconds>(info.first.offset).count();
}

DateTime ToDateTime(int64_t ms) {
  int64_t days = FloorDiv(ms, kMsPerDay);
  // The floored day keeps this within 0 to 86,399,999: an input of -1 gives 86,399,999, hence
  // 1969-12-31 23:59:59.999.
  int64_t inDay = ms - days * kMsPerDay;
  date::sys_days sd{date::days{days}};
  date::year_month_day ymd{sd};
  date::sys_days jan1{ymd.year() / date::January / 1};
  DateTime dt{};
  dt.year = int(ymd.year());
  dt.month = int(unsigned(ymd.month()));
  dt.day = int(unsigned(ymd.day()));
  dt.hour = int(inDay / 3'600'000);
  dt.minute = int(inDay / 60'000 % 60);
  dt.second = int(inDay / 1000 % 60);
  dt.millisecond = int(inDay % 1000);
  dt.dayOfWeek = int(date::weekday{sd}.c_encoding());
  dt.dayOfYear = int((sd - jan1).count()) + 1;
  return dt;
}

int64_t FromDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
  bool fieldsInRange = year >= -32767 && year <= 32767 && month >= 1 && month <= 12 && day >= 1 &&
                       day <= 31;
  // Bad fields are replaced by 1970-1-1 because the date types store narrow integers, where a
  // month of 257 could wrap to 1 and pass ok(). The ok() test then catches days the month lacks,
  // such as February 30.
  date::year_month_day ymd{date::year{fieldsInRange ? year : 1970},
                           date::month{fieldsInRange ? unsigned(month) : 1u},
                           date::day{fieldsInRange ? unsigned(day) : 1u}};
  if (!fieldsInRange || !ymd.ok())
    throw std::out_of_range(fmt::format("invalid date {}-{}-{}", year, month, day));
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 ||
      ms > 999)
    throw std::out_of_range(fmt::format("invalid time {}:{}:{}.{}", hour, minute, second, ms));
  int64_t days = date::sys_days{ymd}.time_since_epoch().count();
  return days * kMsPerDay + int64_t(hour) * 3'600'000 + int64_t(minute) * 60'000 +
         int64_t(second) * 1000 + ms;
}

DateTime LocalNow() { return ToDateTime(UtcToLocalMs(NowUtcMs())); }
DateTime UtcNow() { return ToDateTime(NowUtcMs()); }

std::string FormatDefault(const DateTime& dt) {
  // Hours 0 and 12 both show as 12, while 13 shows as 1.
  int hour12 = dt.hour % 12 == 0 ? 12 : dt.hour % 12;
  return fmt::format("{}/{}/{:04} {}:{:02}:{:02} {}", dt.month, dt.day, dt.year, hour12, dt.minute,
                     dt.second, dt.hour < 12 ? "AM" : "PM");
}

}  // namespace WallClock

// The ManualClock is built first, so an unknown zone throws before anything is installed. Nested
// scopes must end in reverse order, since each puts back the clock it found.
ScopedClock::ScopedClock(int64_t utcMs, std::string zone)
    : clock_(std::make_shared<ManualClock>(utcMs, std::move(zone))), previous_(CurrentShared()) {
  Install(clock_);
}

ScopedClock::~ScopedClock() { Install(previous_); }

}  // namespace engine
