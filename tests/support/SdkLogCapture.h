// Sends the SDK's own log lines (which go to their sink, not the engine's log) into a test's captured log.
#pragma once
#include <string>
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

}  // namespace engine::testing
