// The SDL drawing of a draw list, read back from an off-screen surface.
#include <gtest/gtest.h>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/math/Quaternion.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlInput.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/RenderImage.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class SdlRendererTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Camera::SetScreenSize(200, 200);
    Screen::SetResolution(200, 200);
  }
  // Pixels of the drawn frame, each near its expected colour.
  struct Probe {
    const char* what;
    int x, y;
    Color32 expected;
  };
  void ExpectPixels(std::initializer_list<Probe> probes) {
    for (const Probe& p : probes)
      EXPECT_TRUE(testing::SdlOffscreen::Near(screen.At(p.x, p.y), p.expected)) << p.what << ": " << screen.At(p.x, p.y);
  }
  // An orthographic camera ten units high at (0, 0, -10), clearing to `background`.
  static Ref<Camera> WorldCamera(Color32 background) {
    auto go = GameObject::Create("Camera");
    auto cam = go->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    go->transform()->SetPosition(Vector3(0, 0, -10));
    return cam;
  }
  // A sprite without art, two units wide, drawn from its colour and shape.
  static std::shared_ptr<Sprite> Placeholder(const char* name, Color32 colour, SpriteShape shape) {
    auto sprite = Sprite::Create(nullptr, Rect(0, 0, 128, 128), Vector2(0.5f, 0.5f), 64.0f);
    sprite->name = name;
    sprite->placeholderColor = colour;
    sprite->placeholderShape = shape;
    return sprite;
  }
  static Ref<SpriteRenderer> Put(const std::shared_ptr<Sprite>& sprite, Vector3 at) {
    auto go = GameObject::Create(sprite->name);
    go->transform()->SetPosition(at);
    auto r = go->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    return r;
  }
  static Ref<RectTransform> Box(const char* name, Transform* parent, Vector2 at, Vector2 size, Color colour) {
    auto go = GameObject::Create(name);
    auto rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    go->AddComponent<Image>()->SetColor(colour);
    return rt;
  }
  // A camera the frame does not draw (its object is off) rendered at once into a 40 x 20 texture, two pixels a
  // unit: blue with a red square from (-9, -2) to (-1, 6), so rows 6 to 19 and columns 2 to 18.
  std::shared_ptr<RenderTexture> RenderSquareFrame() {
    auto cam = WorldCamera(Color32(0, 0, 200, 255));
    auto rt = std::make_shared<RenderTexture>(40, 20, 0);
    cam->targetTexture = rt;
    Put(Placeholder("Square", Color32(220, 0, 0, 255), SpriteShape::RoundedRectangle), Vector3(-5, 2, 0))
        ->transform()
        ->SetLocalScale(Vector3(4, 4, 1));
    cam->gameObject()->SetActive(false);
    RunFrames(1);
    cam->Render();
    return rt;
  }
  testing::SdlOffscreen screen{200, 200};
};

TEST_F(SdlRendererTest, SpritesCanvasesMasksTextAndRenderTexturesReachThePixels) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // The world: a camera clearing to dark blue and a red placeholder circle two units wide at (-2, 2).
  WorldCamera(Color32(10, 20, 60, 255));
  Put(Placeholder("Piece", Color32(220, 50, 50, 255), SpriteShape::Circle), Vector3(-2, 2, 0));
  // A camera drawing yellow into a texture that a raw image shows.
  auto rt = std::make_shared<RenderTexture>(16, 16, 0);
  auto offGo = GameObject::Create("Offscreen");
  auto off = offGo->AddComponent<Camera>();
  off->clearFlags = CameraClearFlags::SolidColor;
  off->backgroundColor = Color32(250, 220, 0, 255);
  off->cullingMask = 0;
  off->targetTexture = rt;

  // The overlay: a green panel masking a blue box wider than it, white text on black, the raw image.
  auto canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  auto panel = Box("Panel", canvasGo->transform(), Vector2(50, -50), Vector2(60, 40), Color32(0, 200, 0, 255));
  panel->gameObject()->AddComponent<Mask>();
  Box("Inner", panel.get(), Vector2(20, 0), Vector2(60, 20), Color32(0, 0, 240, 255));
  auto label = Box("Label", canvasGo->transform(), Vector2(-50, -50), Vector2(80, 40), Color32(0, 0, 0, 255));
  auto textGo = GameObject::Create("Text");
  auto textRt = textGo->AddComponent<RectTransform>();
  textRt->SetParent(label.get(), false);
  textRt->SetSizeDelta(Vector2(80, 40));
  auto text = textGo->AddComponent<Text>();
  text->SetText("88");
  text->SetFontSize(30);
  text->alignment = TextAnchor::MiddleCenter;
  auto rawGo = GameObject::Create("Raw");
  auto rawRt = rawGo->AddComponent<RectTransform>();
  rawRt->SetParent(canvasGo->transform(), false);
  rawRt->SetSizeDelta(Vector2(20, 20));
  rawRt->SetAnchoredPosition(Vector2(50, 50));
  rawGo->AddComponent<RawImage>()->texture = rt;

  DrawList list;
  RunFrames(1);
  list.Build();
  screen.Draw(list);

  ExpectPixels({
      {"circle centre", 60, 60, Color32(220, 50, 50, 255)},
      {"circle box corner, outside the circle", 42, 42, Color32(10, 20, 60, 255)},
      {"background", 100, 100, Color32(10, 20, 60, 255)},
      {"mask panel", 125, 150, Color32(0, 200, 0, 255)},
      {"masked box inside the panel", 165, 150, Color32(0, 0, 240, 255)},
      {"masked box outside the panel", 185, 150, Color32(10, 20, 60, 255)},
      {"render texture on the raw image", 150, 50, Color32(250, 220, 0, 255)},
  });
  // The text: white glyph pixels on the black label, and none outside it.
  EXPECT_GT(screen.Count(10, 130, 90, 170, Color32(255, 255, 255, 255), 40), 40);
  EXPECT_LT(screen.Count(10, 130, 90, 170, Color32(255, 255, 255, 255), 40), 800);
}

