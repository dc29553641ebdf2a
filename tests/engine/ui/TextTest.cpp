// Text measured from the bundled font: preferred sizes, rich-text tags, wrapping and glyph placement.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/engine/ui/UITestSupport.h"

using namespace engine;

// Lays out short strings on the scaled test canvas and compares the results with textmetrics, so
// most expected widths and heights are measured from the font instead of written as constants.
// MakeText gives each Text a rectangle centred on the canvas and font size 24; the tests then
// change the string, the rectangle or a layout option and read sizes, lines and glyphs back
// directly. Glyph positions are relative to the rectangle's centre, so a 300-wide box runs from
// -150 to 150. Only the mesh is stored between reads and needs ForceMeshUpdate to follow a change.
class TextTest : public engine::testing::UITest {
 protected:
  Ref<Text> MakeText(const std::string& s, Vector2 size = Vector2(300, 100)) {
    auto rt = AddRect("Text", canvas->transform(), Vector2::zero(), size);
    auto t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(24);
    t->SetText(s);
    return t;
  }
};

TEST_F(TextTest, PreferredWidthGrowsWithTheText) {
  auto t = MakeText("");
  EXPECT_FLOAT_EQ(t->preferredWidth(), 0.0f);
  EXPECT_FLOAT_EQ(t->preferredHeight(), 0.0f);
  float previous = 0.0f;
  // Each string extends the one before, so the width must grow strictly at every step, starting
  // from 0 for the empty text.
  for (const char* s : {"i", "ii", "iiW", "iiW iiW", "iiW iiW 12345"}) {
    t->SetText(s);
    EXPECT_GT(t->preferredWidth(), previous) << s;
    previous = t->preferredWidth();
  }
  // A wider glyph measures wider; a bigger size scales the width.
  EXPECT_GT(textmetrics::MeasureWidth("W", 24), textmetrics::MeasureWidth("i", 24));
  EXPECT_NEAR(textmetrics::MeasureWidth("Hello", 48), 2.0f * textmetrics::MeasureWidth("Hello", 24), 3.0f);
  // The widest line counts, not the sum of lines.
  t->SetText("abc\nabcdef");
  EXPECT_FLOAT_EQ(t->preferredWidth(), textmetrics::MeasureWidth("abcdef", 24));
  EXPECT_NEAR(t->preferredHeight(), 2.0f * textmetrics::LineHeight(24), 1e-3f);
}

TEST_F(TextTest, RichTextTagsAreNotMeasured) {
  auto t = MakeText("<color=#ff0000>Gold</color> x<size=24>5</size>");
  EXPECT_EQ(t->visibleText(), "Gold x5");
  EXPECT_FLOAT_EQ(t->preferredWidth(), textmetrics::MeasureWidth("Gold x5", 24));
  t->SetText("<b>Gold</b>");
  // The tag itself takes no room but its style counts, so the expected width is that of the bold
  // face.
  EXPECT_FLOAT_EQ(t->preferredWidth(), textmetrics::MeasureWidth("Gold", 24, FontStyle::Bold));
  // Unknown tags and plain mode show the brackets.
  t->SetText("<x>Gold");
  EXPECT_EQ(t->visibleText(), "<x>Gold");
  t->supportRichText = false;
  t->SetText("<b>Gold</b>");
  EXPECT_FLOAT_EQ(t->preferredWidth(), textmetrics::MeasureWidth("<b>Gold</b>", 24));
  // Glyph colours follow the tags.
  t->supportRichText = true;
  t->SetText("a<color=#00ff00>b</color>");
  auto glyphs = t->GetGlyphs();
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[1].color, Color(0, 1, 0, 1));
  // sourceIndex counts positions in the raw string, tags included: "a" is at 0, the 15 characters
  // of the opening tag fill 1 to 15, and "b" is at 16.
  EXPECT_EQ(glyphs[1].sourceIndex, 16);
}

