// Random numbers, shuffles, list helpers and parsing of the common utilities; the frame-seeded shuffle of Algorithm.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Vector2.h"

namespace CommonUtils {

// A seedable generator: integers in [0, n) and [a, b), doubles in [0, 1).
class Randomer {
 public:
  explicit Randomer(uint32_t seed) : engine_(seed) {}
  int32_t Next(int32_t maxExclusive) { return maxExclusive <= 0 ? 0 : Next(0, maxExclusive); }
  int32_t Next(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(NextDouble() * (int64_t(maxExclusive) - minInclusive)));
  }
  double NextDouble() { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  std::mt19937_64 engine_;
};

// The shared generator, seeded on first use with the millisecond component of the local now.
Randomer& GetRandomer();
int32_t Random0And1();
float RandomFloatBetween(float min, float max);
engine::Vector2 RandomMoveDir();
// Percent weights on the engine random; the last index takes what is left below 100; -1 for none.
int32_t GetRandomWeightResult(const std::vector<int32_t>& weight);
// `count` distinct integers in [min, max). Throws std::out_of_range for an impossible request.
// Draws on a generator of its own, so the engine's global source (the board's colour draws) is left alone.
std::vector<int32_t> GenerateRandom(int32_t count, int32_t min, int32_t max);

template <typename T>
void Shuffle(std::vector<T>& list) {
  int32_t n = static_cast<int32_t>(list.size());
  if (n <= 1) return;
  Randomer& rng = GetRandomer();
  while (n > 1) {
    int32_t k = rng.Next(n);
    --n;
    std::swap(list[k], list[n]);
  }
}

// The last position is never drawn, as the engine's range excludes its maximum.
template <typename T>
void ListRandom(std::vector<T>& list) {
  int32_t count = static_cast<int32_t>(list.size());
  for (int32_t index = 0; index < count; ++index) {
    int32_t idx = engine::Random::Range(0, count - 1);
    if (idx != index) std::swap(list[index], list[idx]);
  }
}

uint32_t ClockSeed();

template <typename T>
std::vector<T> RandomSortList(const std::vector<T>& source) {
  Randomer rng(ClockSeed());
  std::vector<T> result;
  for (const T& item : source)
    result.insert(result.begin() + rng.Next(0, static_cast<int32_t>(result.size()) + 1), item);
  return result;
}

template <typename T>
std::vector<T> DeepCopyList(const std::vector<T>& list) {
  return list;
}

template <typename K, typename V>
void Merge(std::unordered_map<K, V>* first, const std::unordered_map<K, V>* second) {
  if (!first || !second) return;
  for (const auto& [k, v] : *second) first->try_emplace(k, v);
}


// Larger row first, then smaller column.
template <typename T>
int32_t SortFromTopLeft(const T& left, const T& right) {
  if (left.BoardPosY != right.BoardPosY) return left.BoardPosY > right.BoardPosY ? -1 : 1;
  if (left.BoardPosX != right.BoardPosX) return left.BoardPosX < right.BoardPosX ? -1 : 1;
  return 0;
}

int32_t UpToMultipleOf3(int32_t value);
int32_t StringToInt(const std::string* text);
inline int32_t StringToInt(const std::string& text) { return StringToInt(&text); }
std::vector<int32_t> StringToIntList(const std::string* text);
bool IsEmail(const std::string* text);
// "" stays "".
std::string FirstCharToUpper(const std::string& text);

}  // namespace CommonUtils

namespace Framework {

class Algorithm {
 public:
  template <typename T>
  static void ShuffleInPlace(std::vector<T>& list) {
    CommonUtils::Randomer rng(static_cast<uint32_t>(engine::Time::frameCount()));
    int32_t count = static_cast<int32_t>(list.size());
    for (int32_t i = 0; i < count - 1; ++i) {
      int32_t j = rng.Next(i, count);
      if (j != i) std::swap(list[i], list[j]);
    }
  }
};

}  // namespace Framework
