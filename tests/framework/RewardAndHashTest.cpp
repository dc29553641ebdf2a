// SHA-1 texts, curve points, file helpers and the difficulty variants of images.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Material.h"
#include "engine/assets/RenderTexture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/assets/Resources.h"
#include "framework/scene/AtlasConfig.h"
#include "framework/utils/BezierUtils.h"
#include "framework/utils/ColorUtils.h"
#include "config/CommonUtilsReward.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/Sha1.h"
#include "sdk/asset/FilePathTools.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

// Checks helpers that turn inputs into texts, points, files or sprites: SHA-1 digests, Bezier
// points, the file and PNG functions of ColorUtils, and the choice of sprite by difficulty. The
// file tests build small trees under the persistent or data folder and look at the disk
// afterwards. The active render texture is global state, so the texture tests set a known target
// first and confirm that the helpers put it back. The sprite test also moves the resource root,
// which makes the order of its setup steps matter.
class RewardAndHashTest : public engine::testing::EngineTest {};

TEST_F(RewardAndHashTest, Sha1Vectors) {
  // Both texts show the same 20-byte digest. Hex needs two digits a byte, so 40; Base64 turns six
  // groups of three bytes into 24 characters and the last two bytes into three characters plus one
  // "=", so 28. The case with non-ASCII bytes shows that the text is hashed byte by byte as given.
  struct Case {
    const char* text;
    const char* hex;
    const char* base64;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "2jmj7l5rSw0yVb/vlWAYkK/YBwk="},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
      {"The quick brown fox jumps over the lazy dog", "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12",
       "L9ThxnotKPzthJ7hu3bnORuT6xI="},
      {"h\xc3\xa9llo", "35b5ea45c5e41f78b46a937cc74d41dfea920890", "NbXqRcXkH3i0apN8x01B3+qSCJA="},
  };
  for (const auto& c : cases) {
    auto hex = Sha1::HashEx(c.text);
    EXPECT_EQ(hex.size(), 40u);
    EXPECT_EQ(hex, c.hex) << c.text;
    EXPECT_EQ(Sha1::Hash(c.text), c.base64) << c.text;
    EXPECT_EQ(Sha1::Hash(c.text).size(), 28u);
    EXPECT_EQ(Sha1::Hash(c.text).back(), '=');
  }
}

TEST_F(RewardAndHashTest, CurvePointsLeaveOutTheStart) {
  engine::Vector3 a(0, 0, 0), b(2, 4, 0), c(4, 0, 0);
  // Four points stand for t = 0.25, 0.5, 0.75 and 1. The start at t = 0 is left out and the last
  // point is the end of the curve.
  auto points = BezierUtils::GetBeizerList(a, b, c, 4);
  ASSERT_EQ(points.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // Index i maps to t = (i + 1) / 4; using i / 4 would bring the start back and lose the end.
    auto want = BezierUtils::CalculateCubicBezierPoint((i + 1) / 4.0f, a, b, c);
    EXPECT_FLOAT_EQ(points[i].x, want.x);
    EXPECT_FLOAT_EQ(points[i].y, want.y);
  }
  EXPECT_FLOAT_EQ(points[1].y, 2.0f);  // t = 0.5: 2 * 0.25 * 4
  EXPECT_FLOAT_EQ(points[3].x, 4.0f);
  // With two points the parameters are 0.5 and 1, so index 1 is the end point c.
  auto cubic = BezierUtils::GetBeizerList3(a, b, b, c, 2);
  EXPECT_FLOAT_EQ(cubic[1].x, 4.0f);
  EXPECT_TRUE(BezierUtils::GetBeizerList(a, b, c, 0).empty());
}

