// Reward flights: copies flying along the bent curve and reporting every index, a copy following a moving
// target, curves driving their object, and the thrown curve's thinning.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/CurveAttr.h"
#include "framework/scene/ThrowCurve.h"
#include "framework/scene/TransformFly.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using TransformFly::FlyData;

// Runs flights and curves on engine time, with the SDK log captured so that warnings can be
// checked as well as positions.
class RewardFlightTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  // The position is set after the parent, so it is not shifted by attaching the object.
  engine::Ref<engine::GameObject> Node(const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    auto go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(at);
    return go;
  }
  // Landing moments are differences of this clock, so they follow the simulated frames.
  float Now() const { return engine::Time::time(); }
};

TEST_F(RewardFlightTest, CopiesLandInIndexOrderAFifteenthApartAndEveryIndexIsReported) {
  auto target = Node("Target", {4, 4, 0});
  auto parent = Node("Parent", {0, 0, 0});
  auto prefab = Node("Icon", {0, 0, 0});
  // The template is inactive, so the later activeSelf check shows that a copy is switched on when
  // it is made.
  prefab->SetActive(false);
  struct Case {
    const char* what;
    bool withTemplate;
    bool destroyMidway;
  } cases[] = {{"copies fly", true, false}, {"no template", false, false}, {"a copy destroyed on the way", true, true}};
  // The middle case has no template and so no children, yet it must report the same indices at the
  // same times as the flying copies.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int32_t, float>> landed;
    const float t0 = Now();
    float total = TransformFly::FlyToTargetTransform(Vector3(0, 0, 7), target->transform(),
                                                     c.withTemplate ? prefab.get() : nullptr, nullptr,
                                                     parent->transform(), FlyData::defaultOne(),
                                                     [&](int32_t i) { landed.emplace_back(i, Now() - t0); }, -1);
    // Three intervals of 0.15 plus a flight of 1.0 give 1.45, one interval more than the last
    // landing at 2 * 0.15 + 1.0 = 1.3.
    EXPECT_FLOAT_EQ(total, 3 * 0.15f + 1.0f);
    ASSERT_EQ(parent->transform()->childCount(), c.withTemplate ? 3 : 0);
    if (c.withTemplate) {
      EXPECT_TRUE(parent->transform()->GetChild(0)->gameObject()->activeSelf());
      EXPECT_LT((parent->transform()->GetChild(0)->position() - Vector3(0, 0, 7)).magnitude(), 0.2f) << "at the start";
    }
    // By 0.5 s the last copy, which starts at 0.3 s, is under way and the first, due at 1.0 s, has
    // not landed.
    RunSeconds(0.5f);
    if (c.destroyMidway) {
      // Child 1 is the copy with index 1. Its report moves from 1.15 s to about 0.5 s and so comes
      // before that of index 0.
      engine::Destroy(parent->transform()->GetChild(1)->gameObject());
      // On the way: between start and target, z kept.
      Vector3 p = parent->transform()->GetChild(0)->position();
      EXPECT_GT(p.x + p.y, 0.5f);
      EXPECT_EQ(p.z, 7.0f);
    }
    // Brings the total to 1.5 s, past the last landing at 1.3 s.
    RunSeconds(1.0f);
    ASSERT_EQ(landed.size(), 3u);
    // The destroyed copy reports when it is found gone, the others when they land.
    const std::vector<std::pair<int32_t, float>> expected =
        c.destroyMidway ? std::vector<std::pair<int32_t, float>>{{1, 0.5f}, {0, 1.0f}, {2, 1.3f}}
                        : std::vector<std::pair<int32_t, float>>{{0, 1.0f}, {1, 1.15f}, {2, 1.3f}};
    // The order must match exactly, while the times get 0.05 s of slack because landings are
    // noticed only on frame steps.
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(landed[k].first, expected[k].first) << k;
      EXPECT_NEAR(landed[k].second, expected[k].second, 0.05f) << k;
    }
    EXPECT_EQ(parent->transform()->childCount(), 0) << "landed copies are destroyed";
  }

  // No copies: nothing flies, nothing is reported, the result is the duration.
  int reports = 0;
  FlyData none = FlyData::defaultOne();
  // With a count of 0 the interval part vanishes: 0 * 0.15 + 1.0 = 1.0.
  none.objCount = 0;
  EXPECT_FLOAT_EQ(TransformFly::FlyToTargetPos(Vector3(), Vector3(1, 1, 0), prefab.get(), nullptr, parent->transform(),
                                               none, [&](int32_t) { ++reports; }, -1),
                  1.0f);
  RunSeconds(1.5f);
  EXPECT_EQ(reports, 0);
}

