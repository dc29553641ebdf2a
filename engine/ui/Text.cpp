// Text measurement and glyph placement with FreeType on the bundled DejaVu fonts; rich-text tags.
#include "engine/ui/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/ColorUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Turns a string into positioned glyph quads and also answers size questions about it. Parse
// strips the tags into styled characters, Build breaks them into lines with metrics from
// FontLibrary, and GetGlyphs aligns those lines in the element's rectangle. The preferred sizes,
// the line count and the best-fit search run the same Build, so measuring and placing agree on
// where lines break. Build hands out a reference to one scratch layout per thread, so a caller
// must finish with a result before anything calls Build again. Fonts and their cached metrics live
// in a single FontLibrary for the whole process.
ENGINE_REGISTER_COMPONENT(Text, Graphic);

namespace {

// Indexed by style bits, 1 for bold and 2 for italic, which are also the values of FontStyle.
// Reordering the paths would swap the styles.
constexpr const char* kFontFiles[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
};
// Glyphs the faces above lack (CJK among them) come from this face where it is installed (fonts-droid-fallback).
constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
// Parse, SetFontSize and the metric lookups clamp to this limit. It also keeps a size within the
// bits reserved for it in the glyph cache key.
constexpr int32_t kMaxFontSize = 2048;

// All values are in pixels, with y pointing up from the base line.
struct GlyphMetrics {
  float advance = 0.0f;
  float left = 0.0f;    // from the pen to the glyph box
  float top = 0.0f;     // from the base line up to the glyph box
  float width = 0.0f;
  float height = 0.0f;
};
struct LineMetrics {
  float height = 0.0f;
  float ascender = 0.0f;
};

// Faces are opened once; metrics are cached per style, size and code point.
class FontLibrary {
 public:
  static FontLibrary& Get() {
    static FontLibrary lib;
    return lib;
  }

  // Looks in the cache first and asks FreeType only on a miss. A size of zero or less gives
  // all-zero metrics, so such characters take no room.
  GlyphMetrics Glyph(int style, int32_t size, uint32_t cp) {
    if (size <= 0) return {};
    size = std::min(size, kMaxFontSize);
    // The style sits in bits 60 and up, the size in bits 32 to 59 and the code point in the low
    // 32, so different requests can't share a key.
    uint64_t key = (static_cast<uint64_t>(style) << 60) | (static_cast<uint64_t>(size) << 32) | cp;
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    GlyphMetrics m;
    FT_Face face = FaceFor(style, cp);
    if (face && SetSize(face, size) && FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) {
      const FT_Glyph_Metrics& g = face->glyph->metrics;
      // FreeType reports these in 1/64 pixel: an advance of 640 is 10 pixels.
      m.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
      m.left = static_cast<float>(g.horiBearingX) / 64.0f;
      m.top = static_cast<float>(g.horiBearingY) / 64.0f;
      m.width = static_cast<float>(g.width) / 64.0f;
      m.height = static_cast<float>(g.height) / 64.0f;
    } else {
      // No font: a box of half the size keeps layout going.
      m.advance = m.width = size * 0.5f;
      // The box stands on the base line because top equals height. At size 20 it is 10 wide and 14
      // high.
      m.top = m.height = size * 0.7f;
    }
    glyphs_.emplace(key, m);
    return m;
  }

