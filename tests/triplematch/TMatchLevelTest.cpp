// A triple-match level headless: the host builds the stage, the pile settles, taps on items' projected
// points send them into the collector, triples go, the row compacts and a full row reports space-out;
// the placement rule, the item's bands and tween queues, the stage's geometry and the layout's spawn list.
#include "TMatchLevelFixture.h"
#include "engine/routines/TweenManual.h"
#include "framework/core/ServiceHooks.h"
#include "engine/media/Renderer.h"
#include "triplematch/level/TMatchCreateState.h"

namespace {
using namespace tmatch_testing;

TEST_F(TMatchLevelTest, TappedItemsFlyInATripleGoesAtPointFourFiveTheRowCompactsAndSevenKindsSpaceOut) {
  EnterLevel({101}, {3}, {102, 103, 104, 105, 106, 107, 108}, {1, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(Count(TMatchEventName::CREATE), 1);
  EXPECT_EQ(Count(TMatchEventName::START), 1) << "no state is entered twice";
  ASSERT_EQ(TMatchItemSystem::Instance()->Items().size(), 10u);
  for (const auto& item : TMatchItemSystem::Instance()->Items()) {
    Vector3 p = item->Obj()->transform()->position();
    auto* env = TMatchEnvSystem::Instance();
    EXPECT_TRUE(p.x >= env->SceneBoundMin.x - 0.5f && p.x <= env->SceneBoundMax.x + 0.5f) << p.x;
  }

  Tap(102);
  RunFor(0.3f);
  EXPECT_EQ(SlotIds(), (std::vector<int32_t>{102, 0, 0, 0, 0, 0, 0}));
  Tap(101);
  Tap(101);
  RunFor(0.3f);
  EXPECT_EQ(SlotIds(), (std::vector<int32_t>{102, 101, 101, 0, 0, 0, 0}));

  // The third 101 lands at 0.25 s; its outer neighbours are taken out of play at 0.45 s.
  std::shared_ptr<TMatchBaseItem> third;
  engine::Vector2 p;
  ASSERT_TRUE(PointOf(101, p, &third));
  engine::InputInjector::TouchBegin(0, p);
  Frame(1.0f / 60);
  engine::InputInjector::TouchEnd(0, p);
  Frame(1.0f / 60);
  Frame(1.0f / 60);  // released: the flight starts this frame
  ASSERT_EQ(third->OperState(), OperStateType::SceneToCollectore);
  RunFor(0.30f);
  EXPECT_EQ(SlotIds(), (std::vector<int32_t>{102, 0, 0, 0, 0, 0, 0})) << "the three slots empty at the judgement";
  EXPECT_TRUE(TMatchItemSystem::Instance()->CollectItems().empty());
  RunFor(0.2f);  // 0.5 s after release
  EXPECT_EQ(TMatchItemSystem::Instance()->CollectItems().size(), 2u);
  RunFor(0.35f);
  EXPECT_EQ(TMatchItemSystem::Instance()->CollectItems().size(), 3u);
  EXPECT_EQ(SlotIds(), (std::vector<int32_t>{102, 0, 0, 0, 0, 0, 0}));

  // An item no longer in the scene state is not picked.
  std::shared_ptr<TMatchBaseItem> struck;
  ASSERT_TRUE(PointOf(103, p, &struck));
  struck->SetOperState(OperStateType::Exploed);
  TapAt(p);
  RunFor(0.3f);
  EXPECT_EQ(struck->OperState(), OperStateType::Exploed);
  EXPECT_EQ(SlotIds()[1], 0);
  struck->SetOperState(OperStateType::Scene);

  for (int32_t id : {103, 104, 105, 106, 107, 108}) {
    Tap(id);
    RunFor(0.3f);
  }
  EXPECT_EQ(SlotIds(), (std::vector<int32_t>{102, 103, 104, 105, 106, 107, 108}));
  EXPECT_EQ(Count(TMatchEventName::SPACEOUT), 1);
  EXPECT_EQ(changes.back(), 7);
  EXPECT_EQ(Count(TMatchEventName::TRIPLE), 10) << "one per item that started its flight";

  // The slots lie 0.825 apart around the centre marker.
  const auto& slots = TMatchEnvSystem::Instance()->CollectorPos;
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(slots[k].x, (k - 3) * 0.825f, 1e-4f);
}

TEST_F(TMatchLevelTest, TheSameSeedAndTapsGiveTheSameLevelAtThirtyAndSixtyFrames) {
  auto play = [this](float dt) {
    engine::Random::InitState(99);
    events.clear();
    EnterLevel({101, 102}, {3, 3}, {103, 104}, {2, 2}, dt);
    for (int32_t id : {101, 103, 101, 102, 101, 104, 102}) {
      Tap(id, dt);
      RunFor(0.5f, dt);
    }
    RunFor(1.0f, dt);
    std::string result;
    for (int32_t id : SlotIds()) result += std::to_string(id) + ",";
    result += "|" + std::to_string(TMatchItemSystem::Instance()->CollectItems().size());
    result += "|" + std::to_string(Count(TMatchEventName::TRIPLE));
    host->Exit();
    host.reset();
    return result;
  };
  std::string at60 = play(1.0f / 60.0f);
  std::string at30 = play(1.0f / 30.0f);
  EXPECT_EQ(at60, "103,102,102,104,0,0,0,|3|7");
  EXPECT_EQ(at30, at60);
}

// A pile larger than a frame makes is made over several frames, hidden and held still, announced once whole,
// and play begins on the frame it does for a small pile.
TEST_F(TMatchLevelTest, ALargePileIsMadeOverSeveralFramesAndPlayBeginsOnTheUsualFrame) {
  auto framesToPlay = [this](int32_t normals) {
    auto layout = std::make_shared<Layout>();
    layout->Id = 9001;
    layout->LevelType = 1;
    layout->TargetItemId = {101};
    layout->TargetItemCnt = {3};
    layout->NormalItemId = {102};
    layout->NormalItemCnt = {normals};
    auto param = std::make_shared<FsmParamTMatch>();
    param->level = kLevel;
    param->layoutCfg = layout;
    events.clear();
    host = std::make_unique<TMatchSystem>();
    host->Enter(param);
    const size_t total = static_cast<size_t>(3 + normals);
    std::vector<size_t> made;
    int frames = 0;
    for (; frames < 200 && !IsCurrent(TMatchStateType::Play); ++frames) {
      const auto& items = TMatchItemSystem::Instance()->Items();
      made.push_back(items.size());
      if (items.size() < total) { EXPECT_EQ(Count(TMatchEventName::CREATE), 0) << "announced before it was whole"; }
      if (!items.empty() && items.size() < total) {
        EXPECT_FALSE(engine::Physics::autoSimulation()) << "the pile moved while it was made";
        for (const auto& item : items)
          for (auto& r : item->Obj()->GetComponentsInChildren<engine::Renderer>(true))
            EXPECT_FALSE(r->enabled()) << "an item shown before the pile settled";
      }
      Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(TMatchItemSystem::Instance()->Items().size(), total);
    EXPECT_EQ(Count(TMatchEventName::CREATE), 1);
    host->Exit();
    host.reset();
    RunFrames(2);
    // The counts from the frame the making began.
    made.erase(made.begin(), std::find_if(made.begin(), made.end(), [](size_t n) { return n > 0; }));
    return std::make_pair(frames, made);
  };
  const auto [small, smallMade] = framesToPlay(7);
  ASSERT_FALSE(smallMade.empty());
  EXPECT_EQ(smallMade.front(), 10u);
  constexpr size_t perFrame = TMatch::TMatchCreateState::kItemsPerFrame;
  const auto [large, largeMade] = framesToPlay(static_cast<int32_t>(perFrame + 7));
  ASSERT_GE(largeMade.size(), 2u);
  EXPECT_EQ(largeMade[0], perFrame);
  EXPECT_EQ(largeMade[1], perFrame + 10);
  EXPECT_EQ(large, small);
}

// However many frames the settle is spread over, the pile takes the same steps as in one go, and what its
// announcement adds (as the week's items are placed on the pile) meets it after its tenth: nothing between the
// frames moves it.
TEST_F(TMatchLevelTest, TheSettleAndWhatItsAnnouncementAddsLandTheSameOverAnyNumberOfFrames) {
  using TMatch::TMatchCreateState;
  auto settle = [this](int frames) {
    engine::Random::InitState(11);
    auto env = std::make_shared<TMatchEnvSystem>();
    auto items = std::make_shared<TMatchItemSystem>();
    env->Init();
    env->ToGlobal();
    items->ToGlobal();
    for (int32_t i = 0; i < 60; ++i) items->Create(101 + i % 8);
    auto where = [&] {
      std::vector<Vector3> out;
      for (const auto& item : items->Items()) out.push_back(item->Obj()->transform()->position());
      return out;
    };
    std::vector<Vector3> announced;
    int announcements = 0;
    Framework::EventListener add{[&](Framework::BaseEvent&) {
      ++announcements;
      items->Create(102);
      announced = where();
    }};
    if (frames == 0) {  // by hand, in one go: the announcement's steps, what it adds, the rest
      for (const auto& item : items->Items()) item->DisbaleGravity();
      engine::Physics::SetAutoSimulation(false);
      for (int step = 0; step < TMatchCreateState::kSettleSteps; ++step) {
        Framework::BaseEvent created(TMatchEventName::CREATE);
        if (step == TMatchCreateState::kAnnounceSteps) add(created);
        engine::Physics::Simulate(TMatchCreateState::kSettleStep);
      }
      engine::Physics::SetAutoSimulation(true);
    } else {
      Framework::EventDispatcher::Instance()->AddEventListener(TMatchEventName::CREATE, add);
      auto alive = std::make_shared<bool>(true);
      auto routine = engine::RoutineRunner::Start(TMatchCreateState::SettleItems(alive, frames));
      int ran = 1;
      for (; ran < 40 && routine.IsRunning(); ++ran) RunFrames(1);
      EXPECT_EQ(ran, frames + 1) << "the pile shows on the frame after its last";
      EXPECT_TRUE(items->pileMeasured);
      Framework::EventDispatcher::Instance()->RemoveEventListener(TMatchEventName::CREATE, add);
    }
    EXPECT_EQ(announcements, 1);
    const auto settled = where();
    items->Release();
    env->Release();
    return std::make_pair(announced, settled);
  };
  // The interface root is there before the stage, as in the game: every stage fits its walls to the same anchors.
  Framework::ServiceHooks::UICamera();
  const auto spread = settle(0);
  ASSERT_EQ(spread.first.size(), 61u);
  for (int frames : {TMatchCreateState::kSettleFrames, 1, 3, 20})
    EXPECT_TRUE(settle(frames) == spread) << "settled over " << frames << " frames";
}

TEST_F(TMatchLevelTest, StrayItemsAreBroughtBackByTheLateTickAndExitAnnouncesOnlyAfterASuccessfulEntry) {
  TMatchSystem never;
  never.Exit();
  RunFrames(1);
  EXPECT_EQ(Count(TMatchEventName::EXIT), 0);

  engine::testing::CaptureSdkLog(log);
  EnterLevel({101}, {3}, {}, {});
  auto* env = TMatchEnvSystem::Instance();
  RunFor(3.5f);
  EXPECT_FALSE(LogContains("Item Position not in SceneBound")) << "items lying on the floor are inside the bounds";
  auto item = TMatchItemSystem::Instance()->Items()[0];
  // Put back in the top band, a stray keeps its speed.
  ASSERT_NE(item->body(), nullptr);
  item->Obj()->transform()->SetPosition(Vector3(0, -20, 0));
  item->body()->SetVelocity(Vector3(0, -3, 0));
  item->KeepPositionInSceneBound();
  EXPECT_GT(item->Obj()->transform()->position().y, env->SceneBoundMin.y);
  EXPECT_FLOAT_EQ(item->body()->velocity().y, -3.0f);
  item->Obj()->transform()->SetPosition(Vector3(0, -20, 0));
  RunFor(3.2f);
  Vector3 p = item->Obj()->transform()->position();
  EXPECT_GE(p.y, env->SceneBoundMin.y - 0.5f) << "reset into the top band, then fallen back to the floor";
  EXPECT_TRUE(LogContains("Item Position not in SceneBound, force reset to SceneBound."));

  Framework::EventDispatcher::Instance()->DispatchEvent(std::make_shared<Framework::BaseEvent>(TMatchEventName::WIN));
  RunFrames(1);
  EXPECT_EQ(Count(TMatchEventName::FINISH), 1);
  EXPECT_TRUE(IsCurrent(TMatchStateType::Destory));
  host->Exit();
  host.reset();
  RunFrames(1);
  EXPECT_EQ(Count(TMatchEventName::EXIT), 1);
  EXPECT_EQ(TMatchSystem::LevelController, nullptr);
}

// ---- The placement rule on items without objects: only their ids matter.

class TMatchCollectorRuleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    TMatchEnvSystem::Instance()->CollectorPos.assign(7, Vector3::zero());
    collector = std::make_shared<TMatchCollectorSystem>();
  }
  std::shared_ptr<TMatchBaseItem> Make(char kind) { return std::make_shared<TMatchBaseItem>(100 + (kind - 'A') + 1); }
  std::string Row() const {
    std::string s;
    for (const auto& item : collector->CollectItems()) s += item ? static_cast<char>('A' + item->Id() - 101) : '-';
    return s;
  }
  std::shared_ptr<TMatchCollectorSystem> collector;
};

TEST_F(TMatchCollectorRuleTest, ItemsGoRightOfTheirEqualsAndAFullRowRefusesTheRequest) {
  struct Case {
    std::string row, add, after;
    int moves;
  } cases[] = {
      {"ABC", "B", "ABBC---", 2}, {"AAB", "A", "AAAB---", 2}, {"AB", "C", "ABC----", 1},
      {"B", "AAA", "BAAA---", 3}, {"ABCDEFG", "A", "ABCDEFG", 0}, {"AABCDEF", "A", "AABCDEF", 0},
  };
  for (const auto& c : cases) {
    collector = std::make_shared<TMatchCollectorSystem>();
    for (char k : c.row) collector->Collect({Make(k)}, false, false, 0.2f, engine::Ease::OutQuad);
    std::vector<std::shared_ptr<TMatchBaseItem>> add;
    for (char k : c.add) add.push_back(Make(k));
    EXPECT_EQ(static_cast<int>(collector->CollectCore(add).second.size()), c.moves) << c.row << "+" << c.add;
    EXPECT_EQ(collector->CanCollect(add), c.moves > 0);
    collector->Collect(add, true, false, 0.2f, engine::Ease::OutQuad);
    EXPECT_EQ(Row(), c.after) << c.row << "+" << c.add;
  }
  EXPECT_EQ(collector->GetItemIndex(Make('A').get()), 6) << "an item not in the row answers the last slot";
}

// ---- The item: bands, stacking, queues.

class TMatchItemTest : public engine::testing::EngineTest {};

TEST_F(TMatchItemTest, RandomPlacementKeepsToItsBandAndStacksOnTheItemBelow) {
  const Vector3 lo(-2, 1, -2), hi(2, 8, 2);
  const float a = 1.0f;
  struct Band {
    int32_t layer;
    float y0, y1;
  } bands[] = {{1, 1, 1 + a}, {2, 1 + a, 1 + 3 * a}, {3, 1, 1 + 4 * a}, {999, 1 + 6 * a, 8}, {5, 1, 1}};
  TMatchBaseItem item(101);
  item.Load();
  ASSERT_TRUE(item.Obj());
  for (const auto& b : bands)
    for (int i = 0; i < 40; ++i) {
      item.RandomPos(lo, hi, b.layer);
      float y = item.Obj()->transform()->position().y;
      EXPECT_TRUE(y >= b.y0 - 1e-4f && y <= b.y1 + 1e-4f) << "band " << b.layer << " y " << y;
    }
  // Band 4 with nothing below falls back to the top seventh.
  item.RandomPos(Vector3(-1.05f, 0, -1.05f), Vector3(1.05f, 7, 1.05f), 4);
  EXPECT_GE(item.Obj()->transform()->position().y, 6.0f - 1e-4f);
  // With an item whose origin is at 2 under the probes, it lands 0.5 above that origin.
  TMatchBaseItem below(101);
  below.Load();
  below.Obj()->transform()->SetPosition(Vector3(0, 2, 0));
  item.Obj()->transform()->SetPosition(Vector3(5, 5, 5));
  item.RandomPos(Vector3(-1.05f, 0, -1.05f), Vector3(1.05f, 7, 1.05f), 4);
  Vector3 p = item.Obj()->transform()->position();
  EXPECT_NEAR(p.y, 2.5f, 1e-4f);
  EXPECT_LE(std::abs(p.x), 0.051f);
  // The scaling ratio "1,1.1,1" of item 101.
  Vector3 s = item.GetRealScale(1.1f);
  EXPECT_NEAR(s.y, 1.21f, 1e-4f);
  EXPECT_NEAR(s.x, 1.1f, 1e-4f);
}

TEST_F(TMatchItemTest, QueuedTweensPlayInOrderAndOnlyAnItemInASlotBobs) {
  TMatchEnvSystem::Instance()->CollectorPos.assign(7, Vector3(0, 0.5f, -3));
  for (auto state : {OperStateType::Scene, OperStateType::Collectore}) {
    auto item = std::make_shared<TMatchBaseItem>(102);
    item->Load();
    item->SetOperState(state);
    std::vector<int> done;
    item->TweenMove(Vector3(1, 1, 1), 0.1f, [&] { done.push_back(1); });
    item->TweenMove(Vector3(2, 1, 1), 0.1f, [&] { done.push_back(2); });
    item->TweenMove(Vector3(3, 1, 1), 0.1f, [&] { done.push_back(3); });
    item->TweenRotate(Vector3(0, 90, 0), 0.1f, [&] { done.push_back(10); });
    item->TweenRotate(Vector3(0, 180, 0), 0.1f, [&] { done.push_back(11); });
    // The item's tweens step in the level's logic frames, not by the drawn frames.
    auto logicFrames = [](int n) {
      for (int i = 0; i < n; ++i) engine::ManualUpdateTweens(TMatchSystem::kLogicStep, TMatchSystem::kLogicStep);
    };
    RunFrames(30);
    EXPECT_EQ(done, std::vector<int>{});
    logicFrames(9);
    EXPECT_FALSE(item->isBobbing());
    logicFrames(18);
    EXPECT_EQ(done, (std::vector<int>{1, 10, 2, 11, 3}));
    EXPECT_EQ(item->isBobbing(), state == OperStateType::Collectore);
    item->UnLoad();
  }
}

// ---- The stage.

class TMatchEnvTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    TMatchModel::Instance()->bannerHeight = 0;
    EngineTest::TearDown();
  }
};