TEST_F(RewardFlightTest, ACopyFollowsAMovingTargetAndEndsOnIt) {
  auto target = Node("Target", {10, 0, 0});
  auto parent = Node("Parent", {0, 0, 0});
  auto prefab = Node("Icon", {0, 0, 0});
  FlyData one(1, 0.5f, true, 2.0f, TransformFly::ControlType::Right, nullptr);
  int landed = 0;
  TransformFly::FlyToTargetTransform(Vector3(0, 0, 0), target->transform(), prefab.get(), nullptr, parent->transform(),
                                     one, [&](int32_t) { ++landed; }, -1);
  RunFrames(1);
  // Moved after the flight has begun, so a copy that kept the first target position would end near
  // (10, 0) and not (0, 10).
  target->transform()->SetPosition(Vector3(0, 10, 0));
  Vector3 last;
  float scale = 0;
  // Position and scale are read before each frame because the copy is gone once it lands. The last
  // sample is therefore slightly short of the end, hence the tolerances below, and the 120 frame
  // limit stops a flight that never lands from hanging the test.
  for (int frame = 0; frame < 120 && parent->transform()->childCount() > 0 && landed == 0; ++frame) {
    last = parent->transform()->GetChild(0)->position();
    scale = parent->transform()->GetChild(0)->localScale().x;
    RunFrames(1);
  }
  EXPECT_EQ(landed, 1);
  EXPECT_NEAR(last.x, 0.0f, 0.3f);
  EXPECT_NEAR(last.y, 10.0f, 0.3f);
  EXPECT_NEAR(scale, 2.0f, 0.1f) << "the scale tween runs with the flight";

  // The midpoint (2, 0) moves one unit towards the point (0, -4), the way turned a quarter clockwise, or away.
  const Vector2 left = TransformFly::getControlType(Vector3(0, 0, 0), Vector3(4, 0, 0), TransformFly::ControlType::Left);
  const Vector2 right = TransformFly::getControlType(Vector3(0, 0, 0), Vector3(4, 0, 0), TransformFly::ControlType::Right);
  // From the midpoint (2, 0) to (0, -4) is (-2, -4), of length 2 * sqrt(5), so one unit that way
  // is (-k, -2k). Left gives about (1.553, -0.894) and Right about (2.447, 0.894).
  const float k = 1.0f / std::sqrt(5.0f);
  EXPECT_NEAR(left.x, 2.0f - k, 1e-5f);
  EXPECT_NEAR(left.y, -2.0f * k, 1e-5f);
  EXPECT_NEAR(right.x, 2.0f + k, 1e-5f);
  EXPECT_NEAR(right.y, 2.0f * k, 1e-5f);
  // The direction has zero length here, so normalising it by plain division would give NaN; the
  // midpoint must come back unchanged.
  EXPECT_EQ(TransformFly::getControlType(Vector3(0, 0, 0), Vector3(0, 0, 0), TransformFly::ControlType::Right),
            Vector2(0, 0)) << "midpoint and point coincide";
  EXPECT_EQ(FlyUnit::bezier(NAN, Vector2(0, 0), Vector2(1, 1), Vector2(2, 0)), Vector2(2, 0)) << "a NaN time is the end";
}

TEST_F(RewardFlightTest, CurvesDriveTheirObjectTowardsTheDestinationByTheirUsage) {
  auto dest = Node("Dest", {10, 20, 30});
  auto go = Node("Key", {0, 0, 0});
  auto attr = go->AddComponent<CurveAttr>();
  attr->DestPoint = dest;
  // The first curve runs from 0 to 1 and the second from 1 to 2, both over one second.
  attr->Curves = {engine::AnimationCurve::Linear(0, 0, 1, 1), engine::AnimationCurve::Linear(0, 1, 1, 2)};
  attr->CurveUsage = {"X", "Scale", "y"};  // the third has no curve
  // The names are bound to curves during this frame, so the warning and the two bindings can be
  // checked before DoCurve starts the motion.
  RunFrames(1);
  EXPECT_TRUE(LogContains("bind curve index 2 exceed curve array len 2 on Key"));
  EXPECT_EQ(attr->m_BindFunc.size(), 2u);
  attr->DoCurve();
  RunSeconds(0.5f);
  // Half way, the X curve gives 0.5 of the distance to 10, which is 5, and the Scale curve gives
  // 1.5 directly.
  EXPECT_NEAR(go->transform()->position().x, 5.0f, 0.2f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 0.05f);
  attr->Reset();
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
  EXPECT_FALSE(attr->m_Animate);
}


