// Tagged log, countdowns and weighted picks.
#include "framework/utils/EWUtils.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/core/Manager.h"
#include "framework/core/TimeScheduler.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "network/APIManager.h"
#include "sdk/platform/DeviceHelper.h"
#include "sdk/util/DebugUtil.h"

namespace WC = engine::WallClock;

// Supplies tagged logging, clock reads and conversions, countdown texts, timed animation callbacks
// and weighted random picks. Times are UTC milliseconds or seconds; the clock readers take the
// server clock unless the caller asks for the local one. A countdown subtracts the current second
// from the end second and passes the rest to displayTimeStr. The random picks reduce to an index
// drawn from a range whose upper bound is excluded.
const EWUtils::DateTime EWUtils::UtcStartTime = WC::ToDateTime(0);

namespace {
int64_t ToMs(const EWUtils::DateTime& dt) {
  return WC::FromDateTime(dt.year, dt.month, dt.day, dt.hour, dt.minute, dt.second, dt.millisecond);
}
// The last millisecond of the calendar the platform's date-time can hold (9999-12-31).
constexpr int64_t kMaxDateTimeMs = 253402300799999LL;
std::string ShortDate(const EWUtils::DateTime& dt) { return TextFormat::FormatDateTime(dt, "M/d/yyyy"); }
}  // namespace

void EWUtils::Log(const std::string& msg, const std::string& tag, LogLevel logLevel, bool releaseLog) {
  std::string line = "tqvn/" + tag + "::" + msg;
  if (DebugBuild) {
    switch (logLevel) {
      case LogLevel::Warning: QuenlowSDK::DebugUtil::LogWarning(line); break;
      case LogLevel::Error: QuenlowSDK::DebugUtil::LogError(line); break;
      default: QuenlowSDK::DebugUtil::Log(line); break;
    }
  }
  // Goes out at error level whatever logLevel says, and in a debug build it comes on top of the
  // line above.
  if (releaseLog) engine::Debug::LogError(line);
}

void EWUtils::LogError(const std::exception& e, const std::string& msg) {
  std::string typeName = Framework::detail::TypeFullName(typeid(e));
  // The exception's type name serves as the tag. An empty message skips this line, but the report
  // below is still sent.
  if (!msg.empty()) Log(msg, typeName, LogLevel::Error, false);
  // To the analytics queue's exception report, at depth 0 and without a request name.
  QuenlowSDK::Network::API::APIManager::ReportException(e, "");
}

uint64_t EWUtils::CurrentTimeMillis(bool local) {
  using QuenlowSDK::Network::API::APIManager;
  // The server clock follows the device clock with the offset the API client learned from the server.
  if (!local && APIManager::HasInstance()) return APIManager::Instance()->GetServerTime();
  // Also the fallback for the server clock while there is no API manager.
  return QuenlowSDK::DeviceHelper::CurrentTimeMillis();
}
int64_t EWUtils::GetTimeStamp(bool local) { return static_cast<int64_t>(CurrentTimeMillis(local)); }
int64_t EWUtils::ServerTimeSecond(bool local) { return GetTimeStamp(local) / 1000; }

int64_t EWUtils::DateTime2Seconds(const DateTime& dateTime) {
  // Rounds to the nearest second, halves to the even one: 1500 ms and 2500 ms both give 2.
  // ServerTimeSecond cuts the fraction off instead.
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(ToMs(dateTime)) / 1000.0));
}
int64_t EWUtils::DateTime2MilliSeconds(const DateTime& dateTime) { return ToMs(dateTime); }

EWUtils::DateTime EWUtils::Millisecond2Datetime(uint64_t milliseconds) {
  // A stamp past the calendar's end is logged and becomes the epoch, so callers get a valid date
  // rather than an error.
  if (milliseconds > static_cast<uint64_t>(kMaxDateTimeMs)) {
    QuenlowSDK::DebugUtil::Log(std::string("datetime exception ") +
                               "The added or subtracted value results in an un-representable DateTime.");
    return UtcStartTime;
  }
  return WC::ToDateTime(static_cast<int64_t>(milliseconds));
}
EWUtils::DateTime EWUtils::Second2Datetime(uint64_t seconds) {
  // Tested before multiplying, since a huge count times 1000 would wrap around and could pass the
  // check. The maximum value takes the same logged fallback.
  if (seconds > static_cast<uint64_t>(kMaxDateTimeMs / 1000)) return Millisecond2Datetime(UINT64_MAX);
  return Millisecond2Datetime(seconds * 1000);
}

bool EWUtils::IsSameDayWithToday(uint64_t millsecconds) {
  if (millsecconds > static_cast<uint64_t>(kMaxDateTimeMs)) return false;
  // The UTC stamp is shifted to local time because today is read from the local clock; the day
  // therefore changes at local midnight.
  DateTime t = WC::ToDateTime(WC::UtcToLocalMs(static_cast<int64_t>(millsecconds)));
  DateTime today = WC::LocalNow();
  if (t.year == today.year && t.month == today.month && t.day == today.day) return true;
  Log(TextFormat::Format("last purchase={0},today= {1}", WC::FormatDefault(t), WC::FormatDefault(today)),
      "StoreUIModel", LogLevel::Log);
  return false;
}