  bool Rasterize(int style, int32_t size, uint32_t cp, textmetrics::GlyphBitmap& out) {
    // Unlike Glyph, an oversized request is refused rather than clamped, so the caller never gets
    // a bitmap of another size than it asked for.
    if (size <= 0 || size > kMaxFontSize) return false;
    FT_Face face = FaceFor(style, cp);
    if (!face || !SetSize(face, size) || FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    // The copy below reads one byte per pixel, which holds only for gray bitmaps. An empty bitmap,
    // such as a space, passes in whatever mode and yields no coverage but a valid advance.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0) return false;
    out.width = static_cast<int32_t>(bm.width);
    out.height = static_cast<int32_t>(bm.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    // Rows are packed without padding, while the source steps by its own pitch, which may be
    // larger than the width.
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int32_t y = 0; y < out.height; ++y)
      for (int32_t x = 0; x < out.width; ++x)
        out.coverage[static_cast<size_t>(y * out.width + x)] = bm.buffer[y * bm.pitch + x];
    return true;
  }

  LineMetrics Line(int style, int32_t size) {
    if (size <= 0) return {};
    size = std::min(size, kMaxFontSize);
    uint64_t key = (static_cast<uint64_t>(style) << 32) | static_cast<uint64_t>(size);
    auto it = lines_.find(key);
    if (it != lines_.end()) return it->second;
    LineMetrics m;
    FT_Face face = Face(style);
    if (face && SetSize(face, size)) {
      m.height = static_cast<float>(face->size->metrics.height) / 64.0f;
      m.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    } else {
      m.height = size * 1.17f;
      m.ascender = size * 0.93f;
    }
    lines_.emplace(key, m);
    return m;
  }

 private:
  FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      Debug::LogError("FreeType could not start; text is measured with stand-in metrics");
    }
  }
  ~FontLibrary() {
    // Faces belong to the library and must be released before it, since FT_Done_FreeType destroys
    // the faces that are still open.
    for (FT_Face f : faces_)
      if (f) FT_Done_Face(f);
    if (fallback_) FT_Done_Face(fallback_);
    if (library_) FT_Done_FreeType(library_);
  }

  // Opens a style's face on first use. If that fails the regular face stands in, and the result is
  // null only when that one is missing as well. The style must be 0 to 3.
  FT_Face Face(int style) {
    if (!library_) return nullptr;
    if (!tried_[style]) {
      // Marked before the attempt, so a missing file is looked for and logged once rather than for
      // each character.
      tried_[style] = true;
      if (FT_New_Face(library_, kFontFiles[style], 0, &faces_[style]) != 0) {
        faces_[style] = nullptr;
        Debug::LogError(std::string("Font not found: ") + kFontFiles[style]);
      }
    }
    if (!faces_[style] && style != 0) return Face(0);
    return faces_[style];
  }

  // The style's face, or the fallback face for a character only that one has.
  FT_Face FaceFor(int style, uint32_t cp) {
    FT_Face face = Face(style);
    // ASCII skips the lookup because the style's own face is used for it regardless. With no face
    // at all, null is returned and the fallback is not opened.
    if (!face || cp < 0x80 || FT_Get_Char_Index(face, cp) != 0) return face;
    if (!triedFallback_) {
      triedFallback_ = true;
      if (FT_New_Face(library_, kFallbackFontFile, 0, &fallback_) != 0) fallback_ = nullptr;
    }
    // When neither face has the character, the style's face is kept and draws its missing-glyph
    // shape.
    return fallback_ && FT_Get_Char_Index(fallback_, cp) != 0 ? fallback_ : face;
  }

  bool SetSize(FT_Face face, int32_t size) {
    // A face holds one current size that all its users share, so it has to be set before loading a
    // glyph or reading line metrics. The test skips the call when the size already matches.
    if (face->size && face->size->metrics.x_ppem == size) return true;
    return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) == 0;
  }

  FT_Library library_ = nullptr;
  FT_Face faces_[4] = {};
  bool tried_[4] = {};
  FT_Face fallback_ = nullptr;
  bool triedFallback_ = false;
  std::unordered_map<uint64_t, GlyphMetrics> glyphs_;
  std::unordered_map<uint64_t, LineMetrics> lines_;
};

// Decodes one UTF-8 character at `i` and advances it; bad bytes become U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
  // The index must be inside the string. Each path moves it forward by at least one byte, which is
  // what ends the loop in Parse.
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c >> 5) == 0x6) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c >> 4) == 0xE) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c >> 3) == 0x1E) {
    extra = 3;
    cp = c & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The sequence is cut off by the end of the text. One byte is consumed, and the rest are decoded
  // on their own.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 0x2) {
      // Skips just the lead byte, so the byte that broke the sequence still counts: C3 followed by
      // "A" gives U+FFFD and then "A".
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += extra + 1;
  return cp;
}

struct Char {
  uint32_t cp = 0;
  int32_t source = 0;
  int style = 0;
  int32_t size = 0;
  Color color;
};

