// Directions to rotations, heading angles, copying placement, a followed straight move, and the shared property block.
#pragma once
#include <string>

#include "engine/assets/MaterialPropertyBlock.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/routines/Routine.h"

namespace Framework {

class TransformUtil {
 public:
  // Looks along `dir` flattened to the horizontal plane, world up as up; identity and false for no horizontal part.
  static bool ToRotationH(engine::Vector3 dir, engine::Quaternion& rotation);
  // Identity and false when either vector has no length.
  static bool ToRotation(const engine::Vector3& dir, const engine::Vector3& up, engine::Quaternion& rotation);
  // Degrees; for turns about the vertical the signed heading.
  static float GetAngleH(const engine::Quaternion& rotation);
  static void CopyTransform(engine::Transform* src, engine::Transform* dst);
  // Moves `o` from one object's position to another's over `duration`, following both as they move (not started).
  static engine::Routine Easing(engine::Transform* o, engine::Transform* startPos, engine::Transform* endPos,
                                float duration);
};

using MaterialPropertyBlock = engine::MaterialPropertyBlock;

class MaterialPropertyBlockVisitor {
 public:
  // The shared block, emptied on every fetch; valid until the next fetch.
  static MaterialPropertyBlock& Instance();
};

}  // namespace Framework
