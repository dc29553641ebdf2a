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
// A window smaller than this shows nothing readable; larger ones are beyond any display.
constexpr int32_t kMinWindowSide = 64;
constexpr int32_t kMaxWindowSide = 8192;

struct Options {
  engine::HeadlessOptions run;
  std::string dataDir;
  std::optional<int32_t> seed;
  bool help = false;
  bool acceptPrivacy = false;
  // The back end: a window when a display is present, unless headless is asked for.
  bool headless = false;
  int32_t windowWidth = 720;
  int32_t windowHeight = 1280;
  bool labels = false;  // names on sprites drawn without art
  // The control channel's source: "-" standard input, else a file or named pipe; empty: off.
  std::string control;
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