TEST_F(TextTest, EachTextMeasuresAsIfAloneWhateverWasLaidOutBefore) {
  // Layouts reuse their buffers: an unclosed tag, a longer text or more lines before must leave no trace.
  auto probe = MakeText("x<size=40>5</size> y");
  const float alone = probe->preferredWidth();
  const auto glyphsAlone = probe->GetGlyphs();
  // The tags are left open on purpose, so a size, colour or style that leaked would show in the
  // probe. The 2000-unit width keeps the lines from wrapping, so the count of 3 comes from the
  // line breaks alone.
  auto other = MakeText("<size=60><color=#00ff00><b>a much longer text\nover\nthree lines", Vector2(2000, 400));
  EXPECT_GT(other->preferredWidth(), alone);
  EXPECT_EQ(other->lineCount(), 3);
  EXPECT_FLOAT_EQ(probe->preferredWidth(), alone);
  // The vector starts with 40 entries while the probe shows four characters, so GetGlyphs must
  // shrink it and overwrite what it held.
  std::vector<TextGlyph> reused(40);
  probe->GetGlyphs(reused);
  ASSERT_EQ(reused.size(), glyphsAlone.size());
  for (size_t i = 0; i < reused.size(); ++i) {
    EXPECT_EQ(reused[i].fontSize, glyphsAlone[i].fontSize) << i;
    EXPECT_EQ(reused[i].color, glyphsAlone[i].color) << i;
    EXPECT_EQ(reused[i].characterIndex, static_cast<int32_t>(i));
    EXPECT_EQ(reused[i].topRight, glyphsAlone[i].topRight) << i;
  }
  EXPECT_EQ(reused[1].fontSize, 40);
  EXPECT_EQ(reused[2].fontSize, 24);
  EXPECT_EQ(probe->visibleText(), "x5 y");
}

TEST_F(TextTest, WrappingAndTruncation) {
  auto t = MakeText("alpha beta gamma delta epsilon", Vector2(120, 1000));
  float line = textmetrics::LineHeight(24);
  int lines = t->lineCount();
  EXPECT_GE(lines, 3);
  EXPECT_NEAR(t->preferredHeight(), line * lines, 1e-3f);
  // Lines break between words: every line fits the width.
  for (const auto& g : t->GetGlyphs())
    if (g.visible) {
      // The right edge of the 120-wide box is at 60, with half a unit of slack. Blanks are left
      // out because they are not drawn.
      EXPECT_LE(g.topRight.x, 60.0f + 0.5f);
    }

  t->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(t->lineCount(), 1);

  // Only the lines that fit are drawn when truncating.
  t->horizontalOverflow = HorizontalWrapMode::Wrap;
  t->rectTransform()->SetSizeDelta(Vector2(120, line * 2 + 1));
  int maxLine = 0;
  for (const auto& g : t->GetGlyphs()) maxLine = std::max(maxLine, g.line);
  EXPECT_EQ(maxLine, 1);
}

TEST_F(TextTest, AWordTooLongForItsLineBreaksAfterItsHyphen) {
  // The box holds all but the last letter. Splitting where the room ends would leave "s" on the
  // second line, while breaking after the hyphen leaves "nous".
  auto t = MakeText("Aime-nous", Vector2(textmetrics::MeasureWidth("Aime-nou", 24), 1000));
  std::string second;
  for (const auto& g : t->GetGlyphs())
    if (g.line == 1) second += static_cast<char>(g.codepoint);
  EXPECT_EQ(second, "nous");
  // A leading hyphen is a minus, no break: the word splits where it runs out of room.
  t->SetText("-nousnou");
  t->rectTransform()->SetSizeDelta(Vector2(textmetrics::MeasureWidth("-nousno", 24), 1000));
  second.clear();
  for (const auto& g : t->GetGlyphs())
    if (g.line == 1) second += static_cast<char>(g.codepoint);
  EXPECT_EQ(second, "u");
}

