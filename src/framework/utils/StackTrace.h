// The calls that led here, as text, for log lines that say where they were made from.
#pragma once
#include <string>

namespace Framework {

// One frame a line, the innermost first, without this function's own frame.
std::string CurrentStackTrace();

}  // namespace Framework
