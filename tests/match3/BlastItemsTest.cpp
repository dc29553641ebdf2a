// The rocket, the bomb and the fly on a real board: what they hit and when, the cells they hold, and that every
// hold is given back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "support/BoardTest.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/media/Renderer.h"
#include "framework/core/StackLock.h"
#include "match3/CrossClickMask.h"
#include "match3/objects/GameItemBomb.h"
#include "match3/objects/GameItemFly.h"
#include "match3/objects/GameItemRocket.h"

namespace match3_testing {
namespace {

using State = GameBaseObjectCurrentState;

// A piece that stays where it is put and writes down every hit: the logic frame, the hitter's id and kind.
struct Hit {
  int64_t frame;
  int32_t smash_id;
  BlockType bt;
};
struct HitSpy : GameObstacle {
  explicit HitSpy(BlockType type = BlockType::Wood) : GameObstacle(type) {}
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override { hits.push_back({main.Frame(), smash_id, bt}); }
  void CenterMatched(MatchGameMain&, BlockType bt) override { centre.push_back(bt); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override { return sim; }
  std::vector<Hit> hits;
  std::vector<BlockType> centre;
  float sim = 0.0f;
};

class BlastItemsTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    EXPECT_TRUE(Framework::StackLock::Ledger().empty());
  }
  // Goals by block type.
  void BuildWith(const std::vector<std::string>& rows, std::map<int32_t, int32_t> targets = {{201, 5}}) {
    MatchLayoutJson layout = Board(rows);
    layout.level_target = std::move(targets);
    Build(layout);
    GoalStepManager::Instance()->Init(main->Layout());
    RegisterTargetIcons(main->Layout());
  }
  // Replaces what the cell's layer holds with a spy.
  HitSpy* Spy(int x, int y, BlockType type = BlockType::Wood) {
    BoardBlock* bb = main->GetBlock(x, y);
    if (GameBaseObject* old = bb->GetObjectFillLayer(type)) main->ReleaseObject(old);
    auto spy = std::make_unique<HitSpy>(type);
    spy->Init(*main, x, y, MatchDataInBlockJson{}, GameBaseObjectAppearState::Hold);
    spy->SetID(main->Factory().GenAID());
    spy->SetAlive(true);
    return static_cast<HitSpy*>(main->AddObject(std::move(spy)));
  }
  template <typename T>
  T* Place(BlockType bt, int x, int y, int param = 0, GameBaseObjectAppearState aps = GameBaseObjectAppearState::Hold) {
    if (aps == GameBaseObjectAppearState::Hold)
      if (GameBaseObject* old = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)) main->ReleaseObject(old);
    MatchDataInBlockJson data;
    data.data_content = static_cast<int32_t>(bt);
    data.data_param = param;
    auto* piece = dynamic_cast<T*>(main->Factory().GetGameObject(data.data_content, x, y, data, aps));
    EXPECT_TRUE(piece);
    return piece;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) main->LogicUpdate();
  }
  bool Locked(int x, int y) const { return main->GetBlock(x, y)->IsLock(); }
  bool Live(const GameBaseObject* p) const {
    for (auto& o : main->Objects())
      if (o.get() == p) return true;
    return false;
  }
  // Whatever the specials took is given back once the board has settled (falls in progress hold theirs).
  void ExpectLedgerEmptyWithin(int frames) {
    for (int i = 0; i < frames && !Framework::StackLock::Ledger().empty(); ++i) Frames(1);
    EXPECT_EQ(Framework::StackLock::Ledger(), std::vector<std::string>{});
  }
};

