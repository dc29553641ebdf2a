// One reward or cost: a resource id and a count, with its text form "id,count" and lists "id,count;id,count".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/ResourceId.h"

class ItemData {
 public:
  ItemData() = default;
  // Notes the wallet's amount of the id before the reward is added.
  ItemData(int32_t id, int32_t count);

  int32_t id = 0;
  int32_t count = 0;
  int32_t captureCount = 0;

  // "" and "0" give (0, 0); a part that is not a number reads 0 with an error line; fewer than two
  // parts give (0, 0) with the error and "cfg:" and the text.
  static ItemData Parse(const std::string& cfg);
  // Split on ';', each part parsed in order (an empty part gives (0, 0)).
  static std::vector<ItemData> ParseList(const std::string& cfg);
  // Seconds of unlimited energy in the short time form; any other amount with thousands separators.
  static std::string GetValueTextFormat(const ItemData& data);
};
