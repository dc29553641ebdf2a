// Fly effects: the thrown curve, the counted piece's flight to its icon, the flight into a moving window, the
// win-streak reward's flight onto the board and the gold coins.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/scene/ThrowCurve.h"
#include "engine/core/Transform.h"
#include "engine/media/SpriteRenderer.h"
#include "match3/MatchGameMain.h"
#include "match3/effects/CommonFlyEffect.h"
#include "match3/effects/MatchItemFlyEffect.h"
#include "match3/effects/WinChallengeFlyEffect.h"
#include "match3/effects/WindowFlyEffect.h"
#include "match3/objects/CollectiveGameBaseObject.h"
#include "support/EngineTest.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

using match3_testing::Level;
using V = engine::Vector3;

size_t Points(ThrowCurve& c) { return c.PointCount(); }

class ThrowCurveTest : public engine::testing::EngineTest {};

TEST_F(ThrowCurveTest, SamplesTheArcAndEndsExactlyOnTheEnd) {
  struct Case {
    V start, end;
    float vy, g;
    size_t points;  // the samples before the flight time, plus the end
  } cases[] = {
      {{0, 0, 0}, {3, 10, 0}, -10.0f, 51.6f, 26},  // T = (10 + sqrt(100 + 1032)) / 51.6 = 0.846
      {{0, 0, 0}, {0, 0, 0}, -10.0f, 51.6f, 12},   // level: back up at 20 / 51.6 = 0.388
      {{0, 5, 0}, {2, 1, 0}, 10.0f, -25.8f, 32},   // rises, then falls past the start: the later crossing
  };
  for (const Case& c : cases) {
    ThrowCurve curve;
    curve.Init(c.start, c.end, c.vy, c.g);
    curve.Simulate(1.0f / 30.0f, false);
    EXPECT_EQ(Points(curve), c.points) << c.end.y;
    V last;
    while (!curve.IsEmpty()) last = curve.GetPos();
    EXPECT_EQ(last, c.end);
  }
  // An arc that cannot reach the end's height.
  ThrowCurve up;
  up.Init(V(0, 0, 0), V(1, 10, 0), 2.0f, -25.8f);
  up.Simulate(1.0f / 30.0f, true);
  EXPECT_EQ(Points(up), 1u);
  EXPECT_TRUE(LogContains("ThrowCurve nan time from"));
  EXPECT_EQ(up.GetPos(), V(1, 10, 0));
  EXPECT_FLOAT_EQ(up.GetScale(), 0.5f);
}

TEST_F(ThrowCurveTest, ScalesShrinkOverTheLastFivePoints) {
  ThrowCurve curve;
  curve.Init(V(0, 0, 0), V(0, 10, 0), -10.0f, 51.6f);
  curve.Simulate(1.0f / 30.0f, true);
  std::vector<float> scales;
  while (!curve.IsEmpty()) {
    curve.GetPos();
    scales.push_back(curve.GetScale());
  }
  ASSERT_GT(scales.size(), 6u);
  EXPECT_FLOAT_EQ(scales[scales.size() - 6], 1.0f);
  EXPECT_EQ(std::vector<float>(scales.end() - 5, scales.end()), (std::vector<float>{1.0f, 0.875f, 0.75f, 0.625f, 0.5f}));
}

TEST_F(ThrowCurveTest, TheFollowingFormStaysDefinedWhenStartAndEndShareACoordinate) {
  // Same height and same column: the fraction of the way on that axis would be 0 / 0.
  for (V end : {V(3, 2, 0), V(0, 6, 0), V(0, 2, 0)}) {
    auto dest = engine::GameObject::Create("dest");
    dest->transform()->SetPosition(end);
    ThrowCurve curve;
    curve.Init(V(0, 2, 0), end, -10.0f, 51.6f);
    curve.SimulateWithGameObject(dest, 1.0f / 30.0f, true);
    ASSERT_GT(Points(curve), 1u);
    V p;
    int n = 0;
    while (!curve.IsEmpty()) {
      if (++n == 3) dest->transform()->SetPosition(end + V(1, -1, 0));  // the destination moves on the way
      p = curve.GetPos();
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << end.x << " " << end.y;
    }
    EXPECT_EQ(p, end + V(1, -1, 0));  // the last point is where the destination is at that moment
    engine::DestroyImmediate(dest.get());
  }
}

class FlyEffectsTest : public match3_testing::BoardScenarioTest {
 protected:
  // Looked up each time: the engine reset between tests makes the goal manager anew.
  static GoalStepManager& goals() { return *GoalStepManager::Instance(); }
};

