// The SDK's debug log: information, warning and error entries; writes nothing unless a sink is installed.
#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "framework/utils/TextFormat.h"

namespace QuenlowSDK {

enum class DebugLogLevel { Info, Warning, Error };

class DebugUtil {
 public:
  // The switch of information and warning lines (errors are always written); the SDK
  // start-up sets it again. The entry object applies it to the engine's log as well.
  static bool LogEnable;

  // The shipped build has no sink: every call returns at once and writes nothing.
  // A debug build or a test installs one to see the lines.
  using Sink = std::function<void(DebugLogLevel, const std::string& line)>;
  static void SetSink(Sink sink);
  static bool HasSink();

  template <typename... Args>
  static void Log(std::string_view str, Args&&... args) {
    Write(DebugLogLevel::Info, str, {TextFormat::Arg(std::forward<Args>(args))...});
  }
  template <typename... Args>
  static void LogWarning(std::string_view str, Args&&... args) {
    Write(DebugLogLevel::Warning, str, {TextFormat::Arg(std::forward<Args>(args))...});
  }
  template <typename... Args>
  static void LogError(std::string_view str, Args&&... args) {
    Write(DebugLogLevel::Error, str, {TextFormat::Arg(std::forward<Args>(args))...});
  }
  static void LogError(const std::exception& e) { Write(DebugLogLevel::Error, e.what(), {}); }

  // Local "HH:mm:ss.fff", one blank, then the composite-formatted text.
  static std::string GetLogString(std::string_view str, std::initializer_list<TextFormat::Arg> args);

 private:
  static void Write(DebugLogLevel level, std::string_view str, std::initializer_list<TextFormat::Arg> args);
};

}  // namespace QuenlowSDK