TEST_F(BlastItemsTest, ARocketHitsCellsRoundOfFiftyThreeHundredthsPerStepAndHoldsItsLineUntilStep21) {
  // Eleven rows; the rocket on the bottom row, so its upper half crosses the whole column.
  std::vector<std::string> rows(11, "...");
  BuildWith(rows);
  std::map<int, HitSpy*> column;
  for (int y = 1; y <= 10; ++y) column[y] = Spy(1, y);
  HitSpy* beside = Spy(0, 5);
  auto* rocket = Place<GameItemRocket>(BlockType::Rocket, 1, 0, 1);
  ASSERT_TRUE(rocket->IsVertical());
  rocket->OnSmashed(*main, 0, BlockType::Rocket);  // set off between logic frames, as the board's own rockets are
  EXPECT_EQ(rocket->CurState, State::Smashing);
  for (int y = 0; y <= 10; ++y) EXPECT_TRUE(Locked(1, y)) << y;
  EXPECT_FALSE(Locked(0, 0));
  // The first update idles; counted step k is logic frame k + 1 and reaches distance round(0.53 (k - 1)).
  const std::map<int, int> stepOfDistance = {{1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 10}, {6, 12}, {7, 14}, {8, 16}, {9, 18}, {10, 19}};
  Frames(21);
  for (auto [y, spy] : column) {
    ASSERT_EQ(spy->hits.size(), 1u) << y;  // entered once, never hit twice
    EXPECT_EQ(spy->hits[0].frame, stepOfDistance.at(y) + 1) << y;
    EXPECT_EQ(spy->hits[0].smash_id, rocket->ID);
    EXPECT_EQ(spy->hits[0].bt, BlockType::Rocket);
  }
  EXPECT_TRUE(beside->hits.empty());
  EXPECT_TRUE(Locked(1, 10));  // still held after step 20
  Frames(1);                   // step 21: released, every lock lifted
  EXPECT_FALSE(Live(rocket));
  for (int y = 0; y <= 10; ++y) EXPECT_FALSE(Locked(1, y)) << y;
  ExpectLedgerEmptyWithin(60);
}

// A level that asks for rockets counts each rocket once it has fired and left, shown at once; one past the
// count is not counted again.
TEST_F(BlastItemsTest, ARocketThatFiredCountsForARocketTarget) {
  BuildWith(std::vector<std::string>(5, "..."), {{201, 5}, {229, 1}});
  auto* goals = GoalStepManager::Instance();
  for (int i = 0; i < 2; ++i) {
    auto* rocket = Place<GameItemRocket>(BlockType::Rocket, 1, 0, 1);
    rocket->OnSmashed(*main, 0, BlockType::Rocket);
    Frames(30);
    EXPECT_FALSE(Live(rocket));
    EXPECT_EQ(goals->LeftTargetCollect(BlockType::Rocket), 0) << i;
    EXPECT_EQ(goals->LeftTargetShow(BlockType::Rocket), 0) << i;
  }
  EXPECT_EQ(goals->LeftTargetCollect(BlockType::ColorTypeA), 5);
  EXPECT_FALSE(LogContains("Update Show Finish Forward"));
}

TEST_F(BlastItemsTest, APieceDroppingIntoACellARocketHasJustLeftIsHitThere) {
  BuildWith({".....", ".....", "....."});
  HitSpy* first = Spy(3, 1);
  auto* rocket = Place<GameItemRocket>(BlockType::Rocket, 2, 1, 0);
  ASSERT_FALSE(rocket->IsVertical());
  rocket->OnSmashed(*main, 0, BlockType::Rocket);
  Frames(3);  // idle, step 1 (own cell), step 2 (distance 1)
  ASSERT_EQ(first->hits.size(), 1u);
  // Something new arrives in the cell the right half just entered: the next step hits it from behind.
  HitSpy* second = Spy(3, 1);
  Frames(1);
  ASSERT_EQ(second->hits.size(), 1u);
  EXPECT_EQ(second->hits[0].frame, main->Frame());
  EXPECT_EQ(second->hits[0].smash_id, rocket->ID);
  ExpectLedgerEmptyWithin(65);
}

TEST_F(BlastItemsTest, TheSixRocketsOfTheBoardShareOneHitIdPerOrientation) {
  BuildWith({".......", ".......", ".......", ".......", "......."});
  HitSpy* farRight = Spy(6, 2);   // only the horizontal rocket of row 2 reaches it
  HitSpy* farTop = Spy(3, 4);     // only the vertical rocket of column 3
  auto* centre = Place<GameItemRocket>(BlockType::Rocket, 3, 2, 0);
  auto* other = Place<GameItemBomb>(BlockType::Bomb, 4, 2);
  const int32_t before = main->Factory().GenAID();
  main->GenSixRocket(centre, other);
  Frames(12);
  ASSERT_EQ(farRight->hits.size(), 1u);
  ASSERT_EQ(farTop->hits.size(), 1u);
  // The first fresh id goes to the vertical rockets, the second to the horizontal ones.
  EXPECT_EQ(farTop->hits[0].smash_id, before + 1);
  EXPECT_EQ(farRight->hits[0].smash_id, before + 2);
  ExpectLedgerEmptyWithin(65);
}

