// Walking a story chain through the story table.
#include "home/story/StoryLines.h"

#include <unordered_set>

namespace Home::Story {

// Follows next_id links through the story table; LastLine repeats NextLine's lookup until the link
// ends, names no row or would revisit one.
const StoryDataConfig* NextLine(const StoryDataConfig& row) {
  if (row.next_id <= 0) return nullptr;
  return StoryDataConfigManager::Instance()->GetStoryDataConfig(row.next_id);
}

const StoryDataConfig* LastLine(const StoryDataConfig& row) {
  const StoryDataConfig* last = &row;
  std::unordered_set<int32_t> seen{row.id};
  // In a chain 1, 2, 3, 1 the walk ends on 3, as 1 is already in seen.
  while (last->next_id > 0 && !seen.contains(last->next_id)) {
    const StoryDataConfig* next = NextLine(*last);
    if (!next) break;
    seen.insert(next->id);
    last = next;
  }
  return last;
}

}  // namespace Home::Story