// Splits text into characters with their style (into `out`, whose room is kept, as is that of the tag
// stacks); recognised rich-text tags are dropped.
void Parse(std::string_view text, bool rich, FontStyle baseStyle, int32_t baseSize, Color baseColor,
           std::vector<Char>& out, std::vector<int32_t>& sizes, std::vector<Color>& colors) {
  out.clear();
  // The base size and colour stay at the bottom of their stacks. The closing tags never pop the
  // last entry, so back() is always valid.
  sizes.assign(1, baseSize);
  colors.assign(1, baseColor);
  int boldDepth = 0, italicDepth = 0;
  int materialDepth = 0;
  bool baseBold = baseStyle == FontStyle::Bold || baseStyle == FontStyle::BoldAndItalic;
  bool baseItalic = baseStyle == FontStyle::Italic || baseStyle == FontStyle::BoldAndItalic;
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      // A "<" with no ">" after it is ordinary text.
      size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool known = true;
        // Depths let the same tag nest. Closing stops at zero, so a stray "</b>" does not cancel a
        // later "<b>".
        if (tag == "b") ++boldDepth;
        else if (tag == "/b") boldDepth = std::max(0, boldDepth - 1);
        else if (tag == "i") ++italicDepth;
        else if (tag == "/i") italicDepth = std::max(0, italicDepth - 1);
        else if (tag.rfind("color=", 0) == 0) {
          std::string value(tag.substr(6));
          // Quotes are optional: color="red" and color=red give the same value.
          if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
          Color c = colors.back();
          if (!ColorUtility::TryParseHtmlString(value, c)) known = false;
          else colors.push_back(c);
        } else if (tag == "/color") {
          if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("size=", 0) == 0) {
          std::string value(tag.substr(5));
          char* end = nullptr;
          long n = std::strtol(value.c_str(), &end, 10);
          // The whole value must be a number that is not negative. "size=20" is taken, while
          // "size=20px" is unknown and stays visible as text.
          if (value.empty() || *end != '\0' || n < 0) known = false;
          else sizes.push_back(static_cast<int32_t>(std::min<long>(n, kMaxFontSize)));
        } else if (tag == "/size") {
          if (sizes.size() > 1) sizes.pop_back();
        } else if (tag.rfind("a href=", 0) == 0 || tag == "/a") {
          // A link shows its text; what a tap on it opens is the caller's business.
        } else if (tag.rfind("material=", 0) == 0) ++materialDepth;
        else if (tag == "/material") materialDepth = std::max(0, materialDepth - 1);
        else known = false;
        // An unknown tag falls through and is shown, starting with its "<" as a plain character.
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    Char c;
    // Recorded before decoding, which moves the index past the character.
    c.source = static_cast<int32_t>(i);
    c.cp = DecodeUtf8(text, i);
    bool bold = baseBold || boldDepth > 0;
    bool italic = baseItalic || italicDepth > 0;
    c.style = (bold ? 1 : 0) | (italic ? 2 : 0);
    c.size = sizes.back();
    c.color = colors.back();
    out.push_back(c);
  }
}

// Shared by line breaking, the trimming of line ends and glyph visibility. A line feed is not
// included, because Build handles it before asking.
bool IsBlank(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0; }

struct Line {
  size_t begin = 0, end = 0;  // characters [begin, end), the line break excluded
  float width = 0.0f;
  float height = 0.0f;
  float ascender = 0.0f;
};

// The advances run parallel to the characters, and each line refers to both by index.
struct Layout {
  std::vector<Char> chars;
  std::vector<float> advances;
  std::vector<Line> lines;
  float width = 0.0f;   // widest line
  float height = 0.0f;  // all lines with line spacing
  std::vector<int32_t> sizeStack;  // Parse's tag stacks
  std::vector<Color> colorStack;
};

