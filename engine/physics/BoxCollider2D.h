// A flat box collider: an offset and size in the object's plane, and its world bounds for visibility tests.
#pragma once
#include "engine/assets/Serialization.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class BoxCollider2D : public Component {
 public:
  Vector2 offset;
  Vector2 size = Vector2(1.0f, 1.0f);
  ENGINE_SERIALIZE(BoxCollider2D, offset, size);

  // The world box around the transformed rectangle; flat in z.
  Bounds bounds() const;
};

}  // namespace engine