TEST_F(RewardAndHashTest, FilesAndTextures) {
  fs::path root = fs::path(engine::Application::persistentDataPath()) / "files";
  // The folder does not exist yet, and that is reported as false, not thrown.
  EXPECT_FALSE(ColorUtils::DeleteAllFile(root.string()));
  fs::create_directories(root / "a" / "b");
  std::ofstream(root / "top.txt") << "1";
  std::ofstream(root / "a" / "b" / "deep.txt") << "22";
  EXPECT_EQ(ColorUtils::ReadByte((root / "a" / "b" / "deep.txt").string()).size(), 2u);
  EXPECT_TRUE(ColorUtils::DeleteAllFile(root.string()));
  // Files are removed at any depth, but the folders that held them stay.
  EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
  EXPECT_FALSE(fs::exists(root / "top.txt") || fs::exists(root / "a" / "b" / "deep.txt"));

  // An active target that is not null makes the later comparisons meaningful: a helper that merely
  // cleared the active target would fail them.
  auto previous = std::make_shared<engine::RenderTexture>(4, 4, 0);
  engine::RenderTexture::SetActive(previous);
  auto rt = std::make_shared<engine::RenderTexture>(8, 4, 0);
  fs::path out = root / "new" / "shots";
  EXPECT_TRUE(ColorUtils::SaveRenderTextureToPNG(rt, out.string(), "shot"));
  // Saving again under the same name must succeed too. The first call had to create both folder
  // levels; this one finds the folder and the file already there.
  EXPECT_TRUE(ColorUtils::SaveRenderTextureToPNG(rt, out.string(), "shot"));
  EXPECT_GT(fs::file_size(out / "shot.png"), 0u);
  EXPECT_EQ(engine::RenderTexture::active(), previous);

  engine::Texture2D texture(2, 2);
  texture.SetPixel(1, 1, engine::Color(1, 0, 0, 1));
  // The result is encoded PNG bytes, not a texture, hence the decoding below before a pixel can be
  // compared.
  auto png = ColorUtils::DuplicateTexture(texture);
  EXPECT_EQ(engine::RenderTexture::active(), previous);
  // The 1x1 size is only a start: LoadImage has to resize the texture, otherwise pixel (1, 1)
  // would not exist.
  engine::Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  EXPECT_EQ(back.GetPixel(1, 1), engine::Color(1, 0, 0, 1));

  // A relative name is placed below the platform folder, and the missing "photos" folder is
  // created on the way.
  ColorUtils::SaveTexture2DToPNG(texture, "photos/me.png");
  const fs::path platform = QuenlowSDK::Asset::FilePathTools::persistentDataPath_Platform();
  EXPECT_TRUE(fs::exists(platform / "photos" / "me.png")) << "the platform's download folder";
  // Joined plainly, this name would land beside the platform folder, so the check looks exactly
  // there.
  ColorUtils::SaveTexture2DToPNG(texture, "../escape.png");
  EXPECT_FALSE(fs::exists(platform.parent_path() / "escape.png"));

  // Names are given without an extension, and a missing file comes back as an empty optional.
  EXPECT_TRUE(ColorUtils::ReadBytesFromExportFolder("Configs/Home/globaldata").has_value());
  EXPECT_FALSE(ColorUtils::ReadBytesFromExportFolder("Configs/Home/nothing").has_value());
}

// A texture saved through a shader: a PNG of the texture's size and pixels, the temporary target given back
// to the pool and the active target left as it was; without a shader nothing is written.
TEST_F(RewardAndHashTest, ATextureIsSavedThroughATemporaryTarget) {
  fs::path out = fs::path(engine::Application::persistentDataPath()) / "saved";
  auto shader = engine::Shader::Find("UI/Default");
  ASSERT_TRUE(shader);
  auto previous = std::make_shared<engine::RenderTexture>(4, 4, 0);
  engine::RenderTexture::SetActive(previous);
  // The pool may already hold targets from earlier work, so the counts below are measured against
  // this number.
  const int32_t idle = engine::RenderTexture::idleTemporaryCount();

  auto picture = std::make_shared<engine::Texture2D>(3, 2);
  picture->SetPixel(2, 1, engine::Color(0, 1, 0, 1));
  auto target = std::make_shared<engine::RenderTexture>(5, 4, 0);
  target->Clear(engine::Color(1, 0, 0, 1));
  // Each case reads the pixel in the far corner, (2, 1) of 3x2 and (4, 3) of 5x4, so a picture cut
  // short or scaled would be noticed.
  struct Case {
    std::shared_ptr<engine::Texture> texture;
    const char* name;
    int32_t x, y;
    engine::Color at;
  } cases[] = {{picture, "picture", 2, 1, engine::Color(0, 1, 0, 1)},
               {target, "target", 4, 3, engine::Color(1, 0, 0, 1)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(ColorUtils::SaveTextureToPNG(c.texture, shader, out.string(), c.name));
    engine::Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(ColorUtils::ReadByte((out / (std::string(c.name) + ".png")).string())));
    EXPECT_EQ(back.width, c.texture->width);
    EXPECT_EQ(back.height, c.texture->height);
    EXPECT_EQ(back.GetPixel(c.x, c.y), c.at);
    EXPECT_EQ(engine::RenderTexture::active(), previous);
    // &c - cases is the index of the case, which works only because the loop takes c by reference.
    // The expected count is idle + 1 and then idle + 2: the 5x4 save does not reuse the 3x2 target
    // left by the first.
    EXPECT_EQ(engine::RenderTexture::idleTemporaryCount(), idle + 1 + (&c - cases)) << "the temporary is given back";
  }
  EXPECT_FALSE(ColorUtils::SaveTextureToPNG(picture, nullptr, out.string(), "none"));
  EXPECT_FALSE(fs::exists(out / "none.png"));
}

}  // namespace

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "framework/utils/ColorUtils.h"

