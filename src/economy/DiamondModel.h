// The player's diamond count.
#pragma once
#include <cstdint>

class DiamondModel {
 public:
  // Kept in the save's masked diamond counter.
  static int32_t DiamondNumber();
  static void SetDiamondNumber(int32_t count);
};
