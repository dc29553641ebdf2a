// Choosing the match-3 level the next level scene plays.
#pragma once
#include <string>

namespace CommonUtils {
// The shipped table a match-3 level cannot start without (the level data or the global table) that did not
// read at start-up; empty when levels can start. Whatever starts a level says so instead.
std::string UnreadableLevelTable();
// Hands the layout of the player's current level (passed levels + 1) to the level hand-over record.
// False, with an error line, when the level tables have no such level.
bool FillNextGameLevel(bool isActivity);
}  // namespace CommonUtils