// Lays the text out in this thread's one scratch layout, whose buffers are reused: a text changing
// in the steady state measures without allocating. The result holds until the next Build.
const Layout& Build(std::string_view text, bool rich, FontStyle style, int32_t size, Color color, float wrapWidth,
                    float lineSpacing) {
  thread_local Layout L;
  Parse(text, rich, style, size, color, L.chars, L.sizeStack, L.colorStack);
  L.lines.clear();
  L.width = L.height = 0.0f;
  auto& lib = FontLibrary::Get();
  L.advances.resize(L.chars.size());
  for (size_t k = 0; k < L.chars.size(); ++k)
    L.advances[k] = L.chars[k].cp == '\n' ? 0.0f : lib.Glyph(L.chars[k].style, L.chars[k].size, L.chars[k].cp).advance;

  auto finish = [&](size_t begin, size_t end) {
    Line line;
    line.begin = begin;
    line.end = end;
    float w = 0.0f;
    for (size_t k = begin; k < end; ++k) w += L.advances[k];
    // Blanks where a wrapped line breaks take no room.
    size_t last = end;
    while (last > begin && IsBlank(L.chars[last - 1].cp)) w -= L.advances[--last];
    line.width = w;
    // Starting from the element's own style and size gives an empty line its normal height. A
    // larger size tag raises the line, a smaller one does not lower it.
    LineMetrics base = lib.Line(static_cast<int>(style), size);
    line.height = base.height;
    line.ascender = base.ascender;
    for (size_t k = begin; k < end; ++k) {
      LineMetrics m = lib.Line(L.chars[k].style, L.chars[k].size);
      line.height = std::max(line.height, m.height);
      line.ascender = std::max(line.ascender, m.ascender);
    }
    L.lines.push_back(line);
  };

  size_t start = 0;
  float x = 0.0f;
  size_t lastBreak = std::string::npos;  // index after a blank where the line may break
  for (size_t k = 0; k < L.chars.size(); ++k) {
    uint32_t cp = L.chars[k].cp;
    if (cp == '\n') {
      finish(start, k);
      start = k + 1;
      x = 0.0f;
      lastBreak = std::string::npos;
      continue;
    }
    float adv = L.advances[k];
    // A blank may hang over the edge, and the first character of a line stays even if it is too
    // wide, so no line is empty through wrapping. With width 10 and 4 per character, "ab cd"
    // breaks when "c" would reach 16, leaving "ab " measured as 8.
    if (x + adv > wrapWidth + 0.001f && k > start && !IsBlank(cp)) {
      // A word with no break place behind it is split right before the character that did not fit.
      size_t breakAt = (lastBreak != std::string::npos && lastBreak > start) ? lastBreak : k;
      finish(start, breakAt);
      start = breakAt;
      x = 0.0f;
      // Characters between the break and the current one move to the new line, so their advances
      // are counted again.
      for (size_t j = start; j < k; ++j) x += L.advances[j];
      lastBreak = std::string::npos;
    }
    x += adv;
    // A line breaks after a blank, or after a hyphen inside a word ("Aime-" / "nous").
    if (IsBlank(cp) || (cp == '-' && k > start && k + 1 < L.chars.size() && !IsBlank(L.chars[k - 1].cp) &&
                        !IsBlank(L.chars[k + 1].cp) && L.chars[k + 1].cp != '\n'))
      lastBreak = k + 1;
  }
  // Always closes a last line, so a text ending in a line feed has an empty line after it, and an
  // empty text still has one line.
  finish(start, L.chars.size());

  for (size_t n = 0; n < L.lines.size(); ++n) {
    L.width = std::max(L.width, L.lines[n].width);
    // Spacing scales each line but the first: two lines of 20 at spacing 1.5 make 20 + 30 = 50.
    // GetGlyphs adds up heights the same way.
    L.height += n == 0 ? L.lines[n].height : L.lines[n].height * lineSpacing;
  }
  if (L.chars.empty()) L.height = 0.0f;
  return L;
}

// No sum of advances exceeds infinity, so only line feeds end a line.
constexpr float kNoWrap = std::numeric_limits<float>::infinity();

}  // namespace

Event<const std::string&>& Font::textureRebuilt() {
  static Event<const std::string&> rebuilt = [] {
    // Runs once, when the event is first asked for. The hook empties the event instead of
    // replacing it, so references to it stay valid.
    Application::AddResetHook([] { Font::textureRebuilt().RemoveAll(); });
    return Event<const std::string&>();
  }();
  return rebuilt;
}

