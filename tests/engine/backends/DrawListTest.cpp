// The draw list: what is drawn, in which order, with which colour, clip and texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Random.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/SpriteMask.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// The sprite has no texture, so the list draws its placeholder colour and shape instead. 64 pixels
// at 64 pixels a unit make it one unit square around its centre, which MakeCamera's view shows as
// 20 x 20 pixels.
std::shared_ptr<Sprite> Placeholder(const char* name, Color color, SpriteShape shape = SpriteShape::RoundedRectangle) {
  auto s = Sprite::Create(nullptr, Rect(0, 0, 64, 64), Vector2(0.5f, 0.5f), 64.0f);
  s->name = name;
  s->placeholderColor = color;
  s->placeholderShape = shape;
  return s;
}

// Fixture that sets up a small scene, runs a frame and reads the resulting commands and vertices.
// The expected pixel numbers in the tests rest on the 200 x 200 screen set here.
class DrawListTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The camera's screen size and the Screen resolution are set separately and must agree, since
    // world sprites and canvases are checked against the same 200 pixels.
    Camera::SetScreenSize(200, 200);
    Screen::SetResolution(200, 200);
  }
  // An orthographic camera seeing 10 x 10 units: 20 pixels a unit, (0, 0) at the screen centre.
  Ref<Camera> MakeCamera(float depth, int32_t mask = -1) {
    // An orthographic size is half the view's height, so 5 gives 10 units over 200 pixels. The
    // default mask of -1 has every bit set and so sees all layers.
    auto go = GameObject::Create("Camera");
    auto cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    cam->depth = depth;
    cam->cullingMask = mask;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1.0f);
    // Stands back along z so that the sprites, which the tests place at z = 0, lie in front of the
    // camera.
    go->transform()->SetPosition(Vector3(0, 0, -10));
    return cam;
  }
  Ref<SpriteRenderer> MakeSprite(const char* name, std::shared_ptr<Sprite> sprite, Vector3 at, int32_t order,
                                 int32_t layer = 0) {
    auto go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(at);
    auto r = go->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
  }
  Ref<Canvas> MakeCanvas(const char* name, int32_t order) {
    auto go = GameObject::Create(name);
    auto c = go->AddComponent<Canvas>();
    c->SetSortingOrder(order);
    return c;
  }
  // The trailing underscore matters: a member named Rect would hide the Rect type that BoundsOf
  // returns. Parenting comes first and does not keep the world position, so the size and anchored
  // position are then set relative to the new parent.
  static Ref<RectTransform> Rect_(const char* name, Transform* parent, Vector2 at, Vector2 size) {
    auto go = GameObject::Create(name);
    auto rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }
  // Runs one frame before building, so the components get their updates before the list reads
  // them. The same list is refilled on every call, so a command pointer taken from an earlier
  // build must not be used after the next one.
  DrawList& Build() {
    RunFrames(1);
    list.Build();
    return list;
  }
  // The triangle commands' first vertex colours, in drawing order.
  std::vector<Color32> Colours() const {
    // Takes one vertex per triangle and drops a colour equal to the one before it, even across
    // commands. Two green triangles then a red one give {green, red}; a colour that comes back
    // after another is listed again, so the result shows order and not just presence.
    std::vector<Color32> out;
    for (auto& c : list.commands())
      if (c.kind == DrawCommand::Kind::Triangles)
        for (uint32_t v = c.firstVertex; v < c.firstVertex + c.vertexCount; v += 3)
          if (out.empty() || !(out.back() == list.vertices()[v].color)) out.push_back(list.vertices()[v].color);
    return out;
  }
  // Pixel bounds of the vertices of one colour.
  Rect BoundsOf(Color32 colour) const {
    // The limits start inside out, so the first match replaces them. With no match the rectangle
    // keeps a width of -1e9 - 1e9 = -2e9, which the world space canvas test uses to mean that
    // nothing was drawn.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& v : list.vertices())
      if (v.color == colour) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
      }
    return Rect::MinMaxRect(x0, y0, x1, y1);
  }
  // The fixture's own list, built by hand through Build(). It is separate from DrawList::Main(),
  // which the engine's frames fill while drawing is enabled.
  DrawList list;
};

