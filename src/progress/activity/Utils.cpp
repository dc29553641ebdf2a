// The live-activity helpers over the server clock, the injectable wall clock and the common log.
#include "progress/activity/Utils.h"

#include <charconv>

#include "engine/core/Clock.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/EWUtils.h"
#include "progress/activity/ProxyBase.h"
#include "progress/activity/Model.h"

namespace Activity {

namespace {
// Gives the live-activity code its log prefix and its clock and validity checks. GetServerTime
// passes on the corrected milliseconds, while both freshness checks count whole seconds of the
// device's own clock, so the two kinds of time must not be mixed. The activity-type check is
// passed on to the scheduler held by Model.
constexpr std::string_view kPrefix = "Activity -> ";
std::string Prefixed(std::string_view log) {
  std::string line;
  line.reserve(kPrefix.size() + log.size());
  line.append(kPrefix).append(log);
  return line;
}
int64_t UtcSeconds() { return engine::WallClock::NowUtcMs() / 1000; }
}  // namespace

void Utils::L(std::string_view log) { CommonUtils::Log(Prefixed(log)); }
void Utils::E(std::string_view log) { CommonUtils::LogError(Prefixed(log), false); }

uint64_t Utils::GetServerTime() { return EWUtils::CurrentTimeMillis(); }

// With `timestamp` 1000 and `CdTime` 60 this holds through second 1059 and fails from 1060.
bool Utils::IsLocalConfigValid(int64_t timestamp, int32_t CdTime) {
  return timestamp >= 1 && UtcSeconds() < timestamp + CdTime;
}

bool Utils::IsLocalConfigValid(const std::string* timeout, int32_t CdTime) {
  if (!timeout || timeout->empty()) return false;
  int64_t value = 0;
  const char* begin = timeout->data();
  const char* end = begin + timeout->size();
  // The whole text must be one number: "1000s" stops before the end and counts as stale, as does a
  // value too large for int64_t.
  auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop != end) return false;
  return UtcSeconds() < value + CdTime;
}

bool Utils::IsActivityValid(const std::string& activityType) {
  const auto& proxy = Model::Instance()->CustomProxy;
  return proxy && proxy->IsActivityValid(activityType);
}

}  // namespace Activity
