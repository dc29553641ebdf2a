// The effect manager's lifetimes, the bonus bag and the bonus light, and the piece base's drawn-position glide.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "debug/DebugSettings.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameMain.h"
#include "match3/effects/BonusGenItemLightEffect.h"
#include "match3/effects/BonusPool.h"
#include "support/EngineTest.h"

using namespace MatchGame;

namespace {

class BoardEffectsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(3);
    nlohmann::json blocks = nlohmann::json::array();
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 2; ++y) blocks.push_back({{"x", x}, {"y", y}, {"block_type", 0}});
    nlohmann::json j = {{"x_min", 0}, {"x_max", 2}, {"y_min", 0}, {"y_max", 1}, {"color_count", 4},
                        {"max_step", 5}, {"blocks", blocks}, {"level_target", {{"201", 50}}}};
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = false;
    main->Awake();
    main->BuildBoard(ReadLayout(j.dump(), "test"));
    GoalStepManager::Instance()->Init(main->Layout());
  }
  void TearDown() override {
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
    main.reset();
    EngineTest::TearDown();
  }
  std::unique_ptr<MatchGameMain> main;
};

TEST_F(BoardEffectsTest, AnAutomaticEffectDiesInTheUpdateItsLifetimeNames) {
  GameEffectManager& eff = main->EffMng();
  auto hundred = eff.PlayEffect("Prefabs/MatchEffect/MatchItemA_Effect", engine::Vector3(1, 1, 0), 100);
  ASSERT_TRUE(hundred);
  EXPECT_EQ(hundred->layer, ConstData::EffectLayer);
  auto one = eff.PlayEffect("Prefabs/MatchEffect/MatchItemB_Effect", 0, 0, 1);
  auto none = eff.PlayEffect("Prefabs/MatchEffect/MatchItemC_Effect", 0, 0, 0);
  eff.Update();
  EXPECT_EQ(eff.AutoCount(), 1u);  // lifetimes 1 and 0 both go in the first update
  for (int i = 2; i < 100; ++i) eff.Update();
  EXPECT_EQ(eff.AutoCount(), 1u);
  eff.Update();  // the 100th
  EXPECT_EQ(eff.AutoCount(), 0u);
  // A short name is a board template.
  EXPECT_FALSE(eff.GetEffect("NoSuchEffect"));
}

TEST_F(BoardEffectsTest, TheBonusBagGivesEachTypeAsOftenAsItsWeight) {
  std::map<int32_t, int32_t> weights{{228, 3}, {229, 2}, {230, 1}, {234, 0}};
  BonusPool pool;
  pool.WeightsOverride = &weights;
  std::map<int32_t, int> drawn;
  for (int i = 0; i < 6; ++i) ++drawn[pool.GetEffect()];
  EXPECT_EQ(drawn, (std::map<int32_t, int>{{228, 3}, {229, 2}, {230, 1}}));
  EXPECT_TRUE(pool.effectTypeList.empty());
  pool.GetEffect();  // a new bag
  EXPECT_EQ(pool.effectTypeList.size(), 5u);
  std::vector<int32_t> order = pool.bonusEffList;
  ASSERT_EQ(order.size(), 7u);
  for (int32_t t : order) EXPECT_EQ(pool.GetEffectFromPool(), t);  // handed out in draw order

  // Nothing of weight 1 or more: no special, logged, and the step is still drawn for.
  std::map<int32_t, int32_t> empty{{228, 0}};
  pool.WeightsOverride = &empty;
  pool.effectTypeList.clear();
  EXPECT_EQ(pool.GetEffect(), static_cast<int32_t>(BlockType::Empty));
  EXPECT_TRUE(LogContains("BonusPool has nothing to draw"));
  EXPECT_EQ(pool.GetEffectFromPool(), static_cast<int32_t>(BlockType::Empty));
  EXPECT_EQ(pool.GetEffectFromPool(), static_cast<int32_t>(BlockType::Empty));
  EXPECT_TRUE(LogContains("BonusPool has no drawn type left"));

  LevelGlobalJson global;
  global.BonusStepRatio = "228#3,229#2,bad,228#1";
  EXPECT_EQ(global.GetBonusRatio(), (std::map<int32_t, int32_t>{{228, 1}, {229, 2}}));
  EXPECT_TRUE(LogContains("BonusStepRatio entry \"bad\""));
  global.BonusStepRatio = "";
  EXPECT_TRUE(global.GetBonusRatio().empty());
}

