// The player's diamond count.
#pragma once
#include <cstdint>

class DiamondModel {
 public:
  // Held in memory until the currency save record is wired in.
  static int32_t DiamondNumber();
  static void SetDiamondNumber(int32_t count);
};
