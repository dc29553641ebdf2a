// Render textures: created and released state, the temporary pool by descriptor, the active target and ReadPixels.
#include "engine/assets/RenderTexture.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Exercises render textures both through the shared temporary pool and as directly built objects.
// A pooled texture goes from GetTemporary to ReleaseTemporary, sits idle, and is then handed out
// again or freed as frames run. The pool and the active target are static state, so the idle
// counts depend on the order of the calls before them.
class RenderTextureTest : public engine::testing::EngineTest {};

TEST_F(RenderTextureTest, TemporaryPoolReusesAReleasedTextureOfTheSameDescriptor) {
  auto a = RenderTexture::GetTemporary(540, 960, 16, RenderTextureFormat::ARGB32);
  auto b = RenderTexture::GetTemporary(540, 960, 16, RenderTextureFormat::ARGB32);
  EXPECT_NE(a, b);  // both in use
  EXPECT_TRUE(a->IsCreated());
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // twice: no effect
  // A count of 1 shows the second release did not queue the texture again; a double entry could
  // hand one texture to two users.
  EXPECT_EQ(RenderTexture::idleTemporaryCount(), 1);

  // Another descriptor (size, depth, format or anti-aliasing) does not take it.
  auto otherDepth = RenderTexture::GetTemporary(540, 960, 24, RenderTextureFormat::ARGB32);
  auto otherFormat = RenderTexture::GetTemporary(540, 960, 16, RenderTextureFormat::Default);
  auto otherAa = RenderTexture::GetTemporary(540, 960, 16, RenderTextureFormat::ARGB32, 2);
  for (auto& t : {otherDepth, otherFormat, otherAa}) EXPECT_NE(t, a);
  // The texture is still idle after three requests that did not match, and taking it brings the
  // idle count back to 0.
  EXPECT_EQ(RenderTexture::GetTemporary(540, 960, 16, RenderTextureFormat::ARGB32), a);
  EXPECT_EQ(RenderTexture::idleTemporaryCount(), 0);

  // Releasing something that is not a pooled temporary changes nothing.
  RenderTexture::ReleaseTemporary(std::make_shared<RenderTexture>(540, 960, 16, RenderTextureFormat::ARGB32));
  RenderTexture::ReleaseTemporary(nullptr);
  EXPECT_EQ(RenderTexture::idleTemporaryCount(), 0);
  EXPECT_THROW(RenderTexture::GetTemporary(0, 10), std::invalid_argument);
}

TEST_F(RenderTextureTest, IdleTemporariesAreFreedAfterSomeFrames) {
  auto t = RenderTexture::GetTemporary(64, 64);
  RenderTexture::ReleaseTemporary(t);
  // The limit is inclusive: a texture idle for exactly kTemporaryIdleFrames frames stays, and one
  // more frame frees it. The local pointer keeps the object alive, so it can still be asked for
  // its state and its address cannot be reused by the new texture.
  RunFrames(RenderTexture::kTemporaryIdleFrames);
  EXPECT_EQ(RenderTexture::idleTemporaryCount(), 1);
  RunFrames(1);
  EXPECT_EQ(RenderTexture::idleTemporaryCount(), 0);
  EXPECT_FALSE(t->IsCreated());
  EXPECT_NE(RenderTexture::GetTemporary(64, 64), t);
}

TEST_F(RenderTextureTest, CreateReleaseAndReadPixelsFromTheActiveTarget) {
  // The constructor accepts a zero width and Create reports it by returning false and logging,
  // whereas GetTemporary throws for such a size.
  RenderTexture bad(0, 4, 0);
  EXPECT_FALSE(bad.Create());
  EXPECT_TRUE(LogContains("RenderTexture.Create failed"));

  auto rt = std::make_shared<RenderTexture>(4, 4, 16, RenderTextureFormat::ARGB32);
  EXPECT_FALSE(rt->IsCreated());
  rt->Clear(Color(1, 0, 0, 1));
  EXPECT_TRUE(rt->IsCreated());

  auto previous = std::make_shared<RenderTexture>(2, 2, 0);
  // The 2 x 2 target is replaced at once. Had it stayed active, a read starting at (2, 2) would
  // lie wholly outside it.
  RenderTexture::SetActive(previous);
  RenderTexture::SetActive(rt);
  Texture2D tex(6, 6, TextureFormat::ARGB32, false);
  // Only the part inside both the source (4 x 4) and the texture is written.
  tex.ReadPixels(Rect(2, 2, 4, 4), 1, 1);
  // The source has only columns and rows 2 and 3 left from (2, 2), so 2 x 2 pixels are copied: (2,
  // 2) lands on (1, 1) and (3, 3) on (2, 2). Texture pixel (3, 3) would need source (4, 4), which
  // does not exist.
  EXPECT_EQ(tex.GetPixel(1, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(tex.GetPixel(2, 2), Color(1, 0, 0, 1));
  EXPECT_EQ(tex.GetPixel(3, 3), Color::clear());
  EXPECT_EQ(tex.GetPixel(0, 0), Color::clear());

  rt->Release();
  EXPECT_FALSE(rt->IsCreated());
  EXPECT_EQ(rt->contents(), Color::clear());
  Application::ResetForTests();
  EXPECT_EQ(RenderTexture::active(), nullptr);
}

}  // namespace
