// Texture2D pixels, PNG and JPEG round trips with the bottom-left origin, and texture and sprite files by resource path.
#include <filesystem>
#include <fstream>

#include <stb/stb_image.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TextureTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root = dataDir + "/res";
    std::filesystem::create_directories(root + "/UI");
    Resources::SetRoot(root);
  }
  void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::ofstream(root + "/" + rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root + "/" + rel) << text; }
  std::string root;
};

// A 3 x 2 image whose every pixel differs, with partial alpha.
Texture2D Pattern() {
  Texture2D tex(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      tex.SetPixel(x, y, Color32(static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(100 * y + 5),
                                 static_cast<uint8_t>(200 - 30 * x), static_cast<uint8_t>(255 - 60 * (x + y))));
  return tex;
}

TEST_F(TextureTest, PngWrittenAndReadBackHasTheSamePixels) {
  Texture2D source = Pattern();
  auto png = source.EncodeToPNG();
  ASSERT_FALSE(png.empty());

  Texture2D loaded(1, 1);
  ASSERT_TRUE(loaded.LoadImage(png));
  EXPECT_EQ(loaded.width, 3);
  EXPECT_EQ(loaded.height, 2);
  EXPECT_EQ(loaded.format(), TextureFormat::ARGB32);
  EXPECT_EQ(loaded.GetPixels32(), source.GetPixels32());

  // In the file the first row is the top one: pixel (0, 0) of the texture is the file's bottom-left.
  int w, h, comp;
  unsigned char* raw = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &comp, 4);
  ASSERT_NE(raw, nullptr);
  Color32 fileBottomLeft(raw[4 * 3 * 1 + 0], raw[4 * 3 * 1 + 1], raw[4 * 3 * 1 + 2], raw[4 * 3 * 1 + 3]);
  Color32 fileTopLeft(raw[0], raw[1], raw[2], raw[3]);
  stbi_image_free(raw);
  EXPECT_EQ(fileBottomLeft, Color32(source.GetPixel(0, 0)));
  EXPECT_EQ(fileTopLeft, Color32(source.GetPixel(0, 1)));
}

TEST_F(TextureTest, JpegRoundTripIsCloseAndOpaque) {
  Texture2D source(16, 16, TextureFormat::RGB24);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) source.SetPixel(x, y, y < 8 ? Color(0.9f, 0.1f, 0.1f) : Color(0.1f, 0.1f, 0.9f));
  auto jpg = source.EncodeToJPG(95);
  Texture2D loaded(2, 2);
  ASSERT_TRUE(loaded.LoadImage(jpg));
  EXPECT_EQ(loaded.format(), TextureFormat::RGB24);
  Color bottom = loaded.GetPixel(3, 2), top = loaded.GetPixel(3, 13);
  EXPECT_GT(bottom.r, 0.8f);
  EXPECT_LT(bottom.b, 0.2f);
  EXPECT_GT(top.b, 0.8f);
  EXPECT_FLOAT_EQ(top.a, 1.0f);
}

TEST_F(TextureTest, BadBytesLeaveTheTextureUnchanged) {
  Texture2D tex = Pattern();
  auto before = tex.GetPixels32();
  std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(tex.LoadImage(junk));
  EXPECT_FALSE(tex.LoadImage(std::vector<uint8_t>{}));
  EXPECT_EQ(tex.width, 3);
  EXPECT_EQ(tex.GetPixels32(), before);
  EXPECT_TRUE(Texture2D(0, 0).EncodeToPNG().empty());
}

TEST_F(TextureTest, TgaKeepsEveryPixelTopRowFirst) {
  Texture2D source = Pattern();
  auto tga = source.EncodeToTGA();
  ASSERT_FALSE(tga.empty());
  int w, h, comp;
  unsigned char* raw = stbi_load_from_memory(tga.data(), static_cast<int>(tga.size()), &w, &h, &comp, 4);
  ASSERT_NE(raw, nullptr);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      const unsigned char* p = raw + 4 * ((1 - y) * 3 + x);
      EXPECT_EQ(Color32(p[0], p[1], p[2], p[3]), Color32(source.GetPixel(x, y))) << x << "," << y;
    }
  stbi_image_free(raw);
  EXPECT_TRUE(Texture2D(0, 0).EncodeToTGA().empty());
}

