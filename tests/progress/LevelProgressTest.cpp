// Level progress over the match-3 save record: level ends, the difficulty index, the win challenge and the
// mission chain's rotation, earning, claiming and expiry under the test clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/QLBI.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "framework/utils/CommonUtilsTime.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "progress/InventorySubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/StorageManager.h"
#include "storage/StorageSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"
#include "support/EngineTest.h"

using namespace MatchGame;
using QuenlowSDK::Storage::StorageM3Game;
using QuenlowSDK::Storage::StorageManager;

namespace {

// Drives the level subsystem against four small level-count rows and two mission chains, then
// reads the outcome back from the match-3 save record. A win raises the passed count, and the
// count plus one selects the next row and so the next level. Pieces collected in a level wait in
// the record as uncleared progress until a claim turns them into finished missions. Tests often
// write the record directly to reach a state, and move the clock by hand where chains depend on
// time.
constexpr int64_t kDay = 86400000LL;

// Levels 1 to 3 (ids 11 to 13); level 2 is hard, level 3 has a custom win weight. Chains 1 (3 missions) and 2.
nlohmann::json Doc(nlohmann::json global = nullptr) {
  // A caller's own global row replaces this one entirely; nothing is merged, so it has to bring
  // every key its test relies on.
  if (global.is_null())
    global = {{"MissionChainStartLevel", 1},       {"MissionChains", {1, 2}},  {"MissionChainLastDay", {3, 5}},
              {"WinChallengeStartLevel", 1},        {"WinChallengeLevel1", {234}}, {"WinChallengeLevel2", {234, 229}},
              {"WinChallengeLevel3", {234, 229, 228}}, {"HardLevelMissionChainMulti", 2},
              {"SuperHardLevelMissionChainMulti", 3}, {"AdjustFactorByUnlimitEnergy", 1.0}};
  // One id serves as level and layout, so both getters return 11 for level 1. The list 1#2#3 gives
  // difficulty indexes 0 to 2. A custom weight of 0 means the plain weight of 1, as the last case
  // of the difficulty test shows.
  auto level = [](int id, int type, float add, float minus) {
    return nlohmann::json{{"id", id}, {"layout", id}, {"difficulty", "1#2#3"}, {"diff_change_step", "1#5"},
                          {"level_type", type}, {"custom_diff_add", add}, {"custom_diff_minus", minus}};
  };
  // Order is a sort key, not a position: chain 1 uses 10, 20 and 30, and a claim moves from one
  // existing order to the next.
  auto mission = [](int chain, int order, int need, std::vector<int> reward) {
    return nlohmann::json{{"chain_id", chain}, {"order", order}, {"conds", {201}}, {"cond_num", need},
                          {"reward", reward}, {"image", "icon_coin"}};
  };
  // Row 4 points back to level 11, so there is still a current level after three wins.
  return {{"global", {global}},
          {"levelconfig", {level(11, 0, 0, 0), level(12, 1, 0.5f, 0), level(13, 2, 2.5f, 2.5f)}},
          {"levelcount", {{{"level_count", 1}, {"level_id", 11}}, {{"level_count", 2}, {"level_id", 12}},
                          {{"level_count", 3}, {"level_id", 13}}, {{"level_count", 4}, {"level_id", 11}}}},
          {"leveldifficulty", {{{"id", 1}, {"type", 2}, {"ratio", "50,50"}}, {{"id", 2}, {"type", 2}, {"ratio", "60,40"}},
                               {{"id", 3}, {"type", 2}, {"ratio", "90,10"}}}},
          {"missionchain", {mission(1, 10, 10, {7}), mission(1, 20, 5, {1, 17}), mission(1, 30, 5, {8}),
                            mission(2, 1, 4, {7})}}};
}

class LevelProgressTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    clock->SetUtcMs(1767139200000);
    // Records first, then both table managers, and the level subsystem last, so that its Init
    // finds saves and tables ready.
    StorageManager::Instance()->Init(QuenlowSDK::Storage::StorageSubSystem::CreateTopLevelRecords());
    Quenlow::MainDataConfigManager::Instance()->InitConfigs();
    MatchConfigManager::Instance()->InitConfigsFromText(Doc().dump());
    Level().Init();
  }
  static StorageM3Game* M3() { return StorageManager::Instance()->GetStorage<StorageM3Game>(); }
  static InGameLevelSubSystem& Level() { return *InGameLevelSubSystem::Instance(); }
  // Plays the current level to a win with `pieces` collected for the chain.
  void Win(int pieces = 0) {
    // Targets are set before pieces are collected, and LevelComplete comes last because it books
    // the collected amount for the chain. UseEnergy is left alone, so a test that wants a life
    // returned sets it beforehand.
    auto* data = MatchGameData::Instance();
    data->CurLevelID = Level().GetCurLevelLayout();
    data->SetCollectTargets({BlockType::ColorTypeA});
    if (pieces) data->CollectTarget(BlockType::ColorTypeA, pieces);
    Level().LevelComplete();
  }
  // Counts every matching event in the sent list, not just those since the last call, so expected
  // numbers add up over a test.
  static size_t Events(GameEventType type) {
    size_t n = 0;
    for (const auto& e : QLBI::SentGameEvents()) n += e.type == type;
    return n;
  }
};

