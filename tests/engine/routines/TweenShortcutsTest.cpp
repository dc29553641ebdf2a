// Transform, path and UI-like shortcuts.
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routines/TweenShortcuts.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Stand-ins with the accessor names the UI widgets use.
class FakeGraphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  Color color_ = Color::white();
};
class FakeGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  float alpha_ = 1.0f;
};
class FakeRect : public Component {
 public:
  Vector2 anchoredPosition() const { return pos_; }
  void SetAnchoredPosition(Vector2 p) { pos_ = p; }
  Vector2 pos_ = Vector2(5, 7);
};

class TweenShortcutsTest : public engine::testing::EngineTest {
 protected:
  Transform* NewTransform(const char* name = "Node") { return GameObject::Create(name)->transform(); }
};

TEST_F(TweenShortcutsTest, MovesAndScales) {
  Transform* parent = NewTransform("Parent");
  parent->SetPosition(Vector3(100, 0, 0));
  Transform* t = NewTransform();
  t->SetParent(parent, false);
  t->SetLocalPosition(Vector3(1, 2, 3));
  tween::DOMove(t, Vector3(110, 0, 0), 0.2f);
  tween::DOScale(t, 2.0f, 0.2f);
  RunFrames(10, 0.02f);
  EXPECT_EQ(t->position(), Vector3(110, 0, 0));
  EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));

  // Single axes leave the others as they are, even when something else moves them.
  tween::DOLocalMoveX(t, 5.0f, 0.2f)->SetEase(Ease::Linear);
  tween::DOScaleY(t, 0.5f, 0.2f);
  RunFrames(5, 0.02f);
  t->SetLocalPosition(Vector3(t->localPosition().x, 9, 9));
  RunFrames(5, 0.02f);
  EXPECT_EQ(t->localPosition(), Vector3(5, 9, 9));
  EXPECT_EQ(t->localScale(), Vector3(2, 0.5f, 2));

  tween::DOMoveY(t, -1.0f, 0.1f);
  tween::DOMoveZ(t, 4.0f, 0.1f);
  RunFrames(5, 0.02f);
  EXPECT_EQ(t->position(), Vector3(105, -1, 4));
}

TEST_F(TweenShortcutsTest, RotateModes) {
  Transform* t = NewTransform();
  // Shortest way: from 350 to 10 degrees about z passes through 0.
  t->SetEulerAngles(Vector3(0, 0, 350));
  tween::DORotate(t, Vector3(0, 0, 10), 1.0f)->SetEase(Ease::Linear);
  RunFrames(25, 0.02f);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::identity()), 0.05f);
  RunFrames(25, 0.02f);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 0, 10)), 0.05f);

  // Beyond 360: the angles run literally, so 0 -> 360 makes a whole turn.
  t->SetEulerAngles(Vector3::zero());
  tween::DOLocalRotate(t, Vector3(0, 0, 360), 1.0f, RotateMode::FastBeyond360)->SetEase(Ease::Linear);
  RunFrames(25, 0.02f);
  EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 0, 180)), 0.05f);
  RunFrames(25, 0.02f);
  EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.05f);

  // World axis add: a quarter turn about world y, whatever the start rotation.
  t->SetRotation(Quaternion::Euler(90, 0, 0));
  tween::DORotate(t, Vector3(0, 90, 0), 0.5f, RotateMode::WorldAxisAdd);
  RunFrames(25, 0.02f);
  EXPECT_LT(Quaternion::Angle(t->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0)), 0.05f);
}

