// The mode model's level lookups, the layout check and the run-time level generator: the shipped tables
// serve levels 1 to 1,000, generated levels survive a restart unchanged, and damaged stored levels are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/tables/TMatchConfigManager.h"
#include "economy/ItemAutoClaimModel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "storage/records/StorageM3Game.h"
#include "storage/StorageTestSupport.h"
#include "storage/records/StorageTMatch.h"
#include "support/SdkLogCapture.h"
#include "triplematch/TMatchModel.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Layout = Quenlow::Config::TMatch::Layout;
using Dynamic = TMatchModel::TMacthDynamicCfg;
using QuenlowSDK::Storage::StorageTMatch;
using Quenlow::Config::TMatch::TMatchConfigManager;

// Tests write design tables as JSON into a private asset folder, point the engine's resources at
// it and then ask the model singleton for levels; tests that write none run on the shipped tables.
// A generated level lives in two places, the stored preferences and the model's dynamicCfgs map,
// so a test that wants the stored copy read must first drop the map through Restart. Difficulty is
// stored under separate keys for a whole run of levels at a time, which makes the order in which
// levels are asked matter. Most refusals are checked through the captured log as well as the
// result, so tests clear the log just before the call they judge.
class TMatchModelTest : public storage_testing::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    engine::testing::CaptureSdkLog(log);
    InitManager();
    // A fixed seed makes every draw from engine::Random repeat on each run, so the sizes and ids a
    // test sees do not vary.
    engine::Random::InitState(11);
  }
  TMatchModel* Model() { return TMatchModel::Instance(); }
  StorageTMatch* Record() { return Get<StorageTMatch>(); }

  // Tables of the test's own asset folder; those not written read empty.
  void WriteTable(const std::string& name, const json& rows) {
    // The path under assets has to match the one the tables are loaded from, because SetRoot below
    // makes dataDir/assets the resource root.
    fs::path file = fs::path(dataDir) / "assets/Configs/TMatch/TMatchConfig" / ("tmatch_" + name + ".json");
    fs::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the resources are pointed at the folder.
    std::ofstream(file) << rows.dump();
    engine::Resources::SetRoot(dataDir + "/assets");
  }
  // Twelve items of two themes and two layers, red and blue.
  static json Items(int count = 12) {
    // With the default count, ids 101 to 106 are theme 1 and 107 to 112 theme 2; odd ids are layer
    // 1 and even ids layer 2. Red falls on 101, 104, 107 and 110, blue on 102, 105, 108 and 111,
    // and the other four have neither colour.
    json rows = json::array();
    for (int i = 0; i < count; ++i)
      rows.push_back({{"Id", 101 + i}, {"Forbid", false}, {"Layer", 1 + i % 2}, {"ThemeId", 1 + i / 6},
                      {"IsRed", i % 3 == 0 ? 1 : 0}, {"IsBlue", i % 3 == 1 ? 1 : 0}});
    return rows;
  }
  // One design row for every level, with fixed draws unless a test changes them.
  static json Design() {
    // Ranges are given as equal pairs such as {5, 5}, so a draw between the bounds has one
    // possible result and the expected counts can be worked out by hand. The inner pairs of
    // numbers become JSON arrays, while the outer pairs that start with a string become the
    // members of one object.
    return {{"LevelMin", 1},           {"LevelMax", 99999},         {"SpecialRatio", 0},
            {"DifficultyValue", {5, 5}}, {"TargetCntMin", 6},       {"TargetCntMax", 6},
            {"TargetTypeNormal", {0, 0}}, {"TargetTypeHard", {0, 0}}, {"TargetTypeDemon", {0, 0}},
            {"UntargetTypeNormal", {5, 5}}, {"UntargetTypeHard", {5, 5}}, {"UntargetTypeDemon", {5, 5}},
            {"UntargetCntNormal", {40, 40}}, {"UntargetCntHard", {40, 40}}, {"UntargetCntDemon", {40, 40}},
            {"UntargetNormalLower", 0.7}, {"UntargetHardLower", 0.7}, {"UntargetDemonLower", 0.7},
            {"TimeNormal", 2.4},        {"TimeHard", 2.4},           {"TimeDemon", 2.4}};
  }
  // Rows ahead of the last one serve the level ranges they name.
  static json Only(int32_t level, json row) {
    // The row is taken by value, so narrowing it to one level leaves the caller's design
    // untouched.
    row["LevelMin"] = row["LevelMax"] = level;
    return row;
  }
  // Writes what the generator reads, for group 300, with a neutral count factor of 1.0 and one
  // target row for each difficulty from 1 to 3. The level table is left out on purpose of the
  // fallback: with no row for a level, the model generates it. A test that needs a fixed level
  // writes that table itself.
  void WriteGeneratorTables(const json& design, const json& layouts = json::array()) {
    WriteTable("item", Items());
    // Accepts one design row or a list of them; a single object is wrapped, since a table is an
    // array of rows.
    WriteTable("layoutdesign", design.is_array() ? design : json::array({design}));
    WriteTable("layoutgroupdesign", json::array({{{"LevelUserGroup", 300}, {"UntargetCntValue", 1.0},
                                                  {"GarbleNormalValue", 0.0}, {"GarbleHardValue", 0.0},
                                                  {"GarbleDemonValue", 0.0}}}));
    WriteTable("targetdesign", json::array({{{"Difficulty", 1}, {"FirstTargetLayer", {1}}},
                                            {{"Difficulty", 2}, {"FirstTargetLayer", {1}}},
                                            {{"Difficulty", 3}, {"FirstTargetLayer", {1}}}}));
    WriteTable("global", json::array({{{"MatchLeveReduceGradeThreshold", 3}}}));
    WriteTable("layout", layouts);
  }
  // A new run: the stored settings kept, the model's memory gone.
  void Restart() {
    // Saving comes before closing so that the stored levels outlast the close. Clearing the map is
    // what forces the next lookup to read them, because an entry in memory would answer first.
    engine::Prefs::Save();
    engine::Prefs::Close();
    Model()->dynamicCfgs.clear();
  }
  bool Logged(const std::string& text) const { return LogContains(text); }
};

