// The star and level chests: stars from the share of time left, counters that keep their surplus over a
// claim, rows that repeat, the weighted pick, and a claim whose grant and counters land in one commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "triplematch/TMatchTableTesting.h"
#include "economy/ItemModel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/chest/TMatchChestModels.h"
#include "framework/core/EventDispatcher.h"
#include "triplematch/TMatchLevelData.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"

namespace {

using QuenlowSDK::Storage::StorageTMatch;
constexpr int32_t kCoin = 50001, kMagnet = 50010;

using tmatch_testing::WriteTable;

// The overlay is set and then refreshed, so the rows written here are the ones a later table read
// finds. Call it before the first read of a chest row.
void WriteChestTables(const std::string& overlay) {
  WriteTable(overlay, "tmatch_global",
             R"([{"MatchLevelWinStartRate":[30,60,100],"MatchLevelWinStartCnt":[1,2,3],
                  "StarChestUnlcok":3,"LevelChestUnlcok":5}])");
  // The rows cover three cases: a certain reward, a single entry of weight 0, and a row with a
  // threshold but no reward columns.
  WriteTable(overlay, "tmchest_starchest",
             R"([{"Star":10,"RandomRewardID1":[50001],"RandomRewardCnt1":[10],"RandomRewardPro1":[100]},
                 {"Star":20,"RandomRewardID1":[50010],"RandomRewardCnt1":[1],"RandomRewardPro1":[0]},
                 {"Star":30}])");
  // With a single row the threshold stays 5 however far the index moves. The second group names an
  // item but has an empty weight list, so it must add nothing to a reward.
  WriteTable(overlay, "tmchest_levelchest",
             R"([{"Level":5,"RandomRewardID1":[50001],"RandomRewardCnt1":[10],"RandomRewardPro1":[100],
                  "RandomRewardID2":[50010],"RandomRewardCnt2":[1],"RandomRewardPro2":[]}])");
  engine::Resources::SetOverlay(overlay);
  engine::Resources::Refresh();
}

class TMatchChestModelsTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    InitManager();
    ItemModel::Instance()->InitCfg();
    WriteChestTables(dataDir + "/overlay");
  }
  // Star() and Level() return references into the storage record, so a setter called on them
  // changes the very state the models read.
  QuenlowSDK::Storage::StorageStarChest& Star() { return Get<StorageTMatch>()->StarChest(); }
  QuenlowSDK::Storage::StorageLevelChest& Level() { return Get<StorageTMatch>()->LevelChest(); }
};

TEST_F(TMatchChestModelsTest, StarsComeFromTheShareOfTimeLeft) {
  // Against the 30, 60 and 100 bounds, 20 of 100 gives one star, 45 two and 90 three. 150 of 100
  // lies past the last bound and still gives three, and a total of zero or less gives one star.
  struct Case {
    float all, left;
    int32_t stars;
  } cases[] = {{100, 20, 1}, {100, 45, 2}, {100, 90, 3}, {100, 150, 3}, {0, 10, 1}, {-5, 10, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(TMatchStarChestModel::GetStarCnt(c.all, c.left), c.stars) << c.all << " " << c.left;
}

// Weights are percentages, and short of 100 the last entry takes the rest: a group whose weights are all 0
// still gives its last entry. Only a group without weights adds nothing.
TEST_F(TMatchChestModelsTest, AGroupShortOfAHundredGivesItsLastEntry) {
  // The fixed seed makes the 50 draws repeatable. For {0, 0} the weights sum to 0, so every draw
  // has to fall through to index 1, the last.
  engine::Random::InitState(7);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(CommonUtils::GetRandomWeightResult({0, 1}), 1);
    EXPECT_EQ(CommonUtils::GetRandomWeightResult({0, 0}), 1);
  }
  EXPECT_EQ(CommonUtils::GetRandomWeightResult({}), -1);
  // Index 1 selects the second row, whose only entry weighs 0; the magnet must come out all the
  // same.
  Star().SetCurIndex(1);
  auto star = TMatchStarChestModel::Instance()->GenerateStarChestReward();
  ASSERT_EQ(star.size(), 1u);
  EXPECT_EQ(star[0].id, kMagnet);
  EXPECT_EQ(star[0].cnt, 1);
  // The coin group is certain and the magnet group has no weights, so exactly one reward is
  // expected rather than two.
  auto level = TMatchLevelChestModel::Instance()->GenerateLevelChestReward();
  ASSERT_EQ(level.size(), 1u);
  EXPECT_EQ(level[0].id, kCoin);
}

TEST_F(TMatchChestModelsTest, AClaimKeepsTheSurplusAndRowsWrap) {
  auto* model = TMatchStarChestModel::Instance();
  // Twelve stars against a threshold of 10: the claim takes off 10, leaves 2 and steps the index
  // to 1. The next threshold is 20, so the same rewards offered again are refused and the coins
  // stay at 10.
  Star().SetTotalStars(12);
  EXPECT_TRUE(model->IsFull());
  EXPECT_EQ(model->Threshold(), 10);
  auto rewards = model->GenerateStarChestReward();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_TRUE(model->Claim(rewards));
  EXPECT_EQ(Star().TotalStars(), 2);
  EXPECT_EQ(Star().CurIndex(), 1);
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10);
  EXPECT_FALSE(model->Claim(rewards));  // 2 of 20: not full
  EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10);

  // Three rows repeat, so index 5 reads row 5 mod 3 = 2, counted from zero.
  Star().SetCurIndex(5);
  EXPECT_EQ(model->Threshold(), 30);  // the third row of three
  Star().SetCurIndex(-1);
  EXPECT_EQ(model->Threshold(), 10);  // a damaged index reads as the first row
}

