// The level build's colour bags under the level's difficulty profiles, the change of profile inside a level,
// and the goals as the bags see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "framework/core/StackLock.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "support/EngineTest.h"

using namespace MatchGame;
using QuenlowSDK::Storage::StorageManager;

namespace {

// Layout 40 lists profiles 1, 2 and 3 (the easiest), all of two colours; change is its "diff_change_step".
void LoadLevel(const std::string& change) {
  nlohmann::json doc = {
      {"global", nlohmann::json::array({{{"NormalLevelCoin", 20}}})},
      {"levelconfig",
       nlohmann::json::array({{{"id", 40}, {"layout", 40}, {"difficulty", "1#2#3"}, {"diff_change_step", change}}})},
      {"levelcount", nlohmann::json::array({{{"level_count", 1}, {"level_id", 40}}})},
      {"leveldifficulty",
       {{{"id", 1}, {"type", 2}, {"ratio", "50,50"}, {"upscale", 1}, {"threshold", 40}, {"fallback_ratio", "80,20"},
         {"fallback_upscale", 1}, {"fallback_threshold", 40}},
        {{"id", 2}, {"type", 2}, {"ratio", "60,40"}, {"upscale", 1}, {"threshold", 40}},
        {{"id", 3}, {"type", 2}, {"ratio", "90,10"}, {"upscale", 2}, {"threshold", 100}}}},
      {"missionchain", nlohmann::json::array()}};
  MatchConfigManager::Instance()->InitConfigsFromText(doc.dump());
  MatchGameData::Instance()->CurLevelID = 40;
}

// Three by three cells of the two colours 201 and 202, five 201 to collect; drop is the top row's extra drops.
MatchLayoutJson Layout(int max_step, const std::string& drop = "", nlohmann::json targets = {{"201", 5}}) {
  nlohmann::json blocks = nlohmann::json::array();
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) blocks.push_back({{"x", x}, {"y", y}, {"block_type", 0}, {"random_drop_data", y == 2 ? drop : ""}});
  nlohmann::json j = {{"x_min", 0}, {"x_max", 2}, {"y_min", 0}, {"y_max", 2}, {"color_count", 2}, {"color_index", 0},
                      {"max_step", max_step}, {"blocks", blocks}, {"level_target", targets}};
  return ReadLayout(j.dump(), "test");
}

class LevelDifficultyTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::InitState(3);
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
  }
  void TearDown() override {
    EXPECT_TRUE(Framework::StackLock::Ledger().empty()) << ::testing::PrintToString(Framework::StackLock::Ledger());
    main.reset();
    EngineTest::TearDown();
  }
  static QuenlowSDK::Storage::StorageM3Game* M3() { return StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>(); }
  static void SetPurchases(int n) {
    auto& records = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->IAPData().IAPRecords();
    records.Clear();
    for (int i = 0; i < n; ++i) records.Add(std::make_shared<QuenlowSDK::Storage::StoragePurchaseRecord>());
  }
  // The level as the scene builds it, without a camera entrance.
  void Start(const MatchLayoutJson& layout) {
    MatchGameData::Instance()->CurLayout = std::make_shared<MatchLayoutJson>(layout);
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = false;
    main->Awake();
    main->CreateLevel(false);
  }
  // The shares of the bag of the base colours alone, the one the fill and plain generators draw from.
  std::vector<int32_t> Shares() {
    GeneratorParam gp;
    for (BlockType b : main->GetBaseBlocks()) gp.base_blocks.push_back(static_cast<int32_t>(b));
    return main->GetRandomPool(gp)->PercentCount();
  }
  InGameLevelSubSystem& Level() { return *InGameLevelSubSystem::Instance(); }
  std::unique_ptr<MatchGameMain> main;
};

