// Design tables: column binding, the lazy and server-configuration schemes, main and pass tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/tables/BattlePassConfigManager.h"
#include "config/tables/ControlCenterConfigManager.h"
#include "config/tables/HVBattlePassConfigManager.h"
#include "config/tables/MainDataConfigManager.h"
#include "config/tables/TMBattlePassConfigManager.h"
#include "config/tables/TMChestConfigManager.h"
#include "config/tables/TMGuideConfigManager.h"
#include "config/tables/TMRechargeGiftPackConfigManager.h"
#include "config/tables/TMStoreConfigManager.h"
#include "config/tables/TMWinStreakConfigManager.h"
#include "config/tables/TMatchConfigManager.h"
#include "engine/assets/Resources.h"
#include "sdk/util/DebugUtil.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

using namespace Quenlow;
using namespace Quenlow::Config;
namespace fs = std::filesystem;

namespace {

// Feeds small JSON texts to the design-table managers and checks the rows, load flags and log
// lines that result. Texts arrive in two ways: through WriteAsset, which puts a file under a
// private resource root, or directly as an argument of InitConfig or InitConfigsFromText. The two
// counting helpers search the lines gathered so far in the test, so an expected count includes
// what earlier steps logged. Several tests take one manager through a good load and then through
// failing ones, so the order of their steps matters.
class DesignTablesTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(sdk);
  }
  void TearDown() override {
    // The capture is detached before the fixture goes away, because the vector it fills is a
    // member of the fixture.
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    EngineTest::TearDown();
  }

  // Switches the resource root to a private folder and writes one asset there.
  void WriteAsset(const std::string& path, const std::string& text) {
    // Paths are given without an extension, the way the managers name them in their error lines;
    // ".json" is added here.
    fs::path file = fs::path(dataDir) / "assets" / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    engine::Resources::SetRoot(dataDir + "/assets");
  }
  void RemoveAsset(const std::string& path) {
    fs::remove(fs::path(dataDir) / "assets" / (path + ".json"));
    // Deleting the file is not enough: text that was read before stays held, and a later read
    // would still be served from it.
    engine::Resources::ClearCache();
    engine::Resources::Refresh();
  }
  size_t SdkErrors(const std::string& text) const {
    size_t n = 0;
    // Both the level and a substring must match, so a text logged at another level does not count.
    for (auto& [level, line] : sdk)
      if (level == QuenlowSDK::DebugLogLevel::Error && line.find(text) != std::string::npos) ++n;
    return n;
  }
  size_t Warnings(const std::string& text) const {
    size_t n = 0;
    for (auto& l : log)
      if (l.type == engine::LogType::Warning && l.text.find(text) != std::string::npos) ++n;
    return n;
  }

  std::vector<std::pair<QuenlowSDK::DebugLogLevel, std::string>> sdk;
};

// ---- binding ----

struct ProbeRow {
  int32_t Id = 0;
  std::string Name;
  bool Flag = false;
  float Ratio = 0;
  int64_t Stamp = 0;
  std::vector<int32_t> Colors;
  std::vector<std::string> Tags;
  // Only the members listed here are bound. The type name given first also appears in range
  // errors, followed by the member as the JSON spells it: "stamp" is reported as ProbeRow.stamp,
  // "Stamp" as ProbeRow.Stamp.
  TABLE_COLUMNS(ProbeRow, Id, Name, Flag, Ratio, Stamp, Colors, Tags);
};

