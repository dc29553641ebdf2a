// The board's random choices. A board in play draws from its own seeded source, taken from the engine's when
// it wakes, so that what the effects and windows draw in drawn frames never moves a replay; without a board in
// play (the logic alone) the engine's source serves.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace MatchGame {

// The board's own source while one is in play, else the engine's global one.
engine::Random::Source* BoardRandomSource();

inline uint32_t BoardRandomUInt() {
  engine::Random::Source* s = BoardRandomSource();
  return s ? s->NextUInt() : engine::Random::NextUInt();
}

// [min, max), as engine::Random::Range.
inline int32_t BoardRandomInt(int32_t min, int32_t max) {
  engine::Random::Source* s = BoardRandomSource();
  return s ? s->Range(min, max) : engine::Random::Range(min, max);
}

// [0, 1], as engine::Random::value.
inline float BoardRandomValue() {
  engine::Random::Source* s = BoardRandomSource();
  return s ? s->value() : engine::Random::value();
}

// An index in [0, n); 0 for n <= 1.
inline size_t BoardRandomIndex(size_t n) {
  if (n <= 1) return 0;
  return static_cast<size_t>(BoardRandomUInt() % static_cast<uint32_t>(n));
}

// The shared 0/1 draw: 1 one time in four.
inline int32_t BoardRandom0And1() { return BoardRandomUInt() % 4u == 3u ? 1 : 0; }

// Uniform in [0, 1).
inline float BoardRandomUnit() { return static_cast<float>(BoardRandomUInt() >> 8) * (1.0f / 16777216.0f); }

// Uniform in [min, max].
inline float BoardRandomRange(float min, float max) {
  engine::Random::Source* s = BoardRandomSource();
  return s ? s->Range(min, max) : engine::Random::Range(min, max);
}

// Fisher-Yates from the back.
template <typename T>
void BoardShuffle(std::vector<T>& list) {
  for (size_t n = list.size(); n > 1; --n) std::swap(list[BoardRandomIndex(n)], list[n - 1]);
}

}  // namespace MatchGame
