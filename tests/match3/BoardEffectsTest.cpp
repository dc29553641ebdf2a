// The effect manager's lifetimes, the bonus bag and the bonus light, and the piece base's drawn-position glide.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "framework/core/DebugSettings.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameMain.h"
#include "match3/effects/BonusGenItemLightEffect.h"
#include "match3/effects/BonusPool.h"
#include "match3/effects/CombineEffect.h"
#include "match3/MatchSpriteView.h"
#include "engine/core/Transform.h"
#include "match3/objects/CollectiveGameBaseObject.h"
#include "match3/objects/GameGroundItemFour.h"
#include "match3/objects/GameGroundItemOne.h"
#include "support/EngineTest.h"
#include "support/BoardTest.h"

using namespace MatchGame;

namespace {

// These tests step the game by hand and read the state after an exact number of updates, so
// lifetimes, bonus draws, glides and obstacle cells are checked to the frame. Each of the two
// fixtures builds its own game without piece views, then starts the shared goal manager from the
// finished layout. The first keeps its filled board for effects and bonus lights. The second
// empties its board, and its tests place obstacles or register collectors themselves. Effects
// advance through the effect manager's own update or through the whole game's, while glides
// advance only with the drawing time passed in.
class BoardEffectsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(3);
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = false;
    main->Awake();
    main->BuildBoard(match3_testing::Board({"...", "..."}));
    GoalStepManager::Instance()->Init(main->Layout());
  }
  void TearDown() override {
    // The ledger is read while the game still exists, so a lock that a test leaves held fails that
    // test and is printed by content.
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
    main.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<MatchGameMain> main;
};

TEST_F(BoardEffectsTest, AnAutomaticEffectDiesInTheUpdateItsLifetimeNames) {
  GameEffectManager& eff = main->EffMng();
  // The lifetime is counted in calls of Update, not in seconds.
  auto hundred = eff.PlayEffect("Prefabs/MatchEffect/MatchItemA_Effect", engine::Vector3(1, 1, 0), 100);
  ASSERT_TRUE(hundred);
  EXPECT_EQ(hundred->layer, ConstData::EffectLayer);
  auto one = eff.PlayEffect("Prefabs/MatchEffect/MatchItemB_Effect", 0, 0, 1);
  auto none = eff.PlayEffect("Prefabs/MatchEffect/MatchItemC_Effect", 0, 0, 0);
  eff.Update();
  EXPECT_EQ(eff.AutoCount(), 1u);  // lifetimes 1 and 0 both go in the first update
  // This makes 98 calls, 99 with the one above, so the effect of lifetime 100 is one update short
  // of its end.
  for (int i = 2; i < 100; ++i) eff.Update();
  EXPECT_EQ(eff.AutoCount(), 1u);
  eff.Update();  // the 100th
  EXPECT_EQ(eff.AutoCount(), 0u);
  // A short name is a board template.
  EXPECT_FALSE(eff.GetEffect("NoSuchEffect"));
}

TEST_F(BoardEffectsTest, TheCombineEffectShowsTheGivenSidesAndPlaysTheLast) {
  auto combine = main->EffMng().GetEffectObject<CombineEffect>("CombineEffect");
  ASSERT_TRUE(combine);
  auto sprite = std::make_shared<engine::Sprite>();
  // Sides given as null are hidden, here the left one. The fifth sprite is the last one given, and
  // it decides that the animator enters Down.
  combine->ShowSprite(sprite, nullptr, sprite, nullptr, sprite);
  engine::Transform* root = combine->transform();
  EXPECT_FALSE(root->Find("left")->gameObject()->activeSelf());
  EXPECT_TRUE(root->Find("right")->gameObject()->activeSelf());
  EXPECT_EQ(root->Find("center")->gameObject()->GetComponent<MatchSpriteView>()->sprite, sprite);
  auto ani = combine->gameObject()->GetComponent<engine::Animator>();
  ASSERT_TRUE(ani);
  RunFrames(1);  // a state asked for is entered in the animator's next update
  EXPECT_TRUE(ani->GetCurrentAnimatorStateInfo(0).IsName("Down"));
  // This effect was given no lifetime, so the test hands it back itself.
  main->EffMng().ReleaseEff(combine->gameObject());
}

