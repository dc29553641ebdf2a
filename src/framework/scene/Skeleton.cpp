// Bones by name, first of a name wins.
#include "framework/scene/Skeleton.h"

#include "engine/core/GameObject.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

// Builds a name-to-transform table once and answers bone lookups from it. Names are read at
// construction, so a later rename is not followed. A null list and an unknown name both give null
// on lookup.
Skeleton::Skeleton(const std::vector<engine::Ref<engine::Transform>>* transforms) {
  if (!transforms) return;
  hasBones_ = true;
  _bones.reserve(transforms->size());
  for (const auto& t : *transforms) {
    if (!t) continue;
    const std::string& name = t->gameObject()->name;
    // emplace leaves an existing entry untouched, so of two bones with one name the later is
    // logged and dropped.
    if (!_bones.emplace(name, t).second)
      QuenlowSDK::DebugUtil::LogError("Skeleton Add Bone, a bone has already been collected with same name : {0}",
                                      name);
  }
}

engine::Transform* Skeleton::GetBone(const std::string& name) const {
  if (!hasBones_) return nullptr;
  auto it = _bones.find(name);
  return it == _bones.end() ? nullptr : it->second.get();
}

}  // namespace Framework