TEST_F(DesignTablesTest, RowsBindMembersWithoutRegardToLetterCase) {
  auto rows = ParseArrayFile<ProbeRow>(R"([
    {"ID": 7, "name": "seven", "FLAG": true, "ratio": 0.5, "stamp": 1704067200000, "colors": [1, 2], "TAGS": ["a"]},
    {"id": 8, "Unknown": {"deep": [1]}, "Name": null},
    {"Id": 9.0, "Colors": []}
  ])");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Id, 7);
  EXPECT_EQ(rows[0].Name, "seven");
  EXPECT_TRUE(rows[0].Flag);
  EXPECT_FLOAT_EQ(rows[0].Ratio, 0.5f);
  EXPECT_EQ(rows[0].Stamp, 1704067200000);
  EXPECT_EQ(rows[0].Colors, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(rows[0].Tags, (std::vector<std::string>{"a"}));
  // Unknown members are ignored; missing and null ones keep the defaults; file order is kept.
  EXPECT_EQ(rows[1].Id, 8);
  EXPECT_EQ(rows[1].Name, "");
  EXPECT_FALSE(rows[1].Flag);
  EXPECT_TRUE(rows[1].Colors.empty());
  // A float literal with a whole value, 9.0, is accepted for an integer column.
  EXPECT_EQ(rows[2].Id, 9);

  // Numbers read as booleans and as text, as the producer's JSON reader does.
  auto lenient = ParseArrayFile<ProbeRow>(R"([{"Flag": 1, "Name": 12}])");
  EXPECT_TRUE(lenient[0].Flag);
  EXPECT_EQ(lenient[0].Name, "12");
  // In turn: text for an integer, a number above the int32 limit of 2147483647, a wrong element
  // inside a list, an object where the array of rows belongs, a row that is not an object, and
  // truncated JSON.
  for (const char* bad : {R"([{"Id": "7"}])", R"([{"Id": 3000000000}])", R"([{"Colors": [1, "x"]}])",
                          R"({"Id": 1})", R"([1])", "[{"})
    EXPECT_THROW(ParseArrayFile<ProbeRow>(bad), nlohmann::json::exception) << bad;

  // Numbers beyond the column's type are refused, naming the row type and member, before any conversion.
  const std::vector<std::pair<const char*, const char*>> outOfRange = {
      {R"([{"Id": 1e20}])", "ProbeRow.Id"},
      {R"([{"stamp": 9.3e18}])", "ProbeRow.stamp"},
      {R"([{"Stamp": -1e300}])", "ProbeRow.Stamp"},
      {R"([{"Stamp": 18446744073709551615}])", "ProbeRow.Stamp"},
      {R"([{"Colors": [1, 4294967296.0]}])", "ProbeRow.Colors"},
      {R"([{"Ratio": 1e999}])", "number overflow"},
  };
  // The message is checked as well as the type, hence the try block in place of EXPECT_THROW. The
  // 1e999 case names no column because the JSON parser refuses the number before any row is bound.
  for (const auto& [text, named] : outOfRange) {
    try {
      ParseArrayFile<ProbeRow>(text);
      ADD_FAILURE() << text << " was read";
    } catch (const nlohmann::json::exception& e) {
      EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
    }
  }
  // The counterpart to the refused values: -9.2e18 lies just inside the int64 range, whose lower
  // end is about -9.223e18, and converts exactly.
  EXPECT_EQ(ParseArrayFile<ProbeRow>(R"([{"Stamp": -9.2e18}])")[0].Stamp, -9200000000000000000);

  // RowToJson and BindRow must undo each other, so a row written out can be read back with its
  // lists intact.
  auto back = BindRow<ProbeRow>(RowToJson(rows[0]));
  EXPECT_EQ(back.Name, "seven");
  EXPECT_EQ(back.Colors, rows[0].Colors);
}

// ---- the lazy scheme ----

TEST_F(DesignTablesTest, LazyTablesLoadOnceOnFirstReadAndEmptyArraysCount) {
  WriteAsset("Configs/TMatch/TMatchConfig/tmatch_level", R"([{"id": 1, "levelid": 1, "LAYOUTID": 5}])");
  WriteAsset("Configs/TMatch/TMatchConfig/tmatch_revive", "[]");
  auto* tm = TMatch::TMatchConfigManager::Instance();
  // IsLoaded only reports; asking it does not trigger the load. The LevelList call below does.
  EXPECT_FALSE(tm->IsLoaded("level"));
  ASSERT_EQ(tm->LevelList().size(), 1u);
  EXPECT_EQ(tm->LevelList()[0].LayoutId, 5);
  EXPECT_FALSE(tm->IsLoaded("item"));
  // An empty array is a successful load with no rows, so the loaded flag and not the row count
  // tells it from a missing file.
  EXPECT_TRUE(tm->ReviveList().empty());
  EXPECT_TRUE(tm->IsLoaded("revive"));

  // Loaded tables are not read again, even when their files go away.
  RemoveAsset("Configs/TMatch/TMatchConfig/tmatch_level");
  RemoveAsset("Configs/TMatch/TMatchConfig/tmatch_revive");
  EXPECT_EQ(tm->LevelList().size(), 1u);
  EXPECT_TRUE(tm->IsLoaded("revive"));
  EXPECT_EQ(SdkErrors("error!"), 0u);

  EXPECT_THROW(tm->tryLoad("levels"), std::out_of_range);
  // The cast picks the pointer form of the argument; a null name is refused with the same
  // exception as an unknown one.
  EXPECT_THROW(tm->tryLoad(static_cast<const std::string*>(nullptr)), std::out_of_range);
}

