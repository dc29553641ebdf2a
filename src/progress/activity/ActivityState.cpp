// State and mode names of a live activity.
#include "progress/activity/ActivityState.h"

#include <charconv>

namespace Activity {

// Converts states and modes to their names, and reads a state back from either its name or its
// number. Names are tried first, then the text as a decimal.
const char* StateName(ActivityState state) {
  switch (state) {
    case ActivityState::None: return "None";
    case ActivityState::Open: return "Open";
    case ActivityState::InReward: return "InReward";
    case ActivityState::Closed: return "Closed";
  }
  return "None";
}

const char* ModeName(ActivityMode mode) {
  return mode == ActivityMode::CustomMode ? "CustomMode" : "OperatingMode";
}

std::optional<int32_t> ParseEnumText(std::string_view text, std::initializer_list<std::string_view> names) {
  int32_t index = 0;
  for (auto name : names) {
    if (name == text) return index;
    ++index;
  }
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "2" gives 2, while "2x" stops early and is refused.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 0 || value >= static_cast<int32_t>(names.size())) return std::nullopt;
  return value;
}

std::optional<ActivityState> ParseState(std::string_view text) {
  // The order must follow the enum's values, because a name's position becomes the state:
  // "InReward" is at 2.
  auto value = ParseEnumText(text, {"None", "Open", "InReward", "Closed"});
  if (!value) return std::nullopt;
  return static_cast<ActivityState>(*value);
}

}  // namespace Activity