TEST_F(FlyEffectsTest, TheShownCountDropsOneFrameAfterTheLastPointAndTheTrailGoesThirtyLater) {
  Play(Level({"xx"}, {{"202", 2}}));
  const V start(1, 0, 0);
  ThrowCurve expected;
  expected.Init(start, match3_testing::kTargetIcon, -10.0f, 51.6f);
  expected.Simulate(1.0f / 30.0f, false);
  const int points = static_cast<int>(expected.PointCount());
  // Two pieces counted in one frame: two flights, two drops.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(goals().TargetUpdate(BlockType::ColorTypeB));
    auto eff = main->EffMng().GenManualEffect<MatchItemFlyEffect>(GameMatchItem::FlyItemPath, start);
    ASSERT_TRUE(eff);
    eff->SetMatchType(BlockType::ColorTypeB);
    EXPECT_TRUE(eff->transform()->Find("2")->gameObject()->activeSelf());
    EXPECT_FALSE(eff->transform()->Find("1")->gameObject()->activeSelf());
    eff->FlyTo(match3_testing::kTargetIcon);
  }
  Frames(points);  // every point used
  EXPECT_EQ(goals().LeftTargetShow(BlockType::ColorTypeB), 2);
  Frames(1);
  EXPECT_EQ(goals().LeftTargetShow(BlockType::ColorTypeB), 0);
  EXPECT_EQ(main->EffMng().ManualCount(), 2u);
  Frames(29);
  EXPECT_EQ(main->EffMng().ManualCount(), 2u);
  Frames(1);
  EXPECT_EQ(main->EffMng().ManualCount(), 0u);
}

TEST_F(FlyEffectsTest, ACountedPieceLandsOnItsIconInTheEnd) {
  Play(Level({"xx"}, {{"202", 1}}));
  auto eff = main->EffMng().GenManualEffect<MatchItemFlyEffect>(GameMatchItem::FlyItemPath, V(0, 0, 0));
  goals().TargetUpdate(BlockType::ColorTypeB);
  eff->SetMatchType(BlockType::ColorTypeB);
  eff->FlyTo(match3_testing::kTargetIcon);
  for (int i = 0; i < 60 && goals().LeftTargetShow(BlockType::ColorTypeB) > 0; ++i) {
    Frames(1);
    if (eff) eff->Smooth(1.0f);
  }
  EXPECT_EQ(eff->transform()->position(), match3_testing::kTargetIcon);
  auto sprite = eff->transform()->Find("2")->gameObject()->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(sprite->enabled());  // the carried piece is off, its trail stays
  EXPECT_TRUE(eff->transform()->Find("trail")->gameObject()->activeSelf());
}

// A flight shown leaving from a drawn node off its logic start: it starts there, is drawn onto the course by its
// end and lands on the same logic frame at the same point as the flight from the logic start.
TEST_F(FlyEffectsTest, AFlightShownFromADrawnNodeKeepsTheLogicCourseAndLanding) {
  Play(Level({"xx"}, {{"202", 2}}));
  const V start(1, 0, 0), drawn(1, 0.2f, 0);
  auto plain = main->EffMng().GenManualEffect<CommonFlyEffect>(GameMatchItem::FlyItemPath, start);
  auto shown = main->EffMng().GenManualEffect<CommonFlyEffect>(GameMatchItem::FlyItemPath, start);
  ASSERT_TRUE(plain && shown);
  for (auto* e : {plain.get(), shown.get()}) {
    ASSERT_TRUE(goals().TargetUpdate(BlockType::ColorTypeB));
    e->SeType(BlockType::ColorTypeB);
    e->FlyTo(match3_testing::kTargetIcon, 0.0f);
  }
  shown->StartDrawnAt(drawn);
  EXPECT_FLOAT_EQ(shown->transform()->position().y, drawn.y);
  EXPECT_FLOAT_EQ(plain->transform()->position().y, start.y);
  int frames = 0;
  for (; frames < 120 && goals().LeftTargetShow(BlockType::ColorTypeB) == 2; ++frames) {
    Frames(1);
    plain->Smooth(1.0f);
    shown->Smooth(1.0f);
    if (frames == 0) {
      EXPECT_GT(shown->transform()->position().y, plain->transform()->position().y) << "drawn apart at first";
    }
  }
  EXPECT_EQ(goals().LeftTargetShow(BlockType::ColorTypeB), 0) << "both land in one logic frame";
  EXPECT_GT(frames, 2);
  EXPECT_EQ(plain->transform()->position(), shown->transform()->position());
}

// A window as the flights see it: a collector that counts arrivals.
struct ArrivalCounter : CollectiveGameBaseObject {
  ArrivalCounter() : CollectiveGameBaseObject(BlockType::Window) {}
  void CollectShow(BlockType bt) override { arrived.push_back(bt); }
  std::vector<BlockType> arrived;
};

