// The in-level boosters in a headless level: each of the six takes effect and is paid once, the magnet's
// target by remainders and slots, the lightning's triples, who pays, and routines that end with their level.
#include <algorithm>

#include "triplematch/TMatchLevelFixture.h"
#include "analytics/QLBI.h"
#include "economy/ItemModel.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/level/TMatchBoosterSystem.h"
#include "triplematch/TMatchSettlementModel.h"
#include "triplematch/level/TMatchGoldenHatterSystem.h"
#include "triplematch/level/TMatchNormalLevelController.h"
#include "triplematch/level/TMatchPruchaseBoostSystem.h"

namespace {
using namespace tmatch_testing;

class TMatchBoosterTest : public TMatchLevelTest {
 protected:
  void SetUp() override {
    TMatchLevelTest::SetUp();
    ItemModel::Instance()->InitCfg();
    TMatchModel::Instance()->Init();
    Framework::EventDispatcher::Instance()->AddEventListener(TMatchEventName::USE_BOOST, listener);
  }
  // A level with its head-up logic running, as the level state opens it before the host.
  void Enter(std::vector<int32_t> targetIds, std::vector<int32_t> targetCnts, std::vector<int32_t> normalIds,
             std::vector<int32_t> normalCnts) {
    TMatchMainModel::Instance()->Open();
    auto layout = std::make_shared<Layout>();
    layout->Id = 9002;
    layout->LevelType = 1;
    layout->LevelTimes = 100;
    layout->TargetItemId = std::move(targetIds);
    layout->TargetItemCnt = std::move(targetCnts);
    layout->NormalItemId = std::move(normalIds);
    layout->NormalItemCnt = std::move(normalCnts);
    EnterLayout(layout);
  }
  static void Use(int32_t id) {
    TMatch::GameItemUseEvent use(id);
    Framework::EventDispatcher::Instance()->DispatchEventImmediately(use);
  }
  static TMatchBoosterSystem* Boosters() { return TMatchBoosterSystem::Instance(); }
  static TMatchMainModel* Hud() { return TMatchMainModel::Opened(); }
  static float LastTimes() { return TMatchSystem::LevelController->LevelData()->LastTimes; }
  static int CountState(int32_t id, OperStateType state) {
    const auto& items = TMatchItemSystem::Instance()->Items();
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const auto& it) {
      return it->Id() == id && it->OperState() == state;
    }));
  }
  static size_t ItemsUsedSent() {
    const auto& sent = QLBI::SentGameEvents();
    return std::count_if(sent.begin(), sent.end(),
                         [](const auto& e) { return e.type == GameEventType::GameEventMatchItemUsed; });
  }
  static int Held(int32_t id) { return ItemModel::Instance()->GetNum(id); }
};