// Looks like a no-op but lets a braced list stand inside EXPECT_EQ: the preprocessor splits macro
// arguments at commas within braces, though not within the parentheses of a call.
std::vector<int32_t> Ids(const std::vector<int32_t>& ids) { return ids; }

// Walks the levels in rising order, as a player would, and keeps the JSON of each generated one.
// Levels up to 35 come from the level table and the rest from the generator.
TEST_F(TMatchModelTest, ShippedTablesServeLevelsOneToAThousandAndEveryLayoutPassesTheCheck) {
  auto* tables = TMatchConfigManager::Instance();
  EXPECT_EQ(Model()->GetGroupId(), 300);
  std::vector<std::string> generated;
  for (int32_t level = 1; level <= 1000; ++level) {
    SCOPED_TRACE(level);
    Record()->SetMainLevel(level);
    Record()->SetMainLevelFailCnt(0);
    auto param = Model()->GetCurTMatchParam();
    ASSERT_EQ(param->level, level);
    ASSERT_TRUE(param->layoutCfg);
    EXPECT_EQ(Model()->isDynamicCfg(level), level > 35);
    // No failures gives the ordinary layout, and 99 gives the easier one wherever the level's
    // threshold is no higher than that, so both variants go through the check.
    for (int32_t fails : {0, 99}) {
      Record()->SetMainLevelFailCnt(fails);
      auto layout = Model()->GetCurTMatchParam()->layoutCfg;
      ASSERT_TRUE(layout);
      EXPECT_GT(layout->LevelTimes, 0);
      ASSERT_TRUE(TMatchModel::CheckLayoutValid({*layout}, tables->ItemList(), layout->Id));
    }
    if (level > 35) generated.push_back(Model()->GetDynamicCfg(level)->ToJson());
  }
  // Read back unchanged after a restart, with no line and nothing generated anew.
  Restart();
  // Cleared after the restart so that the error count at the end covers just the reading back.
  log.clear();
  // The list starts at level 36, so level 36 is entry 0 and level 1000 entry 964. The fatal
  // assertions in the first loop end the test before this point if a level is missing, which keeps
  // the index in range.
  for (int32_t level = 36; level <= 1000; ++level)
    ASSERT_EQ(Model()->GetDynamicCfg(level)->ToJson(), generated[static_cast<size_t>(level - 36)]) << level;
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(TMatchModelTest, LookupsByGroupThresholdAndReviveCount) {
  WriteGeneratorTables(Design(), json::array({{{"Id", 1}, {"LevelTimes", 60}, {"DifficultyMark", 2}},
                                              {{"Id", 2}, {"LevelTimes", 90}, {"DifficultyMark", 1}}}));
  // Both rows point at the same layouts and differ in their group, so what separates level 1 from
  // level 2 is the group filter alone.
  WriteTable("level", json::array({{{"Id", 1}, {"LevelId", 1}, {"LevelUserGroup", 300}, {"LayoutId", 1},
                                    {"ReduceGradeThreshold", 3}, {"EasierLayoutId", 2}},
                                   {{"Id", 2}, {"LevelId", 2}, {"LevelUserGroup", 100}, {"LayoutId", 1},
                                    {"ReduceGradeThreshold", 3}, {"EasierLayoutId", 2}}}));
  // Type 1 has no row for Times 2, and the rows are not sorted by type, so the lookup has to
  // handle a gap and mixed types.
  WriteTable("revive", json::array({{{"Id", 10}, {"Type", 1}, {"Times", 0}}, {{"Id", 11}, {"Type", 1}, {"Times", 1}},
                                    {{"Id", 20}, {"Type", 2}, {"Times", 0}}, {{"Id", 13}, {"Type", 1}, {"Times", 3}}}));
  // No mapping rows: group 300, so level 2 (group 100 only) is generated.
  EXPECT_FALSE(Model()->isDynamicCfg(1));
  EXPECT_TRUE(Model()->isDynamicCfg(2));
  EXPECT_EQ(Model()->GetLevel(2)->LayoutId, Dynamic::TMatchDynamicNormalLayoutId);
  // The difficulty comes from the ordinary layout 1, whose mark is 2, and not from the easier
  // layout 2, whose mark is 1.
  EXPECT_EQ(Model()->GetDifficulty(1), TMatchDifficulty::Hard);

  Record()->SetMainLevel(1);
  // The threshold of 3 is inclusive: two failures still give layout 1, the third gives layout 2,
  // and more failures change nothing further.
  for (auto [fails, layoutId] : std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {2, 1}, {3, 2}, {7, 2}}) {
    Record()->SetMainLevelFailCnt(fails);
    EXPECT_EQ(Model()->GetCurTMatchParam()->layoutCfg->Id, layoutId) << fails << " fails";
  }
  struct ReviveCase {
    int32_t type, times, id;
  };
  // The row with the highest Times not above the asked count is chosen. For type 1, two revives
  // fall back to row 11 (Times 1) and five to row 13 (Times 3). Type 3 has no rows, so the lookup
  // returns null, written here as id 0.
  for (auto c : std::vector<ReviveCase>{{1, 0, 10}, {1, 2, 11}, {1, 5, 13}, {2, 4, 20}, {3, 0, 0}}) {
    const auto* row = Model()->GetRevive(c.type, c.times);
    EXPECT_EQ(row ? row->Id : 0, c.id) << "type " << c.type << " times " << c.times;
  }
  Quenlow::Config::TMatch::Item item;
  // A colour flag counts when it is exactly 1, so IsRed 2 is ignored and the item is blue. Once
  // both flags are 1, red wins.
  item.IsRed = 2;
  item.IsBlue = 1;
  EXPECT_EQ(TMatchModel::GetItemColor(item), TMatchModel::ItemColor::Blue);
  item.IsRed = 1;
  EXPECT_EQ(TMatchModel::GetItemColor(item), TMatchModel::ItemColor::Red);
}

