// A flat box collider's world bounds.
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace engine {

Bounds BoxCollider2D::bounds() const {
  const Transform* t = transform();
  const Vector2 h = size * 0.5f;
  // Starts as a zero-size box on one corner, so no outside point is included. The other three must
  // follow, because under rotation any corner can be the outermost.
  Bounds b(t->TransformPoint(Vector3(offset.x - h.x, offset.y - h.y, 0.0f)), Vector3::zero());
  b.Encapsulate(t->TransformPoint(Vector3(offset.x + h.x, offset.y - h.y, 0.0f)));
  b.Encapsulate(t->TransformPoint(Vector3(offset.x - h.x, offset.y + h.y, 0.0f)));
  b.Encapsulate(t->TransformPoint(Vector3(offset.x + h.x, offset.y + h.y, 0.0f)));
  return b;
}

ENGINE_REGISTER_COMPONENT(BoxCollider2D);

}  // namespace engine
