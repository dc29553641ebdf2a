// A count of every placement or parent change of any transform, so that a cache of world placements
// (the physics queries) can tell in one comparison whether anything moved since it was filled.
#pragma once
#include <cstdint>

namespace engine {

uint64_t PlacementGeneration();

}  // namespace engine
