// The pass-through hole as the desktop back end draws it off-screen: a dark veil under a hole leaves the
// button beneath undarkened inside the hole and takes the taps around it, while a tap in the hole reaches the
// button. The picture is kept in the build folder to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/BoardPixels.h"
#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "support/EngineTest.h"
#include "support/InputTesting.h"
#include "ui/guide/Hole.h"

namespace {

using engine::Color32;
using engine::Vector2;
using engine::testing::SdlOffscreen;

constexpr int kSize = 200;
const Color32 kButton(240, 200, 40, 255);

class SdlHoleDrawTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::SdlOffscreen::Start(kSize, kSize);
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  }
  void TearDown() override {
    engine::testing::SdlOffscreen::Stop();
    EngineTest::TearDown();
  }
  engine::Ref<engine::RectTransform> Box(const char* name, engine::Transform* parent, Vector2 size,
                                         engine::Color colour) {
    auto go = engine::GameObject::Create(name);
    auto rt = go->AddComponent<engine::RectTransform>();
    rt->SetParent(parent, false);
    rt->SetSizeDelta(size);
    go->AddComponent<engine::Image>()->SetColor(colour);
    return rt;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Application::Tick(1.0f / 60.0f);
  }
  void Draw() {
    engine::Application::Tick(1.0f / 60.0f);
    screen.Draw(engine::DrawList::Main());
  }
  engine::Ref<engine::GameObject> canvas;
  SdlOffscreen screen{kSize, kSize};
};

TEST_F(SdlHoleDrawTest, AVeilUnderAHoleDarkensOnlyAroundItAndATapInTheHoleReachesTheButtonBeneath) {
  ASSERT_TRUE(screen.ok()) << screen.error();
  // A yellow button filling the screen, and over it a 60-pixel hole whose child veil covers everything.
  auto button = Box("Button", canvas->transform(), Vector2(kSize, kSize), engine::Color(kButton));
  int clicks = 0;
  button->gameObject()->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  auto hole = Box("Hole", canvas->transform(), Vector2(60, 60), engine::Color(1, 1, 1, 1));
  auto mask = hole->gameObject()->AddComponent<Hole>();
  mask->SetShowMaskGraphic(false);
  Box("Veil", hole.get(), Vector2(4 * kSize, 4 * kSize), engine::Color(0, 0, 0, 0.75f));
  Draw();

  const std::string dir = HALVORY_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  engine::Texture2D shot(kSize, kSize);
  ASSERT_TRUE(halvory::testing::SaveScreenPng(shot, dir + "/guide_hole.png"));

  struct Case {
    const char* where;
    int x, y;
    bool darkened;
  };
  for (const Case& c : {Case{"the hole's centre", 100, 100, false}, Case{"just inside its edge", 73, 127, false},
                        Case{"left of it", 60, 100, true}, Case{"above it", 100, 60, true},
                        Case{"a corner of the screen", 5, 195, true}}) {
    const Color32 at = screen.At(c.x, c.y);
    EXPECT_EQ(SdlOffscreen::Near(at, kButton, 6), !c.darkened) << c.where << ": " << int(at.r) << "," << int(at.g)
                                                                << "," << int(at.b);
    if (c.darkened) { EXPECT_LT(at.r, kButton.r / 2) << c.where << " is not darkened"; }
  }
  EXPECT_FALSE(mask->showMaskGraphic()) << "the hole's own white square is not drawn";
  EXPECT_NE(mask->MaskMaterial(), nullptr) << "an enabled hole has its stencil materials";

  // Taps: the hole passes one to the button; the veil takes one outside it (screen y counts up).
  engine::testing::Tap(Vector2(100, 100));
  Frames(3);
  EXPECT_EQ(clicks, 1) << "a tap in the hole reaches the button";
  engine::testing::Tap(Vector2(20, 20));
  Frames(3);
  EXPECT_EQ(clicks, 1) << "the veil takes a tap outside the hole";

  // Switched off, the hole cuts nothing, drops its materials, and the veil takes every tap.
  mask->SetEnabled(false);
  Draw();
  EXPECT_LT(screen.At(100, 100).r, kButton.r / 2) << "a disabled hole leaves the veil whole";
  EXPECT_EQ(mask->MaskMaterial(), nullptr);
  engine::testing::Tap(Vector2(100, 100));
  Frames(3);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
