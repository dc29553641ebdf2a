// The shine band as the desktop back end draws it off-screen: a shine effect over an image with a shine
// material adds its light in a band across the picture, turned by its rotation; over any other material it
// adds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "support/EngineTest.h"
#include "ui/effects/ShinyEffect.h"

namespace {

using engine::Color32;
using engine::testing::SdlOffscreen;

constexpr int kSize = 200;

class SdlShineDrawTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::SdlOffscreen::Start(kSize, kSize);
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    EngineTest::TearDown();
  }
  // A 100-pixel grey square of white art in the middle of an overlay canvas, with a shine effect.
  engine::Ref<ShinyEffect> Button(const char* shader) {
    auto canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto go = engine::GameObject::Create("Button");
    auto rt = go->AddComponent<engine::RectTransform>();
    rt->SetParent(canvas->transform(), false);
    rt->SetSizeDelta(engine::Vector2(100, 100));
    auto white = std::make_shared<engine::Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) white->SetPixel(x, y, engine::Color::white());
    white->Apply();
    auto image = go->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(white, engine::Rect(0, 0, 8, 8), engine::Vector2(0.5f, 0.5f)));
    image->SetColor(engine::Color(0.4f, 0.4f, 0.4f, 1));
    image->SetMaterial(std::make_shared<engine::Material>(engine::Shader::Register(shader)));
    auto shine = go->AddComponent<ShinyEffect>();
    shine->m_Location = 0.5f;
    shine->m_Width = 0.2f;
    shine->m_ShinyColor = engine::Color(0.5f, 0.0f, 0.0f, 1.0f);
    return shine;
  }
  void Draw() {
    engine::Application::Tick(1.0f / 60.0f);
    screen.Draw(engine::DrawList::Main());
  }
  SdlOffscreen screen{kSize, kSize};
};

TEST_F(SdlShineDrawTest, TheShineAddsItsLightInABandAcrossTheImageOnlyOverAShineMaterial) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  auto shine = Button("UI/ShinyEffect");
  Draw();
  std::filesystem::create_directories(HALVORY_SCREENSHOT_DIR);
  engine::Texture2D shot(kSize, kSize);
  ASSERT_TRUE(halvory::testing::SaveScreenPng(shot, std::string(HALVORY_SCREENSHOT_DIR) + "/shine_band.png"));
  const Color32 grey(102, 102, 102, 255), lit(229, 102, 102, 255);
  // The image spans x 50..150; the upright band 10 pixels either side of its middle.
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(100, 100), lit, 6)) << screen.At(100, 100);
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(93, 60), lit, 6)) << screen.At(93, 60);
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(80, 100), grey, 6)) << screen.At(80, 100);
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(120, 140), grey, 6)) << screen.At(120, 140);
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(30, 100), Color32(0, 0, 0, 255), 6)) << "nothing beside the image";

  // Turned 90 degrees (by an animation), the band lies across the image.
  shine->m_Rotation = 90.0f;
  shine->UpdateMaterial();
  Draw();
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(60, 100), lit, 6)) << screen.At(60, 100);
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(100, 80), grey, 6)) << screen.At(100, 80);
}

TEST_F(SdlShineDrawTest, OverAnyOtherMaterialTheShineAddsNothing) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  Button("UI/Default");
  Draw();
  EXPECT_TRUE(SdlOffscreen::Near(screen.At(100, 100), Color32(102, 102, 102, 255), 6)) << screen.At(100, 100);
}

}  // namespace
