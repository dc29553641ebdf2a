// Composite titles, curved, circular and fitted text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/DrawList.h"
#include "engine/ui/UI.h"
#include "services/LocalizationManager.h"
#include "ui/widgets/text/BMFontScale.h"
#include "ui/widgets/text/CircleText.h"
#include "ui/widgets/text/TMCompositeText.h"
#include "ui/widgets/text/TMCompositeTitle.h"
#include "ui/widgets/text/TMTextWrap.h"
#include "../../engine/ui/UITestSupport.h"

using namespace engine;

namespace {

class TextEffectsTest : public engine::testing::UITest {
 protected:
  // A row with its four layer parents and hidden glyph templates.
  Ref<RectTransform> BuildRow(Transform* parent, const std::string& name = "Row") {
    auto row = AddRect(name, parent, Vector2::zero(), Vector2(600, 100));
    for (const char* layer : {"TitleText", "TitleOutline", "TitleShadowBottom", "TitleShadowTop"}) {
      auto root = AddRect(layer, row.get(), Vector2::zero(), Vector2(600, 100));
      auto glyph = AddRect("Text", root.get(), Vector2::zero(), Vector2(40, 40));
      glyph->gameObject()->AddComponent<Text>()->SetFontSize(30);
    }
    // Added last, when the four layers and their Text children are in place for it to use.
    row->gameObject()->AddComponent<TMCompositeText>();
    return row;
  }
  Ref<Text> MakeText(const std::string& s, Vector2 size = Vector2(400, 60)) {
    auto rt = AddRect("Label", canvas->transform(), Vector2::zero(), size);
    auto t = rt->gameObject()->AddComponent<Text>();
    t->SetFontSize(24);
    // Overflow keeps the text on one line whatever the width of the rectangle. The bend and circle
    // checks expect a single line.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->SetText(s);
    return t;
  }
};

TEST_F(TextEffectsTest, CompositeRowSpacesGlyphsAndCopiesThemToEveryLayer) {
  auto row = BuildRow(canvas->transform())->GetComponent<TMCompositeText>();
  row->SetText("AB C");
  const auto& faces = row->Glyphs(1);
  // The space gets no glyph of its own, so C is at index 2 and the space only shows as a wider
  // gap.
  ASSERT_EQ(faces.size(), 3u);
  auto x = [&](int i) { return faces[size_t(i)]->rectTransform()->anchoredPosition().x; };
  auto w = [&](int i) { return faces[size_t(i)]->preferredWidth(); };
  // Centres spread symmetrically; the space widens the B-C gap by SpaceWidth.
  EXPECT_NEAR(x(0), -x(2), 1e-3f);
  // Distance between centres less half of both widths is the clear gap between two glyphs. The gap
  // from B to C must equal the one from A to B plus SpaceWidth.
  EXPECT_NEAR((x(2) - x(1)) - (w(1) + w(2)) / 2, (x(1) - x(0)) - (w(0) + w(1)) / 2 + row->SpaceWidth, 1e-3f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(faces[size_t(i)]->rectTransform()->anchoredPosition().y, 0.0f) << "flat curve";
    EXPECT_NEAR(faces[size_t(i)]->rectTransform()->localEulerAngles().z, 0.0f, 1e-3f);
  }
  for (int layer = 2; layer <= 4; ++layer) {
    ASSERT_EQ(row->Glyphs(layer).size(), 3u);
    EXPECT_EQ(row->Glyphs(layer)[2]->text(), "C");
    EXPECT_EQ(row->Glyphs(layer)[2]->rectTransform()->anchoredPosition(), faces[2]->rectTransform()->anchoredPosition());
  }
  // Three glyphs at 0.1 s each finish at 0.3 s: the callback is still due at 0.25 s and has run
  // once by 0.35 s.
  int shown = 0;
  row->Show([&] { ++shown; });
  RunSeconds(0.25f);
  EXPECT_EQ(shown, 0);
  RunSeconds(0.1f);
  EXPECT_EQ(shown, 1);
}

TEST_F(TextEffectsTest, TitleScalesByLengthAndRevealsRowsInTurn) {
  auto title = AddRect("Title", canvas->transform(), Vector2::zero(), Vector2(600, 300));
  BuildRow(title.get());
  auto comp = title->gameObject()->AddComponent<TMCompositeTitle>();
  comp->SetText("ABCDEFG");
  EXPECT_FLOAT_EQ(title->localScale().x, 1.0f) << "7 units keep scale 1";

  auto title2 = AddRect("Title2", canvas->transform(), Vector2::zero(), Vector2(600, 300));
  BuildRow(title2.get());
  auto two = title2->gameObject()->AddComponent<TMCompositeTitle>();
  two->SetText("ABCDEF\nGHIJKLM");  // 14 units, line feed included
  // Seven units fit at full size, so 6 + 1 + 7 = 14 units give 7 / 14 = 0.5.
  EXPECT_FLOAT_EQ(title2->localScale().x, 0.5f);
  ASSERT_EQ(two->Rows().size(), 2u);
  const float pitch = two->Rows()[0]->RowHeight;
  EXPECT_GT(pitch, 0.0f);
  EXPECT_FLOAT_EQ(two->Rows()[1]->GetComponent<RectTransform>()->anchoredPosition().y, -pitch);
  // Row 0 has six glyphs at 0.1 s: row 1 starts only after them.
  RunSeconds(0.55f);
  // Six glyphs need 0.6 s. At 0.55 s row 0 is still running, and at 0.65 s row 1 has begun.
  EXPECT_EQ(two->CurShowRow(), 0);
  RunSeconds(0.1f);
  EXPECT_EQ(two->CurShowRow(), 1);
  RunSeconds(0.8f);
  // Row 1 has seven glyphs and ends at about 0.6 + 0.7 = 1.3 s. At 1.45 s the index equals the
  // number of rows, which means that all of them are shown.
  EXPECT_EQ(two->CurShowRow(), 2);
}

TEST_F(TextEffectsTest, WrapBendsAlongTheCurveAndWarpsOnlyOnChange) {
  auto t = MakeText("");
  auto wrap = t->gameObject()->AddComponent<TMTextWrap>();
  RunFrames(1);
  EXPECT_EQ(wrap->warpCount(), 0) << "an empty text does nothing";
  t->SetText("HELLO WORLD");
  RunFrames(1);
  EXPECT_EQ(wrap->warpCount(), 1);
  // Ends of the line sit at curve height 0, the quarter points are lifted by 2 x CurveScale.
  const auto& mesh = t->mesh();
  // GetGlyphs gives the layout before bending and mesh the bent quads, so their difference is the
  // lift alone.
  auto flat = t->GetGlyphs();
  EXPECT_NEAR(mesh[0].bottomLeft.y - flat[0].bottomLeft.y, 0.0f, 1.0f);
  // A change of the scale this small is ignored and costs no new warp. The step to 1.02 below is
  // large enough.
  wrap->CurveScale = 1.005f;
  RunFrames(1);
  EXPECT_EQ(wrap->warpCount(), 1);
  wrap->CurveScale = 1.02f;
  RunFrames(1);
  EXPECT_EQ(wrap->warpCount(), 2);
  // An edit inside the curve must be noticed too, although the scale and the text stay as they
  // are.
  wrap->VertexCurve.AddKey(0.9f, 1.0f);
  RunFrames(1);
  EXPECT_EQ(wrap->warpCount(), 3);
  // With nothing changed, further frames must leave the count alone.
  RunFrames(3);
  EXPECT_EQ(wrap->warpCount(), 3);
}

TEST_F(TextEffectsTest, CircleTurnsEachGlyphByItsShare) {
  DrawList::Enable(true);  // the frames draw, as a window's do
  auto t = MakeText("ABCD");
  auto circle = t->gameObject()->AddComponent<CircleText>();
  RunFrames(1);
  const auto& mesh = t->mesh();
  ASSERT_EQ(mesh.size(), 4u);
  // Half a turn is shared among four glyphs, 180 / 4 = 45 degrees each, starting at 90. The last
  // glyph therefore ends at -45, not at -90.
  const float expected[] = {90.0f, 45.0f, 0.0f, -45.0f};
  for (size_t i = 0; i < 4; ++i) {
    // The glyph's bottom edge turns with it.
    Vector2 edge = mesh[i].bottomRight - mesh[i].bottomLeft;
    EXPECT_NEAR(std::atan2(edge.y, edge.x) * Mathf::Rad2Deg, expected[i], 0.01f) << i;
    // The middle of the diagonal is the glyph's centre, which must lie on the circle around the
    // origin of the mesh, whatever the glyph's turn.
    Vector2 centre = (mesh[i].bottomLeft + mesh[i].topRight) * 0.5f;
    EXPECT_NEAR(centre.magnitude(), circle->radius, 0.01f);
  }
  EXPECT_NEAR(((mesh[0].bottomLeft + mesh[0].topRight) * 0.5f).x, -circle->radius, 0.01f) << "left of the top";

  // A new rectangle lays the text out again; the arc follows from the next frame on.
  t->rectTransform()->SetSizeDelta(Vector2(320, 80));
  for (int frame = 0; frame < 4; ++frame) {
    RunFrames(1);
    // The first frame lays the text out for the new rectangle, and its mesh may still be flat.
    // From the second frame on it must be bent.
    if (frame == 0) continue;
    Vector2 edge = t->mesh()[0].bottomRight - t->mesh()[0].bottomLeft;
    EXPECT_NEAR(std::atan2(edge.y, edge.x) * Mathf::Rad2Deg, 90.0f, 0.01f) << "frame " << frame;
  }
  // The switch is static and would stay on for the tests that follow.
  DrawList::Enable(false);
}

// The draw lays a text out again for a new rectangle; the wrap bends it again from the next frame on.
TEST_F(TextEffectsTest, WrapBendsAgainAfterTheTextIsLaidOutForANewRectangle) {
  // Needed because the new layout happens in the draw. Without drawing, the resize below would not
  // undo the bend and the test would prove nothing.
  DrawList::Enable(true);
  auto t = MakeText("HELLO WORLD", Vector2(300, 60));
  t->gameObject()->AddComponent<TMTextWrap>();
  // The largest vertical distance between bent and flat glyphs, near 0 for an unbent text. The
  // flat layout is fetched on each call because the resize moves it.
  auto lift = [&] {
    auto flat = t->GetGlyphs();
    float most = 0.0f;
    for (size_t i = 0; i < flat.size() && i < t->mesh().size(); ++i)
      most = std::max(most, std::fabs(t->mesh()[i].bottomLeft.y - flat[i].bottomLeft.y));
    return most;
  };
  RunFrames(2);
  ASSERT_GT(lift(), 1.0f);
  t->rectTransform()->SetSizeDelta(Vector2(320, 80));
  for (int frame = 0; frame < 4; ++frame) {
    RunFrames(1);
    if (frame > 0) {
      EXPECT_GT(lift(), 1.0f) << "frame " << frame;
    }
  }
  DrawList::Enable(false);
}

TEST_F(TextEffectsTest, FontScaleShrinksPerTickAndNeverGrowsPastTheAssetSize) {
  LocalizationManager::Instance()->SetText("LONG_KEY", "A very long text that wraps over many lines of the label");
  auto rt = AddRect("Fit", canvas->transform(), Vector2::zero(), Vector2(200, 80));
  auto t = rt->gameObject()->AddComponent<Text>();
  t->SetFontSize(30);
  // The label's text is a localization key. The spaces around it must be trimmed, or the lookup
  // would miss and the key itself would stay on screen.
  t->SetText(" LONG_KEY ");
  auto fit = rt->gameObject()->AddComponent<BMFontScale>();
  RunFrames(1);
  EXPECT_EQ(t->text(), "A very long text that wraps over many lines of the label");
  int last = t->fontSize();
  int shrinkSteps = 0;
  for (int tick = 0; tick < 40; ++tick) {
    // A frame of 0.02 s is meant to hold one physics tick, so the size may drop by at most one
    // here and must not rise.
    RunFrames(1, 0.02f);
    EXPECT_GE(last - t->fontSize(), 0);
    EXPECT_LE(last - t->fontSize(), 1) << "one step per physics tick";
    shrinkSteps += last - t->fontSize();
    last = t->fontSize();
  }
  EXPECT_GT(shrinkSteps, 0);
  // Shrinking ends when the text fits the height of 80 or when the size reaches its floor of 10.
  EXPECT_TRUE(t->preferredHeight() <= 80.0f || t->fontSize() == 10);

  LocalizationManager::Instance()->SetText("SHORT", "Hi");
  // The rectangle has ample room for two letters, so only the upper limit can keep the size at 30.
  auto rt2 = AddRect("Fit2", canvas->transform(), Vector2::zero(), Vector2(300, 300));
  auto t2 = rt2->gameObject()->AddComponent<Text>();
  t2->SetFontSize(30);
  t2->SetText("SHORT");
  rt2->gameObject()->AddComponent<BMFontScale>();
  RunSeconds(0.5f);
  EXPECT_EQ(t2->fontSize(), 30) << "max_size is lowered to the asset's size";
  RunSeconds(3.0f);
  // The first label has by now run for 40 * 0.02 + 0.5 + 3 = 4.3 s, well past the point where it
  // stops fitting.
  EXPECT_FALSE(fit->needUpdate) << "fitting stops 3 s after start";
}

}  // namespace
