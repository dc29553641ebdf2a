// Colour, alpha and anchored-position tweens reach images, texts, canvas groups, rect transforms and sprite renderers.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/media/SpriteRendererTween.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/UI.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Starts one tween on each kind of target, lets the engine run past their common duration and
// checks that each target holds its end value. The fixture is the plain EngineTest, so the test
// builds its own canvas without a scaler.
class UITweenTest : public engine::testing::EngineTest {};

TEST_F(UITweenTest, UiTargetsReachTheirEndValues) {
  auto canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto go = GameObject::Create("Widget");
  go->AddComponent<RectTransform>();
  go->transform()->SetParent(canvas->transform(), false);
  auto image = go->AddComponent<Image>();
  auto group = go->AddComponent<CanvasGroup>();
  auto textGo = GameObject::Create("Label");
  textGo->transform()->SetParent(canvas->transform(), false);
  auto text = textGo->AddComponent<Text>();
  auto sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  // transform() returns the base type, so the cast is needed for DOAnchorPos. It finds a
  // RectTransform because that component was added to the widget above.
  auto* rect = dynamic_cast<RectTransform*>(go->transform());

  tween::DOFade(image.get(), 0.25f, 0.5f);
  tween::DOColor(text.get(), Color::red(), 0.5f);
  tween::DOFade(group.get(), 0.0f, 0.5f);
  tween::DOFade(sprite.get(), 0.5f, 0.5f);
  tween::DOAnchorPos(rect, Vector2(100, -50), 0.5f);
  // Running 0.6 seconds outlasts the 0.5-second tweens, so the checks can expect end values and
  // not a point on the way.
  RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(image->color().a, 0.25f);
  EXPECT_EQ(text->color(), Color::red());
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.5f);
  EXPECT_EQ(rect->anchoredPosition(), Vector2(100, -50));
}

}  // namespace
