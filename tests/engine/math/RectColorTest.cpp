// Rect and colour tests: edges and containment, HTML colour parsing and printing, byte conversion.
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

// The expected values are literals worked out by hand, so a change in rounding, edge rules or
// accepted colour text shows up here. The rectangle tests change one rectangle step by step, so an
// expectation there depends on the setters before it. The colour tests go from text to Color to
// Color32 and back, which checks parser, printer and byte rounding against each other.
TEST(Rect, EdgesAndSetters) {
  Rect r = Rect::MinMaxRect(1, 2, 5, 8);
  EXPECT_EQ(r, Rect(1, 2, 4, 6));
  EXPECT_EQ(r.min(), Vector2(1, 2));
  EXPECT_EQ(r.max(), Vector2(5, 8));
  EXPECT_EQ(r.center(), Vector2(3, 5));
  r.SetXMin(0);  // the opposite edge stays put
  EXPECT_EQ(r, Rect(0, 2, 5, 6));
  r.SetYMax(4);
  EXPECT_EQ(r, Rect(0, 2, 5, 2));
  // The size stays 5 by 2, so the corner moves to 10 - 2.5 = 7.5 and 10 - 1 = 9.
  r.SetCenter({10, 10});
  EXPECT_EQ(r, Rect(7.5f, 9, 5, 2));
}

TEST(Rect, ContainsAndOverlaps) {
  Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Contains({0, 0}));
  EXPECT_FALSE(r.Contains({10, 5}));  // max edges are outside
  EXPECT_TRUE(r.Contains(Vector3(5, 5, 100)));
  EXPECT_TRUE(r.Overlaps({9, 9, 5, 5}));
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching is not overlapping

  // A negative size covers the same area, 0 to 10 on both axes, but with min above max, so plain
  // checks miss it and only the extra true argument accepts it.
  Rect flipped(10, 10, -10, -10);
  EXPECT_FALSE(flipped.Contains({5, 5}));
  EXPECT_TRUE(flipped.Contains({5, 5}, true));
  EXPECT_FALSE(r.Overlaps(flipped));
  EXPECT_TRUE(r.Overlaps(flipped, true));
}

TEST(Color, ParsesHtmlStrings) {
  struct Case {
    const char* text;
    Color32 expected;
  } cases[] = {
      {"#F00", {255, 0, 0, 255}},         {"#f80C", {255, 136, 0, 204}},     {"#12AbEF", {0x12, 0xAB, 0xEF, 255}},
      {"#12ABEF80", {0x12, 0xAB, 0xEF, 0x80}}, {"red", {255, 0, 0, 255}}, {"DarkBlue", {0, 0, 160, 255}},
      {"lightblue", {173, 216, 230, 255}}, {"grey", {128, 128, 128, 255}},  {"orange", {255, 165, 0, 255}},
      {"teal", {0, 128, 128, 255}},       {"magenta", {255, 0, 255, 255}},
  };
  // One-digit channels are doubled: "#f80C" reads as FF, 88, 00, CC, which is 255, 136, 0, 204.
  // Without alpha digits, alpha is 255.
  for (const Case& c : cases) {
    Color out;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.text;
    EXPECT_EQ(Color32(out), c.expected) << c.text;
  }
  for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#GGG", "12AB34", "reddish", " red", "gray"}) {
    // Starting from a known colour shows that a refused string leaves the output as it was.
    Color out = Color::cyan();
    EXPECT_FALSE(ColorUtility::TryParseHtmlString(bad, out)) << bad;
    EXPECT_EQ(out, Color::cyan()) << "changed on failure: " << bad;
  }
}

TEST(Color, PrintsHtmlHexAndConvertsToBytes) {
  // 0.5 × 255 is 127.5, which rounds up to 128, hex 80.
  EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(0, 0.2f, 1, 0.5f)), "0033FF80");
  EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(2, -1, 0.999f, 1)), "FF00FFFF");  // clamped
  EXPECT_EQ(Color32(Color(0.5f, 1, 0, 0.25f)), Color32(128, 255, 0, 64));
  EXPECT_EQ(Color(Color32(255, 0, 51, 255)), Color(1, 0, 0.2f, 1));
  Color back;
  // The printer leaves out the '#', which the parser insists on for hex digits, so it is added
  // here.
  ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color::yellow()), back));
  EXPECT_EQ(back, Color::yellow());
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}