// Every shipped layout row passes the layout check, and the first level's, the tutorial's, lays out exactly the
// nine items its guides place, three of them the guides' item 233, whether played as it is or made easier.
TEST_F(TMatchModelTest, EveryShippedLayoutPassesTheCheckAndTheFirstLevelIsTheTutorialsNineItems) {
  auto* tables = TMatchConfigManager::Instance();
  for (const auto& layout : tables->LayoutList())
    EXPECT_TRUE(TMatchModel::CheckLayoutValid(tables->LayoutList(), tables->ItemList(), layout.Id)) << layout.Id;
  Record()->SetMainLevel(1);
  for (int32_t fails : {0, 99}) {
    Record()->SetMainLevelFailCnt(fails);
    auto layout = Model()->GetCurTMatchParam()->layoutCfg;
    ASSERT_TRUE(layout);
    int32_t all = 0, guided = 0;
    // Ids and counts are parallel arrays, so the counts belonging to each id list are picked by
    // comparing the list's address.
    for (const auto* ids : {&layout->TargetItemId, &layout->NormalItemId})
      for (size_t i = 0; i < ids->size(); ++i) {
        const auto& counts = ids == &layout->TargetItemId ? layout->TargetItemCnt : layout->NormalItemCnt;
        all += counts[i];
        if ((*ids)[i] == 233) guided += counts[i];
      }
    // Random items would add pieces that the sum below does not see, so the total of nine means
    // something only while this list is empty.
    EXPECT_TRUE(layout->RandomItemId.empty()) << layout->Id;
    EXPECT_EQ(all, 9) << layout->Id;
    EXPECT_GE(guided, 3) << layout->Id;
  }
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

// Each case carries one layout, the id to look up and the lines expected in the log; a valid
// layout must log nothing.
TEST_F(TMatchModelTest, CheckLayoutValidReportsEachFaultWithItsLine) {
  std::vector<Quenlow::Config::TMatch::Item> items(3);
  items[0].Id = 1, items[1].Id = 2, items[2].Id = 3;
  auto layout = [](std::vector<int32_t> t, std::vector<int32_t> tc, std::vector<int32_t> n = {},
                   std::vector<int32_t> nc = {}) {
    Layout l;
    l.Id = 7;
    l.LevelType = 1;
    l.TargetItemId = std::move(t), l.TargetItemCnt = std::move(tc);
    l.NormalItemId = std::move(n), l.NormalItemCnt = std::move(nc);
    return l;
  };
  // A random item id without its three parallel arrays is a fault at LevelType 2. The same gap at
  // LevelType 1, in plainRandom below, passes.
  Layout random = layout({1}, {3});
  random.LevelType = 2;
  random.RandomItemId = {2};
  Layout randomMax = random;
  // The three arrays get one entry each to match the single random id, so the length check passes
  // and the maximum of 2 against one id is the fault left to find.
  randomMax.RandomItemCnt = randomMax.RandomItemCntRange = randomMax.RandomItemMustHold = {3};
  randomMax.RandomItemIdCntMax = 2;
  Layout plainRandom = layout({1}, {3});
  plainRandom.RandomItemId = {2};
  struct Case {
    Layout layout;
    int32_t id;
    bool valid;
    std::vector<std::string> lines;
  };
  // A count of 0 is refused for a target but accepted for a normal item, while a normal count of 4
  // is refused where 3 passes. In the case with targets 9 and 2, item 2 is also a normal item, yet
  // one line is expected: the unknown id is found first and the check stops there.
  const std::vector<Case> cases = {
      {layout({1}, {3}), 8, false, {"layout : 8 can not find"}},
      {layout({1, 2}, {3}), 7, false, {"layout : 7 TargetItemId.size != TargetItemCnt.size"}},
      {layout({1, 2}, {3, 0}), 7, false, {"layout : 7 TargetItemCnt index 1, value is 0"}},
      {layout({1, 1}, {3, 3}), 7, false, {"layout : 7 TargetItemId has same value!"}},
      {layout({1}, {3}, {2}, {}), 7, false, {"layout : 7 NormalItemId.size != NormalItemCnt.size"}},
      {layout({1}, {3}, {2, 3}, {3, 4}), 7, false, {"layout : 7 NormalItemCnt index 1, value is 4"}},
      {layout({1}, {3}, {2, 3}, {3, 0}), 7, true, {}},
      {random, 7, false,
       {"layout : 7 RandomItemId.size != RandomItemCnt.size ||RandomItemId.size != RandomItemCntRange.size "
        "||RandomItemId.size != RandomItemMustHold.size ||"}},
      {randomMax, 7, false, {"layout : 7 RandomItemIdCntMax > RandomItemId.Count"}},
      {plainRandom, 7, true, {}},
      {layout({9, 2}, {3, 3}, {2}, {3}), 7, false, {"layout : 7 TargetItemId : 9 can not find in items"}},
      {layout({1, 2}, {3, 3}, {2, 3}, {3, 3}), 7, false,
       {"layout : 7 TargetItemId : 2 should not exist in NormalItemId"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "valid" : c.lines[0]);
    log.clear();
    EXPECT_EQ(TMatchModel::CheckLayoutValid({c.layout}, items, c.id), c.valid);
    std::vector<std::string> lines;
    for (const auto& l : log) lines.push_back(l.text);
    // Comparing the number of lines catches extra reports, which the search for the expected text
    // would miss.
    EXPECT_EQ(lines.size(), c.lines.size());
    for (const auto& line : c.lines) EXPECT_TRUE(Logged(line)) << line;
  }
}

// With DifficultyValue fixed at 2, a run is two normal levels, one hard and one demon, marked 1,
// 1, 2 and 3.
TEST_F(TMatchModelTest, DifficultyRunsNormalThenHardThenDemon) {
  json design = Design();
  design["DifficultyValue"] = {2, 2};
  WriteGeneratorTables(design);
  // Asking for the first level without a difficulty key lays the keys for the whole run, here 31
  // to 34, before the later levels are asked for.
  Model()->GetDynamicCfg(31);
  for (auto [level, difficulty] : std::vector<std::pair<int32_t, int32_t>>{{31, 1}, {32, 1}, {33, 2}, {34, 3}})
    EXPECT_EQ(engine::Prefs::GetInt(TMatchModel::CacheKey(TMatchModel::TMatchCacheKeyDynamicN, level)), difficulty);
  // The run ends with its demon level, so nothing is decided for level 35 until it is asked for.
  EXPECT_FALSE(engine::Prefs::HasKey(TMatchModel::CacheKey(TMatchModel::TMatchCacheKeyDynamicN, 35)));
  EXPECT_EQ(Model()->GetDynamicCfg(34)->NormalLayout->DifficultyMark, 3);
  EXPECT_EQ(Model()->GetDynamicCfg(34)->NormalLayout->LevelType, 2);
  EXPECT_EQ(Model()->GetDynamicCfg(33)->NormalLayout->DifficultyMark, 2);
  // This starts the next run: 35 and 36 normal, 37 hard and 38 demon, which is why the key of 38
  // exists straight afterwards.
  Model()->GetDynamicCfg(35);
  EXPECT_TRUE(engine::Prefs::HasKey(TMatchModel::CacheKey(TMatchModel::TMatchCacheKeyDynamicN, 38)));
}

TEST_F(TMatchModelTest, NormalAndEasierAmountsTimeAndTargetRounding) {
  // N = 40, T = 5: P = 9 and Q = 6 with the easier share 0.7.
  WriteGeneratorTables(Design());
  // The counts step down by three around a middle value. Around 9 that is 15, 12, 9, 6, 3; around
  // 6 it would be 12, 9, 6, 3, 0, and the last is held at 3 so that no kind is left empty.
  auto cfg = Model()->GetDynamicCfg(40);
  const auto& normal = *cfg->NormalLayout;
  const auto& easier = *cfg->easyerLayout;
  EXPECT_EQ(normal.NormalItemCnt, Ids({15, 12, 9, 6, 3}));
  EXPECT_EQ(easier.NormalItemCnt, Ids({12, 9, 6, 3, 3}));
  EXPECT_EQ(normal.NormalItemId, easier.NormalItemId);
  EXPECT_EQ(normal.TargetItemCnt, Ids({6, 6}));  // the first target and one of its theme
  // 57 items at 2.4 s make 136 s, stored as 140.
  EXPECT_EQ(normal.LevelTimes, 140);
  // The easier layout has 33 normal items; with the same 12 target items, 45 at 2.4 s would be 108
  // s. It gets 140 all the same, so the time is taken over from the normal layout.
  EXPECT_EQ(easier.LevelTimes, 140);
  // An id in both lists would fail the layout check, so the generator has to keep targets out of
  // the normal kinds.
  for (int32_t id : normal.TargetItemId)
    EXPECT_EQ(std::count(normal.NormalItemId.begin(), normal.NormalItemId.end(), id), 0);

}

TEST_F(TMatchModelTest, TargetCountsAreRoundedToAMultipleOfThree) {
  json designs = json::array();
  // Counts go to the nearest multiple of three, up or down: 4 becomes 3 and 5 becomes 6.
  const std::vector<std::pair<int, int>> cases = {{4, 3}, {5, 6}, {7, 6}, {8, 9}};
  for (auto [drawn, rounded] : cases) {
    json row = Design();
    row["TargetCntMin"] = row["TargetCntMax"] = drawn;
    designs.push_back(Only(100 + drawn, row));
  }
  // The row for all levels goes last, because it also covers levels 104 to 108 and the
  // single-level rows ahead of it have to be found first.
  designs.push_back(Design());
  WriteGeneratorTables(designs);
  for (auto [drawn, rounded] : cases)
    EXPECT_EQ(Model()->GetDynamicCfg(100 + drawn)->NormalLayout->TargetItemCnt[0], rounded) << drawn;
}

TEST_F(TMatchModelTest, DemonLevelsTurnTheirSmallestKindsIntoRandomItems) {
  json design = Design();
  design["DifficultyValue"] = {0, 0};  // a run of no normal levels: hard, then demon
  json noKinds = Design();
  noKinds["UntargetTypeNormal"] = {0, 0};
  WriteGeneratorTables(json::array({Only(200, noKinds), design}));
  // Level 50 must be asked for first. It opens the run as its hard level and makes 51 the demon;
  // asked for on its own, 51 would open a run and be hard.
  Model()->GetDynamicCfg(50);
  auto cfg = Model()->GetDynamicCfg(51);
  const auto& normal = *cfg->NormalLayout;
  const auto& easier = *cfg->easyerLayout;
  ASSERT_EQ(normal.DifficultyMark, 3);
  // Normal counts 15, 12, 9, 6, 3: one kind left out; easier 12, 9, 6, 3, 3: two left out.
  EXPECT_EQ(normal.NormalItemCnt, Ids({15, 12, 9, 6}));
  EXPECT_EQ(easier.NormalItemCnt, Ids({12, 9, 6}));
  for (const Layout* l : {&normal, &easier}) {
    // The number of kinds left out, 5 - 4 = 1 for the normal layout and 5 - 3 = 2 for the easier
    // one.
    size_t m = 5 - l->NormalItemId.size();
    // The item table limits the random pool: 12 items less 2 targets and 5 kinds, plus the m kinds
    // given back. That is 6 and 7 here, so m is the lower bound in both cases, giving 1 to 4
    // random ids for the normal layout and 2 to 5 for the easier one.
    EXPECT_GE(l->RandomItemId.size(), std::min<size_t>(m, 12 - 2 - 5 + m));
    EXPECT_LE(l->RandomItemId.size(), m + 3);
    EXPECT_EQ(l->RandomItemIdCntMax, static_cast<int32_t>(l->RandomItemId.size()));
    EXPECT_TRUE(TMatchModel::CheckLayoutValid({*l}, TMatchConfigManager::Instance()->ItemList(), l->Id));
  }
  // With no kinds at all nothing is built around them, and the level still has time.
  engine::Prefs::SetInt(TMatchModel::CacheKey(TMatchModel::TMatchCacheKeyDynamicN, 200), 1);
  auto none = Model()->GetDynamicCfg(200);
  EXPECT_TRUE(none->NormalLayout->NormalItemId.empty());
  EXPECT_TRUE(none->easyerLayout->NormalItemId.empty());
  // A stored layout whose LevelTimes is 0 is refused when read back, so even a level without
  // normal kinds needs a positive time.
  EXPECT_GT(none->NormalLayout->LevelTimes, 0);
}

TEST_F(TMatchModelTest, SpecialLayoutsAreHandedOutInTurn) {
  json design = Design();
  design["SpecialRatio"] = 100;
  json layouts = json::array();
  // Layouts 10 and 20 name easier twins 1010 and 1020, while 30 names 0. The twins carry no
  // SpecialType and so take no turn of their own.
  for (int id : {10, 20, 30})
    layouts.push_back({{"Id", id}, {"LevelTimes", 60}, {"DifficultyMark", 1}, {"SpecialType", 1},
                       {"SpecialUserGroup", {300}}, {"SpecialEasierLayoutId", id == 30 ? 0 : id + 1000},
                       {"TargetItemId", {101}}, {"TargetItemCnt", {3}}});
  layouts.push_back({{"Id", 1010}, {"LevelTimes", 80}, {"TargetItemId", {101}}, {"TargetItemCnt", {3}}});
  layouts.push_back({{"Id", 1020}, {"LevelTimes", 80}, {"TargetItemId", {101}}, {"TargetItemCnt", {3}}});
  WriteGeneratorTables(design, layouts);
  // An index of 7 is past the three special layouts. The first one handed out is 10, so the turn
  // starts over at the beginning; a remainder of 7 by 3 would have given 20.
  engine::Prefs::SetInt(TMatchModel::TMacthCacheKeyDynamicSpecialIndex, 7);
  std::vector<int32_t> handed, easier;
  // Five levels are the five normal ones of a single run, so none of them follows a demon level,
  // which would switch special layouts off.
  for (int32_t level = 40; level < 45; ++level) {
    auto cfg = Model()->GetDynamicCfg(level);
    handed.push_back(cfg->NormalLayout->Id);
    easier.push_back(cfg->easyerLayout->Id);
  }
  EXPECT_EQ(handed, Ids({10, 20, 30, 10, 20}));
  // The third has no easier twin and is its own easier layout.
  EXPECT_EQ(easier, Ids({1010, 1020, 30, 1010, 1020}));
  EXPECT_TRUE(Logged("special layout 30 has no easier layout 0"));
  // Five turns used the indexes 0, 1, 2, 0 and 1, which leaves 2 as the next one.
  EXPECT_EQ(engine::Prefs::GetInt(TMatchModel::TMacthCacheKeyDynamicSpecialIndex), 2);

  // Right after a demon level the level is built, whatever the ratio.
  engine::Prefs::SetInt(TMatchModel::TMatchCacheKeyPreDifficult, 3);
  EXPECT_EQ(Model()->GetDynamicCfg(60)->NormalLayout->Id, Dynamic::TMatchDynamicNormalLayoutId);
}

TEST_F(TMatchModelTest, WithNoSpecialLayoutForTheGroupTheLevelIsBuilt) {
  json design = Design();
  // A ratio of 100 asks for a special layout each time, but the layout table is empty, so the
  // level is built and the log says why.
  design["SpecialRatio"] = 100;
  WriteGeneratorTables(design);
  EXPECT_EQ(Model()->GetDynamicCfg(61)->NormalLayout->Id, Dynamic::TMatchDynamicNormalLayoutId);
  EXPECT_TRUE(Logged("no special layout serves group 300; level 61 is built"));
}

TEST_F(TMatchModelTest, AMissingDesignRowTakesTheLastOne) {
  json design = Design();
  design["LevelMax"] = 20;
  WriteGeneratorTables(design);
  auto cfg = Model()->GetDynamicCfg(40);
  // Five kinds match the UntargetTypeNormal of the row that ends at level 20, which shows that its
  // values were really used.
  EXPECT_EQ(cfg->NormalLayout->NormalItemCnt.size(), 5u);
  EXPECT_TRUE(Logged("no LayoutDesign row covers level 40; the last row serves"));
}

TEST_F(TMatchModelTest, DamagedStoredLevelsAreGeneratedAgain) {
  WriteGeneratorTables(Design());
  std::string good = Model()->GetDynamicCfg(40)->ToJson();
  // Each edit starts from a fresh parse of the good level, so a case holds its own fault and
  // nothing from the cases before it.
  auto edit = [&](const std::function<void(json&)>& change) {
    json doc = json::parse(good);
    change(doc);
    return doc.dump();
  };
  struct Case {
    std::string stored, line;
  };
  // An empty line marks a level that counts as absent. The others are refused by the reader,
  // except the last: item 999 is well formed and is turned down by the layout check, which has its
  // own message.
  const std::vector<Case> cases = {
      {"{\"Level\":", "TMacthDynamicCfg: not JSON"},
      {"[]", "TMacthDynamicCfg: not an object"},
      // Absent, not damaged: generated again without a line.
      {edit([](json& d) { d.erase("easyerLayout"); }), ""},
      {edit([](json& d) { d["easyerLayout"] = nullptr; }), ""},
      {"null", ""},
      {edit([](json& d) { d["Level"]["LevelId"] = 41; }), "Level: LevelId is 41"},
      {edit([](json& d) { d["NormalLayout"]["NormalItemCnt"].push_back(3); }),
       "NormalLayout: NormalItemId and NormalItemCnt differ in length"},
      {edit([](json& d) { d["easyerLayout"]["TargetItemCnt"][0] = -3; }), "TargetItemCnt holds the count -3"},
      {edit([](json& d) { d["NormalLayout"]["NormalItemCnt"][0] = 2000000000; }), "holds the count 2000000000"},
      {edit([](json& d) { d["NormalLayout"]["LevelTimes"] = 0; }), "NormalLayout: LevelTimes is 0"},
      {edit([](json& d) { d["NormalLayout"]["TargetItemId"] = "x"; }), "NormalLayout:"},
      {edit([](json& d) { d["NormalLayout"]["TargetItemId"][0] = 999; }), "dynamicData inValid from local cache!"},
  };
  std::string key = TMatchModel::CacheKey(TMatchModel::TMatchCacheKeyDynamicCfg, 40);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The damaged text is stored before the restart, which saves it and drops the memory copy, so
    // the next lookup must read it.
    engine::Prefs::SetString(key, c.stored);
    Restart();
    log.clear();
    auto cfg = Model()->GetDynamicCfg(40);
    if (c.line.empty()) {
      EXPECT_FALSE(Logged("TMacthDynamicCfg")) << c.stored;
      EXPECT_FALSE(Logged("can not Deserialize dynamic cfg!")) << c.stored;
    } else {
      EXPECT_TRUE(Logged(c.line));
      EXPECT_TRUE(Logged("can not Deserialize dynamic cfg!") || Logged("dynamicData inValid from local cache!"));
    }
    EXPECT_NE(engine::Prefs::GetString(key), c.stored) << "the damaged level is replaced";
    // The new level is written back at once, so the stored text and the level in memory agree.
    EXPECT_EQ(cfg->ToJson(), engine::Prefs::GetString(key));
    // Difficulty has its own key, so generating the level again does not start a new run or change
    // what was decided for level 40.
    EXPECT_EQ(cfg->NormalLayout->DifficultyMark, 1) << "its difficulty key stays";
  }
  // A won level's stored copy goes; the memory entry answers for the rest of the run.
  Model()->DeleteDynamicCfgCache(40);
  EXPECT_FALSE(engine::Prefs::HasKey(key));
  EXPECT_TRUE(Model()->dynamicCfgs.count(40));
}

}  // namespace