TEST_F(BlastItemsTest, OnlyAHitFromAPieceReachesWhatLiesUnderARocket) {
  struct Case {
    int32_t smash_id;
    size_t centre;
  };
  for (Case c : {Case{0, 0}, Case{7, 1}}) {
    BuildWith({"...", "...", "..."});
    HitSpy* under = Spy(1, 1, BlockType::Grass);
    auto* rocket = Place<GameItemRocket>(BlockType::Rocket, 1, 1, 0);
    rocket->OnSmashed(*main, c.smash_id, BlockType::Bomb);
    ASSERT_EQ(under->centre.size(), c.centre) << c.smash_id;
    if (c.centre) {
      EXPECT_EQ(under->centre[0], BlockType::Rocket);
    }
    rocket->OnSmashed(*main, c.smash_id, BlockType::Bomb);  // already firing: ignored
    EXPECT_EQ(under->centre.size(), c.centre);
    ExpectLedgerEmptyWithin(65);
  }
}

TEST_F(BlastItemsTest, RocketAndBombTakeOnlyDisappearingFromOutside) {
  BuildWith({"...", "..."});
  GameBaseObject* specials[] = {Place<GameItemRocket>(BlockType::Rocket, 0, 0), Place<GameItemBomb>(BlockType::Bomb, 2, 0)};
  for (GameBaseObject* s : specials) {
    s->SetState(State::Wait);
    EXPECT_EQ(s->CurState, State::Normal);
    s->SetState(State::Disappearing);
    EXPECT_EQ(s->CurState, State::Disappearing);
  }
  EXPECT_TRUE(LogContains("Not Allow Set Rocket Wait"));
  EXPECT_TRUE(LogContains("Not Allow Set Bomb Wait"));
}

TEST_F(BlastItemsTest, ABombClearsOneRingPerFrameHitsNewcomersInsideAndHoldsItsSquareUntilStep10) {
  BuildWith({".......", ".......", ".......", ".......", ".......", ".......", "......."});
  std::map<std::pair<int, int>, HitSpy*> spies;
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 7; ++y)
      if (x != 3 || y != 3) spies[{x, y}] = Spy(x, y);
  auto* bomb = Place<GameItemBomb>(BlockType::Bomb, 3, 3);
  bomb->Activate(*main);
  auto ring = [](std::pair<int, int> c) { return std::max(std::abs(c.first - 3), std::abs(c.second - 3)); };
  for (auto& [c, spy] : spies) EXPECT_EQ(spy->hits.size(), ring(c) == 1 ? 1u : 0u) << c.first << "," << c.second;
  for (auto& [c, spy] : spies)
    if (ring(c) <= 2) {
      EXPECT_TRUE(Locked(c.first, c.second));
    }
  EXPECT_FALSE(Locked(0, 0));
  // A newcomer inside the cleared part is hit with the next ring.
  spies.erase({2, 3});
  HitSpy* newcomer = Spy(2, 3);
  Frames(1);
  EXPECT_EQ(newcomer->hits.size(), 1u);
  for (auto& [c, spy] : spies)
    if (ring(c) == 2) {
      ASSERT_EQ(spy->hits.size(), 1u);
      EXPECT_EQ(spy->hits[0].smash_id, bomb->ID);
      EXPECT_EQ(spy->hits[0].bt, BlockType::Bomb);
    }
  // Steps 3 to 9 hit nothing and keep the square; step 10 releases it.
  spies.erase({4, 3});
  HitSpy* late = Spy(4, 3);
  Frames(7);
  EXPECT_TRUE(late->hits.empty());
  EXPECT_TRUE(Locked(1, 1));
  EXPECT_EQ(bomb->SmashFrameCount(), 9);
  Frames(1);
  EXPECT_FALSE(Live(bomb));
  EXPECT_FALSE(Locked(1, 1));
  EXPECT_FALSE(Locked(3, 3));
  for (auto& [c, spy] : spies) EXPECT_LE(spy->hits.size(), 1u);
  ExpectLedgerEmptyWithin(60);
}