TEST_F(DesignTablesTest, MissingTableReadsEmptyAndIsReportedAtEveryRead) {
  // Nothing has been written under this root yet, so the reads below find no file.
  engine::Resources::SetRoot(dataDir + "/assets");
  auto* cc = ControlCenter::ControlCenterConfigManager::Instance();
  const std::string line = "Load Configs/TMatch/Module/controlcenter_mainuientrance error!";
  EXPECT_TRUE(cc->MainUIEntranceList().empty());
  // The repeat is deliberate: a failed load is not remembered, so the second read tries again and
  // logs a second line.
  EXPECT_TRUE(cc->MainUIEntranceList().empty());
  EXPECT_EQ(SdkErrors(line), 2u);
  EXPECT_FALSE(cc->IsLoaded("mainuientrance"));
  // A single-row accessor has no empty list to return, so without its table it throws.
  EXPECT_THROW(TMatch::TMatchConfigManager::Instance()->GlobalConfig(), std::out_of_range);

  // An object file without the table's member is remembered the same way.
  WriteAsset("Configs/TMatch/TMatchConfig/tmstore", R"({"other": []})");
  auto* store = TMStore::TMStoreConfigManager::Instance();
  EXPECT_TRUE(store->TMStoreList().empty());
  // Written straight to disk, bypassing WriteAsset, so that the resource root is not set again and
  // the held text stays in place until ClearCache below.
  std::ofstream(fs::path(dataDir) / "assets/Configs/TMatch/TMatchConfig/tmstore.json") << R"({"tmstore": [{}]})";
  EXPECT_TRUE(store->TMStoreList().empty());  // the text read before is still the one held
  engine::Resources::ClearCache();
  EXPECT_EQ(store->TMStoreList().size(), 1u);

  // Found later, it loads.
  WriteAsset("Configs/TMatch/Module/controlcenter_mainuientrance", R"([{"Id": "Shop", "Area": ["Top"]}])");
  ASSERT_EQ(cc->MainUIEntranceList().size(), 1u);
  EXPECT_EQ(cc->MainUIEntranceList()[0].Area[0], "Top");

  // Text that does not parse is one error line naming the file, and the table reads as empty and unreadable
  // until the assets change.
  WriteAsset("Configs/TMatch/TMatchConfig/tmguide_guide", R"([{"Id": )");
  auto* guides = TMGuide::TMGuideConfigManager::Instance();
  const std::string unreadable = "Configs/TMatch/TMatchConfig/tmguide_guide: cannot be read (";
  EXPECT_TRUE(guides->GuideList().empty());
  EXPECT_TRUE(guides->GuideList().empty());
  EXPECT_TRUE(guides->IsUnreadable("guide"));
  EXPECT_FALSE(guides->IsLoaded("guide"));
  // Two reads give one line here, whereas a missing file above was reported at both reads.
  EXPECT_EQ(SdkErrors(unreadable), 1u) << "said once";
  WriteAsset("Configs/TMatch/TMatchConfig/tmguide_guide", R"([{"Id": 4}])");
  // Dropping the held text lets the corrected file be parsed, which also lifts the unreadable
  // mark.
  engine::Resources::ClearCache();
  EXPECT_EQ(guides->GuideList().size(), 1u);
  EXPECT_FALSE(guides->IsUnreadable("guide"));
}

