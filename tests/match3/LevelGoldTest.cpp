// The gold of a won level: settled at the win and granted to the wallet at once, then shown as coins flying from
// the bonus specials while the bonus lasts.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "support/BoardTest.h"
#include "framework/core/ConstDefine.h"
#include "economy/UserData.h"
#include "match3/MatchConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"

namespace match3_testing {
namespace {

const std::map<int32_t, int32_t> kRocketsOnly{{229, 1}};

class LevelGoldTest : public BoardScenarioTest {
 protected:
  void SetUp() override {
    BoardScenarioTest::SetUp();
    using namespace QuenlowSDK::Storage;
    records = StorageSubSystem::CreateTopLevelRecords();
    StorageManager::Instance()->Init(records);
    LevelGlobalJson global;
    global.NormalLevelCoin = 10;
    global.BonusStepDiamondRocketValue = 3;
    global.BonusStepDiamondBombValue = 5;
    global.BonusStepDiamondFlyValue = 2;
    global.BonusStepDiamondLightBallValue = 7;
    MatchConfigManager::Instance()->GlobalData() = global;
    ConstantUtil::EarnGoldCoinNumber = 0;
  }
  void PlayWon(const std::vector<std::string>& rows, int max_step) {
    Play(Level(rows, {{"220", 50}}, max_step), true);
    main->Awake();  // the arriving coins reach the board through its instance
    GoalStepManager::Instance()->RegisterFlyToPos(BlockType::GoldCoin, kTargetIcon);
    main->GameCloseMng().Pool.WeightsOverride = &kRocketsOnly;
    main->GameCloseMng().LevelTypeHook = [] { return 0; };
    main->GameCloseMng().ShowGoldTotalHook = [this](int32_t total) { shownTotal = total; };
  }
  void PlaceSpecial(BlockType bt, int x, int y) {
    if (GameBaseObject* old = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)) main->ReleaseObject(old);
    MatchDataInBlockJson data;
    data.data_content = static_cast<int32_t>(bt);
    main->Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Hold);
  }
  int32_t Wallet() const { return UserData::Instance()->GetRes(ResourceId::Diamond); }
  int32_t shownTotal = -1;
  std::vector<std::shared_ptr<QuenlowSDK::Storage::StorageBase>> records;
};

TEST_F(LevelGoldTest, WonWithNoStepLeftAndTwoRocketsPaysBasePlusBothAtOnceAndNoCoinFlies) {
  PlayWon({"OOOOO", "OOOOO", "OOOOO"}, 1);
  GoalStepManager::Instance()->OneStepOp(false);
  PlaceSpecial(BlockType::Rocket, 0, 0);
  PlaceSpecial(BlockType::Rocket, 4, 2);
  PlaceSpecial(BlockType::ColorBall, 2, 1);  // pays nothing
  const int32_t before = Wallet();
  GameClose& close = main->GameCloseMng();
  close.CalculateGoldDistribute();
  close.ShowReward();
  EXPECT_EQ(ConstantUtil::EarnGoldCoinNumber, 10 + 2 * 3);
  EXPECT_EQ(Wallet(), before + 16);
  EXPECT_EQ(shownTotal, 16);
  // Settled once: asked again, the same gold is paid from what was settled.
  close.CalculateGoldDistribute();
  EXPECT_EQ(ConstantUtil::EarnGoldCoinNumber, 16);
  bool done = false;
  main->BonusTime([&] { done = true; });
  EXPECT_TRUE(done);
  Frames(10);
  EXPECT_EQ(close.CoinsCreated(), 0);
}

TEST_F(LevelGoldTest, FiveStepsLeftWithThreeColourPiecesDrawThreeSpecialsAndTwoStepsStayUnspent) {
  PlayWon({"AOOOO", "OOBOO", "OOOOC"}, 5);
  GameClose& close = main->GameCloseMng();
  const int32_t before = Wallet();
  close.CalculateGoldDistribute();
  EXPECT_EQ(close.BonusObjs().at(BlockType::Rocket), 3);
  EXPECT_EQ(ConstantUtil::EarnGoldCoinNumber, 10 + 3 * 3);
  EXPECT_EQ(Wallet(), before + 19);
  close.ShowReward();
  EXPECT_EQ(shownTotal, -1);  // steps left: the coins count the total up
  bool done = false;
  main->BonusTime([&] { done = true; });
  for (int i = 0; i < 400 && !done; ++i) Frames(1);
  ASSERT_TRUE(done);
  EXPECT_EQ(GoalStepManager::Instance()->LeftStep(), 2);
  // Each rocket released its three coins while the bonus lasted, and every coin reached the counter.
  EXPECT_EQ(close.EffectSmashes().size(), 3u);
  EXPECT_EQ(close.CoinsCreated(), 9);
  for (int i = 0; i < 120 && close.Gold < 9; ++i) Frames(1);
  EXPECT_EQ(close.Gold, 9);
}

TEST_F(LevelGoldTest, CoinsDueAfterTheBonusTimeEndedAreNotCreated) {
  PlayWon({"OOOOO"}, 3);
  main->isBonusTime = true;
  GameClose& close = main->GameCloseMng();
  close.OnEffectSmash(engine::Vector3(1, 0, 0), BlockType::Bomb);
  main->isBonusTime = false;
  Frames(2);
  EXPECT_EQ(close.CoinsCreated(), 0);
  main->isBonusTime = true;
  close.OnEffectSmash(engine::Vector3(1, 0, 0), BlockType::Bomb);
  Frames(2);
  EXPECT_EQ(close.CoinsCreated(), 5);
  main->isBonusTime = false;
  Frames(60);
}

TEST_F(LevelGoldTest, ABonusSpecialThatLeftBeforeItsTurnStillReleasesItsCoins) {
  PlayWon({"OOOOO", "OOAOO", "OOOOO"}, 1);
  PlaceSpecial(BlockType::Rocket, 0, 2);
  PlaceSpecial(BlockType::Rocket, 4, 0);  // last from the top left
  GameBaseObject* last = main->GetBlock(4, 0)->GetFilledObjectFromTop();
  GameClose& close = main->GameCloseMng();
  close.CalculateGoldDistribute();
  bool done = false;
  main->BonusTime([&] { done = true; });
  for (int i = 0; i < 100 && !main->IsBonusWaiting(); ++i) Frames(1);
  ASSERT_TRUE(main->IsBonusWaiting());
  last->ForceRelease(*main);  // gone before its turn, as if another blast had taken it
  for (int i = 0; i < 400 && !done; ++i) Frames(1);
  ASSERT_TRUE(done);
  EXPECT_EQ(close.EffectSmashes().size(), 3u);
  EXPECT_EQ(close.CoinsCreated(), 9);
  Frames(60);
}

}  // namespace
}  // namespace match3_testing