TEST_F(BoardEffectsTest, ABonusLightWithoutItsPieceCountsAsDoneAtOnce) {
  GameBaseObject* piece = main->GetBlock(1, 0)->GetFilledObjectFromTop();
  auto light = main->EffMng().GenManualEffect<BonusGenItemLightEffect>(BonusGenItemLightEffect::ResPath, engine::Vector3(5, 5, 0));
  ASSERT_TRUE(light);
  light->SetDest(engine::Vector3(5, 5, 0), engine::Vector3(1, 0, 0), BlockType::Bomb, piece);
  main->ReleaseGameItem(piece);
  for (int i = 0; i < 6; ++i) main->GameUpdate();
  EXPECT_TRUE(LogContains("[ Error ]m_RItem is NULL !!!!"));
  EXPECT_EQ(main->GameCloseMng().BonusGeneratedCount, 1);
  EXPECT_EQ(main->EffMng().ManualCount(), 0u);
}

TEST_F(BoardEffectsTest, ABonusLightNextToItsPieceTurnsItIntoTheSpecial) {
  GameBaseObject* piece = main->GetBlock(1, 0)->GetFilledObjectFromTop();
  main->PauseGen(true, "Test");
  auto light = main->EffMng().GenManualEffect<BonusGenItemLightEffect>(BonusGenItemLightEffect::ResPath, engine::Vector3(1.2f, 0.1f, 0));
  light->SetDest(engine::Vector3(1.2f, 0.1f, 0), engine::Vector3(1, 0, 0), BlockType::Bomb, piece);
  main->GameUpdate();  // arrives in its first logic frame
  EXPECT_EQ(main->EffMng().ManualCount(), 0u);
  for (int i = 0; i < 4; ++i) main->GameUpdate();
  GameBaseObject* now = main->GetBlock(1, 0)->GetFilledObjectFromTop();
  ASSERT_TRUE(now);
  EXPECT_EQ(now->ObjectType, BlockType::Bomb);
  EXPECT_EQ(main->GameCloseMng().BonusGeneratedCount, 1);
  for (int i = 0; i < 4; ++i) main->GameUpdate();  // the replaced piece's finish lock runs out
  main->PauseGen(false, "Test");
}

TEST_F(BoardEffectsTest, PositionGlideEndsWithinALogicFrameAndSnapsOnALongFrame) {
  GameMoveableItemOne moving(BlockType::ColorTypeA);
  moving.MoveToImmediately(engine::Vector3(0, 0, 0));
  moving.SetPos(engine::Vector3(1, 0, 0));
  moving.DrawFrame(1.0f / 60.0f);
  EXPECT_NEAR(moving.DrawnPos().x, 0.5f, 1e-4f);
  moving.DrawFrame(1.0f / 60.0f + 1e-4f);
  EXPECT_FLOAT_EQ(moving.DrawnPos().x, 1.0f);
  EXPECT_FALSE(moving.IsInMove());
  // Restarted from where it is drawn; a long frame snaps.
  moving.SetPos(engine::Vector3(1, 3, 0));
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

  EXPECT_EQ(fixed.BoardPosStr(), "0_0");
  EXPECT_TRUE(GameBaseObject::IsEffectFills(BlockType::Fly));
  EXPECT_FALSE(GameBaseObject::IsEffectFills(BlockType::ColorBall));
  EXPECT_THROW(fixed.ForceRelease(*main), std::logic_error);
  fixed.PlayAni(*main, "Click", [] {});
  EXPECT_TRUE(LogContains("Wood called play Click without animator"));
  EXPECT_FALSE(fixed.IsCurAniState("Click"));
}

TEST_F(BoardEffectsTest, AWatchdogLogsAPieceLeftOutOfNormal) {
  DebugSettings::Instance()->NotNormalWatchFrames = 5;
  GameBaseObject* piece = main->GetBlock(2, 1)->GetFilledObjectFromTop();
  piece->CurState = GameBaseObjectCurrentState::Wait;
  for (int i = 0; i < 5; ++i) main->GameUpdate();
  EXPECT_FALSE(LogContains("left in state"));
  main->GameUpdate();
  EXPECT_TRUE(LogContains(BlockTypeName(piece->ObjectType) + " at 2_1 left in state 7 for 5 logic frames"));
  piece->CurState = GameBaseObjectCurrentState::Normal;
  DebugSettings::Instance()->NotNormalWatchFrames = 300;
}

}  // namespace