TEST_F(TextureTest, PixelAccessRules) {
  Texture2D tex = Pattern();
  Color32 corner(tex.GetPixel(2, 1));
  // Out of range: repeat wraps, clamp clamps, writes are ignored.
  EXPECT_EQ(Color32(tex.GetPixel(-1, -1)), corner);
  tex.wrapMode = TextureWrapMode::Clamp;
  EXPECT_EQ(Color32(tex.GetPixel(7, 9)), corner);
  tex.SetPixel(3, 0, Color::white());
  EXPECT_EQ(Color32(tex.GetPixel(2, 0)), Color32(Pattern().GetPixel(2, 0)));

  EXPECT_THROW(tex.SetPixels32(std::vector<Color32>(5)), std::invalid_argument);
  EXPECT_THROW(Texture2D(-1, 4), std::invalid_argument);
  EXPECT_FALSE(tex.Reinitialize(Texture2D::kMaxSize + 1, 1));
  EXPECT_EQ(tex.width, 3);
  EXPECT_TRUE(tex.Reinitialize(4, 4));
  EXPECT_EQ(tex.GetPixels32(), std::vector<Color32>(16, Color32(0, 0, 0, 0)));

  // A format without alpha keeps pixels opaque.
  Texture2D rgb(1, 1, TextureFormat::RGB24);
  rgb.SetPixel(0, 0, Color(1, 0, 0, 0.25f));
  EXPECT_FLOAT_EQ(rgb.GetPixel(0, 0).a, 1.0f);
  EXPECT_EQ(Texture2D(8, 2, TextureFormat::RGBA32, true).mipmapCount(), 4);
  EXPECT_EQ(Texture2D(8, 2, TextureFormat::RGBA32, false).mipmapCount(), 1);
}

TEST_F(TextureTest, TexturesAndSpritesLoadByResourcePath) {
  Write("UI/coin.png", Pattern().EncodeToPNG());
  auto tex = Resources::Load<Texture2D>("ui/Coin");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->name, "Coin");
  EXPECT_EQ(tex->GetPixels32(), Pattern().GetPixels32());

  auto sprite = Resources::Load<Sprite>("UI/coin");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->texture, Resources::Load<Texture2D>("UI/coin"));
  EXPECT_EQ(sprite->rect, Rect(0, 0, 3, 2));
  EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);

  // A sidecar sets the rectangle, pivot, border and scale.
  Write("UI/gem.png", Pattern().EncodeToPNG());
  Write("UI/gem.sprite.json", R"({"rect":[1,0,2,2],"pivot":[0,0],"border":[1,0,0,0],"pixelsPerUnit":50})");
  auto gem = Resources::Load<Sprite>("UI/gem");
  ASSERT_TRUE(gem);
  EXPECT_EQ(gem->rect, Rect(1, 0, 2, 2));
  EXPECT_EQ(gem->pivot, Vector2(0, 0));
  EXPECT_EQ(gem->border, Vector4(1, 0, 0, 0));
  Bounds b = gem->bounds();
  EXPECT_EQ(b.min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.max(), Vector3(0.04f, 0.04f, 0));

  // Not an image, or a sidecar rectangle outside the texture: an error line and no asset.
  Write("UI/broken.png", std::string("not a png"));
  EXPECT_FALSE(Resources::Load<Texture2D>("UI/broken"));
  EXPECT_FALSE(Resources::Load<Sprite>("UI/broken"));  // the failed texture is not read or said again
  Write("UI/wide.png", Pattern().EncodeToPNG());
  Write("UI/wide.sprite.json", R"({"rect":[0,0,9,2]})");
  EXPECT_FALSE(Resources::Load<Sprite>("UI/wide"));
  EXPECT_EQ(CountLog(LogType::Error), 2u);
  EXPECT_FALSE(Resources::Load<Texture2D>("UI/missing"));
}

