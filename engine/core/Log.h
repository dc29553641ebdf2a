// The engine's log: log types, the replaceable handler chain, the default logger and Debug entry points.
#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);  // "Error", "Assert", "Warning", "Log", "Exception"

class ILogHandler {
 public:
  virtual ~ILogHandler() = default;
  virtual void LogFormat(LogType type, const void* context, const std::string& message) = 0;
  virtual void LogException(const std::exception& ex, const void* context) = 0;
};

// The engine's default logger (Debug::logger()). A filter installs itself with
// SetLogHandler after keeping logHandler(), and passes on what it lets through.
class Logger {
 public:
  bool logEnabled = true;
  // Messages less severe than this are dropped; severity runs Error, Assert, Warning, Log.
  // Exceptions always pass while the logger is enabled.
  LogType filterLogType = LogType::Log;

  Logger();
  ILogHandler* logHandler() const { return handler_.load(); }
  // Not owned. Null puts the default handler back.
  void SetLogHandler(ILogHandler* handler);

  bool IsLogTypeAllowed(LogType type) const;
  void Log(LogType type, const std::string& message);
  void LogException(const std::exception& ex);

 private:
  std::atomic<ILogHandler*> handler_;
};

namespace Debug {

Logger& logger();

void Log(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);
void LogException(const std::exception& ex);
void LogAssertion(const std::string& message);

// Raised by the default handler for every message it receives: (message or
// "ExceptionType: what()", stack text, type). Add and remove listeners on the main
// thread; deliveries from any thread are serialised by the log's lock. A message logged
// from inside a listener is written out but not raised again.
Event<const std::string&, const std::string&, LogType>& logMessageReceived();

// Where the default handler writes its formatted lines ("[Warning] text"); stderr by
// default, null also means stderr. Calls are serialised.
void SetOutput(std::function<void(LogType, const std::string&)> output);

// Back to the start state: enabled, filter Log, default handler, stderr output, no listeners.
void ResetForTests();

}  // namespace Debug
}  // namespace engine