TEST_F(TextTest, GlyphsFollowAlignment) {
  auto t = MakeText("Hi there", Vector2(300, 100));
  t->alignment = TextAnchor::UpperLeft;
  auto left = t->GetGlyphs();
  ASSERT_EQ(left.size(), 8u);
  // The tolerance leaves room for the gap between the pen position and the drawn edge of the first
  // letter.
  EXPECT_NEAR(left[0].bottomLeft.x, -150.0f, 3.0f);
  EXPECT_LT(left[0].topLeft.y, 50.0f);
  EXPECT_GT(left[0].topLeft.y, 50.0f - textmetrics::LineHeight(24));
  EXPECT_FALSE(left[2].visible) << "the blank";
  EXPECT_EQ(left[7].characterIndex, 7);

  t->alignment = TextAnchor::MiddleCenter;
  auto centre = t->GetGlyphs();
  float width = t->preferredWidth();
  // Centring moves the line by half the free width and right alignment by all of it. Comparing
  // with the left-aligned glyph cancels the letter's own side gap.
  EXPECT_NEAR(centre[0].bottomLeft.x - left[0].bottomLeft.x, (300.0f - width) / 2.0f, 1e-3f);
  float mid = (centre[0].baseline + textmetrics::LineHeight(24) / 2.0f);
  EXPECT_GT(mid, -15.0f);
  EXPECT_LT(mid, 15.0f);

  t->alignment = TextAnchor::LowerRight;
  auto right = t->GetGlyphs();
  EXPECT_NEAR(right[0].bottomLeft.x - left[0].bottomLeft.x, 300.0f - width, 1e-3f);
}

TEST_F(TextTest, BestFitShrinksToTheRectangle) {
  auto t = MakeText("A title that is long", Vector2(150, 40));
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 40;
  int size = t->fontSizeUsedForBestFit();
  EXPECT_LT(size, 40);
  EXPECT_GE(size, 8);
  t->rectTransform()->SetSizeDelta(Vector2(2000, 200));
  // With ample room the size climbs to the maximum of 40, above the 24 set by MakeText, so the
  // font size is no upper limit here.
  EXPECT_EQ(t->fontSizeUsedForBestFit(), 40);
}

TEST_F(TextTest, MeshRebuildClearsTheChangeFlagAndKeepsMovedVertices) {
  auto t = MakeText("ab");
  EXPECT_TRUE(t->havePropertiesChanged());
  // The reference is to the text's own mesh, so the edit below changes what mesh() returns, while
  // GetGlyphs still gives the unmoved layout.
  auto& mesh = t->ForceMeshUpdate();
  EXPECT_FALSE(t->havePropertiesChanged());
  ASSERT_EQ(mesh.size(), 2u);
  EXPECT_EQ(mesh[1].topRight, t->GetGlyphs()[1].topRight);
  mesh[0].bottomLeft.y += 5.0f;  // an effect moves a vertex: it stays until the next rebuild
  EXPECT_NE(t->mesh()[0].bottomLeft, t->GetGlyphs()[0].bottomLeft);
  t->SetText("ab");
  EXPECT_FALSE(t->havePropertiesChanged()) << "the same text is no change";
  t->SetFontSize(30);
  EXPECT_TRUE(t->havePropertiesChanged());
  t->ForceMeshUpdate();
  // The rebuild after the font size change drops the 5-unit shift, so an effect has to move its
  // vertices again after each one.
  EXPECT_EQ(t->mesh()[0].bottomLeft, t->GetGlyphs()[0].bottomLeft);
}

TEST_F(TextTest, CharactersTheLatinFaceLacksComeFromTheFallbackFace) {
  // The fallback face is a system font, so the test skips on a machine without it instead of
  // failing.
  if (!std::filesystem::exists("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"))
    GTEST_SKIP() << "fonts-droid-fallback is not installed";
  // Two different ideographs: the Latin face would draw the same missing-glyph box for both.
  textmetrics::GlyphBitmap bag, file;
  ASSERT_TRUE(textmetrics::RasterizeGlyph(0x80CC, 32, FontStyle::Normal, bag));   // 背
  ASSERT_TRUE(textmetrics::RasterizeGlyph(0x6863, 32, FontStyle::Normal, file));  // 档
  EXPECT_NE(bag.coverage, file.coverage);
  EXPECT_NEAR(textmetrics::MeasureWidth("背档", 32), bag.advance + file.advance, 0.5f);
  // At size 32 an ideograph advances by nearly the full 32 units.
  EXPECT_GT(bag.advance, 28.0f) << "a full-width ideograph";
}