TEST_F(LevelDifficultyTest, TheBagsStartOnTheProfileTheLevelProgressChooses) {
  struct Case {
    const char* what;
    std::string change;
    int difficulty, purchases;
    bool easedAndWon;   // the first-purchase easing was applied and its level won
    bool mayChange;     // an earlier level left the change allowed
    int runOuts;
    std::vector<int32_t> shares;
    int diffId, startId, curIdent;
    bool dynamic;
  } cases[] = {
      {"the head of the list", "1#5", 1, 0, false, false, 0, {50, 50}, 1, 1, 2, false},
      {"an index past the list", "1#5", 7, 0, false, false, 0, {50, 50}, 1, 1, 3, false},
      {"change point at the start by steps", "1#30", 1, 0, false, false, 0, {60, 40}, 2, 1, 2, true},
      {"change point at the start by targets", "2#5", 1, 0, false, false, 0, {60, 40}, 2, 1, 2, true},
      {"run-outs reached", "3#2", 1, 0, false, true, 2, {60, 40}, 2, 2, 2, true},
      {"run-outs, but no bag yet allowed a change", "3#2", 1, 0, false, false, 2, {50, 50}, 1, 1, 2, false},
      {"first purchase", "1#5", 0, 1, false, false, 0, {90, 10}, 3, 3, 3, false},
      {"first purchase with the change point at the start", "1#30", 0, 1, false, false, 0, {90, 10}, 3, 3, 3, true},
      {"first purchase, eased level won", "1#5", 0, 1, true, false, 0, {50, 50}, 1, 1, 1, false},
      {"two purchases", "1#5", 0, 2, false, false, 0, {50, 50}, 1, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadLevel(c.change);
    M3()->SetCurDifficulty(c.difficulty);
    M3()->SetFailChallengeCount(c.runOuts);
    M3()->SetIsFirstPaid(c.easedAndWon);
    M3()->SetFirstPaidChangeDiffPassed(c.easedAndWon);
    SetPurchases(c.purchases);
    Level().isCanChangeDiff = c.mayChange;
    Level().TriggerDynamicDiff = !c.dynamic;  // taking the start profile sets it afresh
    Start(Layout(30));
    EXPECT_EQ(Shares(), c.shares);
    EXPECT_EQ(std::vector<int>({Level().diffId, Level().startDiffID, Level().curDiffIdent}),
              std::vector<int>({c.diffId, c.startId, c.curIdent}));
    EXPECT_EQ(Level().TriggerDynamicDiff, c.dynamic);
    EXPECT_TRUE(Level().isCanChangeDiff);
    EXPECT_EQ(main->isFirstPaid, c.purchases == 1);
  }
}

TEST_F(LevelDifficultyTest, TheChangeFiresOncePerLevelAndNotAfterTheFallBack) {
  LoadLevel("1#28");
  M3()->SetCurDifficulty(1);  // the changed profile is 2
  Start(Layout(30));
  auto& goals = *GoalStepManager::Instance();
  goals.OneStepOp(true);
  EXPECT_EQ(Shares(), (std::vector<int32_t>{50, 50}));
  goals.OneStepOp(true);  // 28 moves left: the change point
  EXPECT_EQ(Shares(), (std::vector<int32_t>{60, 40}));
  EXPECT_EQ(Level().diffId, 2);
  EXPECT_TRUE(Level().TriggerDynamicDiff);
  EXPECT_FALSE(Level().TriggerDiffcultChange());  // again at 28 left (a target shown): once per level

  // A retry builds new bags on the start profile, and the change may fire again.
  main->ReleaseAll();
  main->CreateLevel(true);
  EXPECT_EQ(Shares(), (std::vector<int32_t>{50, 50}));
  EXPECT_FALSE(Level().TriggerDynamicDiff);
  goals.OneStepOp(true);
  main->FallbackRandomPool();  // profile 1 has fall-back shares: no change for the rest of the level
  EXPECT_EQ(Shares(), (std::vector<int32_t>{80, 20}));
  EXPECT_FALSE(Level().isCanChangeDiff);
  goals.OneStepOp(true);
  EXPECT_EQ(Shares(), (std::vector<int32_t>{80, 20}));
  EXPECT_FALSE(Level().TriggerDynamicDiff);
}

TEST_F(LevelDifficultyTest, ALevelWithoutAChangePointNeverChanges) {
  LoadLevel("");
  Start(Layout(30));
  EXPECT_TRUE(LogContains("Level 40 diff_change_step is NULL"));
  EXPECT_EQ(Shares(), (std::vector<int32_t>{50, 50}));
  for (int i = 0; i < 5; ++i) GoalStepManager::Instance()->OneStepOp(true);  // each move asks, none fails
  EXPECT_EQ(Shares(), (std::vector<int32_t>{50, 50}));
  EXPECT_FALSE(Level().TriggerDynamicDiff);
}

// The generators' extra drops of a goal type stop once the board holds what the goal still needs.
TEST_F(LevelDifficultyTest, ExtraDropsOfAGoalStopAtWhatTheGoalStillNeeds) {
  LoadLevel("1#5");
  Start(Layout(30, "205_50_0", {{"205", 2}}));
  int most = 0, made = 0;
  for (int round = 0; round < 6; ++round) {
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y)
        if (GameBaseObject* p = main->GetBlock(x, y)->GetObjectFillLayer(BlockType::MatchLayer)) {
          made += p->ObjectType == BlockType::ColorTypeE;
          main->ReleaseObject(p);
        }
    for (int f = 0; f < 40; ++f) {
      main->GameUpdate();
      most = std::max(most, main->GetObjectCount(BlockType::ColorTypeE));
    }
  }
  EXPECT_GT(made, 0);
  EXPECT_LE(most, 2);
}

}  // namespace
