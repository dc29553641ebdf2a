// Reading triple-match rows that were stored by the game (a generated level, a level's result): the same
// column names as the design tables, but refused whole unless every list and count is sound.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "config/tables/TMatchConfigManager.h"

namespace TMatchStoredRows {

// The greatest count of one item kind and the greatest length of a layout's list that a stored row may hold.
constexpr int32_t kMaxItemCount = 999;
constexpr size_t kMaxKinds = 64;
// The longest time limit a stored layout may hold, in seconds.
constexpr int32_t kMaxLevelTimes = 24 * 3600;

// Throws std::runtime_error naming `name` and the fault: lists of one kind of different lengths, a count
// below 0 or above kMaxItemCount, a list longer than kMaxKinds, a time limit of 0 or less or above the bound.
void CheckLayout(const Quenlow::Config::TMatch::Layout& layout, const std::string& name);
// The object `value` bound as a layout and checked; throws std::runtime_error for anything else.
Quenlow::Config::TMatch::Layout ReadLayout(const nlohmann::json& value, const std::string& name);

}  // namespace TMatchStoredRows
