// Textures and sprites as assets: a sprite is a rectangle of a texture with a pivot and borders.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture : public Asset {
 public:
  int32_t width = 0;
  int32_t height = 0;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  int32_t anisoLevel = 1;

  Vector2 texelSize() const {
    return {width > 0 ? 1.0f / width : 0.0f, height > 0 ? 1.0f / height : 0.0f};
  }
};

class Texture2D;

// How a sprite without art is drawn: a filled shape of its own colour.
enum class SpriteShape { RoundedRectangle = 0, Circle = 1, Diamond = 2 };
// The outline of a placeholder shape filling `r`, after its centre (a fan around polygon[0]); the last point
// closes the outline.
void SpriteShapeOutline(SpriteShape shape, Rect r, std::vector<Vector2>& polygon);

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect rect;                                   // in texture pixels
  Vector2 pivot = Vector2(0.5f, 0.5f);         // normalised within rect
  float pixelsPerUnit = 100.0f;
  Vector4 border;                              // left, bottom, right, top, in pixels (sliced images)
  // The stand-in drawn where the sprite has no texture (from the atlas entry's "color" and "shape").
  Color placeholderColor = Color::white();
  SpriteShape placeholderShape = SpriteShape::RoundedRectangle;

  // A sprite of `rect` (texture pixels) with a normalised pivot. Throws std::invalid_argument
  // when the rectangle leaves the texture or pixelsPerUnit is not positive.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit = 100.0f, Vector4 border = Vector4());

  // Sprites here are never packed: the texture rectangle is the sprite rectangle.
  Rect textureRect() const { return rect; }
  // The pivot in pixels from the rectangle's bottom-left corner.
  Vector2 pivotPixels() const { return {pivot.x * rect.width, pivot.y * rect.height}; }
  // Local-space box in world units, the pivot at the origin.
  Bounds bounds() const;
  ENGINE_ASSET_CLONE(Sprite)
};

}  // namespace engine
