// Sends the SDK's own log lines (which go to their sink, not the engine's log) into a test's captured log:
// the engine's log lines, the bare texts (optionally from a least level up), or the levels with the texts.
// The engine's reset removes the sink, so a capture lasts one test.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"

namespace engine::testing {

inline void CaptureSdkLog(std::vector<LogLine>& log) {
  QuenlowSDK::DebugUtil::SetSink([&log](QuenlowSDK::DebugLogLevel level, const std::string& line) {
    static const LogType types[] = {LogType::Log, LogType::Warning, LogType::Error};
    log.push_back({types[static_cast<int>(level)], line});
  });
}

inline void CaptureSdkLog(std::vector<std::string>& lines,
                          QuenlowSDK::DebugLogLevel least = QuenlowSDK::DebugLogLevel::Info) {
  QuenlowSDK::DebugUtil::SetSink([&lines, least](QuenlowSDK::DebugLogLevel level, const std::string& line) {
    if (level >= least) lines.push_back(line);
  });
}

inline void CaptureSdkLog(std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>>& lines) {
  QuenlowSDK::DebugUtil::SetSink(
      [&lines](QuenlowSDK::DebugLogLevel level, const std::string& line) { lines.push_back({level, line}); });
}

}  // namespace engine::testing