TEST_F(BoardEffectsTest, TheBonusBagGivesEachTypeAsOftenAsItsWeight) {
  // The weights add up to 3 + 2 + 1 + 0 = 6, so six draws empty one bag exactly. A type of weight
  // 0 gets no entry and must not appear in the counts at all.
  std::map<int32_t, int32_t> weights{{228, 3}, {229, 2}, {230, 1}, {234, 0}};
  BonusPool pool;
  // The pool is given the address of the map, so the map has to stay alive for as long as the pool
  // draws from it.
  pool.WeightsOverride = &weights;
  std::map<int32_t, int> drawn;
  for (int i = 0; i < 6; ++i) ++drawn[pool.GetEffect()];
  EXPECT_EQ(drawn, (std::map<int32_t, int>{{228, 3}, {229, 2}, {230, 1}}));
  EXPECT_TRUE(pool.effectTypeList.empty());
  pool.GetEffect();  // a new bag
  // The seventh draw finds the bag empty, fills it with six entries again and takes one, which
  // leaves five.
  EXPECT_EQ(pool.effectTypeList.size(), 5u);
  // The list holds all seven draws, across both bags. It is copied first so that the expected
  // order stays fixed while the pool hands its types out.
  std::vector<int32_t> order = pool.bonusEffList;
  ASSERT_EQ(order.size(), 7u);
  for (int32_t t : order) EXPECT_EQ(pool.GetEffectFromPool(), t);  // handed out in draw order

  // Nothing of weight 1 or more: no special, logged, and the step is still drawn for.
  std::map<int32_t, int32_t> empty{{228, 0}};
  pool.WeightsOverride = &empty;
  // Five entries of the old bag are left. Without this clear the next draw would take one of them
  // and never look at the new weights.
  pool.effectTypeList.clear();
  EXPECT_EQ(pool.GetEffect(), static_cast<int32_t>(BlockType::Empty));
  EXPECT_TRUE(LogContains("BonusPool has nothing to draw"));
  // Both calls answer Empty, so a caller cannot tell from the value alone that the drawn types
  // have run out.
  EXPECT_EQ(pool.GetEffectFromPool(), static_cast<int32_t>(BlockType::Empty));
  EXPECT_EQ(pool.GetEffectFromPool(), static_cast<int32_t>(BlockType::Empty));
  EXPECT_TRUE(LogContains("BonusPool has no drawn type left"));

  LevelGlobalJson global;
  // Entries are split at commas and each one at the hash into type and weight. A type named twice
  // keeps its last weight, so 228 ends at 1 and not at 3 or 4, and the malformed entry is logged
  // and skipped without losing those after it.
  global.BonusStepRatio = "228#3,229#2,bad,228#1";
  EXPECT_EQ(global.GetBonusRatio(), (std::map<int32_t, int32_t>{{228, 1}, {229, 2}}));
  EXPECT_TRUE(LogContains("BonusStepRatio entry \"bad\""));
  global.BonusStepRatio = "";
  EXPECT_TRUE(global.GetBonusRatio().empty());
}

