// The engine's global random source: a seedable xorshift128 generator.
#pragma once
#include <cstdint>

namespace engine {
namespace Random {

// Main thread only: the one shared state is not locked.

struct State {
  uint32_t s0, s1, s2, s3;
  friend bool operator==(const State&, const State&) = default;
};

// The seed the source starts from until the app seeds it, so runs are reproducible.
constexpr int32_t kDefaultSeed = 0x1F2E3D4C;

// s0 = seed; each next word = previous * 1812433253 + 1.
void InitState(int32_t seed);
State GetState();
// Throws std::invalid_argument for the all-zero state, from which xorshift never leaves zero.
void SetState(State state);

uint32_t NextUInt();

// [0, 1], both ends included.
float value();

// [min, max): max itself is never drawn; min when max == min; for max < min a value in (max, min].
int32_t Range(int32_t minInclusive, int32_t maxExclusive);
// [min, max], both ends included (either order).
float Range(float minInclusive, float maxInclusive);

// A source of its own with the same draws as the global one: a model that must repeat whatever else draws
// meanwhile (the board against its effects) keeps one.
class Source {
 public:
  explicit Source(int32_t seed = kDefaultSeed) { Init(seed); }
  explicit Source(State state) { SetState(state); }
  void Init(int32_t seed);
  State GetState() const { return m_State; }
  // Throws std::invalid_argument for the all-zero state.
  void SetState(State state);
  uint32_t NextUInt();
  float value();
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  float Range(float minInclusive, float maxInclusive);

 private:
  State m_State{};
};

}  // namespace Random
}  // namespace engine