// A texture file's pixels wait in its bytes until first read, so art nothing reads takes no decoded memory;
// a body that then fails is one error line and reads as transparent.
TEST_F(TextureTest, FileTexturesDecodeOnFirstRead) {
  Write("UI/coin.png", Pattern().EncodeToPNG());
  auto tex = Resources::Load<Texture2D>("UI/coin");
  ASSERT_TRUE(tex);
  EXPECT_TRUE(tex->decodePending());
  EXPECT_EQ(tex->width, 3);
  EXPECT_EQ(tex->height, 2);
  EXPECT_EQ(tex->format(), TextureFormat::ARGB32);
  Texture2D copy(*tex), written(*tex);
  EXPECT_EQ(Color32(tex->GetPixel(2, 1)), Color32(Pattern().GetPixel(2, 1)));
  EXPECT_FALSE(tex->decodePending());
  EXPECT_EQ(copy.GetPixels32(), Pattern().GetPixels32());
  // Written before it was ever read: the write lands on the decoded picture.
  written.SetPixel(0, 0, Color::white());
  EXPECT_EQ(Color32(written.GetPixel(1, 0)), Color32(Pattern().GetPixel(1, 0)));
  EXPECT_EQ(Color32(written.GetPixel(0, 0)), Color32(Color::white()));

  // The header reads, the body is cut off.
  auto png = Pattern().EncodeToPNG();
  png.resize(40);
  Write("UI/cut.png", png);
  auto cut = Resources::Load<Texture2D>("UI/cut");
  ASSERT_TRUE(cut);
  EXPECT_EQ(CountLog(LogType::Error), 0u);
  EXPECT_EQ(cut->GetPixels32(), std::vector<Color32>(6, Color32(0, 0, 0, 0)));
  EXPECT_EQ(Color32(cut->GetPixel(1, 1)), Color32(0, 0, 0, 0));
  EXPECT_EQ(CountLog(LogType::Error), 1u);
}

// A hit test reads the alpha of a picture still in its file's bytes without decoding the picture, and answers as
// its pixels would at every threshold, for every alpha value, across mask words and through the wrap mode.
TEST_F(TextureTest, AlphaTestsAnswerAsThePixelsWithoutDecodingThem) {
  constexpr int kW = 90, kH = 3;  // rows cross 64-pixel words; every alpha value appears
  Texture2D drawn(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      drawn.SetPixel(x, y, Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(7 * y), 90, static_cast<uint8_t>((y * kW + x) % 256)));
  Write("UI/art.png", drawn.EncodeToPNG());
  auto tex = Resources::Load<Texture2D>("UI/art");
  ASSERT_TRUE(tex);
  const Texture2D reference(*tex);  // decodes on its own first read; `tex` stays in its bytes
  tex->PrepareAlphaTest(0.1f);
  const float thresholds[] = {-1.0f, 0.0f, 0.1f, 25.5f / 255.0f, 0.5f, 254.0f / 255.0f, 1.0f};
  for (TextureWrapMode mode : {TextureWrapMode::Repeat, TextureWrapMode::Clamp}) {
    tex->wrapMode = mode;
    Texture2D ref(reference);
    ref.wrapMode = mode;
    for (float t : thresholds)
      for (int y = -2; y < kH + 2; ++y)
        for (int x = -2; x < kW + 2; ++x)
          ASSERT_EQ(tex->AlphaAbove(x, y, t), ref.GetPixel(x, y).a > t) << x << "," << y << " over " << t;
  }
  EXPECT_TRUE(tex->decodePending());

  // Once the pixels are decoded and written, the test follows what was written.
  tex->SetPixel(0, 0, Color::clear());
  EXPECT_FALSE(tex->AlphaAbove(0, 0, 0.0f));
  tex->SetPixel(1, 0, Color::white());
  EXPECT_TRUE(tex->AlphaAbove(1, 0, 0.5f));

  // A JPEG has no alpha: every pixel is hit.
  Write("UI/photo.jpg", drawn.EncodeToJPG());
  auto photo = Resources::Load<Texture2D>("UI/photo");
  ASSERT_TRUE(photo);
  EXPECT_TRUE(photo->AlphaAbove(3, 1, 0.99f));
  EXPECT_TRUE(photo->decodePending());

  // A body that does not decode is said once, whether a hit test or a read finds it, and reads as transparent.
  auto png = drawn.EncodeToPNG();
  png.resize(60);
  Write("UI/cut.png", png);
  auto cut = Resources::Load<Texture2D>("UI/cut");
  ASSERT_TRUE(cut);
  cut->PrepareAlphaTest(0.1f);
  EXPECT_FALSE(cut->AlphaAbove(5, 1, 0.1f));
  EXPECT_FALSE(cut->AlphaAbove(5, 1, -1.0f));
  EXPECT_EQ(CountLog(LogType::Error), 1u);
  EXPECT_EQ(cut->GetPixels32(), std::vector<Color32>(kW * kH, Color32(0, 0, 0, 0)));
  EXPECT_EQ(CountLog(LogType::Error), 1u);

  // A mask asked for by a texture gone before it is built is dropped unbuilt.
  {
    Texture2D gone(1, 1);
    const auto bytes = drawn.EncodeToPNG();
    ASSERT_TRUE(gone.LoadImageOnFirstUse(std::string(bytes.begin(), bytes.end()), "gone"));
    gone.PrepareAlphaTest(0.5f);
  }
}

}  // namespace
