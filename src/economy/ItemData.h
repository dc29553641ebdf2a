// A cost or reward: a resource id and a count; lists of them in their text form "id,count#id,count".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class ItemData {
 public:
  int32_t id = 0;
  int32_t count = 0;
  // An entry that is not two whole numbers is skipped with one error line naming it.
  static std::vector<ItemData> ParseList(const std::string& text);
};
