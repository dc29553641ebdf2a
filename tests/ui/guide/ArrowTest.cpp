// The home pointer: placed beside its target by direction, turned, and bobbing; an unknown direction sits on
// the target without turning or bobbing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "ui/guide/Arrow.h"

namespace {

// Needs nothing beyond the engine set-up; each case makes its own holder and target.
class ArrowTest : public engine::testing::EngineTest {};

TEST_F(ArrowTest, PointsFromEachSideAndBobsAwayFromTheTarget) {
  struct Case {
    int32_t dir;
    float angle;
    engine::Vector3 placed;  // from the target, scale 1
    engine::Vector3 bobTo;
  };
  // The direction names where the arrow points, so it stands on the opposite side: LEFT places it
  // 2 to the right of the target, at x = 12, and bobs it out to 12.5. The value 7 stands for any
  // unknown direction.
  const Case cases[] = {
      {Arrow::LEFT, -90.0f, {2, 0, 0}, {2.5f, 0, 0}},
      {Arrow::RIGHT, 90.0f, {-2, 0, 0}, {-2.5f, 0, 0}},
      {Arrow::UP, 180.0f, {0, -2, 0}, {0, -2.5f, 0}},
      {Arrow::DOWN, 0.0f, {0, 2, 0}, {0, 2.5f, 0}},
      {7, 0.0f, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    auto holder = engine::GameObject::Create("Holder");
    holder->AddComponent<engine::RectTransform>();
    auto target = engine::GameObject::Create("Target");
    auto rt = target->AddComponent<engine::RectTransform>();
    target->transform()->SetPosition(engine::Vector3(10, 20, 0));
    auto arrow = holder->AddComponent<Arrow>();
    arrow->SetTarget(rt.get(), c.dir, 1.0f);
    ASSERT_NE(arrow->ArrowObject(), nullptr) << "made from the template Home/Arrow";
    engine::Transform* t = arrow->ArrowObject()->transform();
    const engine::Vector3 start = engine::Vector3(10, 20, 0) + c.placed;
    // No frame has run yet, so SetTarget itself must have put the arrow in place.
    EXPECT_NEAR((t->position() - start).magnitude(), 0.0f, 1e-3f);
    float z = t->localEulerAngles().z;
    // Brings an angle read as 0 to 360 into the range -180 to 180: 270 becomes -90. Only the size
    // of the turn is compared afterwards.
    if (z > 180.0f) z -= 360.0f;
    EXPECT_NEAR(std::fabs(z), std::fabs(c.angle), 1e-2f);
    EXPECT_EQ(arrow->Bobbing(), c.dir >= 1 && c.dir <= 4);
    RunSeconds(0.5f);
    const engine::Vector3 far = engine::Vector3(10, 20, 0) + c.bobTo;
    EXPECT_NEAR((t->position() - far).magnitude(), 0.0f, 0.02f) << "half a second out";
    RunSeconds(0.5f);
    EXPECT_NEAR((t->position() - start).magnitude(), 0.0f, 0.02f) << "and back";
    // Destroyed at once, so that the next case does not start beside the arrow of this one.
    engine::DestroyImmediate(holder);
    engine::DestroyImmediate(target);
  }
}

}  // namespace
