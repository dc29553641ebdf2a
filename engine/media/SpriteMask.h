// A world-space clip for sprites: the sprite renderers below it draw only inside its rectangle.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/assets/Serialization.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Listed (ui_detail::Registered) so drawing looks for masks only while one lives.
class SpriteMask : public Behaviour, public ui_detail::Registered<SpriteMask> {
 public:
  // In local units before the transform, centred on the object.
  Vector2 size = Vector2(1.0f, 1.0f);
  Rect localRect() const { return Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y); }
  // The nearest enabled mask on `t` or above it; null when none clips it.
  static const SpriteMask* Above(const Transform* t);

  ENGINE_SERIALIZE(SpriteMask, size);
};

}  // namespace engine
