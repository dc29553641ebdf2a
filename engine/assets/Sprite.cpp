// Sprite creation and bounds.
#include "engine/assets/Sprite.h"

#include <stdexcept>
#include <string>

#include "engine/assets/Texture2D.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  if (!(pixelsPerUnit > 0.0f)) throw std::invalid_argument("Sprite.Create: pixelsPerUnit must be positive");
  if (rect.width < 0.0f || rect.height < 0.0f) throw std::invalid_argument("Sprite.Create: negative rectangle size");
  if (texture && (rect.x < 0.0f || rect.y < 0.0f || rect.xMax() > static_cast<float>(texture->width) ||
                  rect.yMax() > static_cast<float>(texture->height)))
    throw std::invalid_argument("Sprite.Create: the rectangle lies outside the texture");
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->border = border;
  return sprite;
}

Bounds Sprite::bounds() const {
  float w = rect.width / pixelsPerUnit, h = rect.height / pixelsPerUnit;
  Vector3 center((0.5f - pivot.x) * w, (0.5f - pivot.y) * h, 0.0f);
  return Bounds(center, Vector3(w, h, 0.0f));
}

}  // namespace engine
