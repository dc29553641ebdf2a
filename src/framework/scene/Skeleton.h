// The bones of a model instance: its transforms by name.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Transform.h"

namespace Framework {

class Skeleton {
 public:
  // Null gives no bones; of two transforms with one name the first stays (the second is reported).
  explicit Skeleton(const std::vector<engine::Ref<engine::Transform>>* transforms);
  // Null for an unknown name or a destroyed bone.
  engine::Transform* GetBone(const std::string& name) const;

 private:
  bool hasBones_ = false;
  std::unordered_map<std::string, engine::Ref<engine::Transform>> _bones;
};

}  // namespace Framework
