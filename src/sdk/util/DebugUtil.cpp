// SDK debug log: formatting and the optional sink.
#include "sdk/util/DebugUtil.h"

#include "engine/core/Application.h"

namespace QuenlowSDK {

namespace {
DebugUtil::Sink& sink() {
  static DebugUtil::Sink s;
  return s;
}
const bool resetHooked = [] {
  engine::Application::AddResetHook([] {
    sink() = nullptr;
    DebugUtil::LogEnable = true;
  });
  return true;
}();
}  // namespace

bool DebugUtil::LogEnable = true;

void DebugUtil::SetSink(Sink s) { sink() = std::move(s); }
bool DebugUtil::HasSink() { return static_cast<bool>(sink()); }

std::string DebugUtil::GetLogString(std::string_view str, std::initializer_list<TextFormat::Arg> args) {
  return TextFormat::FormatDateTime(engine::WallClock::LocalNow(), "HH:mm:ss.fff") + " " +
         TextFormat::FormatList(str, args);
}

void DebugUtil::Write(DebugLogLevel level, std::string_view str, std::initializer_list<TextFormat::Arg> args) {
  auto& s = sink();
  // The switch silences information and warnings; an error is always written.
  if (!s || (!LogEnable && level != DebugLogLevel::Error)) return;
  try {
    s(level, TextFormat::FormatList(str, args));
  } catch (...) {
    // A log line never takes the game down.
  }
}

}  // namespace QuenlowSDK