namespace {

// Shows the limit on DeleteAllFile: a folder outside the persistent path is refused with false and
// keeps its file, while one inside loses its files, including nested ones, and keeps its
// subfolders.
class FileHelpersTest : public engine::testing::EngineTest {};

TEST_F(FileHelpersTest, DeleteAllFileStaysInsideThePersistentFolder) {
  std::string inside = engine::Application::persistentDataPath() + "/cache";
  std::filesystem::create_directories(inside + "/sub");
  std::ofstream(inside + "/sub/a.txt") << "x";
  std::string outside = dataDir + "/outside";
  std::filesystem::create_directories(outside);
  std::ofstream(outside + "/keep.txt") << "x";
  EXPECT_FALSE(ColorUtils::DeleteAllFile(outside));
  EXPECT_TRUE(std::filesystem::exists(outside + "/keep.txt"));
  EXPECT_TRUE(ColorUtils::DeleteAllFile(inside));
  EXPECT_FALSE(std::filesystem::exists(inside + "/sub/a.txt"));
  EXPECT_TRUE(std::filesystem::exists(inside + "/sub"));
}

}  // namespace

#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace {

// Covers the helpers that put pictures on UI components, first from PNG files on disk and then
// from an atlas by difficulty.
class ImageHelpersTest : public engine::testing::EngineTest {};

TEST_F(ImageHelpersTest, TextureFilesAndDifficultyVariants) {
  engine::Texture2D tex(3, 2);
  std::string file = dataDir + "/pic.png";
  {
    auto png = tex.EncodeToPNG();
    // Binary mode keeps line-end translation from damaging the PNG, and the temporary stream
    // closes before the file is read back.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  auto go = engine::GameObject::Create("img");
  auto image = go->AddComponent<engine::Image>();
  ColorUtils::SetImageTexture2D(file, image.get());
  ASSERT_TRUE(image->sprite());
  EXPECT_EQ(image->sprite()->rect.width, 3.0f);
  EXPECT_EQ(image->sprite()->pivot, engine::Vector2(0, 0));
  auto raw = engine::GameObject::Create("raw")->AddComponent<engine::RawImage>();
  // A missing file must leave the component without a texture and not fail.
  ColorUtils::SetRawImageTexture2D(dataDir + "/missing.png", raw.get());
  EXPECT_FALSE(raw->texture);

  Framework::AtlasConfigController::Instance();  // the shipped atlas table, read before the root moves
  engine::Resources::SetRoot(dataDir);
  engine::Resources::SetOverlay("");  // the built art would stand in front of the atlas below
  const std::string atlas = R"({"name": "TMatchCommon", "sprites": ["btn_bg", "btn_bg_diffhard", "btn_bg_diffsuperhard", "frame"]})";
  // The same table is written at the root and under SpriteAtlas, so either location can serve the
  // lookup.
  std::ofstream(dataDir + "/TMatchCommon.atlas.json") << atlas;
  std::filesystem::create_directories(dataDir + "/SpriteAtlas");
  std::ofstream(dataDir + "/SpriteAtlas/TMatchCommon.atlas.json") << atlas;
  auto node = engine::GameObject::Create("node");
  // Builds a child of node that shows one atlas sprite. The object's name matters as much as the
  // sprite, since the refresh picks its targets by name.
  auto make = [&](const char* name, const char* sprite) {
    auto child = engine::GameObject::Create(name);
    child->transform()->SetParent(node->transform());
    auto img = child->AddComponent<engine::Image>();
    img->SetSprite(engine::LoadSprite(std::string("TMatchCommon/") + sprite));
    return img;
  };
  // Starts with a variant already in place. The old suffix has to come off before the new one goes
  // on: btn_bg_diffhard becomes btn_bg, then btn_bg_diffsuperhard. Simply appending would ask for
  // a sprite that the atlas does not have.
  auto replaced = make("Bg_ReplaceDiff", "btn_bg_diffhard");
  auto kept = make("Frame", "frame");
  auto noVariant = make("Frame_ReplaceDiff", "frame");
  // Switched off before the refresh, to show that inactive children are updated as well.
  replaced->gameObject()->SetActive(false);
  CommonUtils::TMatchRefreshImageByDifficulty(node.get(), TMatchDifficulty::Demon);
  ASSERT_TRUE(replaced->sprite());
  EXPECT_EQ(replaced->sprite()->name, "btn_bg_diffsuperhard");
  // This name lacks the _ReplaceDiff ending, so its sprite is left alone.
  EXPECT_EQ(kept->sprite()->name, "frame");
  // A marked image whose variant is missing loses its sprite and does not keep the old one.
  EXPECT_FALSE(noVariant->sprite()) << "the atlas has no frame_diffsuperhard";
}

}  // namespace
