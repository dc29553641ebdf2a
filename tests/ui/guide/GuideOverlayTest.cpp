// The guide overlay's parts: the mask's hole hit tests and its drawn cutout, the NPC panel on short screens,
// and the pass-through hole's stencil depth limit.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "framework/core/ServiceHooks.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"
#include "ui/guide/GuideMask.h"
#include "ui/guide/GuideNpcSay.h"
#include "ui/guide/Hole.h"

namespace {

using engine::Vector2;

// Builds the overlay's parts under one canvas without their templates. Points are given in canvas
// space and turned into screen points by ScreenOf before a hit test.
class GuideOverlayTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Screen::SetResolution(1080, 1920);
    // An overlay canvas: screen and canvas meet without a camera.
    Framework::ServiceHooks::SetUICameraSource([]() -> engine::Camera* { return nullptr; });
    canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
  }
  // By default the object fills its parent. With stretch off it keeps the anchors of a new
  // RectTransform, so that a size and a position can be given to it.
  engine::Ref<engine::GameObject> Ui(const std::string& name, engine::GameObject* parent, bool stretch = true) {
    auto go = engine::GameObject::Create(name);
    auto rt = go->AddComponent<engine::RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    if (stretch) {
      rt->SetAnchorMin({0, 0});
      rt->SetAnchorMax({1, 1});
      rt->SetSizeDelta({0, 0});
    }
    return go;
  }
  // The children and their images are made before the mask component is added, so that it finds
  // them when it looks for them.
  engine::Ref<GuideMask> Mask() {
    auto go = Ui("GuideMask", canvas.get());
    auto root = Ui("Root", go.get());
    for (const char* n : {"Mask", "MaskRect", "Circle"}) Ui(n, root.get())->AddComponent<engine::Image>();
    root->transform()->Find("MaskRect")->gameObject()->SetActive(false);  // as the template has it
    return go->AddComponent<GuideMask>();
  }
  // The screen point of a point in the mask's canvas space.
  static Vector2 ScreenOf(GuideMask& mask, Vector2 canvasPoint) {
    // The point is taken through the mask's parent, the canvas, so the result does not depend on
    // where the mask itself stands.
    const engine::Vector3 w = mask.transform()->parent()->TransformPoint(engine::Vector3(canvasPoint.x, canvasPoint.y, 0));
    return engine::RectTransformUtility::WorldToScreenPoint(nullptr, w);
  }
  engine::Ref<engine::GameObject> canvas;
};

TEST_F(GuideOverlayTest, TheRoundHoleTakesTouchesWithinItsTargetRadiusWhileItOpens) {
  auto mask = Mask();
  mask->ChangeTarget(Vector2(100, 200), 50.0f, 10.0f, false);
  // 50 * 1.5 = 75.
  EXPECT_FLOAT_EQ(mask->currentRadius(), 75.0f) << "a new hole opens at one and a half times its size";
  Vector2 local;
  // The point is 40 from the centre and so within the radius of 50. The next one is 60 away,
  // inside the 75 shown at this moment but outside the target.
  EXPECT_TRUE(mask->IsTouchMask(ScreenOf(*mask, Vector2(140, 200)), local));
  EXPECT_FALSE(mask->IsTouchMask(ScreenOf(*mask, Vector2(160, 200)), local)) << "the target radius counts, not the shown one";
  const engine::Rect box = mask->HoleScreenRect();
  EXPECT_FLOAT_EQ(box.center().x, ScreenOf(*mask, Vector2(100, 200)).x);
  // Twice the target radius, 2 * 50, although the hole is still drawn wider.
  EXPECT_FLOAT_EQ(box.width, 100.0f) << "the box of the target radius";
  RunSeconds(1.0f);
  EXPECT_NEAR(mask->currentRadius(), 50.0f, 0.5f) << "it closes in on the target";

  // The drawn mask leaves the hole out.
  auto image = mask->transform()->Find("Root/Mask")->gameObject()->GetComponent<engine::Image>();
  EXPECT_EQ(image->cutout, engine::Image::Cutout::Circle);
  EXPECT_EQ(image->cutoutCenter.x, 100.0f);

  mask->ChangeTarget(Vector2(0, 0), 0.0f, 0.0f, false);
  // Even the centre of the hole is refused, so a radius of 0 blocks everything.
  EXPECT_FALSE(mask->IsTouchMask(mask->HoleScreenPoint(), local)) << "a hole of radius 0 takes nothing";
}

