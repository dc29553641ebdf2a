// Log-file writer and the engine log filter.
#include "framework/core/Log.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

// Appends log records to a dated text file and puts a filter into the engine's chain of log
// handlers. Each QLLog remembers the handler it replaced and forwards to it, so several can be
// stacked. The two components work independently: the filter writes no file itself.
ENGINE_REGISTER_COMPONENT(Log);
ENGINE_REGISTER_COMPONENT(QLLog);

namespace {
// Initialising this constant registers the reset hook at static initialisation. The hook takes a
// filter off the logger before the list of live filters is forgotten.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] {
    if (dynamic_cast<QLLog*>(engine::Debug::logger().logHandler())) engine::Debug::logger().SetLogHandler(nullptr);
    QLLog::ResetInstance();
  });
  return true;
}();
}  // namespace

void Log::Start() { engine::DontDestroyOnLoad(gameObject()); }

// Built from the local date on every call, so the first record after midnight goes to a new file.
std::string Log::TodayFileName() {
  auto now = engine::WallClock::LocalNow();
  return engine::Application::persistentDataPath() + "/Logs/" +
         TextFormat::Format("{0}_{1}_{2}", now.year, now.month, now.day) + ".txt";
}

void Log::LogMessageReceived(const std::string& s1, const std::string& s2, engine::LogType logType) {
  std::string record = TextFormat::Format("{0} - {1} - {2}{3}", engine::WallClock::FormatDefault(engine::WallClock::LocalNow()),
                                          engine::LogTypeName(logType), s2, s1);
  WriteToFile(TodayFileName(), record);
}

bool Log::WriteToFile(const std::string& fileName, const std::string& str) {
  // A log line must never take the game down: failures are reported on stderr only.
  try {
    std::error_code ec;
    auto folder = std::filesystem::path(fileName).parent_path();
    // The error code overload doesn't throw on a file system error; a folder that could not be
    // made shows up as a failed open below.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(fileName, std::ios::app | std::ios::binary);
    if (!out) {
      std::fprintf(stderr, "Log: cannot open %s\n", fileName.c_str());
      return false;
    }
    out << str << "\n\n";
    // Output is buffered, so without the flush a failed write could go unseen in the returned
    // stream state.
    out.flush();
    return static_cast<bool>(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Log: cannot write %s: %s\n", fileName.c_str(), e.what());
    return false;
  }
}

void QLLog::Awake() {
  instance = this;
  // Must be read before SetLogHandler; afterwards the logger would return this filter, which would
  // then forward to itself without end.
  originalLogHandler = engine::Debug::logger().logHandler();
  engine::Debug::logger().SetLogHandler(this);
  live_.push_back(this);
}

void QLLog::OnDestroy() {
  // Cut this filter out of the chain, wherever it sits, so nothing calls it once it is gone: the logger
  // when it is the outermost, else the filter installed over it.
  if (engine::Debug::logger().logHandler() == this) engine::Debug::logger().SetLogHandler(originalLogHandler);
  // With A installed before B, calls run from B to A to the engine's handler. Destroying A makes B
  // forward straight to that handler.
  for (QLLog* other : live_)
    if (other->originalLogHandler == this) other->originalLogHandler = originalLogHandler;
  std::erase(live_, this);
  // The newest remaining filter takes over as the instance.
  if (instance == this) instance = live_.empty() ? nullptr : live_.back();
}

void QLLog::ResetInstance() {
  instance = nullptr;
  live_.clear();
}

// Goes directly to the next handler, so this object's own LogFormat check is not applied.
void QLLog::Pass(engine::LogType type, const std::string& message) {
  if (originalLogHandler) originalLogHandler->LogFormat(type, nullptr, message);
}

void QLLog::LogFormat(engine::LogType type, const void* context, const std::string& message) {
  // Only an exact match is dropped; the same text with anything added passes through.
  if (message == "Material Add doesn't have _Stencil property") return;
  if (originalLogHandler) originalLogHandler->LogFormat(type, context, message);
}

void QLLog::LogException(const std::exception& ex, const void* context) {
  if (originalLogHandler) originalLogHandler->LogException(ex, context);
}
