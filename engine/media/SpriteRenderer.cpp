// SpriteRenderer sizes and bounds from the sprite, the draw mode and the transform.
#include "engine/media/SpriteRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer, Renderer);

// A 200-pixel-wide sprite at 100 pixelsPerUnit is 2 units wide; outside Simple mode the stored
// size is returned even without a sprite.
Vector2 SpriteRenderer::size() const {
  if (drawMode == SpriteDrawMode::Simple) {
    if (!sprite) return Vector2();
    return Vector2(sprite->rect.width / sprite->pixelsPerUnit, sprite->rect.height / sprite->pixelsPerUnit);
  }
  return size_;
}

// The pivot is a fraction of the size: pivot (0, 0) on a 2 x 1 sprite centres the box at (1, 0.5),
// and flipX moves it to (-1, 0.5).
Bounds SpriteRenderer::localBounds() const {
  if (!sprite) return Bounds();
  Vector2 s = size();
  // Flips mirror the quad about the pivot.
  float cx = (0.5f - sprite->pivot.x) * s.x, cy = (0.5f - sprite->pivot.y) * s.y;
  if (flipX) cx = -cx;
  if (flipY) cy = -cy;
  return Bounds(Vector3(cx, cy, 0.0f), Vector3(s.x, s.y, 0.0f));
}

Bounds SpriteRenderer::bounds() const {
  Transform* t = transform();
  if (!sprite) return Bounds(t->position(), Vector3::zero());
  Bounds local = localBounds();
  Matrix4x4 m = t->localToWorldMatrix();
  Vector3 lo = local.min(), hi = local.max();
  Bounds world(m.MultiplyPoint3x4(lo), Vector3::zero());
  // The bits of i pick low or high per axis; under rotation any corner can be the extreme one.
  // Corner 0 already seeded the box.
  for (int i = 1; i < 8; ++i) {
    Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    world.Encapsulate(m.MultiplyPoint3x4(corner));
  }
  return world;
}

}  // namespace engine