TEST_F(DrawListTest, CamerasBySortingDepthAndMaskWithSpritesBySortingOrder) {
  // Every layer except 3, the one the blue sprite is put on.
  MakeCamera(1.0f, ~(1 << 3));
  Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  // Created before the green sprite but with the higher sorting order, so a list that followed
  // creation order would give red first and fail.
  MakeSprite("Front", Placeholder("Front", red, SpriteShape::Circle), Vector3(1, 0, 0), 5);
  MakeSprite("Back", Placeholder("Back", green, SpriteShape::Diamond), Vector3(-1, 0, 0), 1);
  MakeSprite("Hidden", Placeholder("Hidden", blue), Vector3(0, 0, 0), 9, 3);  // a layer the camera does not see
  Build();
  ASSERT_FALSE(list.commands().empty());
  EXPECT_EQ(list.commands()[0].kind, DrawCommand::Kind::Clear);
  EXPECT_EQ(Color32(list.commands()[0].clearColor), Color32(Color(0.1f, 0.2f, 0.3f, 1.0f)));
  EXPECT_EQ(Colours(), (std::vector<Color32>{Color32(green), Color32(red)}));
  // One unit wide at x = 1: pixels 110..130, the screen's y down.
  Rect front = BoundsOf(red);
  EXPECT_NEAR(front.xMin(), 110.0f, 0.01f);
  EXPECT_NEAR(front.xMax(), 130.0f, 0.01f);
  EXPECT_NEAR(front.center().y, 100.0f, 0.01f);
  // Placeholders are untextured; the diamond's points touch its box's edge centres.
  for (auto& c : list.commands()) EXPECT_EQ(c.texture, nullptr);
  // The diamond has no vertex at its box's corners, yet its bounds still span one full unit, 20
  // pixels.
  Rect back = BoundsOf(Color32(green));
  EXPECT_NEAR(back.width, 20.0f, 0.01f);

  // With labels, each placeholder is followed by its name in glyphs, centred on it.
  list.showLabels = true;
  Build();
  std::vector<bool> textured;
  for (auto& c : list.commands())
    if (c.kind == DrawCommand::Kind::Triangles) textured.push_back(c.texture == list.glyphs().texture());
  EXPECT_EQ(textured, (std::vector<bool>{false, true, false, true}));
  // Command 0 is the clear, 1 the shape of "Back" and 2 its label, because "Back" has the lower
  // sorting order.
  const DrawCommand& name = list.commands()[2];
  EXPECT_EQ(name.vertexCount, 4u * 6u);  // "Back"
  float x0 = 1e9f, x1 = -1e9f;
  for (uint32_t v = name.firstVertex; v < name.firstVertex + name.vertexCount; ++v)
    x0 = std::min(x0, list.vertices()[v].position.x), x1 = std::max(x1, list.vertices()[v].position.x);
  // "Back" stands at x = -1, which is 100 - 20 = 80 pixels; the tolerance is wider than for shapes
  // because the bounds are those of the glyph quads.
  EXPECT_NEAR((x0 + x1) / 2, 80.0f, 2.0f);
  list.showLabels = false;

  // A second camera in front draws after the first; one into a texture draws before both.
  auto top = MakeCamera(5.0f);
  auto rt = std::make_shared<RenderTexture>(32, 32, 0);
  // It has the highest depth of the three cameras, so its clear coming first shows that rendering
  // into a texture outranks depth. A null target in the commands stands for the screen.
  auto offscreen = MakeCamera(9.0f);
  offscreen->targetTexture = rt;
  Build();
  std::vector<const RenderTexture*> clears;
  for (auto& c : list.commands())
    if (c.kind == DrawCommand::Kind::Clear) clears.push_back(c.target);
  EXPECT_EQ(clears, (std::vector<const RenderTexture*>{rt.get(), nullptr, nullptr}));
  ASSERT_EQ(list.targets().size(), 1u);
  EXPECT_EQ(list.targets()[0].get(), rt.get());
}

