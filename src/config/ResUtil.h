// Item icons by item id, cached for the run.
#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class Sprite;
}

class ResUtil {
 public:
  // The item row's icon; a found row's result is cached even when its sprite is missing. Null, reported
  // each time, for an id without an item row.
  static std::shared_ptr<engine::Sprite> GetIcon(int32_t resouceId);
};