TEST_F(TMatchBoosterTest, AllSixBoostersTakeEffectAndEachIsPaidOnce) {
  for (int32_t id = 50010; id <= 50015; ++id) ItemModel::Instance()->Add(id, 1);
  Enter({101}, {6}, {102, 103}, {3, 3});
  ASSERT_EQ(Hud()->Tasks().size(), 1u);

  // Magnet: six to go leaves remainder 0, so it takes three of the first task.
  Use(50010);
  EXPECT_TRUE(Boosters()->magneting);
  RunFor(1.1f);
  EXPECT_FALSE(Boosters()->magneting);
  EXPECT_EQ(Hud()->Tasks()[0].cnt, 3);
  EXPECT_EQ(Held(50010), 0);

  // Broom: the item in the collector goes back into the scene.
  Tap(102);
  RunFor(0.3f);
  ASSERT_EQ(CountState(102, OperStateType::Scene), 2);
  Use(50011);
  RunFor(0.6f);
  EXPECT_EQ(CountState(102, OperStateType::Scene), 3);
  EXPECT_EQ(SlotIds(), std::vector<int32_t>(7, 0));
  EXPECT_TRUE(Boosters()->brooming) << "until 3 s after the use";
  RunFor(2.6f);
  EXPECT_FALSE(Boosters()->brooming);

  // Windmill: every scene item is pushed.
  auto* item = TMatchItemSystem::Instance()->Items().back().get();
  Vector3 before = item->Obj()->transform()->position();
  Use(50012);
  EXPECT_TRUE(Hud()->windmillEffect);
  RunFor(1.1f);
  EXPECT_FALSE(Boosters()->windmilling);
  EXPECT_FALSE(Hud()->windmillEffect);
  EXPECT_GT((item->Obj()->transform()->position() - before).magnitude(), 1e-3f);

  // Frozen: the countdown stands still for its seconds (10 in the item table).
  float left = LastTimes();
  Use(50013);
  EXPECT_TRUE(Hud()->IsFrozen());
  RunFor(2.0f);
  EXPECT_FLOAT_EQ(LastTimes(), left);

  // Lightning: the two non-target kinds go as two triples, one strike every 250 ms; targets stay.
  Use(50014);
  RunFor(2.0f);
  EXPECT_EQ(CountState(102, OperStateType::Scene) + CountState(103, OperStateType::Scene), 0);
  EXPECT_EQ(TMatchItemSystem::Instance()->CollectItems().size(), 9u) << "one magnet triple and six struck";
  EXPECT_EQ(CountState(101, OperStateType::Scene), 3);

  // Clock: its seconds (30) are added.
  left = LastTimes();
  Use(50015);
  EXPECT_FLOAT_EQ(LastTimes(), left + 30.0f);
  Frame(1.0f / 60);

  for (int32_t id = 50010; id <= 50015; ++id) EXPECT_EQ(Held(id), 0) << id;
  EXPECT_EQ(Count(TMatchEventName::USE_BOOST), 6);
  EXPECT_EQ(ItemsUsedSent(), 6u);
  const auto& last = QLBI::SentGameEvents().back();
  EXPECT_EQ(last.data[0], std::to_string(kLevel));
  EXPECT_EQ(last.data[1], "50015");
  EXPECT_EQ(last.data[3], "101:3,");
}

// The golden hatter's bonus items, collected in the level, are a lightning and a clock of their own: nothing is
// held or paid, and each takes effect by the shipped item table.
TEST_F(TMatchBoosterTest, TheGoldenHatterBonusItemsStrikeAndAddTimeWithoutBeingHeld) {
  Enter({101}, {6}, {102, 103}, {3, 3});
  ASSERT_EQ(Held(50022), 0);
  Use(50022);
  RunFor(1.0f);
  EXPECT_EQ(CountState(102, OperStateType::Scene) + CountState(103, OperStateType::Scene), 3) << "one triple struck";
  const float left = LastTimes();
  Use(50023);
  EXPECT_GT(LastTimes(), left) << "the clock bonus added no time";
  Frame(1.0f / 60);
  EXPECT_EQ(Count(TMatchEventName::USE_BOOST), 2);
}

TEST_F(TMatchBoosterTest, MagnetTargetFollowsRemaindersThenTheLowestSlot) {
  Enter({101, 102}, {6, 6}, {}, {});
  Tap(102);
  Tap(101);
  RunFor(0.3f);
  ASSERT_EQ(SlotIds()[0], 102);
  ASSERT_EQ(SlotIds()[1], 101);
  struct Case {
    int32_t cnt101, cnt102, id, cnt;
  } cases[] = {
      {7, 5, 101, 1},  // remainder 1 wins wherever it stands
      {6, 5, 102, 2},  // then remainder 2
      {6, 3, 102, 3},  // otherwise three of the kind in the lowest slot
  };
  for (const auto& c : cases) {
    auto& tasks = Hud()->Tasks();
    tasks[0].cnt = c.cnt101;
    tasks[1].cnt = c.cnt102;
    int32_t id = 0, cnt = 0;
    Boosters()->GetMagnetInfo(id, cnt);
    EXPECT_EQ(id, c.id) << c.cnt101 << "/" << c.cnt102;
    EXPECT_EQ(cnt, c.cnt) << c.cnt101 << "/" << c.cnt102;
  }
  Hud()->Tasks().clear();
  int32_t id = 0, cnt = 0;
  Boosters()->GetMagnetInfo(id, cnt);
  EXPECT_EQ(id, 0);
  EXPECT_FALSE(Boosters()->CanUseMagnetIgnoreInterval()) << "no target, no magnet";
}

