// The shipped level tables as level progress reads them: every part of the global row, the ladder and the layouts
// it reaches, the mission chains; a new player's start profile; and the in-level change of each trigger type on
// the shipped rows, built on the levels' real layouts.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/tables/MainDataConfigManager.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchLayoutJson.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "support/EngineTest.h"

using namespace MatchGame;
using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageManager;
namespace fs = std::filesystem;

namespace {

class ShippedLevelTablesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    Config()->InitConfigs();
    Level().Init();
  }
  void TearDown() override {
    main.reset();
    EngineTest::TearDown();
  }
  static MatchConfigManager* Config() { return MatchConfigManager::Instance(); }
  static InGameLevelSubSystem& Level() { return *InGameLevelSubSystem::Instance(); }
  static StorageM3Game* M3() { return StorageManager::Instance()->GetStorage<StorageM3Game>(); }
  // The ladder's level rows by level count, up to the first count without a row.
  static std::vector<const LevelConfigJson*> Ladder() {
    std::vector<const LevelConfigJson*> rows;
    for (int32_t count = 1;; ++count) {
      const LevelCountJson* position = Config()->GetLevelCountData(count);
      if (!position) break;
      rows.push_back(Config()->GetLevelConfig(position->level_id));
    }
    return rows;
  }
  // The level of `layout` as the scene builds it, without views.
  void Start(int32_t layout) {
    main.reset();
    MatchGameData::Instance()->SetLevelLayout(layout);
    ASSERT_NE(MatchGameData::Instance()->CurLayout, nullptr) << layout;
    main = std::make_unique<MatchGameMain>();
    main->Factory().MakeViews = false;
    main->Awake();
    main->CreateLevel(false);
  }
  std::unique_ptr<MatchGameMain> main;
};

TEST_F(ShippedLevelTablesTest, TheTablesHoldEveryPartAndReachEveryShippedLayout) {
  ASSERT_TRUE(Config()->GlobalData());
  const LevelGlobalJson& global = *Config()->GlobalData();
  // Two chains in rotation, each with its days and its three texts.
  ASSERT_EQ(global.MissionChains.size(), 2u);
  ASSERT_GE(global.MissionChainLastDay.size(), 2u);
  for (size_t i = 0; i < global.MissionChains.size(); ++i) {
    const int32_t chain = global.MissionChains[i];
    EXPECT_GT(global.MissionChainLastDay[i], 0) << chain;
    EXPECT_FALSE(global.GetMissionChainStr(chain).empty()) << chain;
    EXPECT_FALSE(global.GetMissionChainHelpStr(chain).empty()) << chain;
    EXPECT_FALSE(global.GetMissionChainLoseStr(chain).empty()) << chain;
  }
  // The win challenge grows by one pre-level item a streak step.
  EXPECT_EQ(global.WinChallengeLevel1.size(), 1u);
  EXPECT_EQ(global.WinChallengeLevel2.size(), 2u);
  EXPECT_EQ(global.WinChallengeLevel3.size(), 3u);
  // Three continue prices, rising, the last with extra pieces.
  ASSERT_EQ(global.AddFiveStepCosts, (std::vector<int32_t>{900, 1900, 2900}));
  EXPECT_TRUE(global.GetAddFiveStepExtra(0).empty());
  EXPECT_EQ(global.GetAddFiveStepExtra(2), (std::vector<int32_t>{234}));
  EXPECT_FALSE(global.GetBonusRatio().empty());

  // The ladder: some ids differ from their counts; every level type and trigger type is played.
  const auto ladder = Ladder();
  ASSERT_GE(ladder.size(), 30u);
  bool idApart = false;
  std::set<int32_t> types, triggers, reached, profiles;
  for (size_t i = 0; i < ladder.size(); ++i) {
    ASSERT_NE(ladder[i], nullptr) << "count " << i + 1;
    idApart = idApart || ladder[i]->id != static_cast<int32_t>(i + 1);
    types.insert(ladder[i]->level_type);
    for (int32_t layout : {ladder[i]->layout, ladder[i]->layout_failure}) {
      if (layout <= 0) continue;
      reached.insert(layout);
      // The layout's own row drives its difficulty and its trigger.
      const LevelConfigJson* row = Config()->GetLevelConfig(layout);
      ASSERT_NE(row, nullptr) << "layout " << layout;
      int32_t type = 0, value = 0;
      row->GetDiffChangeData(type, value);
      triggers.insert(type);
      EXPECT_GT(value, 0) << "layout " << layout;
      for (int32_t diff : row->LevelDiff) {
        EXPECT_NE(Config()->GetDifficultyConfig(diff), nullptr) << layout;
        profiles.insert(diff);
      }
    }
    if (ladder[i]->failure_count > 0) { EXPECT_GT(ladder[i]->layout_failure, 0) << ladder[i]->id; }
  }
  EXPECT_TRUE(idApart);
  EXPECT_EQ(types, (std::set<int32_t>{0, 1, 2}));
  EXPECT_EQ(triggers, (std::set<int32_t>{1, 2, 3}));
  std::set<int32_t> shipped;
  for (const auto& entry : fs::directory_iterator(fs::path(HALVORY_ASSETS_DIR) / "Configs/LevelLayout"))
    shipped.insert(std::stoi(entry.path().stem().string()));
  EXPECT_EQ(reached, shipped) << "every shipped layout is played, as a level or as its easier remake";
  EXPECT_GE(profiles.size(), 3u);

  // Two chains of three missions, each paying real bonus rows under an icon that exists.
  for (int32_t chain : global.MissionChains) {
    const auto* missions = Config()->GetMissionChain(chain);
    ASSERT_NE(missions, nullptr) << chain;
    ASSERT_EQ(missions->size(), 3u) << chain;
    for (const MissionChainJson& m : *missions) {
      EXPECT_FALSE(m.conds.empty()) << chain << " " << m.order;
      EXPECT_FALSE(m.reward.empty()) << chain << " " << m.order;
      // A chest window lays out two, four or five rewards.
      if (m.reward.size() > 1) { EXPECT_TRUE(m.reward.size() == 2 || m.reward.size() == 4 || m.reward.size() == 5) << chain; }
      for (int32_t bonus : m.reward)
        EXPECT_NE(Quenlow::MainDataConfigManager::Instance()->GetBonus(bonus), nullptr) << chain << " " << m.order;
      EXPECT_NE(m.GetRewardSprite(), nullptr) << chain << " " << m.order;
      EXPECT_NE(m.GetCondSprite(), nullptr) << chain << " " << m.order;
    }
  }
  // Nothing warned but the lookup that ends the ladder.
  for (const auto& line : log)
    if (line.type != engine::LogType::Log) {
      EXPECT_NE(line.text.find("Can't find data for level count"), std::string::npos) << line.text;
    }
}