TEST_F(BlastItemsTest, ABombInACornerLocksAndHitsOnlyTheBoard) {
  BuildWith({"....", "....", "....", "...."});
  HitSpy* inside = Spy(2, 2);
  auto* bomb = Place<GameItemBomb>(BlockType::Bomb, 0, 0);
  bomb->Activate(*main);
  Frames(1);
  EXPECT_EQ(inside->hits.size(), 1u);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  EXPECT_EQ(bomb->GetAffectBlocks(*main).size(), 9u);
  ExpectLedgerEmptyWithin(60);
}

TEST_F(BlastItemsTest, ABombHitByABombGoesOffInItsFifthUpdateWhicheverSideOfItsUpdateTheHitCame) {
  struct Case {
    const char* when;
    int x, y;  // the second bomb; the first is at (1, 1)
  };
  // Beside it: hit as the first bomb fires, ahead of its own update of logic frame 1. Two rows up: hit by the
  // second ring in logic frame 1, after its own update (higher rows update first).
  for (Case c : {Case{"before its update", 2, 1}, Case{"after its update", 1, 3}}) {
    BuildWith({".....", ".....", ".....", ".....", "....."});
    auto* first = Place<GameItemBomb>(BlockType::Bomb, 1, 1);
    auto* second = Place<GameItemBomb>(BlockType::Bomb, c.x, c.y);
    first->Activate(*main);
    Frames(1);
    ASSERT_EQ(second->CurState, State::Delay) << c.when;
    Frames(4);
    EXPECT_EQ(second->CurState, State::Delay) << c.when;
    Frames(1);
    EXPECT_EQ(second->CurState, State::Smashing) << c.when;
    ExpectLedgerEmptyWithin(60);
  }
}

TEST_F(BlastItemsTest, ABombUnderACoverHidesItsWick) {
  MatchLayoutJson layout = Board({"...", "..."});
  Build(layout, true);
  GoalStepManager::Instance()->Init(main->Layout());
  auto* open = Place<GameItemBomb>(BlockType::Bomb, 0, 0);
  auto* covered = Place<GameItemBomb>(BlockType::Bomb, 2, 0);
  Spy(2, 0, BlockType::Honey);
  Frames(10);
  auto wick = [](GameItemBomb* b) { return b->View->transform()->Find("image/ep_yinxian/Particle01")->gameObject()->activeSelf(); };
  EXPECT_TRUE(wick(open));
  EXPECT_FALSE(wick(covered));
}

TEST_F(BlastItemsTest, AFlyHitsItsNeighboursInItsSecondFrameAndFreesItsCellsAfterTheFifth) {
  BuildWith({".....", ".....", "....."}, {{220, 1}});
  HitSpy* target = Spy(4, 2);
  HitSpy* up = Spy(1, 2, BlockType::Vase);
  HitSpy* right = Spy(2, 1, BlockType::Vase);
  auto* fly = Place<GameItemFly>(BlockType::Fly, 1, 1);
  fly->OnSmashed(*main, 0, BlockType::Rocket);
  const std::pair<int, int> held[] = {{1, 1}, {1, 2}, {1, 0}, {2, 1}, {0, 1}};
  for (auto [x, y] : held) EXPECT_TRUE(Locked(x, y));
  EXPECT_TRUE(up->hits.empty());
  EXPECT_EQ(fly->Target(*main), target);
  Frames(1);
  ASSERT_EQ(up->hits.size(), 1u);
  EXPECT_EQ(up->hits[0].smash_id, 0);
  EXPECT_EQ(up->hits[0].bt, BlockType::Fly);
  EXPECT_EQ(right->hits.size(), 1u);
  Frames(3);  // the fifth flight frame: still held
  for (auto [x, y] : held) EXPECT_TRUE(Locked(x, y));
  Frames(1);  // given back at the start of the next logic frame
  for (auto [x, y] : held) EXPECT_FALSE(Locked(x, y));
  // It homes in and strikes its target with its own id, once.
  const int32_t id = fly->ID;
  for (int i = 0; i < 80 && Live(fly); ++i) Frames(1);
  EXPECT_FALSE(Live(fly));
  ASSERT_EQ(target->hits.size(), 1u);
  EXPECT_EQ(target->hits[0].smash_id, id);
  EXPECT_EQ(main->FlyTargetCount(), 0u);
  EXPECT_EQ(up->hits.size(), 1u);
  ExpectLedgerEmptyWithin(60);
}

