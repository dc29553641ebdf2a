// One reward or price line: a resource id with a fixed or random amount.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

// An amount that is one number or a range; fixed the first time it is read.
class ResNum {
 public:
  int32_t min = 0;
  int32_t max = 0;
  int32_t _num = -1;

  // One integer, or two joined by "," in either order. Throws std::invalid_argument for other text.
  void Init(const std::string& d);
  int32_t Num();
  int32_t GenNum();
};

class ResData {
 public:
  int32_t id = 0;
  ResNum num{};
  std::shared_ptr<engine::Sprite> sprite{};
  std::string sprite_name{};

  // Durations (302 and 701 in seconds, 8 to 10 in minutes) as "{0}m", "{0}h" or "{0}h {1}m"; any
  // other id as the prefix and the count.
  std::string NumString(const std::string& prefix);
  // False only for the remove-ads item (700), whose amount is not shown.
  bool ShouldShowNum() const { return id != 700; }
};

// The valid-id rule of world and room ids.
class DataUtils {
 public:
  static constexpr int32_t ComingSoonId = 9999;
  static bool IsIdValid(int32_t id) { return id > 0; }
  static int32_t GetInvalidId() { return -1; }
};