TEST_F(LevelProgressTest, ANewPlayerStartsAtLevelOneWithNoChainAndTheEasiestIndex) {
  // With 0 levels passed the current count is 1, whose row names level 11.
  EXPECT_EQ(Level().GetPassedLevelCount(), 0);
  EXPECT_EQ(Level().GetCurLevelCount(), 1);
  EXPECT_EQ(Level().GetCurLevelID(), 11);
  EXPECT_EQ(Level().GetCurLevelLayout(), 11);
  EXPECT_FALSE(Level().HasMissionChain());
  EXPECT_FALSE(Level().IsLastLevelTryWin());
  EXPECT_EQ(M3()->CurDifficulty(), 0);
  EXPECT_EQ(Level().GetCurMissionChainLeftTimeString(), "--:--");
  InventorySubSystem::Instance()->Init();
  // Compares addresses: the inventory must work on the save record itself, since changes to a copy
  // would not be saved with it.
  EXPECT_EQ(InventorySubSystem::Instance()->Storage(),
            &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->InventoryData());
}

TEST_F(LevelProgressTest, WinFailAndQuitWriteTheirResultsAndOnlyAWinClearsTheRunOuts) {
  // OnFail counts a run-out, while the result codes come from the three ways to end a level: 0 for
  // a fail, 2 for a quit, 1 for a win.
  Level().OnFail();
  Level().OnFail();
  EXPECT_EQ(M3()->FailChallengeCount(), 2);
  Level().LevelFail();
  EXPECT_EQ(M3()->LastLevelRet(), 0);
  // This holds the passed count, not the level being tried, so failing level 1 leaves 0.
  EXPECT_EQ(M3()->LastPlayedLevel(), 0);
  EXPECT_EQ(M3()->FailChallengeCount(), 2) << "giving up keeps the run-outs";
  Level().LevelQuit();
  EXPECT_EQ(M3()->LastLevelRet(), 2);
  EXPECT_EQ(M3()->FailChallengeCount(), 2);
  Win();
  EXPECT_EQ(M3()->LastLevelRet(), 1);
  EXPECT_EQ(M3()->PlayedLevelCount(), 1);
  EXPECT_EQ(M3()->LastPlayedLevel(), 1);
  EXPECT_EQ(M3()->FailChallengeCount(), 0);
  EXPECT_EQ(M3()->PlayedLevelIDs().Count(), 1);
  EXPECT_TRUE(Level().IsLastLevelTryWin());
}

TEST_F(LevelProgressTest, EachEndRecordsTheProfileInForceAndAWinGivesBackTheLifeItsStartTook) {
  // A different profile before each end (2, 3, 1) shows that every end writes its own value rather
  // than leaving the previous one.
  Level().diffId = 2;
  Level().LevelFail();
  EXPECT_EQ(M3()->LastLevelDiff(), 2);
  Level().diffId = 3;
  Level().LevelQuit();
  EXPECT_EQ(M3()->LastLevelDiff(), 3);
  UserData::Instance()->SetRes(ResourceId::Energy, 2);
  // Raised once for two wins. The first takes energy from 2 to 3; the second stays at 3 only if
  // the flag has been cleared by then.
  MatchGameData::Instance()->UseEnergy = true;
  Level().diffId = 1;
  Win();
  EXPECT_EQ(M3()->LastLevelDiff(), 1);
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Energy), 3);
  // A level started without a life gives none back.
  Win();
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Energy), 3);
}

