// Reward flights: copies flying along the bent curve and reporting every index, the currency bar's stack and
// counters as copies land, the item-bar stack, the item flights between registered counters, and the thrown
// curve's thinning.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "match3/effects/CameraShake1.h"
#include "economy/CoinModel.h"
#include "economy/CurrencyUtils.h"
#include "framework/scene/CurveAttr.h"
#include "economy/DiamondModel.h"
#include "economy/ItemBarModel.h"
#include "economy/ItemFlyModel.h"
#include "framework/scene/ThrowCurve.h"
#include "framework/scene/TransformFly.h"
#include "economy/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/core/EventDispatcher.h"
#include "storage/StorageTestSupport.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using TransformFly::FlyData;

class RewardFlightTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  engine::Ref<engine::GameObject> Node(const std::string& name, Vector3 at, engine::Transform* parent = nullptr) {
    auto go = engine::GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(at);
    return go;
  }
  float Now() const { return engine::Time::time(); }
};

TEST_F(RewardFlightTest, CopiesLandInIndexOrderAFifteenthApartAndEveryIndexIsReported) {
  auto target = Node("Target", {4, 4, 0});
  auto parent = Node("Parent", {0, 0, 0});
  auto prefab = Node("Icon", {0, 0, 0});
  prefab->SetActive(false);
  struct Case {
    const char* what;
    bool withTemplate;
    bool destroyMidway;
  } cases[] = {{"copies fly", true, false}, {"no template", false, false}, {"a copy destroyed on the way", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int32_t, float>> landed;
    const float t0 = Now();
    float total = TransformFly::FlyToTargetTransform(Vector3(0, 0, 7), target->transform(),
                                                     c.withTemplate ? prefab.get() : nullptr, nullptr,
                                                     parent->transform(), FlyData::defaultOne(),
                                                     [&](int32_t i) { landed.emplace_back(i, Now() - t0); }, -1);
    EXPECT_FLOAT_EQ(total, 3 * 0.15f + 1.0f);
    ASSERT_EQ(parent->transform()->childCount(), c.withTemplate ? 3 : 0);
    if (c.withTemplate) {
      EXPECT_TRUE(parent->transform()->GetChild(0)->gameObject()->activeSelf());
      EXPECT_LT((parent->transform()->GetChild(0)->position() - Vector3(0, 0, 7)).magnitude(), 0.2f) << "at the start";
    }
    RunSeconds(0.5f);
    if (c.destroyMidway) {
      engine::Destroy(parent->transform()->GetChild(1)->gameObject());
      // On the way: between start and target, z kept.
      Vector3 p = parent->transform()->GetChild(0)->position();
      EXPECT_GT(p.x + p.y, 0.5f);
      EXPECT_EQ(p.z, 7.0f);
    }
    RunSeconds(1.0f);
    ASSERT_EQ(landed.size(), 3u);
    // The destroyed copy reports when it is found gone, the others when they land.
    const std::vector<std::pair<int32_t, float>> expected =
        c.destroyMidway ? std::vector<std::pair<int32_t, float>>{{1, 0.5f}, {0, 1.0f}, {2, 1.3f}}
                        : std::vector<std::pair<int32_t, float>>{{0, 1.0f}, {1, 1.15f}, {2, 1.3f}};
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(landed[k].first, expected[k].first) << k;
      EXPECT_NEAR(landed[k].second, expected[k].second, 0.05f) << k;
    }
    EXPECT_EQ(parent->transform()->childCount(), 0) << "landed copies are destroyed";
  }

  // No copies: nothing flies, nothing is reported, the result is the duration.
  int reports = 0;
  FlyData none = FlyData::defaultOne();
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
  target->transform()->SetPosition(Vector3(0, 10, 0));
  Vector3 last;
  float scale = 0;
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
  const float k = 1.0f / std::sqrt(5.0f);
  EXPECT_NEAR(left.x, 2.0f - k, 1e-5f);
  EXPECT_NEAR(left.y, -2.0f * k, 1e-5f);
  EXPECT_NEAR(right.x, 2.0f + k, 1e-5f);
  EXPECT_NEAR(right.y, 2.0f * k, 1e-5f);
  EXPECT_EQ(TransformFly::getControlType(Vector3(0, 0, 0), Vector3(0, 0, 0), TransformFly::ControlType::Right),
            Vector2(0, 0)) << "midpoint and point coincide";
  EXPECT_EQ(FlyUnit::bezier(NAN, Vector2(0, 0), Vector2(1, 1), Vector2(2, 0)), Vector2(2, 0)) << "a NaN time is the end";
}