TEST_F(DrawListTest, SpritesBelowASpriteMaskAreClippedToItsRectangle) {
  MakeCamera(1.0f);
  Color red(1, 0, 0, 1), green(0, 1, 0, 1);
  auto maskGo = GameObject::Create("Mask");
  maskGo->transform()->SetPosition(Vector3(1, 1, 0));
  maskGo->AddComponent<SpriteMask>();  // one unit: pixels 110..130 across, 70..90 down
  // At y = 1.5 the sprite covers pixels 60..80 down while the mask covers 70..90, so its upper
  // half sticks out and a clip is really needed.
  auto inside = MakeSprite("Entering", Placeholder("Entering", red), Vector3(1, 1.5f, 0), 1);
  // Keeps the world position, so the sprite stays where it was placed while gaining the mask as an
  // ancestor.
  inside->transform()->SetParent(maskGo->transform(), true);
  auto free = MakeSprite("Free", Placeholder("Free", green), Vector3(-2, 0, 0), 1);
  Build();
  const DrawCommand* clipped = nullptr;
  const DrawCommand* unclipped = nullptr;
  for (auto& cmd : list.commands()) {
    // Commands without vertices are skipped before their first vertex is read, since that index
    // need not point at a vertex.
    if (cmd.kind != DrawCommand::Kind::Triangles || !cmd.vertexCount) continue;
    const Color32 c = list.vertices()[cmd.firstVertex].color;
    if (c == Color32(red)) clipped = &cmd;
    if (c == Color32(green)) unclipped = &cmd;
  }
  ASSERT_NE(clipped, nullptr);
  ASSERT_NE(unclipped, nullptr);
  EXPECT_TRUE(clipped->clip.enabled);
  EXPECT_EQ(clipped->clip.x, 110);
  EXPECT_EQ(clipped->clip.y, 70);
  EXPECT_EQ(clipped->clip.width, 20);
  EXPECT_EQ(clipped->clip.height, 20);
  EXPECT_FALSE(unclipped->clip.enabled);

  // Taken out from under the mask, the sprite draws whole again.
  inside->transform()->SetParent(nullptr, true);
  // From here the clipped and unclipped pointers are stale; the loop below reads the new commands
  // instead. The sprite kept its world position, so only its parent has changed.
  Build();
  for (auto& cmd : list.commands())
    if (cmd.kind == DrawCommand::Kind::Triangles && cmd.vertexCount) { EXPECT_FALSE(cmd.clip.enabled); }
}

TEST_F(DrawListTest, CanvasesBySortingOrderGraphicsInHierarchyOrderWithGroupsAndMasks) {
  // Made before "First" but with the higher sorting order, so its yellow image must come last. The
  // scene has no camera, hence no clear, and command 0 is the panel.
  auto later = MakeCanvas("Later", 2);
  auto first = MakeCanvas("First", 1);
  Color a(1, 0, 0, 1), b(0, 1, 0, 1), c(0, 0, 1, 1), d(1, 1, 0, 1);
  auto top = Rect_("Top", later->transform(), Vector2(0, 0), Vector2(50, 50));
  top->gameObject()->AddComponent<Image>()->SetColor(d);
  auto panel = Rect_("Panel", first->transform(), Vector2(0, 0), Vector2(100, 40));
  panel->gameObject()->AddComponent<Image>()->SetColor(a);
  panel->gameObject()->AddComponent<RectMask2D>();
  auto group = panel->gameObject()->AddComponent<CanvasGroup>();
  // The group dims its own panel and the child below it alike: 255 x 0.5 = 127.5, rounded to the
  // alpha of 128 expected for both.
  group->SetAlpha(0.5f);
  auto wide = Rect_("Wide", panel.get(), Vector2(0, 0), Vector2(180, 180));  // clipped to the panel
  wide->gameObject()->AddComponent<Image>()->SetColor(b);
  auto hidden = Rect_("Hidden", panel.get(), Vector2(0, 0), Vector2(10, 10));
  hidden->gameObject()->AddComponent<Image>()->SetColor(c);
  // An inactive object draws nothing, so blue must be missing from the colours, not merely
  // clipped.
  hidden->gameObject()->SetActive(false);
  Build();
  Color32 ha(255, 0, 0, 128), hb(0, 255, 0, 128);
  EXPECT_EQ(Colours(), (std::vector<Color32>{ha, hb, Color32(d)}));
  // The panel is 100 x 40 at the centre of a 200 x 200 screen.
  const DrawCommand* clipped = nullptr;
  for (auto& cmd : list.commands())
    if (cmd.vertexCount && list.vertices()[cmd.firstVertex].color == hb) clipped = &cmd;
  // The clip is the panel's box around the centre (100, 100): 100 - 50 = 50 across and 100 - 20 =
  // 80 down, whatever the child's own 180 x 180.
  ASSERT_NE(clipped, nullptr);
  EXPECT_TRUE(clipped->clip.enabled);
  EXPECT_EQ(clipped->clip.x, 50);
  EXPECT_EQ(clipped->clip.y, 80);
  EXPECT_EQ(clipped->clip.width, 100);
  EXPECT_EQ(clipped->clip.height, 40);
  EXPECT_FALSE(list.commands()[0].clip.enabled);  // the panel itself is not inside its own mask
}

