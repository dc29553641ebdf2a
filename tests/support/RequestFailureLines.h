// The error lines of requests that fail while the game plays offline or before its login (the texts the
// request callbacks log at error level): expected in such a run, not faults.
#pragma once
#include <string>
#include <string_view>

namespace halvory::testing {

// `text` is a log line's text, or a line of the game's printed output ("[Error] " and what follows).
inline bool IsRequestFailureLine(std::string_view text) {
  if (const size_t at = text.find("[Error] "); at != std::string_view::npos) text.remove_prefix(at + 8);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  for (std::string_view whole : {"no network", "not login"})
    if (text == whole) return true;
  for (std::string_view head : {"### SGetSegmentationConfig response Error ###", "New Event : 获取版本升级公告 - 失败, ",
                                "OnRequestMailsError : "})
    if (text.substr(0, head.size()) == head) return true;
  return false;
}

// The "[Error]" and "[Exception]" lines of a game's printed output but for the request failures, one a line.
inline std::string UnexpectedErrorLines(const std::string& output) {
  std::string errors;
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    if ((line.find("[Error]") != std::string::npos || line.find("[Exception]") != std::string::npos) &&
        !IsRequestFailureLine(line))
      errors += line + "\n";
    start = end + 1;
  }
  return errors;
}

}  // namespace halvory::testing