TEST_F(BlastItemsTest, AFlyDroppedInHitsNoNeighboursAndHoldsNoCell) {
  BuildWith({"...", "...", "..."}, {{220, 1}});
  HitSpy* up = Spy(1, 2, BlockType::Vase);
  auto* fly = Place<GameItemFly>(BlockType::Fly, 1, 1, 0, GameBaseObjectAppearState::Appear);
  GameBaseObject* below = main->GetBlock(1, 1)->GetObjectFillLayer(BlockType::MatchLayer);
  fly->Activate(*main, BlockType::Dummy);
  EXPECT_FALSE(Locked(1, 1));
  EXPECT_FALSE(Locked(1, 2));
  EXPECT_EQ(main->GetBlock(1, 1)->GetObjectFillLayer(BlockType::MatchLayer), below);  // its cell's piece stays
  Frames(2);
  EXPECT_TRUE(up->hits.empty());
  ExpectLedgerEmptyWithin(120);
}

TEST_F(BlastItemsTest, AFlyInFlightIsDrawnOverEverythingOnTheBoardAndItsPooledViewComesBackAtItsOrder) {
  Build({"...", "...", "..."}, true);
  auto orders = [](GameBaseObject* p) {
    std::vector<int32_t> out;
    for (auto& r : p->View->GetComponentsInChildren<engine::Renderer>(true)) out.push_back(r->sortingOrder);
    return out;
  };
  auto* fly = Place<GameItemFly>(BlockType::Fly, 1, 1);
  ASSERT_TRUE(fly && fly->View);
  const std::vector<int32_t> idle = orders(fly);
  ASSERT_FALSE(idle.empty());
  for (int32_t o : idle) EXPECT_LT(o, 100);
  fly->Activate(*main, BlockType::Dummy);
  for (int32_t o : orders(fly)) EXPECT_EQ(o, 502);
  // Once it has struck, the next fly drawn from the pool idles at the template's orders.
  for (int i = 0; i < 120 && Live(fly); ++i) Frames(1);
  ASSERT_FALSE(Live(fly));
  Frames(2);
  auto* next = Place<GameItemFly>(BlockType::Fly, 1, 1);
  ASSERT_TRUE(next && next->View);
  EXPECT_EQ(orders(next), idle);
}

TEST_F(BlastItemsTest, AFlyTakesOffClockwiseThreeTimesInFourWithinFifteenDegreesFromTheSeededSource) {
  int clockwise = 0;
  const int runs = 400;
  std::vector<engine::Vector3> firstRun;
  for (int round = 0; round < 2; ++round)
    for (int seed = 1; seed <= runs; ++seed) {
      BuildWith({"......"}, {{220, 1}});
      Spy(5, 0);  // straight to the right: clockwise is down
      auto* fly = Place<GameItemFly>(BlockType::Fly, 0, 0);
      engine::Random::InitState(seed);
      fly->Activate(*main, BlockType::Dummy);
      const engine::Vector3 dir = fly->Dir();
      const float off = std::abs(std::abs(std::atan2(dir.x, std::abs(dir.y))) * 180.0f / 3.14159265f);
      EXPECT_LE(off, 15.01f) << seed;
      if (round == 0) {
        clockwise += dir.y < 0;
        firstRun.push_back(dir);
      } else {
        EXPECT_EQ(dir, firstRun[static_cast<size_t>(seed - 1)]) << "the same seed takes off the same way";
      }
    }
  EXPECT_NEAR(clockwise / static_cast<double>(runs), 0.75, 0.06);
}