// Each image case counts vertices at six a quad and measures the drawn box; the text part then
// counts glyph quads the same way and follows text and colour changes.
TEST_F(DrawListTest, ImagesFillSliceAndTextDrawsGlyphsOfItsColour) {
  auto canvas = MakeCanvas("Canvas", 0);
  auto texture = std::make_shared<Texture2D>(30, 30);
  auto art = Sprite::Create(texture, Rect(0, 0, 30, 30), Vector2(0.5f, 0.5f), 100.0f, Vector4(10, 10, 10, 10));
  auto plain = Sprite::Create(texture, Rect(0, 0, 30, 30), Vector2(0.5f, 0.5f), 100.0f);
  // One image setup and its expected geometry on an 80 x 80 box. Sliced gives 9 quads = 54
  // vertices, the middle one 80 - 10 - 10 = 60 wide. Tiled with borders gives 4 corners + 4 x 6
  // edge tiles + 36 centre tiles = 64 quads. A horizontal fill of 0.25 leaves 20 pixels.
  struct Case {
    Image::Type type;
    Image::FillMethod method;
    float fill;
    uint32_t vertices;
    float width;  // of the drawn box, in pixels
    float widest = 0;  // of one quad, when it matters
    bool borderless = false;
  } cases[] = {
      {Image::Type::Simple, Image::FillMethod::Horizontal, 1.0f, 6, 80},
      {Image::Type::Sliced, Image::FillMethod::Horizontal, 1.0f, 54, 80, 60},
      // Corners, six inner tiles of 10 along each edge and 6 x 6 in the centre; without borders 3 x 3 of 30,
      // the last ones cut to 20.
      {Image::Type::Tiled, Image::FillMethod::Horizontal, 1.0f, 64 * 6, 80, 10},
      {Image::Type::Tiled, Image::FillMethod::Horizontal, 1.0f, 9 * 6, 80, 30, true},
      {Image::Type::Filled, Image::FillMethod::Horizontal, 0.25f, 6, 20},
      {Image::Type::Filled, Image::FillMethod::Vertical, 0.5f, 6, 80},
      {Image::Type::Filled, Image::FillMethod::Radial360, 0.25f, 6, 40},  // a quarter: centre, edge, corner, edge
      {Image::Type::Filled, Image::FillMethod::Radial360, 0.0f, 0, 0},
  };
  for (const Case& k : cases) {
    auto rt = Rect_("Image", canvas->transform(), Vector2(0, 0), Vector2(80, 80));
    auto image = rt->gameObject()->AddComponent<Image>();
    image->SetSprite(k.borderless ? plain : art);
    image->type = k.type;
    image->fillMethod = k.method;
    image->SetFillAmount(k.fill);
    Build();
    uint32_t count = 0;
    // Adding up all commands works because the image under test is the only thing drawn: there is
    // no camera, and each earlier case destroys its object.
    for (auto& cmd : list.commands()) count += cmd.vertexCount;
    EXPECT_EQ(count, k.vertices) << static_cast<int>(k.type) << " " << k.fill;
    // A fill of 0 draws nothing, so there would be no last command to look at and no bounds to
    // measure.
    if (k.vertices) {
      EXPECT_NEAR(BoundsOf(Color32(255, 255, 255, 255)).width, k.width, 0.01f) << static_cast<int>(k.method);
      EXPECT_EQ(list.commands().back().texture.get(), texture.get());
    }
    if (k.widest > 0) {
      float widest = 0, uvAtRight = 0;
      const auto& v = list.vertices();
      // Walks the vertices quad by quad. Positions 0, 1, 2 and 5 are enough to span the box of an
      // upright quad.
      for (size_t q = 0; q + 6 <= v.size(); q += 6) {
        auto [lo, hi] = std::minmax({v[q].position.x, v[q + 1].position.x, v[q + 2].position.x, v[q + 5].position.x});
        widest = std::max(widest, hi - lo);
        // The image spans 60..140 pixels, so this picks the quads of the rightmost column. Without
        // borders the widths run 30, 30, 20, and the last tile stops at 20 / 30 of the texture;
        // with borders that column is the border itself and ends at the texture's edge.
        if (hi > 139.9f) uvAtRight = std::max({v[q].uv.x, v[q + 2].uv.x, v[q + 5].uv.x});
      }
      EXPECT_NEAR(widest, k.widest, 0.01f) << static_cast<int>(k.type);
      // The rightmost column ends where its tile is cut, at the border's start or two thirds across.
      if (k.type == Image::Type::Tiled) {
        EXPECT_NEAR(uvAtRight, k.borderless ? 2.0f / 3.0f : 1.0f, 0.01f);
      }
    }
    // Destroyed at once rather than at the end of a frame, so the next case's vertex count starts
    // from an empty canvas.
    DestroyImmediate(rt->gameObject());
  }

  auto label = Rect_("Label", canvas->transform(), Vector2(0, 0), Vector2(160, 40));
  auto text = label->gameObject()->AddComponent<Text>();
  // The colour tags are markup and take no glyphs. "Hi" is drawn in the element's red and "go" in
  // the tag's green, both from the one glyph texture, so a single command holds them.
  text->SetText("Hi <color=#00FF00>go</color>");
  text->SetFontSize(20);
  text->SetColor(Color(1, 0, 0, 1));
  Build();
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].texture, list.glyphs().texture());
  EXPECT_EQ(list.commands()[0].vertexCount, 4u * 6u);  // four visible glyphs; the blank takes none
  EXPECT_EQ(Colours(), (std::vector<Color32>{Color32(255, 0, 0, 255), Color32(0, 255, 0, 255)}));
  // A second frame draws the same from the cached mesh; a new text is laid out again.
  Build();
  EXPECT_EQ(list.commands()[0].vertexCount, 24u);
  text->SetText("Hi");
  Build();
  EXPECT_EQ(list.commands()[0].vertexCount, 12u);
  // A colour change reaches the glyphs drawn in the element's colour.
  text->SetColor(Color(0, 0, 1, 0.5f));
  Build();
  EXPECT_EQ(Colours(), (std::vector<Color32>{Color32(0, 0, 255, 128)}));
}