TEST_F(DesignTablesTest, StoreTableComesFromItsObjectMember) {
  const std::string path = "Configs/TMatch/TMatchConfig/tmstore";
  // The flag depends on finding an array under "tmstore": an empty one counts as loaded with 0
  // rows, while a bare array, null or an object with other members does not.
  struct Case {
    const char* text;
    bool loaded;
    size_t rows;
  } cases[] = {
      {"null", false, 0},
      {"[1, 2]", false, 0},
      {R"({"other": [{"Id": 1}]})", false, 0},
      {R"({"tmstore": []})", true, 0},
      {R"({"tmstore": [{"id": 4, "STOREID": 3004}], "other": [{"Id": 1}, {"Id": 2}]})", true, 1},
  };
  for (const auto& c : cases) {
    // A loaded table is never read again, so without a reset the fourth case's empty table would
    // still answer in the fifth. The instance is fetched anew after each reset.
    engine::Application::ResetForTests();
    WriteAsset(path, c.text);
    auto* store = TMStore::TMStoreConfigManager::Instance();
    EXPECT_EQ(store->TMStoreList().size(), c.rows) << c.text;
    EXPECT_EQ(store->IsLoaded("tmstore"), c.loaded) << c.text;
    if (c.rows) {
      EXPECT_EQ(store->TMStoreList()[0].StoreId, 3004);
    }
  }
}

TEST_F(DesignTablesTest, ChestIndexRepeatsTheTableAndAnEmptyTableGivesNoChest) {
  WriteAsset("Configs/TMatch/TMatchConfig/tmchest_levelchest", R"([{"Level": 5}, {"Level": 8}, {"Level": 10}])");
  WriteAsset("Configs/TMatch/TMatchConfig/tmchest_starchest", "[]");
  auto* chests = TMChest::TMChestConfigManager::Instance();
  // The index wraps around the three rows: 4 % 3 = 1 gives the row with level 8, and 3 % 3 = 0
  // starts again at level 5.
  EXPECT_EQ(chests->GetLevelChestByIndex(4)->Level, 8);
  EXPECT_EQ(chests->GetLevelChestByIndex(3)->Level, 5);
  EXPECT_EQ(chests->GetLevelChestByIndex(-1), nullptr);
  // With no rows there is nothing to wrap around, so the lookup must give null before it takes a
  // remainder by zero.
  EXPECT_EQ(chests->GetStarChestByIndex(0), nullptr);
  EXPECT_FALSE(chests->IsLoaded("glodenhatter"));
}

// ---- the server-configuration scheme ----

TEST_F(DesignTablesTest, LiveActivityTablesFallBackToThePackagedCopy) {
  const std::string packaged = "CCJson/Events/TMBattlePass/eventtmbattlepass";
  WriteAsset(packaged, R"({"base": [{"Id": 1}, {"Id": 2}], "rewards": [{"Id": 10}], "cyclicrewards": []})");
  auto* bp = TMBattlePass::TMBattlePassConfigManager::Instance();

  // All three tables are present, so the delivered text is used whole; the unknown "extra" member
  // does not disqualify it.
  bp->InitConfig(R"({"base": [{"id": 9}], "rewards": [{"Id": 90}], "cyclicrewards": [{"Id": 900}], "extra": 1})");
  EXPECT_TRUE(bp->ConfigFromRemote);
  ASSERT_EQ(bp->BaseList.size(), 1u);
  EXPECT_EQ(bp->BaseList[0].Id, 9);

  // Missing a key: every table comes from the packaged copy.
  bp->InitConfig(R"({"base": [{"Id": 9}], "rewards": [{"Id": 90}]})");
  EXPECT_FALSE(bp->ConfigFromRemote);
  EXPECT_EQ(bp->BaseList.size(), 2u);
  EXPECT_EQ(bp->RewardsList[0].Id, 10);
  EXPECT_TRUE(bp->CyclicRewardsList.empty());

  // A text that fails part-way (a bad row in the second table) changes no list.
  EXPECT_THROW(bp->InitConfig(R"({"base": [{"Id": 5}], "rewards": [{"Id": "x"}], "cyclicrewards": []})"),
               nlohmann::json::exception);
  EXPECT_THROW(bp->InitConfig("{not json"), nlohmann::json::exception);
  EXPECT_EQ(bp->BaseList.size(), 2u);
  EXPECT_EQ(bp->RewardsList[0].Id, 10);

  // No packaged copy either: reported, lists kept.
  RemoveAsset(packaged);
  // An empty text asks for the packaged copy, which has just been removed. This ends in an error
  // line, not an exception.
  bp->InitConfig("");
  EXPECT_EQ(SdkErrors("Load CCJson/Events/TMBattlePass/eventtmbattlepass error!"), 1u);
  EXPECT_EQ(bp->BaseList.size(), 2u);

  auto* ws = TMWinStreak::TMWinStreakConfigManager::Instance();
  // Empty arrays still count as present tables; only a missing key makes a text incomplete.
  ws->InitConfig(R"({"base": [{"TurnTime": 60}], "outrate": [], "robot": []})");
  EXPECT_TRUE(ws->ConfigFromRemote);
  EXPECT_TRUE(ws->RobotList.empty());
  EXPECT_EQ(ws->BaseList[0].TurnTime, 60);

  auto* gift = TMRechargeGiftPack::TMRechargeGiftPackConfigManager::Instance();
  gift->InitConfig(R"({"base": [{"Id": 3, "Discount": 70}], "robot": [{"Name": "x"}]})");
  // No packaged file exists for this manager under the private root, so the rows can only have
  // come from the delivered text.
  EXPECT_TRUE(gift->ConfigFromRemote);
  EXPECT_EQ(gift->BaseList[0].Discount, 70);
}