TEST_F(BoardEffectsTest, ABonusLightWhosePieceIsGoneOrTakenCountsAsDoneAndReleasesNothing) {
  for (bool taken : {false, true}) {
    // The first round releases the piece of this cell, so the second round needs the cell to have
    // been filled again by the updates in between.
    GameBaseObject* piece = main->GetBlock(1, 0)->GetFilledObjectFromTop();
    ASSERT_TRUE(piece);
    // Read anew in each round, because the light of the first round has already raised the count
    // by one.
    const int32_t before = main->GameCloseMng().BonusGeneratedCount;
    auto light = main->EffMng().GenManualEffect<BonusGenItemLightEffect>(BonusGenItemLightEffect::ResPath, engine::Vector3(5, 5, 0));
    ASSERT_TRUE(light);
    light->SetDest(engine::Vector3(5, 5, 0), engine::Vector3(1, 0, 0), BlockType::Bomb, piece);
    // Gone from the board, or taken by a special (a light ball's sweep) and no longer the light's to release.
    if (taken)
      piece->CurState = GameBaseObjectCurrentState::Smashing;
    else
      main->ReleaseGameItem(piece);
    // The light starts about 6.4 units from its goal, and six updates are enough for it to end in
    // both cases.
    for (int i = 0; i < 6; ++i) main->GameUpdate();
    // The light counts even though it made no special, so a count of finished lights can still
    // reach the number sent out.
    EXPECT_EQ(main->GameCloseMng().BonusGeneratedCount, before + 1) << taken;
    EXPECT_EQ(main->EffMng().ManualCount(), 0u) << taken;
    if (taken) {
      // Looking the piece up by its ID shows that the board still owns this very object.
      EXPECT_EQ(main->FindLive(piece->ID), piece) << "the light does not release a taken piece";
      piece->CurState = GameBaseObjectCurrentState::Normal;
    }
  }
  EXPECT_FALSE(LogContains("m_RItem is NULL")) << "a piece play took is no fault";
}

TEST_F(BoardEffectsTest, ABonusLightNextToItsPieceTurnsItIntoTheSpecial) {
  GameBaseObject* piece = main->GetBlock(1, 0)->GetFilledObjectFromTop();
  // The pause is taken under a name and has to be given back under the same one at the end of the
  // test.
  main->PauseGen(true, "Test");
  // The start is only about 0.22 units from the goal, close enough to arrive in one logic frame.
  auto light = main->EffMng().GenManualEffect<BonusGenItemLightEffect>(BonusGenItemLightEffect::ResPath, engine::Vector3(1.2f, 0.1f, 0));
  light->SetDest(engine::Vector3(1.2f, 0.1f, 0), engine::Vector3(1, 0, 0), BlockType::Bomb, piece);
  main->GameUpdate();  // arrives in its first logic frame
  EXPECT_EQ(main->EffMng().ManualCount(), 0u);
  for (int i = 0; i < 4; ++i) main->GameUpdate();
  // The cell is asked again because the special is a different object. The old pointer must not be
  // used from here on.
  GameBaseObject* now = main->GetBlock(1, 0)->GetFilledObjectFromTop();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->ObjectType, BlockType::Bomb);
  EXPECT_EQ(main->GameCloseMng().BonusGeneratedCount, 1);
  for (int i = 0; i < 4; ++i) main->GameUpdate();  // the replaced piece's finish lock runs out
  main->PauseGen(false, "Test");
}

