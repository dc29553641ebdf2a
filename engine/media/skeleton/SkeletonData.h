// Skeletal animation data: the named animations of a skeleton with their durations and timed events.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"

namespace engine::skeleton {

// One event an animation raises at a time, with its values.
struct Event {
  std::string name;
  float time = 0.0f;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

struct Animation {
  std::string name;
  float duration = 0.0f;
  std::vector<Event> events;  // sorted by time
};

class SkeletonData : public Asset {
 public:
  std::vector<std::shared_ptr<Animation>> animations;
  std::vector<std::string> skins;

  // Null when the skeleton has no animation of that name (names are case-sensitive).
  std::shared_ptr<Animation> FindAnimation(const std::string& animationName) const;

  // Reads the form documented in SkeletonData.cpp; throws std::runtime_error naming the fault.
  static std::shared_ptr<SkeletonData> FromJson(const nlohmann::json& json, const std::string& fallbackName = {});
  ENGINE_ASSET_CLONE(SkeletonData)
};

}  // namespace engine::skeleton