// The mode opens once the match-3 level count is above the global row's start level; equal counts, no row and a
// start level that is not a number leave it locked.
TEST_F(TMatchModelTest, TheModeUnlocksAboveTheMatch3StartLevel) {
  // Reaching the start level is enough: 24 against 25 stays locked, 25 opens, and a start level of
  // "0" opens with nothing played.
  struct Case {
    std::optional<std::string> start;  // none: no global row
    int32_t played;
    bool unlocked;
  } cases[] = {{"25", 24, false}, {"25", 25, true}, {"25", 26, true}, {"25", 0, false}, {"0", 0, true},
               {std::nullopt, 99, false}, {"", 99, false}, {"25x", 99, false}, {"x", 99, false}};
  InGameLevelSubSystem::Instance();
  auto& global = MatchGame::MatchConfigManager::Instance()->GlobalData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start.value_or("no row") + " / " + std::to_string(c.played));
    // The global row is shared state, so it is emptied for each case; a case without a start level
    // then runs with no row at all.
    global.reset();
    if (c.start) {
      global.emplace();
      global->TMatchStartLevel = *c.start;
    }
    Get<QuenlowSDK::Storage::StorageM3Game>()->SetPlayedLevelCount(c.played);
    log.clear();
    EXPECT_EQ(TMatchModel::IsTMatchUnlocked(), c.unlocked);
    // The hook is checked before it is called, since the next line depends on it being set.
    ASSERT_TRUE(ItemAutoClaimModel::IsTMatchUnlocked) << "the mode serves the economy its answer";
    EXPECT_EQ(ItemAutoClaimModel::IsTMatchUnlocked(), c.unlocked);
    // A missing row locks the mode quietly; the log line is expected when a row exists and its
    // text is empty or holds anything but digits.
    const bool malformed = c.start && (c.start->empty() || c.start->find_first_not_of("0123456789") != std::string::npos);
    EXPECT_EQ(LogContains("TMatchStartLevel \"" + c.start.value_or("") + "\" of the match-3 global row is not a whole number"),
              malformed);
  }
}