namespace {
struct TextResolver {
  std::string prefix;
  Text::Resolver resolve;
};
TextResolver& CurrentResolver() {
  static TextResolver resolver;
  return resolver;
}
}  // namespace

void Text::SetTextResolver(std::string prefix, Resolver resolve) {
  // One resolver serves all texts, and a new one replaces the last. Strings already set are not
  // resolved again.
  CurrentResolver() = TextResolver{std::move(prefix), std::move(resolve)};
}

namespace {
bool Resolves(const std::string& value) {
  const TextResolver& resolver = CurrentResolver();
  // An empty prefix would match each string, so it counts as having no resolver.
  return resolver.resolve && !resolver.prefix.empty() && value.compare(0, resolver.prefix.size(), resolver.prefix) == 0;
}
}  // namespace

void Text::SetText(const std::string& value) {
  if (Resolves(value)) {
    std::string resolved = CurrentResolver().resolve(value);
    // The comparison uses the resolved string, so setting the same key again changes nothing
    // unless its result differs. The key itself is not kept.
    if (resolved == text_) return;
    text_ = std::move(resolved);
  } else {
    if (value == text_) return;
    text_.assign(value);  // into the room the text already has
  }
  propertiesChanged_ = true;
  ui_detail::MarkLayoutDirty();
}

void Text::SetFontSize(int32_t size) {
  const int32_t clamped = std::clamp<int32_t>(size, 0, kMaxFontSize);
  // The flag rises only when the clamped size differs, whereas the layout is marked dirty on each
  // call.
  if (clamped != fontSize_) propertiesChanged_ = true;
  fontSize_ = clamped;
  ui_detail::MarkLayoutDirty();
}

std::vector<TextGlyph>& Text::ForceMeshUpdate() {
  GetGlyphs(mesh_);
  propertiesChanged_ = false;
  return mesh_;
}

float Text::preferredWidth() const {
  return Build(text_, supportRichText, fontStyle, fontSize_, color(), kNoWrap, lineSpacing).width;
}

float Text::preferredHeight() const {
  float wrap = kNoWrap;
  if (horizontalOverflow == HorizontalWrapMode::Wrap)
    if (RectTransform* rt = rectTransform()) wrap = rt->rect().width;
  return Build(text_, supportRichText, fontStyle, fontSize_, color(), wrap, lineSpacing).height;
}

std::string Text::visibleText() const {
  std::string out;
  std::vector<Char> chars;
  std::vector<int32_t> sizes;
  std::vector<Color> colors;
  Parse(text_, supportRichText, fontStyle, fontSize_, color(), chars, sizes, colors);
  for (size_t k = 0; k < chars.size(); ++k) {
    size_t begin = static_cast<size_t>(chars[k].source);
    // Decoding again from the recorded offset finds how many bytes the character took. The
    // original bytes are copied, so malformed ones come out unchanged.
    size_t i = begin;
    DecodeUtf8(text_, i);
    out.append(text_, begin, i - begin);
  }
  return out;
}

int32_t Text::fontSizeUsedForBestFit() const {
  if (!resizeTextForBestFit) return fontSize_;
  RectTransform* rt = rectTransform();
  if (!rt) return fontSize_;
  Rect r = rt->rect();
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : kNoWrap;
  int32_t lo = std::max(0, resizeTextMinSize);
  // Tries sizes from the largest down, laying out the text for each, and takes the first that
  // fits. The minimum is returned without a test, even when the text overflows at it. Only the
  // base size varies, so spans with a size tag keep theirs.
  for (int32_t size = std::max(lo, resizeTextMaxSize); size > lo; --size) {
    const Layout& L = Build(text_, supportRichText, fontStyle, size, color(), wrap, lineSpacing);
    if (L.height <= r.height + 0.001f && L.width <= r.width + 0.001f) return size;
  }
  return lo;
}

std::vector<TextGlyph> Text::GetGlyphs() const {
  std::vector<TextGlyph> out;
  GetGlyphs(out);
  return out;
}