TEST_F(TweenShortcutsTest, PathsWalkAtConstantSpeedAndEndOnTheLastPoint) {
  Transform* t = NewTransform();
  t->SetPosition(Vector3::zero());
  // Two legs of 3 and 1: a quarter of the time is three quarters of the way... at linear ease
  // the point is where the distance is, not where the leg count is.
  auto path = tween::DOPath(t, {Vector3(3, 0, 0), Vector3(3, 1, 0)}, 1.0f, PathType::Linear);
  path->SetEase(Ease::Linear);
  RunFrames(25, 0.02f);
  EXPECT_EQ(t->position(), Vector3(2, 0, 0));
  RunFrames(25, 0.02f);
  EXPECT_EQ(t->position(), Vector3(3, 1, 0));

  // Catmull-Rom passes through its waypoints smoothly and lands exactly on the last one.
  t->SetPosition(Vector3::zero());
  std::vector<Vector3> seen;
  auto curve = tween::DOPath(t, {Vector3(1, 1, 0), Vector3(2, 0, 0)}, 1.0f, PathType::CatmullRom,
                             PathMode::Full3D, 10);
  curve->SetEase(Ease::Linear)->OnUpdate([&] { seen.push_back(t->position()); });
  RunFrames(50, 0.02f);
  ASSERT_EQ(seen.size(), 50u);
  EXPECT_EQ(seen.back(), Vector3(2, 0, 0));
  float top = 0.0f;
  for (const Vector3& p : seen) top = std::max(top, p.y);
  EXPECT_NEAR(top, 1.0f, 0.02f);  // the middle waypoint is the highest point
  EXPECT_NEAR(seen[24].x, 1.0f, 0.02f);  // symmetric path: half the time is the middle
  for (size_t i = 1; i < seen.size(); ++i) {
    float step = (seen[i] - seen[i - 1]).magnitude();
    EXPECT_NEAR(step, (seen[1] - seen[0]).magnitude(), 0.01f) << i;
  }

  // Relative local path with speed: 2 units at 4 per second take half a second.
  Transform* r = NewTransform();
  r->SetLocalPosition(Vector3(10, 0, 0));
  auto rel = tween::DOLocalPath(r, {Vector3(0, 2, 0)}, 4.0f)->SetRelative()->SetSpeedBased();
  RunFrames(25, 0.02f);
  EXPECT_EQ(r->localPosition(), Vector3(10, 2, 0));
  EXPECT_FALSE(rel->IsActive());
}

TEST_F(TweenShortcutsTest, UiLikeTargetsThroughTheirAccessors) {
  auto go = GameObject::Create("Widget");
  FakeGraphic* g = go->AddComponent<FakeGraphic>().get();
  FakeGroup* group = go->AddComponent<FakeGroup>().get();
  FakeRect* rect = go->AddComponent<FakeRect>().get();
  g->color_ = Color(1, 0, 0, 1);
  tween::DOFade(g, 0.0f, 0.2f);
  tween::DOFade(group, 0.25f, 0.2f);
  tween::DOAnchorPosY(rect, -250.0f, 0.2f);
  RunFrames(10, 0.02f);
  EXPECT_EQ(g->color_, Color(1, 0, 0, 0));
  EXPECT_EQ(group->alpha_, 0.25f);
  EXPECT_EQ(rect->pos_, Vector2(5, -250));

  tween::DOColor(g, Color(0, 0, 1, 1), 0.2f);
  tween::DOAnchorPos(rect, Vector2(0, 0), 0.2f);
  tween::DOAnchorPosX(rect, 3.0f, 0.4f);  // overrides x after the joint move ends
  RunFrames(20, 0.02f);
  EXPECT_EQ(g->color_, Color(0, 0, 1, 1));
  EXPECT_EQ(rect->pos_, Vector2(3, 0));

  // Destroying the widget stops its tweens before they touch it.
  auto fade = tween::DOFade(g, 1.0f, 1.0f);
  DestroyImmediate(go.get());
  RunFrames(1, 0.02f);
  EXPECT_FALSE(fade->IsActive());
}

TEST_F(TweenShortcutsTest, NullTargetsGiveADeadTweenAndAnError) {
  auto t = tween::DOMove(nullptr, Vector3::one(), 1.0f);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->IsActive());
  t->SetEase(Ease::Linear)->OnComplete([] {});  // chaining still works
  EXPECT_TRUE(LogContains("DOMove was called without a target object"));
}

}  // namespace