bool EWUtils::IsSameDay(int64_t day1, int64_t day2) {
  // Base is midnight 1970-01-01 read as local time: civil fields plus the offsets, no zone applied again.
  std::string s1 = ShortDate(WC::ToDateTime(day1)), s2 = ShortDate(WC::ToDateTime(day2));
  Log("day1=" + s1 + ",day2= " + s2, "StoreUIModel", LogLevel::Log);
  return s1 == s2;
}

std::string EWUtils::CountDown(const DateTime& endTime, bool& isCountEnd) {
  return CountDown(DateTime2Seconds(endTime), isCountEnd, "00:00", false);
}

std::string EWUtils::CountDown(int64_t endSeconds, bool& isCountEnd, const std::string& finishStr, bool local) {
  int32_t remaining = static_cast<int32_t>(endSeconds) - static_cast<int32_t>(ServerTimeSecond(local));
  // With one second left the text is still "00:01"; at zero or below the flag is set and finishStr
  // returned. The flag is written on both paths, so its earlier value doesn't matter.
  if (remaining < 1) {
    isCountEnd = true;
    return finishStr;
  }
  isCountEnd = false;
  return displayTimeStr(remaining);
}

std::string EWUtils::displayTimeStr(int32_t second) {
  // Below an hour the text is minutes and seconds: 3599 gives "59:59" and 3600 gives "01:00:00".
  if (second >= -3599 && second <= 3599)
    return TextFormat::Format("{0:d2}:{1:d2}", (second % 3600) / 60, second % 60);
  if (second < 86400)
    return TextFormat::Format("{0:d2}:{1:d2}:{2:d2}", second / 3600, (second % 3600) / 60, second % 60);
  int32_t days = second / 86400;
  int32_t hours = second / 3600 - 24 * days;
  // Full hours of zero are dropped, so 86400 and 88200 both give "1d", while 90000 gives "1d 01h".
  if (hours == 0) return TextFormat::Format("{0}d", days);
  return TextFormat::Format("{0}d {1:d2}h", days, hours);
}

std::string EWUtils::FirstCharToUpper(const std::string& text) { return CommonUtils::FirstCharToUpper(text); }
bool EWUtils::isPadSize() { return CommonUtils::IsLE_16_9(); }

float EWUtils::GetAnimTime(engine::Animator* animator, const std::string& clipName) {
  engine::Ref<engine::Animator> a(animator);
  // An unknown length counts as half a second, so PlayAnim still delays its finish event.
  if (!a || clipName.empty() || !a->runtimeAnimatorController()) return 0.5f;
  const auto& clips = a->runtimeAnimatorController()->animationClips;
  if (clips.empty()) return 0.0f;
  for (const auto& clip : clips)
    if (clip && clip->name == clipName) return clip->length;
  return 0.5f;
}

void EWUtils::PlayAnim(engine::Animator* animator, const std::string& name, std::function<void()> finishEvent) {
  float delay = GetAnimTime(animator, name);
  engine::Ref<engine::Animator> a(animator);
  if (a) a->Play(name);
  // The scheduler gets the event even without an animator, so finishEvent doesn't depend on the
  // animation having played.
  if (finishEvent) Framework::TimeScheduler::Schedule(delay, std::move(finishEvent));
}

int32_t EWUtils::RandomCountByStep(int32_t start, int32_t end, int32_t randomSteps) {
  std::vector<int32_t> candidates{start};
  if (randomSteps > 0)
    for (int64_t v = static_cast<int64_t>(start) + randomSteps; v < end; v += randomSteps)
      candidates.push_back(static_cast<int32_t>(v));
  candidates.push_back(end);
  return candidates[engine::Random::Range(0, static_cast<int32_t>(candidates.size()))];
}

int32_t EWUtils::RandomIndexByWeight(const std::vector<std::string>& weights) {
  std::vector<int32_t> values;
  for (const auto& w : weights) {
    int32_t v = 0;
    auto [ptr, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole text must be consumed, so "5x", " 5" and "+5" throw, as does an empty text. One
    // bad entry stops the pick before anything is drawn.
    if (w.empty() || ec != std::errc() || ptr != w.data() + w.size())
      throw std::invalid_argument("Input string was not in a correct format.");
    values.push_back(v);
  }
  return RandomNumberByWeight(values);
}

int32_t EWUtils::RandomNumberByWeight(const std::vector<int32_t>& weights) {
  // With no weight or just one there is nothing to choose, and index 0 is returned without a draw.
  if (weights.size() < 2) return 0;
  int64_t total = 0;
  for (int32_t w : weights) total += w;
  int32_t r = engine::Random::Range(0, static_cast<int32_t>(total));
  for (size_t j = 0; j < weights.size(); ++j) {
    r -= weights[j];
    // Each weight owns as many draws as its value. For 1, 3 and 6 a draw of 4 falls to 3, then 0,
    // then -6 and picks index 2. As the test is strictly below zero, a zero weight among positive
    // ones is never picked.
    if (r < 0) return static_cast<int32_t>(j);
  }
  return 0;
}
