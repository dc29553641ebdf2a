// What a locked booster or pre-level item says of itself: the level it opens at, under its padlock and in the
// tip a tap on it shows.
#pragma once
#include <string>

#include "economy/ResourceId.h"

namespace BoosterLock {
// "Lv.8" for a booster whose design row opens it at level 8; the plain locked word without a row.
std::string Label(ResourceId id);
// A tap on the locked button: a buzz, the click and the tip "Unlocks at level 8".
void SayWhyLocked(ResourceId id);
}  // namespace BoosterLock
