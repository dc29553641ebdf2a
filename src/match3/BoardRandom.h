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

// The shared 0/1 draw: 1 one time in four.
inline int32_t BoardRandom0And1() { return engine::Random::NextUInt() % 4u == 3u ? 1 : 0; }

// Uniform in [0, 1).
inline float BoardRandomUnit() { return static_cast<float>(engine::Random::NextUInt() >> 8) * (1.0f / 16777216.0f); }

// Uniform in [min, max].
inline float BoardRandomRange(float min, float max) { return engine::Random::Range(min, max); }

// Fisher-Yates from the back.
template <typename T>
void BoardShuffle(std::vector<T>& list) {
  for (size_t n = list.size(); n > 1; --n) std::swap(list[BoardRandomIndex(n)], list[n - 1]);
}

}  // namespace MatchGame