TEST_F(ShippedLevelTablesTest, ANewPlayerStartsTheFirstLevelOnTheHeadOfItsList) {
  EXPECT_EQ(Level().GetCurLevelCount(), 1);
  EXPECT_EQ(M3()->CurDifficulty(), 0);
  EXPECT_FLOAT_EQ(M3()->DifficultyAdjust(), 0);
  EXPECT_FALSE(Level().IsWinChallengeOpen());
  const LevelConfigJson* level = Config()->GetLevelConfig(Level().GetCurLevelID());
  ASSERT_NE(level, nullptr);
  ASSERT_FALSE(Level().UseContinousFailLayout());
  Start(Level().GetCurLevelLayout());
  const LevelConfigJson* layout = Config()->GetLevelConfig(level->layout);
  ASSERT_NE(layout, nullptr);
  const int32_t head = layout->LevelDiff.front();
  EXPECT_EQ(Level().startDiffID, head);
  EXPECT_EQ(Level().curDiffIdent, head) << "index 0 selects the head";
  EXPECT_EQ(Level().diffId, head);
  ASSERT_NE(Level().GetCurDifficulty(false), nullptr);
  EXPECT_EQ(Level().GetCurDifficulty(false)->id, head);
  EXPECT_FALSE(Level().TriggerDynamicDiff);
  EXPECT_TRUE(Level().isCanChangeDiff);
}

TEST_F(ShippedLevelTablesTest, EachTriggerTypeFiresOnceAndNeverAfterTheFallBack) {
  // The first ladder layout of each trigger type.
  std::map<int32_t, const LevelConfigJson*> byType;
  for (const LevelConfigJson* level : Ladder()) {
    const LevelConfigJson* row = Config()->GetLevelConfig(level->layout);
    int32_t type = 0, value = 0;
    row->GetDiffChangeData(type, value);
    if (row->LevelDiff.size() > 1) byType.emplace(type, row);
  }
  ASSERT_EQ(byType.size(), 3u);
  auto* goals = GoalStepManager::Instance();
  for (const auto& [type, row] : byType) {
    SCOPED_TRACE("trigger type " + std::to_string(type) + ", layout " + std::to_string(row->id));
    int32_t t = 0, value = 0;
    row->GetDiffChangeData(t, value);
    // The easiest entry is the changed profile, so that a change shows in the profile in force.
    M3()->SetCurDifficulty(static_cast<int32_t>(row->LevelDiff.size()) - 1);
    M3()->SetFailChallengeCount(type == static_cast<int32_t>(DiffTriggerType::Failure) ? value : 0);
    // Moves down to the change point: the moves left, the targets left, or the next move after the run-outs.
    const auto kind = static_cast<DiffTriggerType>(type);  // a lambda may not capture a structured binding
    auto reachChangePoint = [&] {
      switch (kind) {
        case DiffTriggerType::Step:
          while (goals->LeftStep() > value) goals->OneStepOp(true);
          break;
        case DiffTriggerType::Targets:
          for (BlockType target : goals->GetLevelTargets())
            while (goals->GetLeftTargetCount() > value && goals->TargetUpdate(target)) goals->TargetShowUpdate(target);
          ASSERT_EQ(goals->GetLeftTargetCount(), value);
          break;
        case DiffTriggerType::Failure:
          goals->OneStepOp(true);
          break;
      }
    };
    for (bool fallBackFirst : {false, true}) {
      SCOPED_TRACE(fallBackFirst ? "after the fall-back" : "plain");
      Level().isCanChangeDiff = false;  // nothing fires while the bags are built
      Start(row->id);
      ASSERT_EQ(Level().diffId, row->LevelDiff.front());
      ASSERT_FALSE(Level().TriggerDynamicDiff);
      if (fallBackFirst) {
        main->FallbackRandomPool();
        EXPECT_FALSE(Level().isCanChangeDiff);
      }
      reachChangePoint();
      if (fallBackFirst) {
        EXPECT_FALSE(Level().TriggerDynamicDiff);
        EXPECT_EQ(Level().diffId, row->LevelDiff.front());
        continue;
      }
      EXPECT_TRUE(Level().TriggerDynamicDiff);
      EXPECT_EQ(Level().diffId, row->LevelDiff.back());
      EXPECT_TRUE(Level().dynamicDiffState[row->id]);
      EXPECT_FALSE(Level().TriggerDiffcultChange()) << "once per level";
    }
  }
}

}  // namespace
