// Item icons by item id, cached for the run.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

class ResUtil {
 public:
  // The item row's icon; a found row's result is cached even when its sprite is missing. Null, reported
  // each time, for an id without an item row.
  static std::shared_ptr<engine::Sprite> GetIcon(int32_t resouceId);
  // The item id enumeration's name of an id, for the failure line (set by the start-up; the number without it).
  static inline std::function<std::string(int32_t)> IdName;
};