TEST_F(TMatchBoosterTest, LightningTakesSixOfOneKindAsTwoTriplesAndNeverATarget) {
  Enter({101}, {3}, {102}, {6});
  auto triples = Boosters()->ChooseLightingTriples(3);
  ASSERT_EQ(triples.size(), 2u);
  for (const auto& triple : triples)
    for (const auto& item : triple) EXPECT_EQ(item->Id(), 102);
  EXPECT_EQ(CountState(102, OperStateType::Exploed), 6);
  EXPECT_EQ(CountState(101, OperStateType::Scene), 3);
}

TEST_F(TMatchBoosterTest, OnlyResourceIdsArePaidAndAnUnheldOneDoesNothing) {
  Enter({101}, {3}, {102, 103}, {3, 3});
  // Not held: nothing is used and nothing is reported.
  Use(50010);
  RunFor(0.1f);
  EXPECT_FALSE(Boosters()->magneting);
  EXPECT_EQ(ItemsUsedSent(), 0u);
  // An unlimited clock is used without taking one.
  ItemModel::Instance()->Add(50015, 1);
  ItemModel::Instance()->AddDuration(50015, 600, false);
  float left = LastTimes();
  Use(50015);
  EXPECT_FLOAT_EQ(LastTimes(), left + 30.0f);
  EXPECT_EQ(Held(50015), 1);
  // A wrapper item outside the resource ids starts the routine of the kind it names, unpaid.
  ASSERT_FALSE(TMatchModel::IsHaveResourceId(50016));
  Use(50016);
  Frame(1.0f / 60);
  EXPECT_EQ(Count(TMatchEventName::USE_BOOST), 2);
  EXPECT_EQ(ItemsUsedSent(), 2u);
}

TEST_F(TMatchBoosterTest, RoutinesStopAfterTheLevelIsReleased) {
  ItemModel::Instance()->Add(50011, 1);
  Enter({101}, {3}, {102}, {3});
  Tap(102);
  RunFor(0.3f);
  Use(50011);
  auto* released = Boosters();
  Hud()->Close();
  host->Exit();
  host.reset();
  events.clear();
  RunFrames(120);
  EXPECT_EQ(Count(TMatchEventName::TRIPLE), 0) << "the broom never swept the released level";
  EXPECT_TRUE(released->brooming) << "its flag stays as it was";
  EXPECT_FALSE(released->Enable);
}
TEST_F(TMatchBoosterTest, AStreakOfFiveDropsTheHighestRowReachedAndTheSwitchedOnClockFiresAfterASecond) {
  auto* record = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>();
  record->SetMainLevel(20);
  record->GlodenHatter().SetWinningStreakCnt(5);
  record->LevelBoost().SetUseClock(true);
  ItemModel::Instance()->Add(50015, 1);
  const auto* row = TMatchModel::Instance()->GetGlodenHatterByTimes(5);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Times, 4) << "rows 2, 4 and 7: the last one at most 5";
  EXPECT_EQ(TMatchModel::Instance()->GetGlodenHatterByTimes(1), nullptr);
  TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel = 3;

  Enter({101}, {3}, {102}, {3});
  EXPECT_EQ(TMatchPruchaseBoostSystem::Instance()->RetainPurchaseCntInSingleLevel, 0) << "zero at every entry";
  EXPECT_EQ(TMatchGoldenHatterSystem::Instance()->GoldenHatterMarkValue, 5);
  EXPECT_EQ(record->GlodenHatter().WinningStreakCnt(), 0) << "lost unless this level is won";
  EXPECT_EQ(CountState(901, OperStateType::Scene), 1);
  EXPECT_EQ(CountState(902, OperStateType::Scene), 1);
  EXPECT_EQ(Count(TMatchEventName::USE_BOOST), 1) << "the clock, once";
  EXPECT_EQ(Held(50015), 0);
  EXPECT_GT(LastTimes(), 100.0f) << "30 s were added";

  TMatch::Dispatch(TMatchEventName::WIN);
  RunFrames(1);
  EXPECT_EQ(record->GlodenHatter().WinningStreakCnt(), 6);
}
// Every item lying in the scene is inside the field's bounds: none over the tray or the booster bar below it.
void ExpectAllInTheField(const char* after) {
  const auto* env = TMatchEnvSystem::Instance();
  for (const auto& item : TMatchItemSystem::Instance()->Items()) {
    if (item->OperState() != OperStateType::Scene) continue;
    const Vector3 p = item->Obj()->transform()->position();
    EXPECT_TRUE(p.x >= env->SceneBoundMin.x && p.x <= env->SceneBoundMax.x && p.y >= env->SceneBoundMin.y &&
                p.y <= env->SceneBoundMax.y && p.z >= env->SceneBoundMin.z && p.z <= env->SceneBoundMax.z)
        << "after " << after << " item " << item->Id() << " rests at (" << p.x << ", " << p.y << ", " << p.z << ")";
  }
}

