// A photo taken under the desktop back end holds what it drew, off-screen on the dummy video driver:
// through the camera's render texture, and from the screen for a camera without one.
#include <gtest/gtest.h>

#include "engine/assets/RenderTexture.h"
#include "engine/assets/Sprite.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Screen.h"
#include "support/EngineTest.h"
#include "ui/widgets/PhotoGraphBuilder.h"

using namespace engine;

namespace {

class SdlPhotoCaptureTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Camera::SetScreenSize(80, 40);
    Screen::SetResolution(80, 40);
  }
  engine::testing::SdlOffscreen screen{80, 40};
};

TEST_F(SdlPhotoCaptureTest, ThePhotoHoldsTheDrawnPixelsFromATextureOrTheScreen) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // Four pixels a unit, ten units high: a green square in the upper left of a grey world.
  auto camGo = GameObject::Create("PhotoCamera");
  auto camera = camGo->AddComponent<Camera>();
  camera->orthographic = true;
  camera->orthographicSize = 5.0f;
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color32(90, 90, 90, 255);
  camGo->transform()->SetPosition(Vector3(0, 0, -10));
  auto square = Sprite::Create(nullptr, Rect(0, 0, 128, 128), Vector2(0.5f, 0.5f), 32.0f);  // four units
  square->name = "Square";
  square->placeholderColor = Color32(0, 200, 0, 255);
  auto squareGo = GameObject::Create("Square");
  squareGo->transform()->SetPosition(Vector3(-5, 2, 0));
  squareGo->AddComponent<SpriteRenderer>()->sprite = square;
  camGo->SetActive(false);  // taken only when asked, as a photo camera is

  for (bool toTexture : {true, false}) {
    SCOPED_TRACE(toTexture ? "render texture" : "screen");
    camera->targetTexture = toTexture ? std::make_shared<RenderTexture>(80, 40, 24) : nullptr;
    PhotoGraphBuilder builder(camera.get(), PhotoGraphBuilder::ImageFormat::PNG);
    auto png = builder.CamCapture();
    ASSERT_TRUE(png.has_value());
    Texture2D photo(1, 1);
    ASSERT_TRUE(photo.LoadImage(*png));
    ASSERT_EQ(photo.width, 80);
    ASSERT_EQ(photo.height, 40);
    // The square spans x 12 to 28 and y 20 to 36 from the bottom-left; the rest is the background.
    EXPECT_TRUE(engine::testing::SdlOffscreen::Near(photo.GetPixel(20, 28), Color32(0, 200, 0, 255)))
        << Color32(photo.GetPixel(20, 28));
    for (auto [x, y] : {std::pair{20, 10}, std::pair{60, 28}})
      EXPECT_TRUE(engine::testing::SdlOffscreen::Near(photo.GetPixel(x, y), Color32(90, 90, 90, 255)))
          << x << "," << y << ": " << Color32(photo.GetPixel(x, y));
    EXPECT_FALSE(camGo->activeSelf());
  }
}

}  // namespace