// A placeholder diamond is drawn whole in each quarter, with its box's corners left clear: the software
// renderer takes some pairs of triangles for upright rectangles.
TEST_F(SdlRendererTest, APlaceholderDiamondIsFilledInEachQuarterAndNotInItsCorners) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  const Color32 ground(10, 20, 60, 255), gem(0, 200, 80, 255);
  WorldCamera(ground);
  // Four units wide at the centre: pixels 60 to 140.
  Put(Placeholder("Gem", gem, SpriteShape::Diamond), Vector3(0, 0, 0))->transform()->SetLocalScale(Vector3(2, 2, 1));
  DrawList list;
  RunFrames(1);
  list.Build();
  screen.Draw(list);
  ExpectPixels({
      {"upper right", 115, 85, gem},   {"upper left", 85, 85, gem},     {"lower left", 85, 115, gem},
      {"lower right", 115, 115, gem},  {"near the left point", 66, 100, gem},
      {"top right corner", 132, 68, ground}, {"top left corner", 68, 68, ground},
      {"bottom left corner", 68, 132, ground}, {"bottom right corner", 132, 132, ground},
  });
}

// A veil's hole: the oval one follows both radii (a wide bar's hole leaves what lies above the bar veiled), the
// rectangular one its extents.
TEST_F(SdlRendererTest, AnImagesHoleIsAnOvalOfBothRadiiOrARectangle) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  WorldCamera(Color32(250, 250, 250, 255));
  auto canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  const Color32 veil(0, 0, 0, 255), clear(250, 250, 250, 255);
  auto oval = Box("Oval", canvasGo->transform(), Vector2(0, 50), Vector2(200, 100), Color32(0, 0, 0, 255));
  auto* ovalImage = oval->gameObject()->GetComponent<Image>().get();
  ovalImage->cutout = Image::Cutout::Circle;
  ovalImage->cutoutExtents = Vector2(60, 15);
  auto rect = Box("Rect", canvasGo->transform(), Vector2(0, -50), Vector2(200, 100), Color32(0, 0, 0, 255));
  auto* rectImage = rect->gameObject()->GetComponent<Image>().get();
  rectImage->cutout = Image::Cutout::Rectangle;
  rectImage->cutoutExtents = Vector2(60, 15);
  DrawList list;
  RunFrames(1);
  list.Build();
  screen.Draw(list);
  // Screen rows count from the top: the oval's centre is at (100, 50), the rectangle's at (100, 150).
  ExpectPixels({
      {"the oval's centre", 100, 50, clear},
      {"inside the oval near its wide end", 150, 50, clear},
      {"above the oval, within its wide radius", 100, 25, veil},
      {"beyond the oval's wide end", 165, 50, veil},
      {"inside the rectangle's corner", 155, 160, clear},
      {"above the rectangle", 100, 130, veil},
  });
}

