// A sprite placed in the world: sprite, tint, flips, sorting layer and order, draw mode and bounds (nothing is drawn).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Sprite.h"
#include "engine/core/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/media/Renderer.h"
#include "engine/ui/UISystem.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

// Every live sprite renderer is listed (ui_detail::Registered) so drawing finds them without a scene walk.
class SpriteRenderer : public Renderer, public ui_detail::Registered<SpriteRenderer> {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;

  // In world units before the transform: the sprite's own size in Simple mode,
  // the size set here in Sliced and Tiled modes.
  Vector2 size() const;
  void SetSize(Vector2 value) { size_ = value; }

  // World-space box around the drawn sprite; empty at the object's position without a sprite.
  Bounds bounds() const;
  // The same before the transform.
  Bounds localBounds() const;
  // Enabled, active and holding a sprite.
  bool isVisible() const { return isActiveAndEnabled() && sprite != nullptr; }

 private:
  Vector2 size_;
};

}  // namespace engine
