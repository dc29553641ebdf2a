// Walking a story chain: the line after a line, and the line a chain ends on.
#pragma once

#include "home/resources/StoryDataConfigManager.h"

namespace Home::Story {

// The row `row.next_id` names, or null when the chain ends at `row` (no next id, or no such row).
const StoryDataConfig* NextLine(const StoryDataConfig& row);
// The row the chain from `row` ends on. A chain that leads back to a row it has passed ends on the row before
// the repeat, so a looping table cannot hang the walk.
const StoryDataConfig* LastLine(const StoryDataConfig& row);

}  // namespace Home::Story