TEST_F(TMatchEnvTest, BoundsSlotsAndTheBannerFit) {
  {
    TMatchEnvSystem env;
    env.Init();
    EXPECT_NEAR(env.SceneBoundMax.y, 7.5f, 1e-4f) << "a ceiling 1 high";
    EXPECT_NEAR(env.SceneRandomPosMax.y, 7.25f, 1e-4f);
    EXPECT_NEAR(env.SceneBoundMin.y, 0.5f, 1e-4f);
    env.Node("AirWalls/Bottom/Collect/Pos")->SetPosition(Vector3(0, 0.5f, -3));
    env.SetCollect();
    const float xs[7] = {-2.475f, -1.65f, -0.825f, 0, 0.825f, 1.65f, 2.475f};
    for (int k = 0; k < 7; ++k) {
      EXPECT_NEAR(env.CollectorPos[k].x, xs[k], 1e-4f);
      EXPECT_NEAR(env.CollectorPos[k].z, -3.0f, 1e-4f);
    }
    env.Release();
  }
  // A banner anchor that the level camera sees at z = b moves walls and collector.
  struct Case {
    float b, walls, collector, mesh;
  } cases[] = {{1.0f, 0.58f, 0.44f, 0.52f}, {0.1f, 0.07f, 0.05f, 0.13f}};
  for (const auto& c : cases) {
    auto uiCamObj = engine::GameObject::Create("UICamera");
    auto uiCam = uiCamObj->AddComponent<engine::Camera>();
    uiCam->orthographic = true;
    uiCam->orthographicSize = kH / 2.0f;  // a pixel per unit, the screen centred on the origin
    auto group = engine::GameObject::Create("EnvGroup");
    auto bottom = engine::GameObject::Create("Bottom");
    bottom->transform()->SetParent(group->transform(), false);
    const float h = 10.0f;
    TMatchModel::Instance()->bannerHeight = h;
    // The set-up camera looks straight down from the origin: screen y maps to world z, 6.8 to half the height.
    group->transform()->SetPosition(Vector3(0, c.b * (kH / 2.0f) / 6.8f - h, 10));
    engine::Transform* anchors = group->transform();
    TMatchEnvSystem::SetAnchorSource([anchors] { return anchors; });
    engine::Camera::SetScreenSize(kW, kH);
    TMatchEnvSystem env;
    env.Init();  // no interface camera: nothing is carried
    auto z = [&](const char* n) { return env.Node(n)->position().z; };
    float top0 = z("AirWalls/Top"), bottom0 = z("AirWalls/Bottom"), pos0 = z("AirWalls/Bottom/Collect/Pos"),
          mesh0 = z("AirWalls/Bottom/Collect/Mesh");
    env.tMatchUICamera = uiCam.get();
    env.SetCamera();
    env.SetBanner();
    EXPECT_NEAR(z("AirWalls/Top") - top0, c.walls, 1e-3f) << c.b;
    EXPECT_NEAR(z("AirWalls/Bottom") - bottom0, c.walls, 1e-3f) << c.b;
    EXPECT_NEAR(z("AirWalls/Bottom/Collect/Pos") - pos0 - c.walls, c.collector, 1e-3f) << c.b;
    EXPECT_NEAR(z("AirWalls/Bottom/Collect/Mesh") - mesh0 - c.walls, c.mesh, 1e-3f) << c.b;
    env.Release();
    engine::DestroyImmediate(group.get());
    engine::DestroyImmediate(uiCamObj.get());
  }
}