TEST_F(BoardEffectsTest, PositionGlideEndsWithinALogicFrameAndSnapsOnALongFrame) {
  GameMoveableItemOne moving(BlockType::ColorTypeA);
  // Sets the drawn position at once, so that the glide below has a known start.
  moving.MoveToImmediately(engine::Vector3(0, 0, 0));
  moving.SetPos(engine::Vector3(1, 0, 0));
  // Half of the way after 1/60 s means that a whole glide takes 1/30 s.
  moving.DrawFrame(1.0f / 60.0f);
  EXPECT_NEAR(moving.DrawnPos().x, 0.5f, 1e-4f);
  // The small surplus keeps float rounding from leaving the sum of both steps just short of the
  // end.
  moving.DrawFrame(1.0f / 60.0f + 1e-4f);
  EXPECT_FLOAT_EQ(moving.DrawnPos().x, 1.0f);
  EXPECT_FALSE(moving.IsInMove());
  // Restarted from where it is drawn; a long frame snaps.
  moving.SetPos(engine::Vector3(1, 3, 0));
  // 0.1 s is three times the length of a glide, so the piece lands on its goal and does not
  // overshoot.
  moving.DrawFrame(0.1f);
  EXPECT_FLOAT_EQ(moving.DrawnPos().y, 3.0f);
  EXPECT_FALSE(moving.IsInMove());
  // A fixed piece only moves when placed.
  GameObstacle fixed(BlockType::Wood);
  fixed.SetPos(engine::Vector3(4, 4, 0));
  fixed.DrawFrame(0.1f);
  EXPECT_FLOAT_EQ(fixed.DrawnPos().x, 0.0f);
  fixed.MoveToImmediately(engine::Vector3(4, 4, 0));
  EXPECT_FLOAT_EQ(fixed.DrawnPos().x, 4.0f);

  // Placing the piece at 4, 4 changed where it is drawn, not the board cell it belongs to.
  EXPECT_EQ(fixed.BoardPosStr(), "0_0");
  EXPECT_TRUE(GameBaseObject::IsEffectFills(BlockType::Fly));
  EXPECT_FALSE(GameBaseObject::IsEffectFills(BlockType::ColorBall));
  EXPECT_THROW(fixed.ForceRelease(*main), std::logic_error);
  // A piece without an animator logs the request and carries on, where the forced release above
  // throws.
  fixed.PlayAni(*main, "Click", [] {});
  EXPECT_TRUE(LogContains("Wood called play Click without animator"));
  EXPECT_FALSE(fixed.IsCurAniState("Click"));
}

TEST_F(BoardEffectsTest, AWatchdogLogsAPieceLeftOutOfNormal) {
  // The settings object is shared by the whole process, so the limit is put back at the end of the
  // test.
  DebugSettings::Instance()->NotNormalWatchFrames = 5;
  GameBaseObject* piece = main->GetBlock(2, 1)->GetFilledObjectFromTop();
  piece->CurState = GameBaseObjectCurrentState::Wait;
  // Five updates only reach the limit. The sixth exceeds it and writes the log line, in which Wait
  // appears as the number 7.
  for (int i = 0; i < 5; ++i) main->GameUpdate();
  EXPECT_FALSE(LogContains("left in state"));
  main->GameUpdate();
  EXPECT_TRUE(LogContains(BlockTypeName(piece->ObjectType) + " at 2_1 left in state 7 for 5 logic frames"));
  piece->CurState = GameBaseObjectCurrentState::Normal;
  DebugSettings::Instance()->NotNormalWatchFrames = 300;
}

}  // namespace