// The canvas is 2 units wide around x = 3, so it runs from 2 to 4 units, which is 140 to 180
// pixels. It is then moved to layer 4 and that bit is cleared from the cameras' masks, after which
// nothing of its colour may remain.
TEST_F(DrawListTest, AWorldSpaceCanvasIsSeenByTheCamerasThatSeeItsLayer) {
  MakeCamera(0.0f);
  auto canvas = MakeCanvas("World", 0);
  canvas->SetRenderMode(RenderMode::WorldSpace);
  auto rt = canvas->GetComponent<RectTransform>();
  ASSERT_TRUE(rt);
  rt->SetSizeDelta(Vector2(2, 2));
  rt->SetPosition(Vector3(3, 0, 0));
  canvas->gameObject()->AddComponent<Image>()->SetColor(Color(1, 0, 1, 1));
  Build();
  Rect r = BoundsOf(Color32(255, 0, 255, 255));
  EXPECT_NEAR(r.xMin(), 140.0f, 0.01f);
  EXPECT_NEAR(r.xMax(), 180.0f, 0.01f);
  canvas->gameObject()->layer = 4;
  for (auto& cam : Camera::allCameras()) cam->cullingMask = ~(1 << 4);
  Build();
  EXPECT_EQ(BoundsOf(Color32(255, 0, 255, 255)).width, -2e9f);  // nothing of that colour
}

// What a sprite without art would be drawn as is in every shipped atlas entry, and the board's base pieces differ.
TEST_F(DrawListTest, EveryShippedAtlasEntryHasAPlaceholderColourAndShape) {
  int atlases = 0;
  std::set<std::string> baseColours;
  for (auto& file : std::filesystem::directory_iterator(std::filesystem::path(HALVORY_ASSETS_DIR) / "SpriteAtlas")) {
    if (file.path().string().find(".atlas.json") == std::string::npos) continue;
    ++atlases;
    std::ifstream in(file.path());
    std::stringstream text;
    text << in.rdbuf();
    // Reading it through the engine checks that the file is accepted; the raw JSON is parsed again
    // below because the test asks whether the keys are written in the file itself.
    auto atlas = SpriteAtlas::FromJson(text.str(), file.path().filename().string());  // the reader takes it
    EXPECT_GT(atlas->spriteCount(), 0);
    auto j = nlohmann::json::parse(text.str());
    for (auto& entry : j["sprites"]) {
      // Stops the test before the entry is indexed by name, which nlohmann::json does not allow on
      // a value such as a plain string.
      ASSERT_TRUE(entry.is_object()) << file.path();
      std::string name = entry["name"];
      EXPECT_TRUE(entry.contains("color") && entry.contains("shape")) << name;
      // The base pieces, not their effects ("MatchItemA_Effect"), which the effect tints.
      if (name.rfind("MatchItem", 0) == 0 && name.find('_') == std::string::npos)
        baseColours.insert(entry["color"].get<std::string>());
    }
  }
  // Without this a folder holding no atlas would skip the loop, and its per-entry checks would
  // pass without looking at anything.
  EXPECT_GE(atlases, 1);
  // The set drops duplicates, so it counts distinct colours: two of six base pieces sharing one
  // would leave five.
  EXPECT_EQ(baseColours.size(), 6u);
}

