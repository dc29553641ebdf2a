// Board object kinds and layers; only the layers the common helpers use so far.
#pragma once
#include <cstdint>

enum class BlockType : int32_t {
  UnderLayer = 10,
  MatchLayer = 201,
  LockLayer = 1501,
  CoverLayer = 3001,
  TopLayer = 4001,
};
