// The states and scheduling modes of a live activity, with their names and the reading of a state name.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace Activity {

enum class ActivityState : int32_t { None = 0, Open = 1, InReward = 2, Closed = 3 };

// Shared with the server's messages: who schedules the activity.
enum class ActivityMode : int32_t { OperatingMode = 0, CustomMode = 1 };

const char* StateName(ActivityState state);
const char* ModeName(ActivityMode mode);

// A value of an enumeration by its exact (case-sensitive) name or its decimal number; `names` holds the
// names by value from 0. None for any other text or a number outside the names.
std::optional<int32_t> ParseEnumText(std::string_view text, std::initializer_list<std::string_view> names);

std::optional<ActivityState> ParseState(std::string_view text);

}  // namespace Activity
