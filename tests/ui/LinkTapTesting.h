// Where on the screen a text shows the character at a source byte, for tapping a link in it.
#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace ui_testing {

// The centre of the glyph drawn for the first occurrence of `word` in the text's source (the windows are drawn
// over the screen, so world is screen).
inline engine::Vector2 GlyphCentre(const engine::Text& text, const std::string& word) {
  const size_t at = text.text().find(word);
  for (const auto& g : text.GetGlyphs())
    if (at != std::string::npos && g.sourceIndex == static_cast<int32_t>(at)) {
      engine::Vector3 local((g.bottomLeft.x + g.topRight.x) / 2, (g.bottomLeft.y + g.topRight.y) / 2, 0);
      engine::Vector3 world = text.transform()->TransformPoint(local);
      return engine::Vector2(world.x, world.y);
    }
  ADD_FAILURE() << "no glyph shows " << word;
  return engine::Vector2(-1, -1);
}

}  // namespace ui_testing