TEST_F(BlastItemsTest, ABombCarryingFlyMovesItsDropPointOnlyWhenItsSpotLostMoreThanATenth) {
  BuildWith({".........", ".........", "........."}, {{220, 2}});
  // The board asks the goals which cells hold something they count.
  struct Goals : PoolRandomerHost {
    bool HasTarget(BlockType bt) const override { return GoalStepManager::Instance()->HasTarget(bt); }
  } goals;
  main->RandomerHost = &goals;
  HitSpy* best = Spy(1, 1);
  HitSpy* second = Spy(7, 1);
  best->sim = 1.0f;
  second->sim = 0.95f;
  auto* fly = Place<GameItemFly>(BlockType::Fly, 4, 1);
  fly->Activate(*main, BlockType::Bomb);
  ASSERT_EQ(fly->ExplodeTarget(), BlockType::Bomb);
  ASSERT_EQ(fly->TargetPos(), engine::Vector3(1, 1, 0));
  EXPECT_FLOAT_EQ(fly->EvaluateEffect(), 1.0f);
  // Steering starts in logic frame 4; the spot is looked at again every third steering frame. It has lost less
  // than a tenth: the fly stays with it, though the other spot is better now.
  best->sim = 0.92f;
  Frames(6);
  EXPECT_EQ(fly->TargetPos(), engine::Vector3(1, 1, 0));
  best->sim = 0.3f;
  Frames(2);
  EXPECT_EQ(fly->TargetPos(), engine::Vector3(1, 1, 0)) << "checked only every third frame";
  Frames(1);
  EXPECT_EQ(fly->TargetPos(), engine::Vector3(7, 1, 0));
  EXPECT_FLOAT_EQ(fly->EvaluateEffect(), 0.95f);
  main->RandomerHost = nullptr;
}

TEST_F(BlastItemsTest, AFlyWhoseTargetLeavesSearchesAgainAndWithNothingLeftStrikesWhateverTopsItsCell) {
  BuildWith({".......", "......."}, {{220, 2}});
  HitSpy* a = Spy(6, 1);
  auto* fly = Place<GameItemFly>(BlockType::Fly, 0, 0);
  fly->Activate(*main, BlockType::Dummy);
  ASSERT_EQ(fly->Target(*main), a);
  HitSpy* b = Spy(6, 0);
  main->ReleaseObject(a);  // gone before the fly got there
  Frames(4);               // the first steering frame
  EXPECT_EQ(fly->Target(*main), b);
  EXPECT_EQ(fly->TargetPos(), engine::Vector3(6, 0, 0));
  const int32_t id = fly->ID;
  // Now nothing is left to aim at: the search gives a free cell, which the fly strikes whatever tops it.
  main->ReleaseObject(b);
  Frames(1);
  EXPECT_EQ(fly->Target(*main), nullptr);
  const engine::Vector3 point = fly->TargetPos();
  HitSpy* stand_in = Spy(static_cast<int>(point.x), static_cast<int>(point.y), BlockType::Honey);
  for (int i = 0; i < 80 && Live(fly); ++i) Frames(1);
  EXPECT_FALSE(Live(fly));
  ASSERT_EQ(stand_in->hits.size(), 1u);
  EXPECT_EQ(stand_in->hits[0].smash_id, id);
  ExpectLedgerEmptyWithin(60);
}

TEST_F(BlastItemsTest, AGlideReachesItsPartnerInTheFourthFrameAndThenVanishesOrFires) {
  BuildWith({"....", "...."});
  auto* rocket = Place<GameItemRocket>(BlockType::Rocket, 0, 0);
  auto* bomb = Place<GameItemBomb>(BlockType::Bomb, 2, 0);
  rocket->CombineTo(*main, bomb, false, nullptr);
  EXPECT_EQ(rocket->CurState, State::Combing);
  Frames(1);
  EXPECT_EQ(rocket->LogicPos(), engine::Vector3(0.5f, 0, 0));
  main->ReleaseObject(bomb);  // where the partner was when the glide began is where it goes
  Frames(2);
  EXPECT_TRUE(Live(rocket));
  EXPECT_EQ(rocket->LogicPos(), engine::Vector3(1.5f, 0, 0));
  Frames(1);
  EXPECT_FALSE(Live(rocket));
  // A fly gliding into a rocket takes it along, oriented as the rocket was.
  auto* fly = Place<GameItemFly>(BlockType::Fly, 0, 1);
  auto* carried = Place<GameItemRocket>(BlockType::Rocket, 3, 1, 1);
  int called = 0;
  fly->CombineTo(*main, carried, true, [&] { ++called; });
  Frames(4);
  EXPECT_EQ(called, 1);
  EXPECT_EQ(fly->CurState, State::Smashing);
  EXPECT_EQ(fly->ExplodeTarget(), BlockType::Rocket);
  EXPECT_EQ(fly->BoardPosX, 3);
  // Only the fly and the light ball fire from their partner's cell.
  EXPECT_THROW(carried->OnCombineActive(*main, fly, nullptr), std::logic_error);
}

