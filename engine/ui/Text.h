// A text element: string, font, size, style, alignment, overflow, rich-text tags; sizes measured
// from the bundled font so layout and per-glyph placement match what would be drawn.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

enum class TextAnchor {
  UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
  MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
  LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

// One drawn character: its quad in the element's local space (bottom-left, top-left, top-right,
// bottom-right), its base line, and where it came from.
struct TextGlyph {
  int32_t characterIndex = 0;  // among the characters shown (rich-text tags removed)
  int32_t sourceIndex = 0;     // byte offset in text()
  uint32_t codepoint = 0;
  int32_t line = 0;
  Vector2 bottomLeft, topLeft, topRight, bottomRight;
  float baseline = 0.0f;
  float advance = 0.0f;
  Color color = Color::white();  // the element colour or a <color> tag's
  bool visible = true;           // false for blanks, which still take their advance
  int32_t fontSize = 0;          // the size drawn at (a <size> tag's or the element's)
  FontStyle style = FontStyle::Normal;
};

// Fonts are named. A drawing back end that packs glyphs into a texture on demand raises
// textureRebuilt with the font's name when it has to rebuild that texture; the texts drawn with
// the font must then be told (Text::FontTextureChanged), or they keep glyph places that are gone.
class Font {
 public:
  static Event<const std::string&>& textureRebuilt();
};

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  // A text that begins with the resolver's prefix is replaced by what the resolver makes of it, whether it
  // comes from a prefab or from code (a game's text keys, looked up in its own tables).
  // Copied into the room the text already has, so a label changing among known texts does not allocate.
  void SetText(const std::string& value);
  using Resolver = std::function<std::string(const std::string&)>;
  static void SetTextResolver(std::string prefix, Resolver resolve);
  // A font name; the bundled DejaVu Sans serves every name (bold and italic by style).
  std::string font = "DejaVuSans";
  int32_t fontSize() const { return fontSize_; }
  void SetFontSize(int32_t size);
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int32_t resizeTextMinSize = 10;
  int32_t resizeTextMaxSize = 40;
  ENGINE_SERIALIZE(Text, (text, SetText), (fontSize, SetFontSize), font, fontStyle, alignment, supportRichText,
                   horizontalOverflow, verticalOverflow, lineSpacing);

  // Width of the widest line without wrapping; height of the text wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;
  // The text with rich-text tags removed (when rich text is on).
  std::string visibleText() const;
  // Glyphs placed in the rectangle by alignment, wrapping and truncation.
  std::vector<TextGlyph> GetGlyphs() const;
  // The same into `out`, keeping its room.
  void GetGlyphs(std::vector<TextGlyph>& out) const;
  int32_t lineCount() const;
  // The font size used for drawing (the best fit when that is on).
  int32_t fontSizeUsedForBestFit() const;

  // The font's texture was rebuilt: the element's glyphs are placed again when next drawn.
  void FontTextureChanged() {
    ++fontTextureChanges_;
    propertiesChanged_ = true;
  }
  int32_t fontTextureChangeCount() const { return fontTextureChanges_; }
  // The quads drawn: ForceMeshUpdate rebuilds them from the layout (GetGlyphs) and clears
  // havePropertiesChanged; text effects may then move their vertices, which draw until the next rebuild.
  std::vector<TextGlyph>& ForceMeshUpdate();
  std::vector<TextGlyph>& mesh() { return mesh_; }
  const std::vector<TextGlyph>& mesh() const { return mesh_; }
  // Set by a change of text or font size since the last rebuild.
  bool havePropertiesChanged() const { return propertiesChanged_; }

 private:
  std::string text_;
  int32_t fontTextureChanges_ = 0;
  int32_t fontSize_ = 14;
  std::vector<TextGlyph> mesh_;
  bool propertiesChanged_ = true;
};

// Measuring outside a text element (tests and tools).
namespace textmetrics {
// Advance width of a UTF-8 string in one line at `size` pixels, ignoring tags.
float MeasureWidth(const std::string& utf8, int32_t size, FontStyle style = FontStyle::Normal);
float LineHeight(int32_t size, FontStyle style = FontStyle::Normal);
// A glyph as the font draws it at `size`: coverage 0..255, top row first, in `coverage` (reused).
struct GlyphBitmap {
  int32_t width = 0, height = 0;
  int32_t left = 0, top = 0;  // from the pen to the bitmap; top is above the base line
  float advance = 0.0f;
  std::vector<uint8_t> coverage;
};
// False for a size out of range or without a font.
bool RasterizeGlyph(uint32_t codepoint, int32_t size, FontStyle style, GlyphBitmap& out);
}  // namespace textmetrics

}  // namespace engine
