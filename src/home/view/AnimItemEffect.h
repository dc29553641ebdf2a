// An item's effect: a template placed under the item's graphic with its own placement, active flags and
// particle-system variants of the objects down to two levels below its root.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "framework/utils/Reflection.h"

namespace engine {
class Transform;
}

namespace Home::Core {

struct TransformVariant {
  std::string path;  // root name, then a child's, then a grandchild's, joined by "/"
  bool active = false;
  engine::Vector3 pos;
  engine::Vector3 rot;  // Euler angles, degrees
  engine::Vector3 scale;
  REFLECT_FIELDS(TransformVariant, path, active, pos, rot, scale)
};

struct ParticleSystemVariant {
  std::string path;
  std::string json;  // the particle-system variant's own JSON text
  REFLECT_FIELDS(ParticleSystemVariant, path, json)
};

class AnimItemEffect {
 public:
  std::string prefabName;
  std::string objectName;
  std::vector<TransformVariant> transformVariants;
  std::vector<ParticleSystemVariant> particleSystemVariants;
  REFLECT_FIELDS(AnimItemEffect, prefabName, objectName, transformVariants, particleSystemVariants)

  // The object `path` names below `transform` (its first segment names the root itself), or null.
  static engine::Transform* GetNode(engine::Transform* transform, const std::string& path);
  // Applies the placements, then the particle variants with the root held inactive. The root's active flag
  // is put back even when a variant's text cannot be read; that error then reaches the caller.
  void Cover(engine::Transform* transform) const;
  // Captures `main` against the reference `source` (authoring).
  void Variants(engine::Transform* source, engine::Transform* main);
};

}  // namespace Home::Core
