// The engine's log: the default handler, the logger's filtering and the Debug entry points.
#include "engine/core/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <typeinfo>

namespace engine {
namespace {

using Output = std::function<void(LogType, const std::string&)>;

void WriteStderr(LogType, const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
}

std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it. On failure the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Frames of the logging call, as module+offset text (no symbol lookup).
std::string ShortStack() {
  void* frames[16];
  int n = backtrace(frames, 16);
  // The array and its strings are one malloc block, so a single free releases them all. A failed
  // allocation gives an empty stack text.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
  if (!symbols) return "";
  std::string text;
  // Skip this function and the handler that called it.
  for (int i = 2; i < n; ++i) {
    text += symbols.get()[i];
    text += '\n';
  }
  return text;
}

class DefaultLogHandler : public ILogHandler {
 public:
  void LogFormat(LogType type, const void*, const std::string& message) override {
    Deliver(type, message, "");
  }
  void LogException(const std::exception& ex, const void*) override {
    // typeid on the reference yields the thrown object's own class, so a std::runtime_error("x")
    // is logged as "std::runtime_error: x". Only the listeners get the stack text; the written
    // line leaves it out.
    Deliver(LogType::Exception, Demangle(typeid(ex).name()) + ": " + ex.what(), ShortStack());
  }

  void SetOutput(Output output) {
    std::lock_guard lock(mutex_);
    // A null output is replaced here, so Deliver can call output_ without a check.
    output_ = output ? std::move(output) : Output(WriteStderr);
  }

  Event<const std::string&, const std::string&, LogType> received;

 private:
  void Deliver(LogType type, const std::string& line, const std::string& stack) {
    static thread_local bool delivering = false;
    std::lock_guard lock(mutex_);
    output_(type, std::string("[") + LogTypeName(type) + "] " + line);
    // The flag is per thread. When a listener logs, the nested call takes the recursive mutex
    // again, writes its line and stops here, which keeps listeners from raising each other without
    // end.
    if (delivering) return;
    // Clears the flag even when a listener throws; otherwise this thread would never raise the
    // event again.
    struct Guard {
      bool& flag;
      ~Guard() { flag = false; }
    } guard{delivering};
    delivering = true;
    received.Invoke(line, stack, type);
  }

  // Recursive: a listener may log, and its line is written under the same lock.
  std::recursive_mutex mutex_;
  Output output_ = WriteStderr;
};

// Never destroyed, so logging during static destruction stays safe.
DefaultLogHandler& defaultHandler() {
  static auto* handler = new DefaultLogHandler;
  return *handler;
}

// Writes straight to stderr, since going through the logger would call the handler that has just
// thrown.
void ReportHandlerFailure(const char* what) {
  std::fprintf(stderr, "[Error] log handler threw: %s\n", what);
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

Logger::Logger() : handler_(&defaultHandler()) {}

void Logger::SetLogHandler(ILogHandler* handler) {
  // Null is swapped for the default handler and never stored, so Log and LogException use
  // logHandler() unchecked.
  handler_.store(handler ? handler : &defaultHandler());
}

bool Logger::IsLogTypeAllowed(LogType type) const {
  if (!logEnabled) return false;
  // Exception has the highest number, 4, so the comparison below would rank it under Log; both of
  // its cases are settled first. With the filter at Warning (2), Error (0), Assert (1) and Warning
  // pass and Log (3) is dropped. With the filter at Exception, only exceptions pass.
  if (type == LogType::Exception) return true;
  if (filterLogType == LogType::Exception) return false;
  return static_cast<int>(type) <= static_cast<int>(filterLogType);
}

void Logger::Log(LogType type, const std::string& message) {
  if (!IsLogTypeAllowed(type)) return;
  // A throwing handler is reported and swallowed here, so its exception doesn't reach the code
  // that logged.
  try {
    logHandler()->LogFormat(type, nullptr, message);
  } catch (const std::exception& e) {
    ReportHandlerFailure(e.what());
  } catch (...) {
    ReportHandlerFailure("unknown exception");
  }
}

void Logger::LogException(const std::exception& ex) {
  if (!IsLogTypeAllowed(LogType::Exception)) return;
  try {
    logHandler()->LogException(ex, nullptr);
  } catch (const std::exception& e) {
    ReportHandlerFailure(e.what());
  } catch (...) {
    ReportHandlerFailure("unknown exception");
  }
}

namespace Debug {

Logger& logger() {
  // Allocated and never freed, so code that logs during static destruction still finds a live
  // logger.
  static auto* instance = new Logger;
  return *instance;
}

void Log(const std::string& message) { logger().Log(LogType::Log, message); }
void LogWarning(const std::string& message) { logger().Log(LogType::Warning, message); }
void LogError(const std::string& message) { logger().Log(LogType::Error, message); }
void LogException(const std::exception& ex) { logger().LogException(ex); }
void LogAssertion(const std::string& message) { logger().Log(LogType::Assert, message); }

// The event belongs to the default handler: a replacement handler that doesn't pass messages on
// also silences these listeners.
Event<const std::string&, const std::string&, LogType>& logMessageReceived() {
  return defaultHandler().received;
}

void SetOutput(std::function<void(LogType, const std::string&)> output) {
  defaultHandler().SetOutput(std::move(output));
}

void ResetForTests() {
  Logger& l = logger();
  l.logEnabled = true;
  l.filterLogType = LogType::Log;
  l.SetLogHandler(nullptr);
  defaultHandler().SetOutput(nullptr);
  defaultHandler().received.RemoveAll();
}

}  // namespace Debug
}  // namespace engine