TEST_F(SdlRendererTest, TexturedSpritesFlipTintAndRotate) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  WorldCamera(Color32(0, 0, 0, 255));
  // Two texels: red on the left, white on the right; the sprite is 2 x 1 units.
  auto texture = std::make_shared<Texture2D>(2, 1);
  texture->filterMode = FilterMode::Point;
  texture->SetPixel(0, 0, Color(1, 0, 0, 1));
  texture->SetPixel(1, 0, Color(1, 1, 1, 1));
  texture->Apply();
  auto art = Sprite::Create(texture, Rect(0, 0, 2, 1), Vector2(0.5f, 0.5f), 1.0f);
  struct Case {
    const char* what;
    Vector3 at;
    bool flipX;
    float angle;
    Color tint;
    Vector2 left, right;  // pixels a quarter in from either end
    Color32 leftColour, rightColour;
  } cases[] = {
      {"plain", Vector3(0, 3, 0), false, 0, Color(1, 1, 1, 1), {90, 40}, {110, 40}, {255, 0, 0, 255}, {255, 255, 255, 255}},
      {"flipped", Vector3(0, 0, 0), true, 0, Color(1, 1, 1, 1), {90, 100}, {110, 100}, {255, 255, 255, 255}, {255, 0, 0, 255}},
      {"tinted", Vector3(0, -3, 0), false, 0, Color(0, 1, 0, 1), {90, 160}, {110, 160}, {0, 0, 0, 255}, {0, 255, 0, 255}},
      // A quarter turn stands it upright: red below, white above (geometry, not a copy).
      {"turned", Vector3(-3, 0, 0), false, 90, Color(1, 1, 1, 1), {40, 110}, {40, 90}, {255, 0, 0, 255}, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    auto go = GameObject::Create(c.what);
    go->transform()->SetPosition(c.at);
    go->transform()->SetRotation(Quaternion::Euler(0, 0, c.angle));
    auto r = go->AddComponent<SpriteRenderer>();
    r->sprite = art;
    r->flipX = c.flipX;
    r->color = c.tint;
  }
  // A half-clear tinted copy over a grey panel: the software renderer's scaled copies, made from the second
  // frame on, blend as the first frame's direct copy did.
  auto panel = GameObject::Create("Panel");
  panel->transform()->SetPosition(Vector3(3, 3, 1));
  panel->transform()->SetLocalScale(Vector3(1.5f, 3, 1));
  auto grey = panel->AddComponent<SpriteRenderer>();
  grey->sprite = art;
  grey->color = Color(0.5f, 0.5f, 0.5f, 1);
  auto ghost = GameObject::Create("Ghost");
  ghost->transform()->SetPosition(Vector3(3, 3, 0));
  auto half = ghost->AddComponent<SpriteRenderer>();
  half->sprite = art;
  half->color = Color(0, 0, 1, 0.5f);
  DrawList list;
  std::vector<Color32> first;
  for (int frame = 0; frame < 3; ++frame) {
    RunFrames(1);
    list.Build();
    screen.Draw(list);
    if (const char* dump = std::getenv("HALVORY_DRAW_DUMP")) SDL_SaveBMP(screen.surface(), dump);
    for (const Case& c : cases) {
      Color32 l = screen.At(static_cast<int>(c.left.x), static_cast<int>(c.left.y));
      Color32 r = screen.At(static_cast<int>(c.right.x), static_cast<int>(c.right.y));
      EXPECT_TRUE(testing::SdlOffscreen::Near(l, c.leftColour)) << c.what << " first end " << l << " frame " << frame;
      EXPECT_TRUE(testing::SdlOffscreen::Near(r, c.rightColour)) << c.what << " other end " << r << " frame " << frame;
    }
    // Blue at half: black over the red texel of the grey panel, blue over its white one.
    EXPECT_TRUE(testing::SdlOffscreen::Near(screen.At(150, 40), Color32(64, 0, 0, 255))) << screen.At(150, 40);
    EXPECT_TRUE(testing::SdlOffscreen::Near(screen.At(170, 40), Color32(64, 64, 191, 255))) << screen.At(170, 40);
    int differing = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        if (frame == 0) first.push_back(screen.At(x, y));
        else differing += testing::SdlOffscreen::Near(screen.At(x, y), first[static_cast<size_t>(y * 200 + x)], 3) ? 0 : 1;
      }
    EXPECT_EQ(differing, 0) << "frame " << frame;
  }
  EXPECT_GT(screen.drawer().scaledCopyCount(), 0u);
}