TEST_F(TMatchChestModelsTest, WonLevelsFillTheChestsAndTheLevelChestStartsOnItsUnlockLevel) {
  Get<StorageTMatch>()->SetMainLevel(5);
  auto* levels = TMatchLevelChestModel::Instance();
  // The mode model's start sets the chest going, before any lobby entrance reads it; a lobby entry does not.
  TMatchModel::Instance()->Init();
  EXPECT_EQ(Level().TotalLevel(), 1);
  // Back to 0, so that a count added by the chest model's own Init would show.
  Level().SetTotalLevel(0);
  levels->Init();
  EXPECT_EQ(Level().TotalLevel(), 0);
  levels->Release();
  Level().SetTotalLevel(1);
  auto data = std::make_shared<TMatchLevelData>();
  data->win = true;
  data->LastTimes = 50;
  // Two result steps arrive for the same won level, yet the count rises only from 1 to 2: a level
  // must not be counted once per step.
  levels->OnTMatchResultExecute(TMatch::TMatchResultExecuteEvent(data, TMatch::TMatchResultExecuteType::Last));
  levels->OnTMatchResultExecute(TMatch::TMatchResultExecuteEvent(data, TMatch::TMatchResultExecuteType::Star));
  EXPECT_EQ(Level().TotalLevel(), 2);
  // Threshold 5, 2 won, main level 40: the chest fills at level 43.
  Get<StorageTMatch>()->SetMainLevel(40);
  EXPECT_EQ(levels->TargetLevel(), 43);

  auto* stars = TMatchStarChestModel::Instance();
  // 45 of 100 seconds left is worth two stars. The lost level with the same times returns 0 and
  // leaves the total at 2.
  EXPECT_EQ(stars->AddLevelResult(100, 45, true), 2);
  EXPECT_EQ(stars->AddLevelResult(100, 45, false), 0);
  EXPECT_EQ(Star().TotalStars(), 2);
  // Compared as a difference, so star items already held at this point do not matter.
  const int32_t before = ItemModel::Instance()->GetNum(TMatchStarChestModel::kTMStar);
  stars->OnTMatchResultExecute(TMatch::TMatchResultExecuteEvent(data, TMatch::TMatchResultExecuteType::Star));
  EXPECT_EQ(ItemModel::Instance()->GetNum(TMatchStarChestModel::kTMStar), before + 1);  // no layout: 1 star
}

TEST_F(TMatchChestModelsTest, TheStarChestListensFromTheModeModelsStartToItsReleaseWhateverTheLobbyDoes) {
  ItemModel::Instance()->InitCfg();
  auto data = std::make_shared<TMatchLevelData>();
  data->win = true;
  auto stars = [] { return ItemModel::Instance()->GetNum(TMatchStarChestModel::kTMStar); };
  auto sendStar = [&] {
    auto evt = std::make_shared<TMatch::TMatchResultExecuteEvent>(data, TMatch::TMatchResultExecuteType::Star);
    // The type is replaced by the name the chest listener is registered under, as the dispatcher
    // routes by type. The dispatch result tells whether anyone listens, and one frame is run so
    // the queued event is delivered before the stars are read.
    evt->type = TMatchLobbyTaskSystem::kChestResultExecute;
    const bool heard = Framework::EventDispatcher::Instance()->DispatchEvent(evt);
    RunFrames(1);
    return heard;
  };
  TMatchModel::Instance()->Init();
  // A repeated Init must not register a second listener, or the first event below would give two
  // stars instead of one.
  TMatchModel::Instance()->Init();  // the loading step's second call
  EXPECT_TRUE(sendStar());
  EXPECT_EQ(stars(), 1) << "one listener: one star for a won level without layout";
  TMatchLobbyTaskSystem::Instance()->Release();  // a lobby visit ends
  EXPECT_TRUE(sendStar());
  EXPECT_EQ(stars(), 2) << "leaving the lobby does not stop the star chest";
  TMatchModel::Instance()->Release();
  EXPECT_FALSE(sendStar()) << "the mode model's release stops it";
  EXPECT_EQ(stars(), 2);
}

class TMatchChestKillTest : public storage_testing::StorageTest {};

TEST_F(TMatchChestKillTest, AKillAroundAClaimLosesNeitherTheItemsNorTheChestsStep) {
  int32_t last = 0;
  KillWhileWriting(
      20, 20261231,
      [&](const std::function<void()>& ready) {
        InitManager();
        ItemModel::Instance()->InitCfg();
        WriteChestTables(dataDir + "/overlay");
        auto* model = TMatchLevelChestModel::Instance();
        // Signalled only after tables and models are set up, so the kills are aimed at the claim
        // loop.
        ready();
        for (;;) {
          auto& chest = Get<StorageTMatch>()->LevelChest();
          // Adding exactly one threshold makes every claim full. A kill between this line and the
          // claim merely leaves 5 surplus levels, which the check does not depend on.
          chest.SetTotalLevel(chest.TotalLevel() + 5);
          model->Claim(model->GenerateLevelChestReward());
        }
      },
      [&](int round) {
        ItemModel::Instance()->InitCfg();
        int32_t index = Get<StorageTMatch>()->LevelChest().CurIndex();
        // Each claim grants 10 coins and moves the index by one, so three claims must read back as
        // 30 coins and index 3. Any other ratio means the grant and the step were stored apart.
        EXPECT_EQ(ItemModel::Instance()->GetNum(kCoin), 10 * index) << "round " << round;
        // Equality is allowed, since a round may be killed before a new claim is stored; going
        // backwards would mean a stored claim was lost.
        EXPECT_GE(index, last) << "round " << round;
        last = index;
      },
      200000);
  // Without one stored claim the rounds would pass on 0 coins and index 0 alone.
  EXPECT_GT(last, 0);
}

}  // namespace
