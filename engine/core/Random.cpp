// The engine's global random source: seeding, xorshift128 draws and ranges.
#include "engine/core/Random.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace Random {
namespace {

constexpr uint32_t kSeedMultiplier = 1812433253u;

// The unsigned arithmetic wraps modulo 2^32. No seed gives the forbidden all-zero state: seed 0
// makes s0 = 0 but s1 = 1, so Init needs no check.
State MakeState(int32_t seed) {
  State s{};
  s.s0 = static_cast<uint32_t>(seed);
  s.s1 = s.s0 * kSeedMultiplier + 1u;
  s.s2 = s.s1 * kSeedMultiplier + 1u;
  s.s3 = s.s2 * kSeedMultiplier + 1u;
  return s;
}

Source& Global() {
  static Source s(kDefaultSeed);
  return s;
}

}  // namespace

void Source::Init(int32_t seed) { m_State = MakeState(seed); }

void Source::SetState(State state) {
  if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0)
    throw std::invalid_argument("random state must not be all zero");
  m_State = state;
}

uint32_t Source::NextUInt() {
  // Mixes the oldest word into t before the words move down one place. In the last step s3 on the
  // right is still the previous newest word. From state 1, 0, 0, 0: t = 1 ^ 2048 = 2049 and the
  // draw is 2049 ^ 8 = 2057.
  uint32_t t = m_State.s0 ^ (m_State.s0 << 11);
  m_State.s0 = m_State.s1;
  m_State.s1 = m_State.s2;
  m_State.s2 = m_State.s3;
  m_State.s3 = m_State.s3 ^ (m_State.s3 >> 19) ^ t ^ (t >> 8);
  return m_State.s3;
}

// Keeps the low 23 bits, which a float holds exactly; 8388607 is 2^23 - 1, so all bits set gives
// exactly 1.
float Source::value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f; }

int32_t Source::Range(int32_t minInclusive, int32_t maxExclusive) {
  // Equal ends return without a draw, so the sequence doesn't advance, and the modulo below never
  // sees zero.
  if (maxExclusive == minInclusive) return minInclusive;
  // 64-bit so that spans up to the whole int32 range neither overflow nor bias the sign.
  int64_t span = int64_t(maxExclusive) - int64_t(minInclusive);
  // Range(2, 5) has span 3, so a draw of 7 gives 2 + 7 % 3 = 3. Range(5, 2) counts down instead:
  // the same draw gives 5 - 1 = 4.
  if (span > 0) return static_cast<int32_t>(minInclusive + int64_t(NextUInt() % uint32_t(span)));
  return static_cast<int32_t>(minInclusive - int64_t(NextUInt() % uint32_t(-span)));
}

float Source::Range(float minInclusive, float maxInclusive) {
  float t = value();
  // Returns the end itself, as min + (max - min) may round to a neighbouring value.
  if (t >= 1.0f) return maxInclusive;
  float r = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding must not step outside the ends.
  float lo = std::min(minInclusive, maxInclusive), hi = std::max(minInclusive, maxInclusive);
  return std::clamp(r, lo, hi);
}

void InitState(int32_t seed) { Global().Init(seed); }
State GetState() { return Global().GetState(); }
void SetState(State state) { Global().SetState(state); }
uint32_t NextUInt() { return Global().NextUInt(); }
float value() { return Global().value(); }
int32_t Range(int32_t minInclusive, int32_t maxExclusive) { return Global().Range(minInclusive, maxExclusive); }
float Range(float minInclusive, float maxInclusive) { return Global().Range(minInclusive, maxInclusive); }

}  // namespace Random
}  // namespace engine