TEST_F(LevelProgressTest, OnlyTheMilestoneCountsReachTheOutsideAnalytics) {
  // Remembers the length so that only events sent from here on are compared. An index stays usable
  // when the list grows, where an iterator might not.
  const size_t before = QLBI::SentThirdPartyEvents().size();
  // Neighbours such as 9 and 11 show that only an exact count sends. Of these 17 counts nine do;
  // 250 is not a milestone.
  for (int32_t count : {0, 1, 9, 10, 11, 29, 30, 50, 70, 99, 100, 120, 150, 200, 250, 300, 301})
    InGameLevelSubSystem::LevelPlayedBI(count);
  const auto& sent = QLBI::SentThirdPartyEvents();
  EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
            (std::vector<std::string>{"GAME_EVENT_PASS_LV10", "GAME_EVENT_PASS_LV30", "GAME_EVENT_PASS_LV50",
                                      "GAME_EVENT_PASS_LV70", "GAME_EVENT_PASS_LV100", "GAME_EVENT_PASS_LV120",
                                      "GAME_EVENT_PASS_LV150", "GAME_EVENT_PASS_LV200", "GAME_EVENT_PASS_LV300"}));
}

TEST_F(LevelProgressTest, AWinThatBringsThePassedCountToAMilestoneSendsItOnce) {
  // The three wins bring the count to 9, 10 and 11, so only the middle one sends.
  M3()->SetPlayedLevelCount(8);
  const size_t before = QLBI::SentThirdPartyEvents().size();
  Level().LevelComplete();
  Level().LevelComplete();
  Level().LevelComplete();
  const auto& sent = QLBI::SentThirdPartyEvents();
  EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<std::ptrdiff_t>(before), sent.end()),
            std::vector<std::string>{"GAME_EVENT_PASS_LV10"});
}

TEST_F(LevelProgressTest, AWinAtTheLevelLimitStaysAtTheLimit) {
  const int32_t limit = Quenlow::MainDataConfigManager::Instance()->GlobalConfig()->Max_Level_Limit;
  ASSERT_GT(limit, 0);
  // The second start lies past the limit: a win there must neither raise the count nor pull it
  // back down to the limit.
  for (int32_t start : {limit, limit + 3}) {
    M3()->SetPlayedLevelCount(start);
    Level().LevelComplete();
    EXPECT_EQ(M3()->PlayedLevelCount(), start);
    EXPECT_EQ(M3()->LastPlayedLevel(), start);
    EXPECT_TRUE(Level().ReachMaxLimit());
  }
}

TEST_F(LevelProgressTest, DifficultyFactorsMoveTheIndexAndKeepTheRestWithinTheLayoutsList) {
  struct Case {
    int level;  // passed count, so that the current level is this + 1
    // 1 for a win, -1 for a loss; it is multiplied by the level's weight for that direction.
    float fa;
    int indexBefore;
    // The part of a step carried between levels: positive from wins, negative from losses.
    float adjustBefore;
    int indexAfter;
    float adjustAfter;
  };
  // The weighted result is added to the carried rest; whole steps come off the index, which stays
  // within 0 to 2, and the fraction is kept. In the second case 0.5 + 0.5 makes 1, so index 2
  // becomes 1 with rest 0. In the fifth, -2.5 moves index 1 up by two to 3, held at 2, and -0.5
  // stays even though the index was cut.
  const std::vector<Case> cases = {
      {1, 1, 2, 0, 2, 0.5f},    // level 2 wins weigh 0.5: two wins for a step
      {1, 1, 2, 0.5f, 1, 0},    // the second one steps toward the hardest
      {2, 1, 2, 0, 0, 0.5f},    // 2.5 moves two steps and keeps 0.5
      {2, 1, 0, 0, 0, 0.5f},    // never below 0
      {2, -1, 1, 0, 2, -0.5f},  // a loss of 2.5 is clamped at the easiest entry
      {0, -1, 0, 0, 1, 0},      // a plain loss weighs 1
  };
  for (const Case& c : cases) {
    // All three inputs are written for each case, so no case inherits the index or rest of the one
    // before.
    M3()->SetPlayedLevelCount(c.level);
    M3()->SetCurDifficulty(c.indexBefore);
    M3()->SetDifficultyAdjust(c.adjustBefore);
    Level().AdjustLevelDifficulty(c.fa);
    EXPECT_EQ(M3()->CurDifficulty(), c.indexAfter) << c.level << " " << c.fa << " " << c.indexBefore;
    EXPECT_FLOAT_EQ(M3()->DifficultyAdjust(), c.adjustAfter) << c.level << " " << c.fa;
  }
}

