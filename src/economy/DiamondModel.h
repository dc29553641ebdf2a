// The player's diamond count.
#pragma once
#include <cstdint>
#include <string>

class DiamondModel {
 public:
  // Kept in the save's masked diamond counter.
  static int32_t DiamondNumber();
  static void SetDiamondNumber(int32_t count);
  // False, with one log line and nothing spent, for a cost below 1 or more than is held; otherwise spends,
  // reports the change (resource 101) and raises the change events.
  static bool CostDiamond(int32_t costNum, int32_t r, bool disEvent = true, const std::string& data1 = "",
                          const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
};