TEST_F(RewardFlightTest, CurvesDriveTheirObjectTowardsTheDestinationByTheirUsage) {
  auto dest = Node("Dest", {10, 20, 30});
  auto go = Node("Key", {0, 0, 0});
  auto attr = go->AddComponent<CurveAttr>();
  attr->DestPoint = dest;
  attr->Curves = {engine::AnimationCurve::Linear(0, 0, 1, 1), engine::AnimationCurve::Linear(0, 1, 1, 2)};
  attr->CurveUsage = {"X", "Scale", "y"};  // the third has no curve
  RunFrames(1);
  EXPECT_TRUE(LogContains("bind curve index 2 exceed curve array len 2 on Key"));
  EXPECT_EQ(attr->m_BindFunc.size(), 2u);
  attr->DoCurve();
  RunSeconds(0.5f);
  EXPECT_NEAR(go->transform()->position().x, 5.0f, 0.2f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.5f, 0.05f);
  attr->Reset();
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, 0));
  EXPECT_FALSE(attr->m_Animate);
}

TEST_F(RewardFlightTest, AShakeMovesAboutTheRestTakenAtItsStartAndEndsExactlyThere) {
  CameraShake1::DoShake(nullptr, 0.2f, 0.5f, 10);
  EXPECT_TRUE(LogContains("Shake1 null obj"));
  auto camera = Node("Camera", {1, 2, -10});
  CameraShake1::DoShake(camera->transform(), 0.2f, 0.5f, 10);
  ASSERT_TRUE(camera->GetComponent<CameraShake1>()) << "added by the shake";
  float moved = 0;
  for (int i = 0; i < 15; ++i) {  // 12 frames of shake, then the frame back at rest
    RunFrames(1);
    const Vector3 p = camera->transform()->localPosition();
    moved = std::max(moved, (p - Vector3(1, 2, -10)).magnitude());
    EXPECT_EQ(p.z, -10.0f);
    EXPECT_LE(std::fabs(p.x - 1), 0.25f);
  }
  EXPECT_GT(moved, 0.0f);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(1, 2, -10)) << "a 0.2 s shake ends at rest";
  // Between shakes the node is its own: the next shake rests where it was moved to.
  camera->transform()->SetLocalPosition(Vector3(5, 5, -10));
  RunFrames(3);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(5, 5, -10));
  CameraShake1::DoShake(camera->transform(), 0.1f, 0.5f, 10);
  RunSeconds(0.3f);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(5, 5, -10));

  for (float x : {0.0f, 1.0f, -3.0f, 7.0f}) EXPECT_FLOAT_EQ(CameraShake1::PerlinNoise(x, 0), 0.5f) << x;
  for (float x = -5.0f; x < 5.0f; x += 0.37f) {
    const float n = CameraShake1::PerlinNoise(x, x * 0.5f);
    EXPECT_GE(n, 0.0f);
    EXPECT_LE(n, 1.0f);
  }
}

}  // namespace