TEST_F(BlastItemsTest, ASpecialStartingToFallFromTheCellTheCrossMaskPointsAtCancelsIt) {
  BuildWith({"...", "...", "..."});
  auto mask = engine::Instantiate(engine::Resources::Load<engine::Prefab>("Prefabs/Match/CrossClickMask"));
  CrossClickMask* cm = CrossClickMask::Instance();
  ASSERT_TRUE(cm);
  int answers = 0;
  cm->ShowAt(1, 1, MaskShowParam{}, [&](GameBaseObject* picked) {
    EXPECT_EQ(picked, nullptr);
    ++answers;
  });
  Place<GameItemRocket>(BlockType::Rocket, 2, 1);
  Clear(2, 0);
  Frames(1);  // a fall elsewhere
  EXPECT_TRUE(cm->IsShowAt(1, 1));
  Place<GameItemBomb>(BlockType::Bomb, 1, 1);
  Clear(1, 0);
  Frames(1);
  EXPECT_FALSE(cm->IsShown());
  EXPECT_EQ(answers, 1);
  engine::DestroyImmediate(mask.get());
}

TEST_F(BlastItemsTest, Wait2ActiveFiresOnlyAWaitingSpecial) {
  struct Case {
    BlockType bt;
    State fired;
  };
  for (Case c : {Case{BlockType::Rocket, State::Smashing}, Case{BlockType::Bomb, State::Disappearing},
                 Case{BlockType::Fly, State::Smashing}}) {
    BuildWith({"...", "...", "..."}, {{220, 1}});
    HitSpy* beside = Spy(2, 1, BlockType::Vase);
    auto* special = Place<GameItemBase>(c.bt, 1, 1);
    special->Wait2Active(*main);
    EXPECT_EQ(special->CurState, State::Normal) << BlockTypeName(c.bt);
    special->Ready4Activate();
    EXPECT_EQ(special->CurState, State::Wait);
    special->Wait2Active(*main);
    EXPECT_EQ(special->CurState, c.fired) << BlockTypeName(c.bt);
    if (c.bt == BlockType::Bomb) {
      // A light ball's bomb only shows its blast: it hits nothing and goes 8 frames later.
      Frames(7);
      EXPECT_TRUE(Live(special));
      Frames(1);
      EXPECT_FALSE(Live(special));
      EXPECT_TRUE(beside->hits.empty());
    }
    ExpectLedgerEmptyWithin(120);
  }
}

TEST_F(BlastItemsTest, TheSameTapsGiveTheSameBlastsAtAnyFrameRate) {
  auto run = [&](float dt) {
    engine::Random::InitState(7);
    BuildWith({".......", ".......", ".......", ".......", "......."}, {{201, 5}, {220, 3}});
    std::vector<HitSpy*> spies = {Spy(6, 4), Spy(0, 4), Spy(6, 0)};
    auto* fly = Place<GameItemFly>(BlockType::Fly, 3, 2);
    Place<GameItemRocket>(BlockType::Rocket, 1, 1, 1)->Activate(*main);
    Place<GameItemBomb>(BlockType::Bomb, 5, 2)->Activate(*main);
    fly->Activate(*main, BlockType::Dummy);
    (void)fly;
    while (main->Frame() < 60) main->UpdateFrame(dt);
    std::vector<std::pair<int64_t, int32_t>> hits;  // frame and hitter, spy by spy
    for (HitSpy* s : spies)
      for (const Hit& h : s->hits)
        if (h.frame <= 60) hits.emplace_back(h.frame, h.smash_id);
    return hits;
  };
  const auto smooth = run(1.0f / 120.0f);
  const auto choppy = run(1.0f / 12.0f);
  EXPECT_GE(smooth.size(), 3u);  // the bomb's two and the fly's strike
  EXPECT_EQ(smooth, choppy);
}

}  // namespace
}  // namespace match3_testing