TEST_F(SdlRendererTest, ACamerasRenderDrawsAtOnceAndReadPixelsReturnsWhatItDrew) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto rt = RenderSquareFrame();
  RenderTexture::SetActive(rt);
  const Color32 red(220, 0, 0, 255), blue(0, 0, 200, 255), untouched(0, 0, 0, 0);
  struct Case {
    const char* what;
    Rect source;
    int destX;
    int x, y;  // in the 20 x 20 result, from the bottom-left
    Color32 expected;
  } cases[] = {
      {"inside the square", Rect(0, 0, 20, 20), 0, 10, 15, red},
      {"below it: rows count from the bottom", Rect(0, 0, 20, 20), 0, 10, 3, blue},
      {"the right half", Rect(20, 0, 20, 20), 0, 10, 15, blue},
      {"moved right by the destination", Rect(0, 0, 20, 20), 10, 19, 15, red},
      {"left of the destination, not written", Rect(0, 0, 20, 20), 10, 5, 15, untouched},
      {"a block partly outside the source", Rect(-10, 0, 20, 20), 0, 15, 15, red},
  };
  for (const Case& c : cases) {
    Texture2D image(20, 20, TextureFormat::RGBA32, false);
    image.ReadPixels(c.source, c.destX, 0);
    Color32 got = image.GetPixel(c.x, c.y);
    EXPECT_TRUE(testing::SdlOffscreen::Near(got, c.expected) && (got.a == c.expected.a)) << c.what << ": " << got;
  }
  RenderTexture::SetActive(nullptr);
}

// A copy of a drawn frame carries its pixels, scaled: from a render texture into a smaller one, from that onto
// the screen, and from the screen back into a texture; a texture nothing was drawn into is not copied.
TEST_F(SdlRendererTest, ACopyOfADrawnFrameCarriesItsPixelsBetweenTexturesAndTheScreen) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto rt = RenderSquareFrame();
  const Color32 red(220, 0, 0, 255), blue(0, 0, 200, 255);
  auto pixel = [this](const RenderTexture* source, int x, int y) {
    std::vector<Color32> out;
    EXPECT_TRUE(screen.drawer().ReadPixels(source, x, y, 1, 1, out));
    return out.empty() ? Color32(1, 2, 3, 4) : out[0];
  };
  auto half = std::make_shared<RenderTexture>(20, 10, 0);
  Graphics::Blit(rt.get(), half.get());
  struct Case {
    const char* what;
    const RenderTexture* source;
    int x, y;  // from the bottom-left
    Color32 expected;
  } cases[] = {
      {"the square, halved", half.get(), 5, 7, red},
      {"below it", half.get(), 5, 1, blue},
      {"the right half", half.get(), 15, 7, blue},
  };
  for (const Case& c : cases) EXPECT_TRUE(testing::SdlOffscreen::Near(pixel(c.source, c.x, c.y), c.expected)) << c.what;

  Graphics::Blit(half.get(), nullptr);  // onto the whole 200 x 200 screen
  EXPECT_TRUE(testing::SdlOffscreen::Near(pixel(nullptr, 55, 150), red));
  EXPECT_TRUE(testing::SdlOffscreen::Near(pixel(nullptr, 155, 150), blue));
  auto back = std::make_shared<RenderTexture>(20, 20, 0);
  ASSERT_TRUE(screen.drawer().Blit(nullptr, back.get())) << "the screen as the source";
  EXPECT_TRUE(testing::SdlOffscreen::Near(pixel(back.get(), 5, 15), red));
  EXPECT_TRUE(testing::SdlOffscreen::Near(pixel(back.get(), 15, 15), blue));
  EXPECT_EQ(pixel(back.get(), 5, 15).a, 255) << "a copy, not a blend over the transparent target";

  RenderTexture blank(8, 8, 0);
  EXPECT_FALSE(screen.drawer().Blit(&blank, back.get())) << "nothing drawn into it here";
}

TEST_F(SdlRendererTest, MouseTouchAndEscapeBecomeEngineInput) {
  SdlInput input;
  auto send = [&](SDL_Event e) { input.Handle(e, 200, 100); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 20;
  e.button.y = 10;  // from the top
  send(e);
  e = SDL_Event{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  send(e);
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  send(e);
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(20.5f, 89.5f));  // y up, the pixel's centre
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(100.0f, 75.0f));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // The keys of a typed name; others are not passed on.
  const std::vector<std::pair<SDL_Keycode, KeyCode>> keys = {
      {SDLK_q, KeyCode::Q},           {SDLK_7, KeyCode::Alpha7},         {SDLK_SPACE, KeyCode::Space},
      {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_LSHIFT, KeyCode::LeftShift}};
  for (auto [sym, code] : keys) {
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    send(e);
    RunFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(code)) << static_cast<int>(code);
    e.type = SDL_KEYUP;
    send(e);
    RunFrames(1);
  }
  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F5;
  send(e);
  RunFrames(1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F5));
  // A mouse copy of a touch is not a second finger.
  e = SDL_Event{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  send(e);
  e = SDL_Event{};
  e.type = SDL_FINGERUP;
  e.tfinger.fingerId = 77;
  send(e);
  RunFrames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace engine