namespace {

using namespace storage_testing;

// A top bar that records what it is asked and finishes its flights when told.
class FakeItemTop : public engine::Behaviour, public IItemTop {
 public:
  void RefreshItemBar(const ItemBarModel::ItemBarData& data) override {
    refreshed.push_back(data.RightData ? data.RightData->Id : 0);
  }
  void PlayItemFlyAnimation(int32_t id, int32_t count, engine::Transform* from, engine::Transform* to,
                            std::function<void()> onArrive, std::function<void()> onComplete) override {
    flights.push_back({id, count, from, to});
    arrive = std::move(onArrive);
    complete = std::move(onComplete);
  }
  struct Flight {
    int32_t id, count;
    engine::Transform *from, *to;
  };
  std::vector<int32_t> refreshed;
  std::vector<Flight> flights;
  std::function<void()> arrive, complete;
};

class CurrencyFlightTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    barGo = engine::GameObject::Create("Bar");
    bar = barGo->AddComponent<UICurrencyGroupController>();
    for (auto [name, x] : {std::pair{"Energy", 100.0f}, {"Coin", 200.0f}, {"Diamond", 300.0f}}) {
      auto icon = engine::GameObject::Create(name);
      icon->transform()->SetParent(barGo->transform(), false);
      icon->transform()->SetPosition({x, 500, 0});
      (name == std::string("Energy") ? bar->EnergyIcon : name == std::string("Coin") ? bar->CoinIcon : bar->DiamondIcon) =
          icon->transform();
    }
    CurrencyUtils::InsUi = bar;
    savedOpenItemTop = ItemBarModel::OpenItemTop;
  }
  void TearDown() override {
    ItemBarModel::OpenItemTop = savedOpenItemTop;  // the game's own opener, for the tests after this one
    CurrencyUtils::InsUi = nullptr;
    StorageTest::TearDown();
  }
  size_t Flying(engine::Transform* icon) const { return icon->childCount(); }
  engine::Ref<engine::GameObject> barGo;
  engine::Ref<UICurrencyGroupController> bar;
  std::function<void()> savedOpenItemTop;
};

TEST_F(CurrencyFlightTest, AGrantFliesToItsCounterWhichCountsUpWhenTheLastCopyLands) {
  std::vector<std::vector<int32_t>> announced;
  Framework::EventDispatcher::Instance()->AddEventListener(
      "Coin", Framework::EventListener([&](Framework::BaseEvent& e) {
        announced.push_back({std::any_cast<int32_t>(e.datas[0]), std::any_cast<int32_t>(e.datas[1])});
      }));
  UserData::Instance()->AddRes(ResourceId::Coin, 10);
  bar->UpdateText(TopCurrencyType::All, -1);
  ASSERT_EQ(bar->shownCoin, 10);
  int finished = 0;
  CurrencyUtils::AddItemData(ItemData(201, 40), Vector3(0, 0, 0), ItemChangeReason::LevelWin, [&] { ++finished; });
  EXPECT_EQ(CoinModel::Instance()->CoinNumber(), 50) << "granted at once";
  EXPECT_EQ(bar->Shown(), TopCurrencyType::Coin);
  EXPECT_EQ(bar->StackDepth(), 2u);
  RunSeconds(0.12f);
  EXPECT_EQ(Flying(bar->CoinIcon.get()), 4u) << "the hidden template and three copies";
  EXPECT_EQ(announced, (std::vector<std::vector<int32_t>>{{10, 40}}));
  RunSeconds(0.9f);  // the first copies have landed, the last has not
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(bar->shownCoin, 10);
  RunSeconds(0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Flying(bar->CoinIcon.get()), 0u) << "copies and template are gone";
  RunSeconds(0.5f);
  EXPECT_GT(bar->shownCoin, 10);
  EXPECT_LT(bar->shownCoin, 50) << "counting up over a second";
  RunSeconds(0.6f);
  EXPECT_EQ(bar->shownCoin, 50);
  EXPECT_EQ(bar->StackDepth(), 1u) << "popped a second after landing";
  EXPECT_EQ(finished, 1);

  // One of a kind flies one icon.
  CurrencyUtils::AddItemData(ItemData(101, 1), Vector3(0, 0, 0), ItemChangeReason::LevelWin, [&] { ++finished; });
  RunSeconds(0.12f);
  EXPECT_EQ(Flying(bar->DiamondIcon.get()), 2u);
  RunSeconds(1.0f);
  EXPECT_EQ(finished, 2);
}

