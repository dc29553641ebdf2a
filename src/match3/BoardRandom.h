// The board's random choices, all drawn from the engine's seeded source so that a replay repeats.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace MatchGame {

// An index in [0, n); 0 for n <= 1.
inline size_t BoardRandomIndex(size_t n) {
  if (n <= 1) return 0;
  return static_cast<size_t>(engine::Random::NextUInt() % static_cast<uint32_t>(n));
}

// Fisher-Yates from the back.
template <typename T>
void BoardShuffle(std::vector<T>& list) {
  for (size_t n = list.size(); n > 1; --n) std::swap(list[BoardRandomIndex(n)], list[n - 1]);
}

}  // namespace MatchGame