TEST_F(FlyEffectsTest, AWindowFlightHitsItsTagWhereverItHasMoved) {
  Play(Level({"xx"}));
  auto* window = static_cast<ArrivalCounter*>(main->AddObject(std::make_unique<ArrivalCounter>()));
  window->SetID(main->Factory().GenAID());
  auto tag = engine::GameObject::Create("tag");
  tag->transform()->SetPosition(V(1, 0, 0));
  auto eff = main->EffMng().GenManualEffect<WindowFlyEffect>(GameMatchItem::FlyItemPath, V(1, 0, 0));
  eff->SetMatchType(BlockType::ColorTypeD);
  eff->FlyTo(window, V(1, 0, 0), tag);  // level with its tag at the start: no 0 / 0 on either axis
  Frames(3);
  tag->transform()->SetPosition(V(1.5f, 0.5f, 0));
  for (int i = 0; i < 60 && window->arrived.empty(); ++i) {
    Frames(1);
    eff->Smooth(1.0f);
  }
  EXPECT_EQ(window->arrived, std::vector<BlockType>{BlockType::ColorTypeD});
  EXPECT_EQ(eff->transform()->position(), V(1.5f, 0.5f, 0));
  EXPECT_FLOAT_EQ(eff->transform()->localScale().x, 0.5f);
  Frames(30);
  EXPECT_EQ(main->EffMng().ManualCount(), 0u);
  main->ReleaseObject(window);
  engine::DestroyImmediate(tag.get());
}

TEST_F(FlyEffectsTest, AWinStreakRewardTurnsItsPieceIntoTheSpecial) {
  struct Case {
    float startY;
    float speed;  // 10, or ceil(sqrt(2 h 25.8)) when the piece lies h above the start
  } cases[] = {{-3.0f, 17.0f}, {5.0f, 10.0f}, {1.9f, 10.0f}};
  for (const Case& c : cases) {
    Play(Level({"xxx", "xxx", "xxx"}));
    GameBaseObject* piece = Top(1, 2);
    const int32_t id = piece->ID;
    main->PauseInput(true, WinChallengeFlyEffect::InputHolder);
    auto eff = main->EffMng().GenManualEffect<WinChallengeFlyEffect>(WinChallengeFlyEffect::FlyAssetPath(BlockType::Bomb), V(1, c.startY, 0));
    ASSERT_TRUE(eff);
    eff->FlyTo(piece, BlockType::Bomb);
    eff->SetLast();
    EXPECT_FLOAT_EQ(eff->StartSpeed(), c.speed) << c.startY;
    for (int i = 0; i < 60 && main->EffMng().ManualCount() > 0; ++i) Frames(1);
    EXPECT_TRUE(main->FindLive(id));  // handed to the board, which releases it in its next frame
    EXPECT_TRUE(main->IsInputLock());
    Frames(1);  // released, and the special comes in the same frame's generation step
    EXPECT_FALSE(main->FindLive(id));
    EXPECT_EQ(TypeAt(1, 2), BlockType::Bomb) << c.startY;
    EXPECT_STREQ(Top(1, 2)->LastAni, "Generate");
    EXPECT_FALSE(main->IsInputLock());
    EXPECT_EQ(main->EffMng().AutoCount(), 1u);
    RunUntilSettled();
  }
  EXPECT_STREQ(WinChallengeFlyEffect::FlyAssetPath(BlockType::Fly), "Prefabs/MatchEffect/Fly_Fly");
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(FlyEffectsTest, GoldCoinsAddGoldOnlyInTheBonusTime) {
  Play(Level({"xx"}, {{"201", 1}}));
  main->Awake();  // the goals reach the board through its instance
  for (bool bonus : {false, true}) {
    main->isBonusTime = bonus;
    const int32_t before = main->GameCloseMng().Gold;
    auto coin = main->EffMng().GenManualEffect<CommonFlyEffect>("Prefabs/Match/FlyItem_Coin", V(0, 0, 0));
    coin->SeType(BlockType::GoldCoin);
    Frames(3);
    EXPECT_EQ(main->EffMng().ManualCount(), 1u);  // waits until it is sent
    coin->FlyTo(V(2, 9, 0), -5.0f, 12.9f);
    for (int i = 0; i < 90 && main->EffMng().ManualCount(); ++i) Frames(1);
    EXPECT_EQ(main->EffMng().ManualCount(), 0u);
    EXPECT_EQ(main->GameCloseMng().Gold, before + (bonus ? 1 : 0)) << bonus;
  }
  main->isBonusTime = false;
  // A common fly to a type that is no target is not made.
  main->EffMng().CommonFlyTo("Prefabs/Match/FlyItem_Ring", V(0, 0, 0), BlockType::RingBox);
  EXPECT_EQ(main->EffMng().ManualCount(), 0u);
  main->EffMng().CommonFlyTo("Prefabs/Match/FlyItem_Ring", V(0, 0, 0), BlockType::ColorTypeA, 0.0f);
  EXPECT_EQ(main->EffMng().ManualCount(), 1u);
}

}  // namespace
