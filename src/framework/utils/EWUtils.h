// Tagged log, server-clock countdown texts, UTC conversions, animation timing and weighted random picks.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/media/Animator.h"

class EWUtils {
 public:
  using DateTime = engine::WallClock::DateTime;
  enum class LogLevel : int32_t { Log = 0, Warning = 1, Error = 2 };

  static const DateTime UtcStartTime;
  // A debug build of the engine: only there do the tagged lines reach the SDK debug log. Tests may change it.
#ifdef HALVORY_DEBUG_CLIENT
  static inline bool DebugBuild = true;
#else
  static inline bool DebugBuild = false;
#endif

  // "tqvn/" + tag + "::" + msg to the SDK debug log in a debug build; with releaseLog, in every build, also to
  // the engine's error log.
  static void Log(const std::string& msg, const std::string& tag, LogLevel logLevel = LogLevel::Log,
                  bool releaseLog = false);
  static void LogError(const std::exception& e, const std::string& msg);

  // local: the device's UTC clock; otherwise the server clock.
  static uint64_t CurrentTimeMillis(bool local = false);
  static int64_t GetTimeStamp(bool local = false);
  static int64_t ServerTimeSecond(bool local = false);
  static int64_t DateTime2Seconds(const DateTime& dateTime);
  static int64_t DateTime2MilliSeconds(const DateTime& dateTime);
  static DateTime Second2Datetime(uint64_t seconds);
  static DateTime Millisecond2Datetime(uint64_t milliseconds);
  static bool IsSameDayWithToday(uint64_t millsecconds);
  static bool IsSameDay(int64_t day1, int64_t day2);

  static std::string CountDown(const DateTime& endTime, bool& isCountEnd);
  static std::string CountDown(int64_t endSeconds, bool& isCountEnd, const std::string& finishStr = "00:00",
                               bool local = false);
  static std::string displayTimeStr(int32_t second);

  static std::string FirstCharToUpper(const std::string& text);
  static bool isPadSize();
  // 0.5 without an animator, a name or a controller; 0 for a controller without clips; 0.5 when no clip matches.
  static float GetAnimTime(engine::Animator* animator, const std::string& clipName);
  static void PlayAnim(engine::Animator* animator, const std::string& name, std::function<void()> finishEvent);
  static int32_t RandomCountByStep(int32_t start, int32_t end, int32_t randomSteps);
  // Throws std::invalid_argument for a text that is not a decimal integer.
  static int32_t RandomIndexByWeight(const std::vector<std::string>& weights);
  static int32_t RandomNumberByWeight(const std::vector<int32_t>& weights);
};
