// Tests of the engine random source: seeding, replay from a saved state and the range ends.
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Checks the engine's static random source with fixed seeds, so that a failure repeats exactly.
// The tests share one generator state: they seed it or install a saved one, then compare raw draws
// and int and float ranges with known values or bounds. Each draw moves that state on, so a replay
// must make the same calls in the same order. Tear-down puts the default seed back, so no test
// hands its position in the sequence to the next.
class RandomTest : public testing::Test {
 protected:
  void TearDown() override { Random::InitState(Random::kDefaultSeed); }
};

std::vector<uint32_t> Draw(int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
  return out;
}

TEST_F(RandomTest, SeedGivesTheKnownStateAndSequence) {
  Random::InitState(42);
  // Each word after the first is the one before it times 1812433253 plus 1, modulo 2^32, so a
  // changed seeding step shows here before any draw is made.
  EXPECT_EQ(Random::GetState(), (Random::State{0x2a, 0xb93c8a93, 0x49105700, 0xf3015301}));
  EXPECT_EQ(Draw(3), (std::vector<uint32_t>{4076870683u, 2922739962u, 1700172395u}));
  Random::InitState(-1);
  EXPECT_EQ(Random::GetState(), (Random::State{0xffffffff, 0x93f8769c, 0x66c4478d, 0x695afa2}));

  Random::InitState(7);
  auto first = Draw(20);
  Random::InitState(7);
  EXPECT_EQ(Draw(20), first);
  Random::InitState(8);
  EXPECT_NE(Draw(20), first);
}

TEST_F(RandomTest, SavedStateReplaysTheSameDraws) {
  Random::InitState(1234);
  // Moves off the seeded position, so the state saved next lies in mid-sequence.
  Draw(5);
  Random::State saved = Random::GetState();
  auto ints = Draw(10);
  float f = Random::Range(0.0f, 10.0f);
  Random::SetState(saved);
  EXPECT_EQ(Draw(10), ints);
  EXPECT_EQ(Random::Range(0.0f, 10.0f), f);
  Random::State before = Random::GetState();
  EXPECT_THROW(Random::SetState({0, 0, 0, 0}), std::invalid_argument);
  EXPECT_EQ(Random::GetState(), before);
}

TEST_F(RandomTest, IntegerRangeExcludesTheTop) {
  Random::InitState(99);
  std::set<int32_t> seen;
  for (int i = 0; i < 10000; ++i) {
    int32_t v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // Equality also proves that every allowed value turns up, which the bounds checks alone would
  // not.
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2}));

  EXPECT_EQ(Random::Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    int32_t reversed = Random::Range(3, -2);  // (max, min]
    ASSERT_GT(reversed, -2);
    ASSERT_LE(reversed, 3);
    // The span is 2^32 - 1, which does not fit in an int32_t.
    int32_t wide = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
    ASSERT_EQ(Random::Range(-7, -6), -7);
  }
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
  Random::InitState(5);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Range(-0.1f, 0.1f);
    ASSERT_GE(v, -0.1f);
    ASSERT_LE(v, 0.1f);
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  // States whose next draw has all 23 low bits clear, then all set.
  const Random::State lowest{0, 1, 1, 0}, highest{0, 1, 1, 0x7FFFF0};
  // With a first word of 0 the draw is w ^ (w >> 19) of the last word w: 0 stays 0, and 0x7FFFF0 ^
  // 0xF gives 0x7FFFFF.
  Random::SetState(lowest);
  EXPECT_EQ(Random::value(), 0.0f);
  Random::SetState(highest);
  EXPECT_EQ(Random::value(), 1.0f);
  Random::SetState(lowest);
  EXPECT_EQ(Random::Range(-0.1f, 0.1f), -0.1f);
  Random::SetState(highest);
  EXPECT_EQ(Random::Range(-0.1f, 0.1f), 0.1f);
  Random::SetState(highest);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace engine