// An image target moves the ring and the drawn hole; touches are still tested around the earlier target.
TEST_F(GuideOverlayTest, AnImageTargetMovesTheDrawnHoleButNotTheTouchArea) {
  auto mask = Mask();
  mask->ChangeTarget(Vector2(100, 200), 50.0f, 10.0f, false);
  auto target = Ui("Target", canvas.get(), false);
  auto* rt = dynamic_cast<engine::RectTransform*>(target->transform());
  rt->SetSizeDelta({80, 80});
  // Placed well away from the first hole, so that the two centres cannot be mixed up.
  rt->SetAnchoredPosition({-300, -400});
  mask->ChangeTarget(target->AddComponent<engine::Image>().get());
  // The centre used for touches is still the first target's, while the cutout checked below has
  // moved to the image.
  EXPECT_EQ(mask->WorldCenter(), Vector2(100, 200));
  Vector2 local;
  EXPECT_TRUE(mask->IsTouchMask(ScreenOf(*mask, Vector2(140, 200)), local));
  auto image = mask->transform()->Find("Root/Mask")->gameObject()->GetComponent<engine::Image>();
  EXPECT_FLOAT_EQ(image->cutoutCenter.x, -300.0f) << "the drawn hole is on the image";
  EXPECT_FLOAT_EQ(image->cutoutCenter.y, -400.0f);
}

TEST_F(GuideOverlayTest, TheRectangularHoleUsesItsExtentsAndTakesNothingWhenTiny) {
  auto mask = Mask();
  // The extents are measured from the centre to the edge, so the hole is 116 wide and 58 high.
  mask->ChangeRectTarget(engine::Vector3(0, 0, 0), Vector2(58, 29), Vector2(8, 8), false);
  ASSERT_TRUE(mask->RectActive());
  const Vector2 c = mask->WorldCenter();
  Vector2 local;
  // An offset of (55, 25) is within 58 and 29. The next point, at (55, 35), is too far only in
  // height, so each axis must be tested by itself.
  EXPECT_TRUE(mask->IsTouchMask(ScreenOf(*mask, c + Vector2(55, 25)), local));
  EXPECT_FALSE(mask->IsTouchMask(ScreenOf(*mask, c + Vector2(55, 35)), local));
  const engine::Rect box = mask->HoleScreenRect();
  EXPECT_FLOAT_EQ(box.width, 116.0f);
  EXPECT_FLOAT_EQ(box.height, 58.0f);
  mask->ChangeRectTarget(engine::Vector3(0, 0, 0), Vector2(1, 0), Vector2(0, 0), false);
  EXPECT_FALSE(mask->IsTouchMask(mask->HoleScreenPoint(), local)) << "an extent at most 1 long takes nothing";
}

// The sides are 1024 / 768 = 1.33 and 1920 / 1080 = 1.78. On the first screen the height of 200
// becomes 150, on the second it stays as given.
TEST_F(GuideOverlayTest, TheNpcPanelSitsAtThreeQuartersOfItsPlaceOnShortScreens) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{768, 1024, 0.75f}, {1080, 1920, 1.0f}};
  for (const Case& c : cases) {
    engine::Screen::SetResolution(c.w, c.h);
    auto npc = Ui("GuideNpc", canvas.get(), false)->AddComponent<GuideNpcSay>();
    // The panel is placed after the resolution is set, because its position depends on the shape
    // of the screen.
    npc->NpcSay("", Vector2(100, 200), false, 0);
    const Vector2 at = dynamic_cast<engine::RectTransform*>(npc->transform())->anchoredPosition();
    EXPECT_FLOAT_EQ(at.y, 200 * c.scale) << c.w << "x" << c.h;
  }
}

TEST_F(GuideOverlayTest, AHoleEightStencilLevelsDeepDrawsWithItsBaseMaterialAndReportsIt) {
  std::vector<std::string> lines;
  // The capture starts before any material is requested, so that the message from the deepest hole
  // ends up in the list.
  engine::testing::CaptureSdkLog(lines);
  engine::GameObject* parent = canvas.get();
  std::vector<engine::Ref<Hole>> holes;
  // Nine objects, each inside the one before, so the hole at index i has i holes above it and the
  // last one is at depth 8.
  for (int i = 0; i <= 8; ++i) {
    auto go = Ui("level" + std::to_string(i), parent);
    go->AddComponent<engine::Image>();
    holes.push_back(go->AddComponent<Hole>());
    parent = go.get();
  }
  auto base = std::make_shared<engine::Material>(engine::Shader::Find("UI/Default"));
  auto top = holes[0]->GetModifiedMaterial(base);
  ASSERT_NE(top, base);
  // A hole at depth d uses its own bit and all those below it: depth 0 gives 1 and depth 2 gives 4
  // + 2 + 1 = 7. Depth 7 would fill the eight bits of a stencil value with 255, so depth 8 has no
  // bit left.
  EXPECT_FLOAT_EQ(top->GetFloat("_Stencil"), 1.0f);
  auto third = holes[2]->GetModifiedMaterial(base);
  EXPECT_FLOAT_EQ(third->GetFloat("_Stencil"), 7.0f) << "bit 4 with the two below it";
  EXPECT_EQ(holes[8]->StencilDepth(), 8);
  // Too deep for a bit of its own, the hole hands back the very material it was given, not a copy.
  EXPECT_EQ(holes[8]->GetModifiedMaterial(base), base);
  // Stops the test on an empty list, since calling back() on an empty vector is undefined.
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Attempting to use a stencil mask with depth > 8"), std::string::npos);
}

}  // namespace
