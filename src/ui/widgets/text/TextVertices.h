// Vertex helpers of the text effects: a glyph quad's corners, moved and turned about the view axis.
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace TextVertices {

template <typename Fn>
inline void ForEachCorner(engine::TextGlyph& g, Fn&& fn) {
  fn(g.bottomLeft);
  fn(g.topLeft);
  fn(g.topRight);
  fn(g.bottomRight);
}

// Turns `v` counter-clockwise by `degrees` about the origin.
inline engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
  const float r = degrees * engine::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace TextVertices
