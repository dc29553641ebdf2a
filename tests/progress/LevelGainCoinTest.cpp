// The gold of a won level as level progress hands it to the home screen: what the level-end settlement wrote.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "economy/UserData.h"
#include "framework/core/ConstDefine.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "support/BoardTest.h"

namespace match3_testing {
namespace {

class LevelGainCoinTest : public BoardScenarioTest {
 protected:
  void SetUp() override {
    BoardScenarioTest::SetUp();
    records = QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords();
    QuenlowSDK::Storage::StorageManager::Instance()->Init(records);
    MatchConfigManager::Instance()->InitConfigs();
    ConstantUtil::EarnGoldCoinNumber = 0;
  }
  std::vector<std::shared_ptr<QuenlowSDK::Storage::StorageBase>> records;
};

TEST_F(LevelGainCoinTest, TheLastLevelsGainIsTheGoldTheSettlementPaid) {
  auto* config = MatchConfigManager::Instance();
  int32_t hard = 0;
  for (int32_t id : config->LevelIds())
    if (config->GetLevelConfig(id)->level_type == 1) {
      hard = id;
      break;
    }
  ASSERT_GT(hard, 0);
  // Won with the last step: no piece is left for a bonus, so the gold is the hard level's base.
  Play(Level({"OOOOO", "OOOOO", "OOOOO"}, {{"220", 50}}, 1));
  GoalStepManager::Instance()->OneStepOp(false);
  // Settled after the win moved the count on: the level just won is the last passed one, the hard one.
  int32_t count = 1;
  while (count < 1000 && !(config->GetLevelCountData(count) && config->GetLevelCountData(count)->level_id == hard)) ++count;
  ASSERT_LT(count, 1000);
  QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(count);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetLastLevelGainCoin(), 0);
  const int32_t before = UserData::Instance()->GetRes(ResourceId::Diamond);
  main->GameCloseMng().CalculateGoldDistribute();
  const int32_t gold = config->GlobalData()->HardLevelCoin;
  ASSERT_GT(gold, 0);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), before + gold);
  EXPECT_EQ(InGameLevelSubSystem::Instance()->GetLastLevelGainCoin(), gold);
}

}  // namespace
}  // namespace match3_testing
