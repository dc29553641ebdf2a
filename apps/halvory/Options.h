// The halvory command line: options read and range-checked before anything starts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/backends/headless/HeadlessBackend.h"

namespace halvory {

// Frame rates above this give frame steps too small to move the clock forward in a useful time; below the
// lower one every step would be cut to the engine's longest frame anyway.
constexpr double kMinFps = 1;
constexpr double kMaxFps = 1000;
// Frame time is summed from single-precision steps; past this a run could stop far from where it was asked to.
constexpr double kMaxSeconds = 1e9;

struct Options {
  engine::HeadlessOptions run;
  std::string dataDir;
  std::optional<int32_t> seed;
  bool help = false;
  bool acceptPrivacy = false;
};

struct ParsedOptions {
  Options options;
  // Empty when the command line is good; else the one line to print before the usage (exit status 2).
  std::string error;
};

ParsedOptions ParseOptions(int argc, const char* const* argv);

// The usage text, ending in a newline.
const char* UsageText();

}  // namespace halvory