TEST_F(DesignTablesTest, HomePassTakesOnlyCompleteTexts) {
  auto* hv = HVBattlePass::HVBattlePassConfigManager::Instance();
  hv->InitConfig(R"({"base": [{"Id": 1, "Mapping": 100}], "rewards": [{"Level": 1}], "cyclicrewards": [], "x": 0})");
  EXPECT_TRUE(hv->ConfigFromRemote);
  ASSERT_EQ(hv->BaseList.size(), 1u);
  // This pass has no packaged copy to turn to: an empty text, a missing key or a bare array clears
  // the flag but leaves the rows of the last complete text.
  for (const char* text : {"", R"({"base": [], "rewards": []})", "[]"}) {
    hv->InitConfig(text);
    EXPECT_FALSE(hv->ConfigFromRemote) << text;
    EXPECT_EQ(hv->BaseList.size(), 1u) << text;
  }
  // The leniency runs one way: a number can fill a boolean column, but a boolean cannot fill a
  // numeric one. The empty "base" and "rewards" before it must not replace the held lists.
  EXPECT_THROW(hv->InitConfig(R"({"base": [], "rewards": [], "cyclicrewards": [{"NeedPoint": true}]})"),
               nlohmann::json::exception);
  EXPECT_EQ(hv->BaseList.size(), 1u);
  EXPECT_EQ(hv->RewardsList.size(), 1u);
}

// ---- main and coin-pass tables ----

const char* kMainTables = R"({
  "global": [{"MaxUserEnergy": 5}],
  "resource": [{"id": 7, "image": "A#first"}, {"id": 7, "image": "UICommonAtlas#icon_seven", "blue_flare_image": "f"},
               {"id": 8, "image": "OnlyAtlas"}],
  "boosts": [{"id": 2}, {"id": 1}],
  "bonus": [{"id": 1, "rewardid": 101, "num": 50}],
  "sound": [{"id": 1, "sound_name": "b"}, {"id": 2, "sound_name": "a"}],
  "pushnotification": []
})";