// The switch is static rather than part of the fixture, so each test that turns it on turns it off
// again when done.
TEST_F(DrawListTest, TheMainListIsBuiltAtTheRenderPhaseOnlyWhileEnabled) {
  MakeCamera(0.0f);
  RunFrames(1);
  EXPECT_TRUE(DrawList::Main().commands().empty());
  DrawList::Enable(true);
  RunFrames(1);
  EXPECT_FALSE(DrawList::Main().commands().empty());
  DrawList::Enable(false);
}

// A burst read from a prefab's flat settings: red bits thrown from a circle, falling, fading out.
constexpr const char* kBurst = R"({"name": "Burst", "components": [
  {"type": "Transform", "position": [2, 1, 0]},
  {"type": "ParticleSystem", "loop": false, "duration": 0.2, "rateOverTime": 0, "bursts": [[0, 20]],
   "startLifetime": [0.5, 0.5], "startSpeed": [2, 3], "startSize": [0.5, 0.5], "startColor": ["#FF0000"],
   "gravityModifier": 1, "shapeType": 10, "shapeRadius": 0.2, "simulationSpace": 1,
   "colorOverLifetime": ["#FFFFFFFF", "#FFFFFF00"], "sizeOverLifetime": [1, 0.5]},
  {"type": "ParticleSystemRenderer", "sortingOrder": 5}]})";

// Holds sums while RedQuads scans and means once it returns; with no quads every field stays 0.
struct ParticleQuads {
  int count = 0;
  float meanX = 0, meanY = 0, meanAlpha = 0, maxDistance = 0;
};
// The red quads of the list (six vertices each) and where they lie, in pixels from the top-left.
ParticleQuads RedQuads(const DrawList& list, Vector2 centre) {
  ParticleQuads q;
  for (const auto& c : list.commands()) {
    if (c.kind != DrawCommand::Kind::Triangles) continue;
    for (uint32_t v = c.firstVertex; v + 6 <= c.firstVertex + c.vertexCount; v += 6) {
      // Corners 0 and 2 lie diagonally opposite, so halfway between them is the particle's centre,
      // whatever its size or rotation.
      const auto* quad = &list.vertices()[v];
      // The burst starts pure red and its colour over lifetime is white with falling alpha, so red
      // and green keep their values and a fading particle is still recognised.
      if (quad[0].color.r != 255 || quad[0].color.g != 0) continue;
      Vector2 mid((quad[0].position.x + quad[2].position.x) * 0.5f, (quad[0].position.y + quad[2].position.y) * 0.5f);
      ++q.count;
      q.meanX += mid.x;
      q.meanY += mid.y;
      q.meanAlpha += quad[0].color.a;
      q.maxDistance = std::max(q.maxDistance, std::hypot(mid.x - centre.x, mid.y - centre.y));
    }
  }
  // Guards the division for a list from which all the particles have gone.
  if (q.count) {
    q.meanX /= q.count;
    q.meanY /= q.count;
    q.meanAlpha /= q.count;
  }
  return q;
}

