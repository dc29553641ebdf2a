// The calls that led here, from the C library's back trace.
#include "framework/utils/StackTrace.h"

#include <execinfo.h>

#include <cstdlib>

namespace Framework {

std::string CurrentStackTrace() {
  void* frames[32];
  const int count = backtrace(frames, 32);
  char** names = backtrace_symbols(frames, count);
  std::string out;
  for (int i = 1; i < count; ++i) {
    if (!out.empty()) out += '\n';
    out += names ? names[i] : "?";
  }
  std::free(names);
  return out;
}

}  // namespace Framework