TEST_F(DesignTablesTest, MainTableLookupsAndRepeatedIds) {
  auto* main = MainDataConfigManager::Instance();
  // Before any load, lookups answer with null and do not throw.
  EXPECT_EQ(main->GlobalConfig(), nullptr);
  EXPECT_EQ(main->GetBonus(1), nullptr);
  main->InitConfigsFromText(kMainTables);
  EXPECT_EQ(Warnings("resource 7 already exist in table"), 1u);
  // For a repeated resource id the later row wins, so "A#first" is gone. The image text splits at
  // '#' into atlas and image; without a '#' the whole text is the atlas and the image stays empty.
  auto icon = main->GetResourceImage(7);
  EXPECT_EQ(icon.atlas, "UICommonAtlas");
  EXPECT_EQ(icon.image, "icon_seven");
  EXPECT_EQ(icon.flare_image, "f");
  EXPECT_EQ(main->GetResourceImage(8).atlas, "OnlyAtlas");
  EXPECT_EQ(main->GetResourceImage(8).image, "");
  // An empty notification table reads as null, not as an empty list, so callers must test the
  // pointer.
  EXPECT_EQ(main->GetAllNotification(), nullptr);
  auto boosts = main->GetAllBoosts();
  ASSERT_EQ(boosts.size(), 2u);
  EXPECT_EQ(boosts[0].id, 2);  // file order
  // The list is returned by value; clearing the copy must leave the manager's table alone.
  boosts.clear();
  EXPECT_EQ(main->GetAllBoosts().size(), 2u);
  EXPECT_EQ(main->GetAllSoundData()[0].sound_name, "b");
  EXPECT_EQ(main->GetBoost(42), nullptr);
  EXPECT_EQ(Warnings("Can't find boost 42 in table"), 1u);

  // A load that fails part-way keeps every table of the last good load.
  std::string repeated = kMainTables;
  // The 10 replaced characters are exactly the searched text, so this puts a second row with id 1
  // in front of the existing one. A repeated bonus id is an error, unlike a repeated resource id,
  // which only warns.
  repeated.replace(repeated.find(R"("bonus": [)"), 10, R"("bonus": [{"id": 1}, )");
  EXPECT_THROW(main->InitConfigsFromText(repeated), std::invalid_argument);
  EXPECT_THROW(main->InitConfigsFromText(R"({"global": [], "resource": []})"), std::out_of_range);
  // The inserted bonus row had no "num", so 50 shows that the row of the first load is still held.
  EXPECT_EQ(main->GetBonus(1)->num, 50);
  EXPECT_EQ(main->GetResourceImage(7).image, "icon_seven");

  engine::Resources::SetRoot(dataDir + "/assets");
  // With no asset to read, the file-based load logs its error and returns, again leaving the
  // tables untouched.
  MainDataConfigManager::Instance()->InitConfigs();
  EXPECT_TRUE(LogContains("Load globaldata error!"));
  EXPECT_EQ(main->GetBonus(1)->num, 50);
}