TEST_F(DrawListTest, ParticlesAreDrawnAroundTheirSystemMovedBySpeedAndGravityAndFadedOverTheirLife) {
  MakeCamera(0.0f);
  DrawList::Enable(true);
  auto prefab = Prefab::Parse(kBurst, "Burst.prefab.json");
  ASSERT_TRUE(prefab);
  // Taken before the prefab is instantiated, so the comparison at the end covers creation as well
  // as every simulated frame.
  const Random::State before = Random::GetState();
  auto go = Instantiate(prefab);
  auto ps = go->GetComponent<ParticleSystem>();
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->emission.bursts.size(), 1u);
  // Works out to (140, 80): screen y runs down, so one unit up is subtracted.
  const Vector2 centre(100.0f + 2 * 20.0f, 100.0f - 1 * 20.0f);  // (2, 1) at 20 pixels a unit
  RunFrames(1);
  ParticleQuads early = RedQuads(DrawList::Main(), centre);
  EXPECT_EQ(early.count, 20);
  EXPECT_EQ(static_cast<int>(ps->looks().size()), ps->particleCount());
  // Thrown from 0.2 units out at up to 3 units a second, one frame in.
  EXPECT_LT(early.maxDistance, (0.2f + 3.0f / 60.0f) * 20.0f + 11.0f);
  // Sixteen frames at 60 a second are about 0.27 s, just over half of the 0.5 s lifetime. Alpha
  // has then dropped to nearly half, under the 0.6 limit, and a larger mean y means lower on the
  // screen.
  RunFrames(15);
  ParticleQuads late = RedQuads(DrawList::Main(), centre);
  EXPECT_EQ(late.count, 20);
  EXPECT_GT(late.maxDistance, early.maxDistance + 10.0f) << "they fly apart";
  EXPECT_GT(late.meanY, early.meanY + 3.0f) << "gravity pulls them down the screen";
  EXPECT_LT(late.meanAlpha, early.meanAlpha * 0.6f) << "they fade over their life";
  // Now 46 frames, about 0.77 s, are past the lifetime. The count can reach 0 only because the
  // system does not loop, or its burst would be thrown again every 0.2 s.
  RunFrames(30);
  EXPECT_EQ(RedQuads(DrawList::Main(), centre).count, 0) << "gone at the end of their lifetime";
  EXPECT_EQ(Random::GetState(), before) << "looks take nothing from the engine's random source";
  DrawList::Enable(false);
}

// Runs the same system with drawing on and off and compares them frame by frame. Each run makes
// and destroys its own object and resets the switch, so it does not matter which argument is
// evaluated first.
TEST_F(DrawListTest, DrawingParticlesChangesNothingOfASystemsTiming) {
  auto timeline = [&](bool drawn) {
    DrawList::Enable(drawn);
    auto go = Instantiate(Prefab::Parse(kBurst, "Burst.prefab.json"));
    auto ps = go->GetComponent<ParticleSystem>();
    // Steady emission and looping keep particles coming and going, so the comparison covers more
    // than one burst.
    ps->emission.rateOverTime = 30.0f;
    ps->main.loop = true;
    std::vector<int32_t> counts;
    for (int f = 0; f < 90; ++f) {
      // Stopped before frame 60 is run, which leaves 30 frames, half a second, to compare how the
      // remaining particles die out.
      if (f == 60) ps->Stop();
      RunFrames(1);
      // Packs three readings into one number: 20 particles, playing and alive, give 203, while 5
      // left over, alive but no longer playing, give 52.
      counts.push_back(ps->particleCount() * 10 + (ps->isPlaying() ? 1 : 0) + (ps->IsAlive() ? 2 : 0));
    }
    Destroy(go.get());
    DrawList::Enable(false);
    return counts;
  };
  MakeCamera(0.0f);
  EXPECT_EQ(timeline(true), timeline(false));
}

TEST_F(DrawListTest, ParticleLooksKeepToTheirStorageFrameAfterFrame) {
  MakeCamera(0.0f);
  DrawList::Enable(true);
  auto go = Instantiate(Prefab::Parse(kBurst, "Burst.prefab.json"));
  auto ps = go->GetComponent<ParticleSystem>();
  ps->main.loop = true;
  ps->main.maxParticles = 1000;
  // About 83 new particles a frame; with half-second lives some 2500 would be alive at once, so
  // the particle limit is reached well within the 35 frames and the looks are pushed to their own
  // limit.
  ps->emission.rateOverTime = 5000.0f;
  RunFrames(5);
  const ParticleLook* storage = ps->looks().data();
  RunFrames(30);
  // Storage that had to grow would move, so an unchanged address while the count rises to its
  // limit shows that no new block was taken.
  EXPECT_EQ(ps->looks().data(), storage) << "reserved once, never grown";
  EXPECT_EQ(static_cast<int32_t>(ps->looks().size()), ParticleSystem::kMaxLooks);
  DrawList::Enable(false);
}

}  // namespace
}  // namespace engine
