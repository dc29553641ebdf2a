// Whether a text's laid-out words fit its box as the game draws them: every letter drawn, the lines within its
// height (at the best-fit size where that is on), none run past a side, no word split between two letters.
#pragma once
#include <algorithm>
#include <sstream>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ui_testing {

// Why the laid-out words do not fit the text's box; empty when they do.
inline std::string Misfit(const engine::Text& text) {
  const std::string shown = text.visibleText();
  size_t letters = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(shown[i]);
    if ((c & 0xC0) == 0x80 || c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
    ++letters;
  }
  if (letters == 0) return {};
  const engine::Rect r = text.rectTransform()->rect();
  const auto glyphs = text.GetGlyphs();
  size_t drawn = 0;
  int32_t lines = 0;
  float left = r.xMax(), right = r.xMin();
  for (const auto& g : glyphs) {
    lines = std::max(lines, g.line + 1);
    if (!g.visible) continue;
    ++drawn;
    left = std::min(left, g.bottomLeft.x);
    right = std::max(right, g.topRight.x);
  }
  const int32_t size = text.fontSizeUsedForBestFit();
  std::ostringstream why;
  if (drawn < letters) why << "only " << drawn << " of " << letters << " letters in " << lines << " line(s) fit";
  const float needed =
      lines == 0 ? 0.0f : engine::textmetrics::LineHeight(size, text.fontStyle) * (1 + (lines - 1) * text.lineSpacing);
  if (drawn == letters && needed > r.height + 1.0f) why << lines << " line(s) need " << needed << " px of height";
  // A glyph's ink may lean past its advance: a pixel or two, a J's hook a few at large sizes.
  const float kSlack = std::max(2.0f, 0.08f * static_cast<float>(size));
  if (drawn > 0 && (left < r.xMin() - kSlack || right > r.xMax() + kSlack))
    why << (why.tellp() > 0 ? "; " : "") << "the words run " << std::max(r.xMin() - left, right - r.xMax())
        << " px past a side";
  // A word wider than its line is split between two letters, which reads as two words.
  for (size_t k = 1; k < glyphs.size(); ++k) {
    const auto &a = glyphs[k - 1], &b = glyphs[k];
    const std::string between = text.text().substr(a.sourceIndex, b.sourceIndex - a.sourceIndex);
    if (a.line != b.line && a.visible && b.visible && a.codepoint != '-' && between.find('\n') == std::string::npos)
      why << (why.tellp() > 0 ? "; " : "") << "a word is split after \"" << text.text().substr(0, b.sourceIndex) << "\"";
  }
  if (why.tellp() == 0) return {};
  why << " (box " << r.width << "x" << r.height << ", size " << size << ")";
  return why.str();
}

}  // namespace ui_testing
