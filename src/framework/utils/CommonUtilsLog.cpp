// Common log helpers over the SDK debug log and the engine's warning log.
#include "framework/utils/CommonUtilsLog.h"

#include "engine/core/Log.h"
#include "sdk/util/DebugUtil.h"

namespace CommonUtils {

namespace {
// Sends log text to two places: information and errors go to the SDK debug log, warnings to the
// engine's log. The text buffer here is created on first use and kept between calls; OutputDelay
// passes it to Log and then clears it.
std::string& DelayBuffer() {
  static std::string sSB;
  return sSB;
}
}  // namespace

void Log(const std::string& s, ColorOfLog) { QuenlowSDK::DebugUtil::Log(s); }

void LogError(const std::string& s, bool isError) {
  if (isError)
    QuenlowSDK::DebugUtil::LogError(s);
  else
    LogWarning(s);
}

void LogWarning(const std::string& s) {
  engine::Debug::LogWarning(s);
  if (!DelayBuffer().empty()) DelayLog("[Warning] " + s);
}

void DelayLog(const std::string&) {}

void OutputDelay(ColorOfLog color) {
  Log(DelayBuffer(), color);
  DelayBuffer().clear();
}

// Every number is followed by an underscore, the last one too: "ids:" with 4 and 7 logs
// "ids:4_7_".
void PrintList(const std::string& s, const std::vector<int32_t>& list) {
  std::string text = s;
  for (int32_t v : list) text += std::to_string(v) + "_";
  Log(text, ColorOfLog::black);
}

std::string ToHexColor(ColorOfLog color) {
  static const char* const table[] = {"00ffffff", "000000ff", "0000ffff", "a52a2aff", "0000a0ff", "008000ff",
                                      "808080ff", "add8e6ff", "00ff00ff", "ff00ffff", "800000ff", "000080ff",
                                      "808000ff", "ffa500ff", "800080ff", "ff0000ff", "c0c0c0ff", "008080ff",
                                      "ffffffff", "ffff00ff"};
  auto i = static_cast<int32_t>(color);
  // The enum value is the table index, so both must keep the same order: red is 15 and gives
  // "ff0000ff". Values outside 0 to 19 fall back to black's entry.
  return (i >= 0 && i < 20) ? table[i] : "000000ff";
}

}  // namespace CommonUtils