namespace {

// A 4 x 6 board emptied of its fill, for obstacles placed by hand; no logic frame runs, so nothing refills it.
class GroundBasesTest : public engine::testing::EngineTest {
 protected:
  // The fill is released from the back of the object list until the list is empty, so each release
  // has to shorten the list for the loop to end. The cells themselves stay.
  void SetUp() override {
    EngineTest::SetUp();
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = false;
    main->Awake();
    main->BuildBoard(match3_testing::Board({"....", "....", "....", "....", "....", "...."}));
    while (!main->Objects().empty()) main->ReleaseObject(main->Objects().back().get());
    GoalStepManager::Instance()->Init(main->Layout());
  }
  void TearDown() override {
    main.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<MatchGameMain> main;
};

struct Collector : CollectiveGameBaseObject {
  Collector(int order, int room) : CollectiveGameBaseObject(BlockType::Window), order(order), room(room) {}
  int32_t GetOrder() const override { return order; }
  BlockType GetCollectTarget() const override { return BlockType::ColorTypeB; }
  // Answers 1 while there is room for more and 2 for the piece that fills it. With room 2 the
  // first call gives 1 and the second gives 2.
  int32_t Collect(BlockType, engine::Vector3) override { return ++taken >= room ? 2 : 1; }
  void CollectShow(BlockType) override {}
  int order, room, taken = 0;
};

TEST_F(GroundBasesTest, ASquareObstacleHoldsItsFourCellsAndFreesOnlyThose) {
  MatchDataInBlockJson anchor;
  anchor.data_content = static_cast<int32_t>(BlockType::CupBoard);
  GameGroundItemFour four(BlockType::CupBoard);
  four.Init(*main, 2, 5, anchor, GameBaseObjectAppearState::Appear);
  // The anchor is the upper left cell, and the other three lie to its right, below it and
  // diagonally between.
  for (auto [x, y] : {std::pair{2, 5}, {3, 5}, {3, 4}, {2, 4}})
    EXPECT_EQ(main->GetBlock(x, y)->GetObjectFillLayer(BlockType::CupBoard), &four) << x << "," << y;
  // The fly target is the middle of the square, (2 + 3) / 2 and (5 + 4) / 2, while the smash
  // position stays on the anchor cell.
  EXPECT_EQ(four.GetFlyToPos(), engine::Vector3(2.5f, 4.5f, 0.0f));
  EXPECT_EQ(four.GetFlySmashPos(), (std::pair<int32_t, int32_t>{2, 5}));
  four.ReleaseBoardBlocks(*main);
  EXPECT_EQ(main->GetBlock(3, 4)->GetObjectFillLayer(BlockType::CupBoard), nullptr);

  // At the edge only the cells that exist are filed and freed, the missing one logged.
  GameGroundItemFour edge(BlockType::SafeBox);
  // From 3, 0 the square would also cover x = 4 and y = -1, so only the anchor cell lies on the
  // board.
  edge.Init(*main, 3, 0, anchor, GameBaseObjectAppearState::Hold);
  EXPECT_TRUE(LogContains("Can't find block at 4 0"));
  EXPECT_EQ(main->GetBlock(3, 0)->GetObjectFillLayer(BlockType::SafeBox), &edge);
  edge.ReleaseBoardBlocks(*main);
  EXPECT_EQ(main->GetBlock(3, 0)->GetObjectFillLayer(BlockType::SafeBox), nullptr);

  MatchDataInBlockJson other = anchor;
  // A square is set up from its anchor part, and a part with another position number is reported
  // in the log.
  other.data_param = 2;
  GameGroundItemFour wrong(BlockType::Bush);
  wrong.Init(*main, 0, 3, other, GameBaseObjectAppearState::Hold);
  EXPECT_TRUE(LogContains("Generate a ground four item Bush with pos param 2"));

  GameGroundItemOne one(BlockType::Wood);
  one.Init(*main, 1, 1, anchor, GameBaseObjectAppearState::Appear);
  EXPECT_EQ(main->GetBlock(1, 1)->GetObjectFillLayer(BlockType::Wood), &one);
  EXPECT_EQ(one.GetFlyToPos(), engine::Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(GroundBasesTest, CollectiveObstaclesAreAskedByOrderUntilSatisfied) {
  GoalStepManager* goals = GoalStepManager::Instance();
  auto second = std::make_unique<Collector>(1, 5);
  auto first = std::make_unique<Collector>(0, 2);
  // Registered in the reverse of their order numbers, so the result shows that GetOrder decides
  // and not the time of registration.
  goals->RegisterCollectiveObj(second.get());
  goals->RegisterCollectiveObj(first.get());
  EXPECT_TRUE(goals->HasTarget(BlockType::ColorTypeB));
  engine::Vector3 at(0, 0, 0);
  // The first two pieces fill the collector of order 0, and the third goes on to the one of order
  // 1.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(goals->ObjectCollected(BlockType::ColorTypeB, at));
  EXPECT_EQ(first->taken, 2);
  EXPECT_EQ(second->taken, 1);
  // An obstacle that leaves the board is asked no more.
  second.reset();
  EXPECT_FALSE(goals->ObjectCollected(BlockType::ColorTypeB, at));
  // The first collector is still registered but full, so it no longer makes the colour a target.
  EXPECT_FALSE(goals->HasTarget(BlockType::ColorTypeB));
}

}  // namespace