TEST_F(LevelProgressTest, TheWinStreakStopsAtThreeAndFallsOnAQuit) {
  for (int i = 0; i < 3; ++i) Win();
  EXPECT_EQ(Level().GetCurWinChallengeLevel(), 3);
  // Steps back so the fourth win ends at 3 passed again; otherwise it would end at 4, and the
  // table has no row for count 5.
  M3()->SetPlayedLevelCount(2);
  Win();
  EXPECT_EQ(Level().GetCurWinChallengeLevel(), 3);
  ASSERT_NE(Level().GetCurWinChallengeItems(), nullptr);
  // The streak picks the list: 3 reads WinChallengeLevel3. At 0 there is no list, hence the null
  // after the quit.
  EXPECT_EQ(*Level().GetCurWinChallengeItems(), (std::vector<int32_t>{234, 229, 228}));
  const int32_t diff = M3()->CurDifficulty();
  Level().LevelQuit();
  EXPECT_EQ(Level().GetCurWinChallengeLevel(), 0);
  EXPECT_EQ(Level().GetCurWinChallengeItems(), nullptr);
  EXPECT_EQ(M3()->CurDifficulty(), diff) << "a quit moves no difficulty";
}

TEST_F(LevelProgressTest, ChainsStartEarnCompleteTwoAtOnceExpireAndRotateByTheClock) {
  Level().CheckNewMissionChain();
  EXPECT_FALSE(Level().HasMissionChain()) << "before MissionChainStartLevel";
  Win();
  Level().CheckNewMissionChain();
  ASSERT_TRUE(Level().HasMissionChain());
  EXPECT_EQ(Level().GetCurMissionChainID(), 1);
  // The index counts chains started and is not wrapped. The chain is entry (index - 1) modulo 2 of
  // the rotation: 1 gives chain 1, 2 gives chain 2, and 3 gives chain 1 again.
  EXPECT_EQ(M3()->CurMissionChainIndex(), 1);
  EXPECT_EQ(Level().GetCurMissionOrder(), 10);
  EXPECT_TRUE(Level().IsMissionChainAbsolutelyNoProgress());
  EXPECT_EQ(Events(GameEventType::GameEventBlockCollectOpen), 1u);

  // A hard level doubles the 8 pieces: 16 covers missions 10 (10) and 20 (5) and leaves 1 for mission 30.
  Win(8);
  // The raw amount and the multiplier are kept apart from the uncleared total, which already holds
  // their product, 16.
  EXPECT_EQ(Level().GetRawMissionProgress(), 8);
  EXPECT_EQ(Level().GetRawMissionMulti(), 2);
  EXPECT_EQ(Level().GetUnClearedMissionProgress(), 16);
  EXPECT_EQ(Level().GetAvalibleFinishMissionCount(), 2);
  // The reward lists of both finished missions are joined in mission order: 7 from the first, then
  // 1 and 17 from the second.
  EXPECT_EQ(Level().ClearMissionChainXP(), (std::vector<int32_t>{7, 1, 17}));
  EXPECT_EQ(Level().GetCurMissionOrder(), 30);
  // The leftover piece has become progress of mission 30 and is no longer uncleared, so a second
  // claim cannot count it again.
  EXPECT_EQ(Level().GetCurMissionProgress(), 1);
  EXPECT_EQ(Level().GetUnClearedMissionProgress(), 0);
  EXPECT_EQ(Level().GetAvalibleFinishMissionCount(), 0);
  EXPECT_EQ(Events(GameEventType::GameEventBlockCollectRewardGet), 2u);

  // Time up: the chain ends, and the next starts only once its days are over, which they already are.
  clock->AdvanceMs(3 * kDay);
  EXPECT_EQ(Level().GetCurMissionChainLeftTimeString(), "--:--");
  // True only for the call that ends the chain; once it is finished the same check returns false.
  EXPECT_TRUE(Level().CheckMissionChainExpired());
  EXPECT_TRUE(Level().IsCurMissionChainFinished());
  EXPECT_FALSE(Level().CheckMissionChainExpired());
  Level().CheckNewMissionChain();
  EXPECT_EQ(Level().GetCurMissionChainID(), 2);
  EXPECT_EQ(M3()->CurMissionChainIndex(), 2);

  // Chain 2 (one mission) done at once stays finished until its five days are over; then chain 1 again.
  M3()->SetCurMissionChainUnClearedCount(4);
  Level().TryFinishCurMission();
  EXPECT_TRUE(Level().IsCurMissionChainFinished());
  // One second short of the five days: finishing early does not bring the next chain forward.
  clock->AdvanceMs(5 * kDay - 1000);
  Level().CheckNewMissionChain();
  EXPECT_EQ(Level().GetCurMissionChainID(), 2);
  clock->AdvanceMs(1000);
  Level().CheckNewMissionChain();
  EXPECT_EQ(Level().GetCurMissionChainID(), 1);
  EXPECT_EQ(M3()->CurMissionChainIndex(), 3);
  // Starting a chain clears the finished state left by the previous one.
  EXPECT_FALSE(Level().IsCurMissionChainFinished());
}