class ThrowCurveThinningTest : public engine::testing::EngineTest {};

TEST_F(ThrowCurveThinningTest, TheArcTimeAndSpeedUpKeepEveryRatioThPointAndTheLast) {
  ThrowCurve curve;
  // The height is 3t - 10t², and at t = 0.8 that is 2.4 - 6.4 = -4, the height of the end point.
  curve.Init(Vector3(0, 0, 0), Vector3(4, -4, 0), 3.0f, -20.0f);  // T = 0.8 s
  curve.Simulate(0.03f, false);
  // The start is not stored: points lie at 0.03, 0.06 and so on up to 26 * 0.03 = 0.78, and the
  // next step, 0.81, would pass the end.
  EXPECT_EQ(curve.PointCount(), 27u) << "26 points before 0.8 s, then the end";
  std::vector<Vector3> all;
  while (!curve.IsEmpty()) all.push_back(curve.GetPos());
  // The first point is one step in: x = 4 * 0.03 / 0.8 = 0.15 and y = 0.09 - 0.009 = 0.081.
  EXPECT_NEAR(all[0].x, 4 * 0.03f / 0.8f, 1e-4f);
  EXPECT_NEAR(all[0].y, 3 * 0.03f - 10 * 0.03f * 0.03f, 1e-4f);
  EXPECT_EQ(all.back(), Vector3(4, -4, 0));
  EXPECT_FLOAT_EQ(curve.GetScale(), 1.0f) << "no scales asked for";

  // Ten points: 3 keeps 3, 6, 9 and 10; 1 keeps all; 0 and an empty curve warn and change nothing.
  struct Case {
    int ratio;
    std::vector<float> xs;
  } cases[] = {{3, {3, 6, 9, 10}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
  for (const auto& c : cases) {
    ThrowCurve line;
    // 10t - 10t² returns to 0 at t = 1, so steps of 0.1 put the ten points at x = 1 to 10, and
    // each x equals the point's place in the list.
    line.Init(Vector3(0, 0, 0), Vector3(10, 0, 0), 10.0f, -20.0f);  // up and back down in T = 1 s
    line.Simulate(0.1f, true);
    ASSERT_EQ(line.PointCount(), 10u);
    line.SpeedUp(c.ratio);
    std::vector<float> xs;
    // GetPos takes the point off the curve, which is what ends this loop.
    while (!line.IsEmpty()) {
      Vector3 p = line.GetPos();
      EXPECT_TRUE(std::isfinite(p.y));
      // Rounding removes the float error of the steps, so the lists can be compared exactly.
      xs.push_back(std::round(p.x));
    }
    EXPECT_EQ(xs, c.xs) << c.ratio;
  }
  EXPECT_TRUE(LogContains("Speed Up with 0"));
  // Zero gravity: a rising throw is its end point alone, quietly; one that does not rise warns and gives its end.
  for (float vy : {10.0f, 0.0f, -3.0f}) {
    // Cleared for each speed, so a warning from one throw cannot count for the next; the "Speed Up
    // with 0" check has to come before this loop.
    log.clear();
    ThrowCurve flat;
    flat.Init(Vector3(0, 0, 0), Vector3(10, 10, 0), vy, 0.0f);
    flat.Simulate(0.1f, false);
    EXPECT_EQ(flat.PointCount(), 1u) << vy;
    EXPECT_EQ(flat.GetPos(), Vector3(10, 10, 0)) << vy;
    EXPECT_EQ(LogContains("ThrowCurve nan time"), vy <= 0) << vy;
  }
  ThrowCurve empty;
  empty.SpeedUp(3);
  EXPECT_TRUE(LogContains("Speed Up null or empty curve"));
}

}  // namespace
