// Choosing the match-3 level the next level scene plays.
#pragma once

namespace CommonUtils {
// Hands the layout of the player's current level (passed levels + 1) to the level hand-over record.
// False, with an error line, when the level tables have no such level.
bool FillNextGameLevel(bool isActivity);
}  // namespace CommonUtils