// The space-out revive's broom and the broom booster throw the tray's items back: each flies over the
// collector's wall and comes to rest in the field by itself, none needing the level's reset into the bounds.
TEST_F(TMatchBoosterTest, ItemsThrownBackByTheReviveAndTheBroomComeToRestInTheField) {
  std::vector<std::string> lines;
  engine::testing::CaptureSdkLog(lines);
  std::function<void(bool)> answer;
  TMatchLevelWindows::Served().openRevive = [&](uint32_t, std::function<void(bool)> handleClick) {
    answer = std::move(handleClick);
    return true;
  };
  ItemModel::Instance()->Add(50011, 1);
  Enter({101}, {3}, {102, 103, 104, 105, 106, 107, 108}, {3, 3, 3, 3, 3, 3, 3});
  for (int32_t id : {102, 103, 104, 105, 106, 107, 108}) {
    Tap(id);
    RunFor(0.1f);
  }
  RunFor(0.3f);
  ASSERT_GE(Count(TMatchEventName::SPACEOUT), 1);
  ASSERT_TRUE(answer) << "the space-out offered its revive";
  TMatchSettlementModel::Revive row;
  ASSERT_EQ(TMatchSettlementModel::Continue(2, true, &row), TMatchSettlementModel::ContinueResult::Continued);
  TMatchSettlementModel::ApplyRevive(row);
  answer(true);
  RunFor(3.5f);
  EXPECT_EQ(SlotIds(), std::vector<int32_t>(7, 0));
  ExpectAllInTheField("the revive");

  for (int32_t id : {102, 103, 104, 105, 106}) {
    Tap(id);
    RunFor(0.1f);
  }
  RunFor(0.3f);
  Use(50011);
  RunFor(3.5f);
  EXPECT_EQ(SlotIds(), std::vector<int32_t>(7, 0));
  ExpectAllInTheField("the broom");
  RunFor(3.0f);  // a keep-in-bound sweep falls in here
  for (const auto& line : lines) EXPECT_EQ(line.find("not in SceneBound"), std::string::npos) << line;
}

// An item thrown back from its slot leaves mostly upwards (x, 2, 0.25), towards the middle from an end slot.
TEST_F(TMatchBoosterTest, AThrowFromTheTrayGoesUpAndTowardsTheMiddle) {
  Enter({101}, {3}, {102}, {3});
  Tap(102);
  RunFor(0.5f);
  auto item = TMatchCollectorSystem::Instance()->CollectItems()[0];
  ASSERT_NE(item, nullptr);
  struct Case {
    int32_t slot;
    float sign;  // of x: 1 never to the left, -1 never to the right
  } cases[] = {{0, 1.0f}, {6, -1.0f}, {0, 1.0f}, {6, -1.0f}};
  for (const auto& c : cases) {
    item->body()->SetVelocity(Vector3::zero());
    item->Retract(c.slot);
    Frame(0.02f);
    const Vector3 v = item->body()->velocity();
    EXPECT_GT(v.y, 5.0f) << c.slot;
    EXPECT_NEAR(v.z / v.y, 0.125f, 0.02f) << c.slot;
    EXPECT_GE(v.x * c.sign, 0.0f) << c.slot;
  }
}
}  // namespace

