// Textures and sprites as assets: a sprite is a rectangle of a texture with a pivot and borders.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

namespace engine {

class Texture : public Asset {
 public:
  int32_t width = 0;
  int32_t height = 0;
};

class Texture2D;

class Sprite : public Asset {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect rect;                                   // in texture pixels
  Vector2 pivot = Vector2(0.5f, 0.5f);         // normalised within rect
  float pixelsPerUnit = 100.0f;
  Vector4 border;                              // left, bottom, right, top, in pixels (sliced images)
};

}  // namespace engine
