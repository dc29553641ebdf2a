// The game's common log entry points: coloured information lines, error-or-warning lines, list printing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class ColorOfLog : int32_t {
  aqua = 0, black = 1, blue = 2, brown = 3, darkblue = 4, green = 5, grey = 6, lightblue = 7, lime = 8,
  magenta = 9, maroon = 10, navy = 11, olive = 12, orange = 13, purple = 14, red = 15, silver = 16,
  teal = 17, white = 18, yellow = 19,
};

namespace CommonUtils {

// Information entry of the SDK debug log; the colour is not used.
void Log(const std::string& s, ColorOfLog color = ColorOfLog::black);
// Error entry of the SDK debug log when isError, else an engine warning.
void LogError(const std::string& s, bool isError = true);
void LogWarning(const std::string& s);
void DelayLog(const std::string& s);
void OutputDelay(ColorOfLog color);
void PrintList(const std::string& s, const std::vector<int32_t>& list);
std::string ToHexColor(ColorOfLog color);

}  // namespace CommonUtils