// ---- The spawn list of a layout.

TEST(TMatchPrepareTest, TargetsNormalAndRandomItemsMakeTheSpawnList) {
  engine::Random::InitState(3);
  Layout l;
  l.TargetItemId = {101, 102};
  l.TargetItemCnt = {3, 6};
  l.NormalItemId = {102, 103};
  l.NormalItemCnt = {3, 3};
  l.RandomItemId = {201, 202, 203};
  l.RandomItemCnt = {3, 3, 3};
  l.RandomItemCntRange = {0, 0, 3};
  l.RandomItemMustHold = {1, 0, 0};
  l.RandomItemIdCntMin = l.RandomItemIdCntMax = 1;
  l.LevelType = 1;
  auto r = TMatch::TMatchPrepareState::BuildLayoutResult(l);
  EXPECT_EQ(r.size(), 2u + 1u);
  EXPECT_EQ(r[102], 9) << "a target that is also a normal item spawns both counts";
  EXPECT_EQ(r.begin()->first, 101);
  l.LevelType = 2;
  r = TMatch::TMatchPrepareState::BuildLayoutResult(l);
  EXPECT_EQ(r.size(), 4u) << "exactly the forced candidate";
  EXPECT_EQ(r[201], 3);
  // A draw asking for more than the candidates takes them all, once each.
  l.RandomItemIdCntMin = l.RandomItemIdCntMax = 9;
  r = TMatch::TMatchPrepareState::BuildLayoutResult(l);
  EXPECT_EQ(r.size(), 6u);
  EXPECT_TRUE(r[203] == 3 || r[203] == 6);
}

}  // namespace
