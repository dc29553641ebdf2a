// One line of the control channel (`--control`): what a test or a tool driving the game asks of it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/math/Vector2.h"

namespace halvory {

struct ControlCommand {
  enum class Kind { Tap, Key, Dump, Frames, Stats, Slowest, Quit };
  Kind kind = Kind::Dump;
  engine::Vector2 at;  // Tap: screen pixels from the bottom-left, as the dump gives rectangles
  engine::KeyCode key = engine::KeyCode::None;
  int64_t frames = 0;  // Frames: how many to run before the game holds again
};

struct ParsedControlLine {
  std::optional<ControlCommand> command;  // none for a blank line or a refused one
  std::string error;                      // why the line was refused; empty otherwise
};

// Longest line taken; a longer one is refused whole.
constexpr size_t kMaxControlLine = 1024;
// Taps land on the screen: each coordinate from 0 to the largest window side.
constexpr float kMaxControlCoordinate = 8192;
// Most frames one "frames" line runs.
constexpr int64_t kMaxControlFrames = 1000000;

// "tap X Y", "key NAME" (back, return, space, backspace, a-z, 0-9), "dump", "frames N", "stats", "slowest" or
// "quit";
// words split by spaces or tabs.
ParsedControlLine ParseControlLine(std::string_view line);

}  // namespace halvory