TEST_F(CurrencyFlightTest, FlightsThatCannotFlyStillFinish) {
  int finished = 0;
  FlyData none = FlyData::defaultOne();
  none.objCount = 0;
  CurrencyUtils::flyRewardItem(101, Vector3(), none, [&] { ++finished; });
  EXPECT_EQ(finished, 1) << "no copies: at once";
  CurrencyUtils::InsUi = nullptr;
  CurrencyUtils::flyRewardItem(201, Vector3(), FlyData::defaultOne(), [&] { ++finished; });
  EXPECT_EQ(finished, 2) << "no bar and no target: at once";
  // A target set by the caller is flown to without the bar.
  auto node = engine::GameObject::Create("Node");
  FlyData toNode = FlyData::defaultOne();
  toNode.targetTF = node->transform();
  CurrencyUtils::flyRewardItem(201, static_cast<engine::Transform*>(nullptr), toNode, [&] { ++finished; });
  RunSeconds(1.5f);
  EXPECT_EQ(finished, 3);

  struct Case {
    int32_t id;
    TopCurrencyType type;
  } cases[] = {{101, TopCurrencyType::Diamond}, {201, TopCurrencyType::Coin}, {301, TopCurrencyType::Energy},
               {302, TopCurrencyType::Energy}, {50002, TopCurrencyType::Item}, {0, TopCurrencyType::Item}};
  for (const auto& c : cases) EXPECT_EQ(CurrencyUtils::ResourceId2TopCurrencyType(c.id), c.type) << c.id;
}

TEST_F(CurrencyFlightTest, TheBarStackKeepsItsBottomAndTheButtonsFollowOnlyAnOpenBar) {
  CurrencyUtils::Show(TopCurrencyType::Energy, false, true, true);
  EXPECT_TRUE(bar->ShowInstant);
  CurrencyUtils::Append(TopCurrencyType::Coin, nullptr);
  EXPECT_EQ(static_cast<int32_t>(bar->Shown()), 3);
  CurrencyUtils::Pop();
  CurrencyUtils::Pop();
  EXPECT_EQ(bar->Shown(), TopCurrencyType::Energy);
  CurrencyUtils::SetButtonEnabled(false);
  EXPECT_FALSE(bar->ButtonEnabled());
  CurrencyUtils::InsUi = nullptr;
  int opened = 0;
  CurrencyUtils::OpenBar = [&] { ++opened; };
  CurrencyUtils::SetButtonEnabled(true);
  EXPECT_EQ(opened, 0) << "buttons do not open the bar";
  EXPECT_EQ(CurrencyUtils::GetTransform(TopCurrencyType::Coin), nullptr);
  EXPECT_EQ(opened, 1) << "a lookup does";
  CurrencyUtils::OpenBar = nullptr;
}