void Text::GetGlyphs(std::vector<TextGlyph>& out) const {
  out.clear();
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  // Must come before Build below, because the search overwrites the same scratch layout.
  int32_t size = fontSizeUsedForBestFit();
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? r.width : kNoWrap;
  const Layout& L = Build(text_, supportRichText, fontStyle, size, color(), wrap, lineSpacing);

  // Lines that do not fit the height are dropped when truncating.
  size_t shown = L.lines.size();
  float totalHeight = 0.0f;
  for (size_t n = 0; n < L.lines.size(); ++n) {
    float h = n == 0 ? L.lines[n].height : L.lines[n].height * lineSpacing;
    // Whole lines are dropped, never parts. In a height of 50, lines of 20 give 20, 40, then 60,
    // so two are shown. A first line that is too tall leaves nothing.
    if (verticalOverflow == VerticalWrapMode::Truncate && totalHeight + h > r.height + 0.001f) {
      shown = n;
      break;
    }
    totalHeight += h;
  }

  int a = static_cast<int>(alignment);
  // Anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2 and row 1.
  int column = a % 3, row = a / 3;
  float top = r.yMax();
  // Uses the height of the shown lines only. In a rectangle from 0 to 100 with 40 of text, the top
  // is 70 here and 40 for the lower row.
  if (row == 1) top = r.yMax() - (r.height - totalHeight) * 0.5f;
  if (row == 2) top = r.yMin() + totalHeight;

  auto& lib = FontLibrary::Get();
  float lineTop = top;
  for (size_t n = 0; n < shown; ++n) {
    const Line& line = L.lines[n];
    if (n > 0) lineTop -= line.height * lineSpacing;
    float baseline = lineTop - line.ascender;
    float x = r.xMin();
    // The line's width leaves out trailing blanks, so they don't shift centred or right-aligned
    // text, though they still get glyphs.
    if (column == 1) x = r.xMin() + (r.width - line.width) * 0.5f;
    if (column == 2) x = r.xMax() - line.width;
    for (size_t k = line.begin; k < line.end; ++k) {
      const Char& c = L.chars[k];
      GlyphMetrics m = lib.Glyph(c.style, c.size, c.cp);
      TextGlyph g;
      // Numbered among all shown characters, including those of truncated lines.
      g.characterIndex = static_cast<int32_t>(k);
      g.sourceIndex = c.source;
      g.codepoint = c.cp;
      g.line = static_cast<int32_t>(n);
      g.baseline = baseline;
      g.advance = L.advances[k];
      g.color = c.color;
      g.visible = !IsBlank(c.cp) && m.width > 0.0f;
      g.fontSize = c.size;
      g.style = static_cast<FontStyle>(c.style);
      // With the pen at 10, left 1 and width 8, the box spans 11 to 19. The pen itself moves by
      // the advance, not by the box.
      float x0 = x + m.left, x1 = x0 + m.width;
      float y1 = baseline + m.top, y0 = y1 - m.height;
      g.bottomLeft = Vector2(x0, y0);
      g.topLeft = Vector2(x0, y1);
      g.topRight = Vector2(x1, y1);
      g.bottomRight = Vector2(x1, y0);
      out.push_back(g);
      x += L.advances[k];
    }
  }
}

int32_t Text::lineCount() const {
  float wrap = kNoWrap;
  if (horizontalOverflow == HorizontalWrapMode::Wrap)
    if (RectTransform* rt = rectTransform()) wrap = rt->rect().width;
  // Build reports one line even for an empty text, hence the early return. Lines that truncation
  // would hide are counted, and the size is the set one, not the best fit.
  if (text_.empty()) return 0;
  return static_cast<int32_t>(Build(text_, supportRichText, fontStyle, fontSize_, color(), wrap, lineSpacing).lines.size());
}

namespace textmetrics {
float MeasureWidth(const std::string& utf8, int32_t size, FontStyle style) {
  // Rich text is off, so "<b>" is measured as three characters.
  return Build(utf8, false, style, size, Color::white(), kNoWrap, 1.0f).width;
}
float LineHeight(int32_t size, FontStyle style) {
  return FontLibrary::Get().Line(static_cast<int>(style), size).height;
}
bool RasterizeGlyph(uint32_t codepoint, int32_t size, FontStyle style, GlyphBitmap& out) {
  return FontLibrary::Get().Rasterize(static_cast<int>(style), size, codepoint, out);
}
}  // namespace textmetrics

}  // namespace engine
