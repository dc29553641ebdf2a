// Sprite creation and bounds.
#include "engine/assets/Sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/assets/Texture2D.h"

namespace engine {

// Builds sprites from checked rectangles and derives their geometry. Create refuses bad sizes
// before it allocates, so bounds can divide by pixelsPerUnit on what it returns.
// SpriteShapeOutline works apart from both, from a plain rectangle and a shape.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(pixelsPerUnit > 0.0f)) throw std::invalid_argument("Sprite.Create: pixelsPerUnit must be positive");
  if (rect.width < 0.0f || rect.height < 0.0f) throw std::invalid_argument("Sprite.Create: negative rectangle size");
  // Edges may touch the texture's border: a 64 wide rectangle at x 0 fits a 64 wide texture.
  // Without a texture there is no limit to check.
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
  // The box's centre seen from the pivot. A 200x100 rectangle at 100 pixels per unit is 2x1 units;
  // pivot (0, 0) puts the centre at (1, 0.5), pivot (0.5, 0.5) at the origin.
  Vector3 center((0.5f - pivot.x) * w, (0.5f - pivot.y) * h, 0.0f);
  return Bounds(center, Vector3(w, h, 0.0f));
}

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

// The outline of a placeholder shape filling `r`, after its centre (a fan around polygon[0]).
void SpriteShapeOutline(SpriteShape shape, Rect r, std::vector<Vector2>& polygon) {
  polygon.clear();
  Vector2 c = r.center();
  polygon.push_back(c);
  float hw = r.width * 0.5f, hh = r.height * 0.5f;
  switch (shape) {
    case SpriteShape::Circle:
      // The bound is inclusive: step 32 is a full turn and comes back to step 0, which closes the
      // outline with 33 points.
      for (int i = 0; i <= 32; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / 32.0f;
        polygon.push_back(Vector2(c.x + hw * std::cos(a), c.y + hh * std::sin(a)));
      }
      break;
    case SpriteShape::Diamond:
      polygon.push_back(Vector2(c.x + hw, c.y));
      polygon.push_back(Vector2(c.x, c.y + hh));
      polygon.push_back(Vector2(c.x - hw, c.y));
      polygon.push_back(Vector2(c.x, c.y - hh));
      polygon.push_back(Vector2(c.x + hw, c.y));
      break;
    case SpriteShape::RoundedRectangle: {
      // Half the smaller half-extent: a 100x40 rectangle has halves 50 and 20, so the radius is
      // 10.
      float rad = 0.25f * std::min(std::fabs(hw), std::fabs(hh)) * 2.0f;
      // The radii take the signs of the half-extents, so the corner centres stay inside a
      // rectangle of negative width or height.
      float rx = std::copysign(rad, hw), ry = std::copysign(rad, hh);
      Vector2 centres[4] = {{c.x + hw - rx, c.y + hh - ry}, {c.x - hw + rx, c.y + hh - ry},
                            {c.x - hw + rx, c.y - hh + ry}, {c.x + hw - rx, c.y - hh + ry}};
      for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 6; ++i) {
          // Corner k sweeps the quarter turn starting at k times 90 degrees, which is why the
          // centres are listed in that order. For k = 1, i = 3 the angle is 135 degrees, the
          // middle of the second corner.
          float a = kPi * 0.5f * (static_cast<float>(k) + static_cast<float>(i) / 6.0f);
          polygon.push_back(Vector2(centres[k].x + rx * std::cos(a), centres[k].y + ry * std::sin(a)));
        }
      // Index 1 is the first outline point, as index 0 holds the centre.
      polygon.push_back(polygon[1]);
      break;
    }
  }
}

}  // namespace engine