TEST_F(LevelProgressTest, AClaimGrantsTheRewardsOnceInOrderAndCommitsThem) {
  Win();
  Level().CheckNewMissionChain();
  // 15 covers missions 10 (10) and 20 (5) with nothing left, so one claim passes both and stops at
  // 30.
  M3()->SetCurMissionChainUnClearedCount(15);
  const int32_t diamonds = UserData::Instance()->GetRes(ResourceId::Diamond);
  Level().TryFinishCurMission();
  EXPECT_EQ(Level().GetCurMissionOrder(), 30);
  EXPECT_GT(UserData::Instance()->GetRes(ResourceId::Diamond), diamonds);
  // Checked right after the claim with no save call in between, so the claim itself must have
  // committed.
  EXPECT_FALSE(StorageManager::Instance()->Unsaved()) << "grant and chain in one commit";
  const int32_t after = UserData::Instance()->GetRes(ResourceId::Diamond);
  Level().TryFinishCurMission();
  EXPECT_EQ(UserData::Instance()->GetRes(ResourceId::Diamond), after) << "nothing left to claim";
}

TEST(LevelGlobalRowTest, TheRotationIsCheckedAndTheTextsParsedAtLoad) {
  struct Case {
    std::vector<int32_t> chains, days, kept;
    bool warned;
  };
  // Chains and days pair up by position and the longer list is cut: three chains with one duration
  // keep only chain 1.
  for (const Case& c : {Case{{1, 2}, {3, 5}, {1, 2}, false}, Case{{1, 2, 3}, {3}, {1}, true}, Case{{}, {}, {}, true}}) {
    LevelGlobalJson g;
    g.MissionChains = c.chains;
    g.MissionChainLastDay = c.days;
    g.MissionChainNormalStr = "a,b,c,d";
    g.DiamondForAddFiveStep = "9,19";
    // The comma separates entries and # the items within one, so the leading comma makes entry 0
    // empty and entry 1 {234, 229}.
    g.ExtraForAddFiveStep = ",234#229";
    g.Parse();
    EXPECT_EQ(g.MissionChains, c.kept);
    // The empty case keeps no chain, so kept[0] would read past the end.
    if (!c.kept.empty()) {
      EXPECT_EQ(g.GetMissionChainStr(c.kept[0]), "a");
    }
    EXPECT_EQ(g.GetMissionChainStr(99), "");
    EXPECT_EQ(g.AddFiveStepCosts, (std::vector<int32_t>{9, 19}));
    // Only two costs exist; an index past the end gets the last one.
    EXPECT_EQ(g.GetAddFiveStepCost(5), 19);
    EXPECT_EQ(g.GetAddFiveStepExtra(0), (std::vector<int32_t>{}));
    EXPECT_EQ(g.GetAddFiveStepExtra(1), (std::vector<int32_t>{234, 229}));
  }
}

}  // namespace