TEST_F(CurrencyFlightTest, ItemBarsStackByWindowAndTheTopOneIsShown) {
  auto* bars = ItemBarModel::Instance();
  auto topGo = engine::GameObject::Create("UIItemTop");
  auto top = topGo->AddComponent<FakeItemTop>();
  int opens = 0;
  ItemBarModel::OpenItemTop = [&] {
    ++opens;
    bars->UIItemTop = top;
  };
  auto lower = engine::GameObject::Create("Lobby");
  auto upper = engine::GameObject::Create("Shop");
  auto lowerWin = lower->AddComponent<FakeItemTop>();
  auto upperWin = upper->AddComponent<FakeItemTop>();
  bars->Show(lowerWin.get(), nullptr, nullptr, std::make_shared<ItemBarSlot>(50001));
  bars->Show(upperWin.get(), nullptr, nullptr, std::make_shared<ItemBarSlot>(50002));
  EXPECT_EQ(opens, 1);
  RunFrames(1);
  EXPECT_EQ(top->refreshed, (std::vector<int32_t>{50002}));
  bars->Hide(lowerWin.get());  // the lower window closes first
  RunFrames(1);
  EXPECT_EQ(top->refreshed.back(), 50002);
  ASSERT_EQ(bars->datas().size(), 1u);
  engine::DestroyImmediate(upper.get());
  log.clear();
  bars->Hide(nullptr);
  EXPECT_TRUE(LogContains("Using item bar window is null, Window name: Shop"));
  RunFrames(2);
  EXPECT_EQ(top->refreshed, (std::vector<int32_t>{50002, 50002, 0})) << "redrawn once, empty";
  bars->Show(nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(LogContains("Show item bar failed! window is null!"));
}

TEST_F(CurrencyFlightTest, ItemFlightsGoBetweenTheLatestRegisteredCountersAndAlwaysComplete) {
  auto* fly = ItemFlyModel::Instance();
  auto from = engine::GameObject::Create("From");
  int completed = 0;
  fly->PlayItemAdd(50001, 5, from->transform(), [&] { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(LogContains("Cause UIItemTop not prepare!"));
  auto topGo = engine::GameObject::Create("UIItemTop");
  auto top = topGo->AddComponent<FakeItemTop>();
  fly->UIItemTop = top;
  fly->PlayItemAdd(50001, 5, from->transform(), [&] { ++completed; });
  EXPECT_EQ(completed, 2) << "no target: at once, no callback";
  EXPECT_TRUE(top->flights.empty());

  auto older = engine::GameObject::Create("Older");
  auto newer = engine::GameObject::Create("Newer");
  std::vector<std::string> calls;
  int ownerA = 0, ownerB = 0;
  fly->RegisterFlyTo(50001, older->transform(), &ownerA, [&](int32_t n) { calls.push_back("old " + std::to_string(n)); },
                     nullptr, nullptr);
  fly->RegisterFlyTo(50001, older->transform(), &ownerA, nullptr, nullptr, nullptr);
  EXPECT_TRUE(LogContains("Register item fly to failed! Cause transform already registered!"));
  fly->RegisterFlyTo(
      50001, newer->transform(), &ownerB, [&](int32_t n) { calls.push_back("got " + std::to_string(n)); },
      [&] { calls.push_back("arrive"); }, [&](int32_t n) { calls.push_back("before " + std::to_string(n)); });
  fly->PlayItemAdd(50001, 5, from->transform(), [&] { ++completed; });
  ASSERT_EQ(top->flights.size(), 1u);
  EXPECT_EQ(top->flights[0].to, newer->transform());
  top->arrive();
  top->complete();
  EXPECT_EQ(calls, (std::vector<std::string>{"before 5", "arrive", "got 5"}));
  EXPECT_EQ(completed, 3);

  fly->RegisterFlyOut(50001, newer->transform(), &ownerB, [&](int32_t n) { calls.push_back("out " + std::to_string(n)); });
  auto to = engine::GameObject::Create("To");
  fly->PlayItemCost(50001, 3, to->transform(), [&] { ++completed; });
  EXPECT_EQ(calls.back(), "out -3") << "at once";
  EXPECT_EQ(top->flights.back().from, newer->transform());
  top->complete();
  EXPECT_EQ(completed, 4);
  fly->PlayItemCost(50002, 3, to->transform(), [&] { ++completed; });
  EXPECT_EQ(completed, 5);
  EXPECT_TRUE(LogContains("Play item cost fly animation failed! Cause no transform registered!"));
  fly->UnregisterFlyTo(50001, older->transform(), &ownerA);
  fly->UnregisterFlyTo(50001, newer->transform(), &ownerB);
  fly->UnregisterFlyOut(50001, newer->transform(), &ownerB);
  fly->UIItemTop = nullptr;
}

class ThrowCurveThinningTest : public engine::testing::EngineTest {};

TEST_F(ThrowCurveThinningTest, TheArcTimeAndSpeedUpKeepEveryRatioThPointAndTheLast) {
  ThrowCurve curve;
  curve.Init(Vector3(0, 0, 0), Vector3(4, -4, 0), 3.0f, -20.0f);  // T = 0.8 s
  curve.Simulate(0.03f, false);
  EXPECT_EQ(curve.PointCount(), 27u) << "26 points before 0.8 s, then the end";
  std::vector<Vector3> all;
  while (!curve.IsEmpty()) all.push_back(curve.GetPos());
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
    line.Init(Vector3(0, 0, 0), Vector3(10, 10, 0), 10.0f, 0.0f);  // zero gravity: a straight path, T = 1 s
    line.Simulate(0.1f, true);
    ASSERT_EQ(line.PointCount(), 10u);
    line.SpeedUp(c.ratio);
    std::vector<float> xs;
    while (!line.IsEmpty()) {
      Vector3 p = line.GetPos();
      EXPECT_TRUE(std::isfinite(p.y));
      xs.push_back(std::round(p.x));
    }
    EXPECT_EQ(xs, c.xs) << c.ratio;
  }
  EXPECT_TRUE(LogContains("Speed Up with 0"));
  ThrowCurve empty;
  empty.SpeedUp(3);
  EXPECT_TRUE(LogContains("Speed Up null or empty curve"));
}

}  // namespace