TEST_F(DesignTablesTest, PassLadderSumsInFileOrderThenSortsAndKeepsTheTablesReadBeforeAnError) {
  // Builds a complete text in which only the ladder varies. The four season rows cover a good
  // season, a repeated id and three kinds of bad date.
  auto tables = [](const char* levels) {
    return std::string(R"({"battle_pass_control": [
        {"id": 1, "start_date": "2024-01-01 00:00:00", "end_date": "2024-02-01 00:00:00", "last_reward_paid": 1},
        {"id": 1, "start_date": "2023-01-01", "end_date": "soon"},
        {"id": 2, "start_date": "2025-01-06 00:00:x", "end_date": "2025-01-06T10:30:00"},
        {"id": 3, "start_date": "2025/02/29 10:00", "end_date": "2025-01-06 10:30"}],
      "bonus": [{"id": 5, "rewardid": 101, "num": 20}],
      "battle_pass": )") + levels + R"(,
      "battle_pass_exp": [{"id": 1, "type": 1, "exp": 20}],
      "global": [{"PopUpInterval": 3600}]})";
  };
  auto* pass = BattlePassConfigManager::Instance();
  pass->InitConfigsFromText(tables(R"([
      {"battle_pass_id": 1, "level": 1, "exp_require": 10, "free_bonus": [5, 99]},
      {"battle_pass_id": 1, "level": 3, "exp_require": 30},
      {"battle_pass_id": 1, "level": 2, "exp_require": 20}])"));
  const auto* ladder = pass->GetBattlePass(1);
  ASSERT_NE(ladder, nullptr);
  std::vector<std::pair<int32_t, int32_t>> got;
  for (const auto& l : ladder->Levels) got.push_back({l.level, l.exp});
  // Sums are taken in file order, levels 1, 3, 2: 10, then 10 + 30 = 40, then 40 + 20 = 60.
  // Sorting by level afterwards moves each sum with its level, so level 2 carries 60 and level 3
  // carries 40.
  EXPECT_EQ(got, (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {2, 60}, {3, 40}}));
  EXPECT_EQ(ladder->FullExp, 60);
  // Of the listed bonuses 5 and 99 only 5 has a row; the other is left out with a warning and the
  // level itself is kept.
  EXPECT_EQ(ladder->Levels[0].free_rewards.size(), 1u);
  EXPECT_EQ(Warnings("Can't find BattlePass Bonus 99"), 1u);

  // The first season row of an id wins; the one with a bad date never runs.
  const auto* season = pass->GetBattlePassControl(1);
  EXPECT_EQ(season->start_date, "2024-01-01 00:00:00");
  EXPECT_TRUE(season->HasFinalRecycleReward());
  EXPECT_EQ(season->OpenTime.month, 1);
  EXPECT_EQ(season->EndTime.month, 2);
  // The full list keeps the repeated row that the lookup by id passes over. Index 1 is that second
  // row, whose end date is "soon" and which has no last_reward_paid.
  auto all = pass->GetBattlePassAllControl();
  EXPECT_FALSE(all[1].HasFinalRecycleReward());
  // A bad date leaves both ends on the same day, which gives the season no length.
  EXPECT_EQ(engine::WallClock::FromDateTime(all[1].OpenTime.year, all[1].OpenTime.month, all[1].OpenTime.day),
            engine::WallClock::FromDateTime(all[1].EndTime.year, all[1].EndTime.month, all[1].EndTime.day));
  EXPECT_EQ(Warnings("battlepass 1 date error"), 1u);
  // Every malformed date names its field and leaves the season closed.
  EXPECT_TRUE(LogContains("battlepass 1 date error: end_date \"soon\" is not a date-time"));
  EXPECT_TRUE(LogContains("battlepass 2 date error: start_date \"2025-01-06 00:00:x\" is not a date-time"));
  // This date has the right form but does not exist, as 2025 is not a leap year, so its message
  // differs from the one for malformed text.
  EXPECT_TRUE(LogContains("battlepass 3 date error: start_date \"2025/02/29 10:00\": invalid date 2025-2-29"));
  // Accepted forms: '-' or '/' between date parts, one-digit months and days, a blank or 'T'
  // before the time, seconds or the whole time left out, and trailing blanks.
  for (const char* good : {"2024-03-01 10:00:00", "2024/3/1 10:00:00", "2024-03-01T10:00:00", "2024-03-01 10:00",
                           "2024/03/01 10:00", "2024-03-01", "2024/03/01  "}) {
    pass->InitConfigsFromText(R"({"battle_pass_control": [{"id": 9, "start_date": ")" + std::string(good) +
                              R"(", "end_date": "2024-12-31"}], "bonus": [], "battle_pass": [], "battle_pass_exp": [],
                                 "global": [{"PopUpInterval": 1}]})");
    // The reference points into the manager's season table, so it is used only within this pass,
    // before the next load replaces the rows.
    const auto& open = pass->GetBattlePassControl(9)->OpenTime;
    EXPECT_EQ((std::vector<int>{open.year, open.month, open.day}), (std::vector<int>{2024, 3, 1})) << good;
  }
  EXPECT_EQ(Warnings("battlepass 9 date error"), 0u);

  // A sorted file sums in level order.
  pass->InitConfigsFromText(tables(R"([
      {"battle_pass_id": 1, "level": 1, "exp_require": 10}, {"battle_pass_id": 1, "level": 2, "exp_require": 20},
      {"battle_pass_id": 1, "level": 3, "exp_require": 30}])"));
  std::vector<int32_t> sortedExp;
  for (const auto& l : pass->GetBattlePass(1)->Levels) sortedExp.push_back(l.exp);
  // The same three levels as before, now in order, give 10, 10 + 20 = 30 and 30 + 30 = 60. The
  // total does not change, only how it spreads over the levels.
  EXPECT_EQ(sortedExp, (std::vector<int32_t>{10, 30, 60}));
  EXPECT_EQ(pass->GetBonus(5)->ToResData().num.Num(), 20);

  // A repeated experience id ends the load there: the seasons, rewards and ladders read before it stay.
  std::string repeated = tables(R"([{"battle_pass_id": 4, "level": 1, "exp_require": 7}])");
  // Both lengths equal the searched texts. Bonus 5 becomes 6 to mark the tables of this load, and
  // an extra experience row with id 1 collides with the one already there.
  repeated.replace(repeated.find(R"("bonus": [{"id": 5)"), 18, R"("bonus": [{"id": 6)");
  repeated.replace(repeated.find(R"("battle_pass_exp": [)"), 20, R"("battle_pass_exp": [{"id": 1}, )");
  EXPECT_THROW(pass->InitConfigsFromText(repeated), std::invalid_argument);
  EXPECT_TRUE(pass->GetBattlePass(4));
  // This load is not all-or-nothing, unlike that of MainDataConfigManager: ladder 4 has replaced
  // ladder 1 although the call threw. After an exception the manager holds new seasons, rewards
  // and ladders.
  EXPECT_FALSE(pass->GetBattlePass(1));
  EXPECT_TRUE(pass->GetBonus(6));
}

}  // namespace
