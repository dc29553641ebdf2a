// SpriteRenderer sizes and world bounds from the sprite's pivot and scale, flips, draw modes and the transform.
#include "engine/assets/Texture2D.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/media/SpriteRenderer.h"
#include "support/EngineTest.h"
#include "support/MathExpect.h"

using namespace engine;

namespace {

class SpriteRendererTest : public engine::testing::EngineTest {};

using engine::testing::ExpectNear;

TEST_F(SpriteRendererTest, BoundsFollowSpritePivotFlipAndTransform) {
  auto go = GameObject::Create("Piece");
  auto sr = go->AddComponent<SpriteRenderer>();
  EXPECT_EQ(sr->sortingLayerName, "Default");
  EXPECT_EQ(sr->color, Color::white());
  EXPECT_FALSE(sr->isVisible());
  go->transform()->SetPosition(Vector3(1, 2, 3));
  ExpectNear(sr->bounds().center, Vector3(1, 2, 3));
  ExpectNear(sr->bounds().size(), Vector3::zero());

  // 200 x 100 px at 100 px per unit, pivot at the bottom-left corner.
  sr->sprite = Sprite::Create(std::make_shared<Texture2D>(200, 100), Rect(0, 0, 200, 100), Vector2(0, 0));
  EXPECT_TRUE(sr->isVisible());
  EXPECT_EQ(sr->size(), Vector2(2, 1));
  ExpectNear(sr->bounds().min(), Vector3(1, 2, 3));
  ExpectNear(sr->bounds().max(), Vector3(3, 3, 3));

  sr->flipX = true;  // mirrored about the pivot
  ExpectNear(sr->bounds().min(), Vector3(-1, 2, 3));

  go->transform()->SetLocalScale(Vector3(2, 2, 1));
  go->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  // Local x in [-2, 0] and y in [0, 1], scaled by 2 and turned a quarter: x in [-2, 0], y in [-4, 0].
  ExpectNear(sr->bounds().min(), Vector3(1 - 2, 2 - 4, 3));
  ExpectNear(sr->bounds().max(), Vector3(1, 2, 3));

  // Sliced and tiled renderers take the size set on them.
  sr->SetSize(Vector2(5, 5));
  EXPECT_EQ(sr->size(), Vector2(2, 1));
  sr->drawMode = SpriteDrawMode::Sliced;
  EXPECT_EQ(sr->size(), Vector2(5, 5));
}

TEST_F(SpriteRendererTest, RegisteredByName) {
  EXPECT_TRUE(ComponentRegistry::Has("SpriteRenderer"));
  EXPECT_TRUE(ComponentRegistry::Has("Camera"));
}

}  // namespace
