// Block-type lookups, the level data file, the layout reader's refusals and the level hand-over record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "match3/ConstData.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchLayoutJson.h"
#include "match3/objects/GameItemBomb.h"
#include "support/EngineTest.h"

using namespace MatchGame;

namespace {

// The fixture adds nothing of its own; the log counters, the log itself and the scratch folder
// used below are inherited from EngineTest.
class LevelDataTest : public engine::testing::EngineTest {};

TEST_F(LevelDataTest, BlockTypeLookups) {
  struct Case {
    BlockType type;
    int32_t layer;
    BlockKindType kind;
  };
  // Layer starts are shared between types: 201 serves Bird, WineShelf and PowerShuffle alike, so a
  // start value cannot be turned back into a type.
  for (const Case& c : {Case{BlockType::LightBallTrail, 4001, BlockKindType::Normal},
                        Case{BlockType::Grass, 10, BlockKindType::Collect}, Case{BlockType::Honey, 3001, BlockKindType::Cover},
                        Case{BlockType::Window, 4001, BlockKindType::Forbit}, Case{BlockType::Bird, 201, BlockKindType::Normal},
                        Case{BlockType::WineShelf, 201, BlockKindType::Normal}, Case{BlockType::PowerShuffle, 201, BlockKindType::Prop}})
    EXPECT_EQ(ConstData::ToLayerStart(c.type), c.layer) << BlockTypeName(c.type);
  // Checked before the unmapped types are asked for, so the five errors counted later can only
  // come from that loop.
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  // None of these types has a layer. Each lookup returns 0 and logs one error, so five types give
  // exactly five errors.
  for (BlockType bt : {BlockType::Dummy, BlockType::Hole, BlockType::Empty, BlockType::Filled, BlockType::GoldCoin})
    EXPECT_EQ(ConstData::ToLayerStart(bt), 0);
  EXPECT_EQ(CountLog(engine::LogType::Error), 5u);
  EXPECT_TRUE(LogContains("Unidentified BlockType 2 Layer Start Hole"));

  EXPECT_EQ(ConstData::ToResPath(BlockType::WineShelf), "Prefabs/Match/WineShelf");
  // WineShelf has a prefab path but no object type: success in one lookup says nothing about the
  // others. An unmapped type gives an empty string and a log line, not an exception, so callers
  // have to test for empty.
  EXPECT_EQ(ConstData::ToObjectType(BlockType::WineShelf), "");
  EXPECT_TRUE(LogContains("Undefined Block Type WineShelf res Path "));
  EXPECT_EQ(ConstData::ToGoalIconName(BlockType::Fly), "Prop_ missile");
  EXPECT_EQ(ConstData::ToCollectEffectPath(BlockType::Wood), "");
  EXPECT_TRUE(LogContains("Undefined Block Type Wood CollectEffectPath "));

  // GetWindowIndex hands out the current number and then advances it, so each call changes shared
  // state. Without the reset, the first value would depend on earlier calls.
  ConstData::ResetWindowIndex();
  EXPECT_EQ(ConstData::GetWindowIndex(), 0);
  EXPECT_EQ(ConstData::GetWindowIndex(), 1);
}

TEST_F(LevelDataTest, DropSpeedByDistance) {
  // Distances 1 and 2 have their own speeds. From 3 on, the speed rises by 0.05 for every two
  // cells: 3 and 4 give 0.30, 5 and 6 give 0.35, and 7 starts the next pair at 0.40.
  const std::pair<int32_t, float> cases[] = {{1, 0.2f}, {2, 0.25f}, {3, 0.30f}, {4, 0.30f}, {5, 0.35f}, {6, 0.35f}, {7, 0.40f}};
  for (auto [dis, speed] : cases) EXPECT_NEAR(ConstData::GetDropSpeed(dis), speed, 1e-6f) << dis;
}

TEST_F(LevelDataTest, ShippedLevelDataAndEveryLayoutLoad) {
  auto* mgr = MatchConfigManager::Instance();
  mgr->InitConfigs();
  ASSERT_TRUE(mgr->GlobalData().has_value());
  auto ids = mgr->LevelIds();
  ASSERT_GE(ids.size(), 30u);
  std::set<int32_t> colourCounts;
  // Positions are walked from 1 up to the number of levels, so the position table may have no gap
  // in that range. A missing number stops the test and is printed.
  for (int32_t count = 1; count <= static_cast<int32_t>(ids.size()); ++count) {
    const LevelCountJson* position = mgr->GetLevelCountData(count);
    ASSERT_NE(position, nullptr) << count;
    // A position is not a level id. The path is position, then level id, then level row, then
    // layout number, and each step is asserted because the next one dereferences it.
    const LevelConfigJson* level = mgr->GetLevelConfig(position->level_id);
    ASSERT_NE(level, nullptr);
    auto layout = GameResWrapper::GetLayoutData(level->layout);
    ASSERT_NE(layout, nullptr) << "layout " << level->layout;
    colourCounts.insert(layout->color_count);
    // Zero or less means the level names no such layout, so nothing is looked up for it.
    if (level->layout_failure > 0) {
      EXPECT_NE(GameResWrapper::GetLayoutData(level->layout_failure), nullptr);
    }
    for (int32_t diffId : level->LevelDiff) {
      const LevelDiffcultyJson* diff = mgr->GetDifficultyConfig(diffId);
      ASSERT_NE(diff, nullptr) << diffId;
      // A profile's type stands for a number of colours, and that number has to match the layout's
      // own. Otherwise the shares and the colours on the board would not pair up.
      EXPECT_EQ(LevelDiffcultyJson::ColorCountOf(diff->type), layout->color_count) << "level " << level->id;
      // Fall-back shares are optional, but when given there must be one for each ordinary share.
      EXPECT_TRUE(diff->FallBackRatios.empty() || diff->FallBackRatios.size() == diff->Ratios.size());
    }
  }
  // Set equality works both ways: four and five colours must both occur, and a layout with any
  // other count fails here.
  EXPECT_EQ(colourCounts, (std::set<int32_t>{4, 5}));
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(LevelDataTest, RecordsParseOrAreSkipped) {
  // The levelconfig, leveldifficulty and missionchain tables each mix rows that load with rows
  // that are refused, which shows that a bad row costs only itself.
  nlohmann::json doc = {
      {"global", {{{"NormalLevelCoin", 20}}}},
      {"levelconfig", {{{"id", 1}, {"layout", 1}, {"difficulty", "3#2#1"}}, {{"id", 2}, {"difficulty", ""}},
                       {{"id", 3}, {"difficulty", "1#x"}}}},
      {"levelcount", {{{"level_count", 1}, {"level_id", 1}}}},
      {"leveldifficulty", {{{"id", 5}, {"type", 3}, {"ratio", "20,20,20,20,20"}}, {{"id", 6}, {"type", 3}, {"ratio", "25,25,25,25"}},
                           {{"id", 7}, {"type", 9}, {"ratio", "100"}}}},
      {"missionchain", {{{"chain_id", 7}, {"order", 2}, {"cond_num", 5}}, {{"chain_id", 7}, {"order", 1}, {"cond_num", 5}},
                        {{"chain_id", 7}, {"order", 3}, {"cond_num", 0}}}}};
  auto* mgr = MatchConfigManager::Instance();
  mgr->InitConfigsFromText(doc.dump());
  ASSERT_NE(mgr->GetLevelConfig(1), nullptr);
  // The text is split at each # and the order is kept, so "3#2#1" becomes 3, 2, 1 and is not
  // sorted.
  EXPECT_EQ(mgr->GetLevelConfig(1)->LevelDiff, (std::vector<int32_t>{3, 2, 1}));
  EXPECT_TRUE(LogContains("Level 2 error Level 2 has no difficulty"));
  // Level 3 fails on the "x" in "1#x"; one part that is no number refuses the whole row.
  EXPECT_TRUE(LogContains("Level 3 error"));
  EXPECT_NE(mgr->GetDifficultyConfig(5), nullptr);
  // Row 6 has type 3, which stands for five colours, but only four shares. The "type 5" in the
  // message is that colour count, not the row's type column.
  EXPECT_TRUE(LogContains("level difficulty 6 error : difficulty 6 color count mismatch ratio 4 type 5"));
  EXPECT_TRUE(LogContains("unknown color type 9 for difficulty 7"));
  EXPECT_EQ(mgr->GetDifficultyConfig(6), nullptr);
  EXPECT_TRUE(LogContains("Can't find level difficulty 6"));
  auto* chain = mgr->GetMissionChain(7);
  ASSERT_NE(chain, nullptr);
  // The rows arrive with order 2 before order 1, so finding 1 first shows that the chain is sorted
  // by order, not kept in file order.
  EXPECT_EQ(chain->at(0).order, 1);
  EXPECT_EQ(chain->at(1).order, 2);
  // A mission that needs nothing is refused with one line naming the table, the row and the column.
  EXPECT_EQ(chain->size(), 2u);
  // Rows are numbered from 0 in these messages: row 2 is the third entry, the one with order 3.
  EXPECT_TRUE(LogContains("leveldata: missionchain row 2: column cond_num is 0 (chain 7 order 3)"));
  // A global row without a rotation keeps no chain running, and says so once.
  EXPECT_TRUE(LogContains("leveldata: global row 0 column MissionChains is empty"));

  // A repeated level position refuses the whole file and keeps what was held.
  doc["levelcount"].push_back({{"level_count", 1}, {"level_id", 2}});
  EXPECT_THROW(mgr->InitConfigsFromText(doc.dump()), std::invalid_argument);
  // The refused load must not have emptied the tables, so level 1 from the first load is still
  // found.
  EXPECT_NE(mgr->GetLevelConfig(1), nullptr);
}

// A 3 by 3 board with one colour target; each bad case changes one thing.
nlohmann::json SmallLayout() {
  // Cells are added row by row, so the cell at (x, y) has index y * 3 + x: blocks[2] is (2,0),
  // blocks[4] is (1,1) and blocks[6] is (0,2). The cases below pick cells by index and expect
  // these coordinates in the messages.
  nlohmann::json blocks = nlohmann::json::array();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) blocks.push_back({{"x", x}, {"y", y}, {"block_type", 0}, {"datas", nlohmann::json::array()}});
  // Both bounds are inclusive: 0 to 2 makes three columns.
  return {{"x_min", 0}, {"x_max", 2}, {"y_min", 0}, {"y_max", 2}, {"drop_dir", 0}, {"color_count", 4},
          {"color_index", 0}, {"max_step", 20}, {"blocks", blocks}, {"level_target", {{"201", 10}}}};
}

nlohmann::json Piece(int type, int param = 0) {
  return {{"data_content", type}, {"data_id", 0}, {"data_param", param}, {"data_sub_param", ""}};
}

TEST_F(LevelDataTest, LayoutReaderRefusesBadLayouts) {
  // The unchanged layout has to pass first. Otherwise a case below could be refused for a fault it
  // shares with all the others.
  EXPECT_NO_THROW(ReadLayout(SmallLayout().dump(), "L"));
  struct Case {
    const char* name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(nlohmann::json&);
    // Only a part of the expected message. The leading "L" in some of them is the name handed to
    // ReadLayout.
    const char* reason;
  };
  // The sizes in the messages follow from inclusive bounds: x from -7 to 2 is 2 + 7 + 1 = 10
  // columns, y from 0 to 11 is 12 rows, and x from 0 to -1 is 0 columns. The widened boards also
  // lack cells, yet the bounds are what gets reported, so the bounds are checked before the cells.
  // A cell at y 3 lies above the top row and may hold a waiting piece, but not piece 10.
  const Case cases[] = {
      {"too wide", [](nlohmann::json& j) { j["x_min"] = -7; }, "L: bounds 10 by 3 are not within 9 by 11"},
      {"too tall", [](nlohmann::json& j) { j["y_max"] = 11; }, "L: bounds 3 by 12"},
      {"inverted", [](nlohmann::json& j) { j["x_max"] = -1; }, "L: bounds 0 by 3"},
      {"drop dir", [](nlohmann::json& j) { j["drop_dir"] = 1; }, "L: drop_dir 1 is not 0"},
      {"no colours", [](nlohmann::json& j) { j["color_count"] = 0; }, "color_count 0"},
      {"no steps", [](nlohmann::json& j) { j["max_step"] = 0; }, "max_step 0"},
      {"no target", [](nlohmann::json& j) { j["level_target"] = nlohmann::json::object(); }, "L: 0 targets, not 1 to 4"},
      {"five targets",
       [](nlohmann::json& j) { j["level_target"] = {{"201", 1}, {"202", 1}, {"203", 1}, {"204", 1}, {"10", 1}}; },
       "L: 5 targets"},
      {"target key", [](nlohmann::json& j) { j["level_target"] = {{"red", 1}}; }, "level_target key \"red\""},
      {"target count", [](nlohmann::json& j) { j["level_target"] = {{"201", -3}}; }, "level_target 201 count"},
      {"missing cell", [](nlohmann::json& j) { j["blocks"].erase(4); }, "L: cell missing at cell (1,1)"},
      {"twice", [](nlohmann::json& j) { j["blocks"].push_back(j["blocks"][0]); }, "cell given twice at cell (0,0)"},
      {"outside", [](nlohmann::json& j) { j["blocks"][0]["x"] = 5; }, "cell outside the board at cell (5,0)"},
      {"below", [](nlohmann::json& j) { j["blocks"][0]["y"] = -1; }, "cell outside the board at cell (0,-1)"},
      {"hole with piece", [](nlohmann::json& j) { j["blocks"][2]["block_type"] = -1; j["blocks"][2]["datas"] = nlohmann::json::array({Piece(201)}); },
       "a hole holds pieces at cell (2,0)"},
      {"bad block type", [](nlohmann::json& j) { j["blocks"][3]["block_type"] = -4; }, "block_type -4"},
      {"obstacle waiting above",
       [](nlohmann::json& j) { j["blocks"].push_back({{"x", 1}, {"y", 3}, {"block_type", 1}, {"datas", nlohmann::json::array({Piece(10)})}}); },
       "piece 10 may not wait above the board at cell (1,3)"},
      {"unknown piece", [](nlohmann::json& j) { j["blocks"][1]["datas"] = nlohmann::json::array({Piece(999)}); }, "piece 999 is not a board piece at cell (1,0)"},
      {"power-up piece", [](nlohmann::json& j) { j["blocks"][1]["datas"] = nlohmann::json::array({Piece(236)}); }, "piece 236 is not a board piece"},
      {"layer twice", [](nlohmann::json& j) { j["blocks"][1]["datas"] = nlohmann::json::array({Piece(201), Piece(220)}); }, "two pieces on one layer at cell (1,0)"},
      {"negative param", [](nlohmann::json& j) { j["blocks"][1]["datas"] = nlohmann::json::array({Piece(233, -1)}); }, "data_param -1"},
      {"drop text", [](nlohmann::json& j) { j["blocks"][6]["random_drop_data"] = "234_10"; }, "\"234_10\" is not three integers at cell (0,2)"},
      {"drop ratio", [](nlohmann::json& j) { j["blocks"][6]["random_drop_data"] = "234_120_0"; }, "drop ratio 120"},
      {"drop obstacle", [](nlohmann::json& j) { j["blocks"][6]["random_drop_data"] = "3002_10_0"; }, "drop type 3002 cannot fall"},
      {"field type", [](nlohmann::json& j) { j["blocks"][0]["x"] = "left"; }, "L: blocks[0]:"},
      {"not json", [](nlohmann::json& j) { j = "{"; }, "L: "},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one change from leaking into the next.
    nlohmann::json j = SmallLayout();
    c.change(j);
    // The "not json" case replaces the layout with the string "{". Dumping it would add quotes and
    // produce valid JSON, so the raw text is passed on instead.
    std::string text = j.is_string() ? j.get<std::string>() : j.dump();
    try {
      ReadLayout(text, "L");
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const std::runtime_error& e) {
      // The JSON library's own exceptions do not derive from std::runtime_error, so the reader has
      // to turn parse and type errors into one. Otherwise they would pass this handler and end the
      // loop.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.name;
    }
  }
}

TEST_F(LevelDataTest, LayoutSaveReadsBackTheSame) {
  nlohmann::json j = SmallLayout();
  j["blocks"][1]["datas"] = nlohmann::json::array({Piece(220)});
  // A waiting piece above the top row makes ten blocks, so the round trip covers this kind of cell
  // too.
  j["blocks"].push_back({{"x", 1}, {"y", 3}, {"block_type", 1}, {"datas", nlohmann::json::array({Piece(202)})}});
  MatchLayoutJson layout = ReadLayout(j.dump(), "L");
  std::string file = dataDir + "/saved.json";
  layout.SaveTo(file, 0);
  // The raw text is inspected because the parsed object sorts its keys and would hide the order
  // written.
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keys in the file's order.
  auto at = [&](const char* key) { return text.find(std::string("\"") + key + "\""); };
  // Not alphabetical, so a writer that let the JSON library sort the keys would fail. The search
  // includes the quotes, so only whole names match.
  const char* order[] = {"x_min", "x_max", "y_min", "y_max", "drop_dir", "color_count", "color_index", "blocks", "level_target", "max_step"};
  for (size_t i = 1; i < std::size(order); ++i) EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
  EXPECT_LT(at("is_new_gate"), at("datas"));
  MatchLayoutJson again = ReadLayout(text, "saved");
  EXPECT_EQ(again.blocks.size(), layout.blocks.size());
  EXPECT_EQ(again.blocks[1].datas.at(0).data_content, 220);
  EXPECT_EQ(again.level_target, layout.level_target);
  EXPECT_THROW(layout.SaveTo(file, 1), std::logic_error);
}

// Every target icon the board names, and the bomb's own sprite that the bomb-and-rocket combine shows, is in
// the in-game atlas.
TEST_F(LevelDataTest, EverySpriteTheBoardNamesIsInItsAtlas) {
  int32_t icons = 0;
  // Walks raw numbers instead of a list of names, so a type added below 300 is covered without
  // touching this test.
  for (int32_t type = 0; type < 300; ++type) {
    const std::string icon = ConstData::ToGoalIconName(static_cast<BlockType>(type));
    if (icon.empty()) continue;
    ++icons;
    EXPECT_NE(GameResWrapper::GetSprite(icon), nullptr) << icon;
  }
  // Guards against an empty pass: if the lookup returned no names, the loop would check nothing.
  EXPECT_GT(icons, 20);
  // Asking for types without an icon may have logged errors, so the log is emptied and the count
  // below covers the bomb's sprite alone.
  log.clear();
  EXPECT_NE(GameItemBomb::GetCurSprite(), nullptr);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

// Every target a shipped layout asks for has a goal picture in the atlas for the level's top bar.
TEST_F(LevelDataTest, EveryTargetOfTheShippedLayoutsHasItsGoalIcon) {
  std::set<int32_t> types;
  for (const auto& file : std::filesystem::directory_iterator(std::string(HALVORY_ASSETS_DIR) + "/Configs/LevelLayout")) {
    if (file.path().extension() != ".json") continue;
    // The file name is the layout number, so 40.json is loaded as 40. A name that does not start
    // with a number makes stoi throw and fails the test.
    auto layout = GameResWrapper::GetLayoutData(std::stoi(file.path().stem().string()));
    ASSERT_NE(layout, nullptr) << file.path();
    for (auto [type, count] : layout->level_target) types.insert(type);
  }
  EXPECT_TRUE(types.count(static_cast<int32_t>(BlockType::Bomb))) << "a level asks for bombs";
  for (int32_t type : types) {
    const std::string icon = ConstData::ToGoalIconName(static_cast<BlockType>(type));
    EXPECT_NE(icon, "") << BlockTypeName(static_cast<BlockType>(type));
    // The sprite is looked up only for a real name, so a missing name is reported once, by block
    // type.
    if (!icon.empty()) { EXPECT_NE(GameResWrapper::GetSprite(icon), nullptr) << icon; }
  }
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(LevelDataTest, MissingAndMalformedLayoutAssets) {
  // A layout that does not exist gives null without an error, as the zero count below confirms;
  // only a malformed one is logged.
  EXPECT_EQ(GameResWrapper::GetLayoutData(99999), nullptr);
  // Templates and in-game sprites come through the asset loader; a missing one is none.
  EXPECT_NE(GameResWrapper::LoadGameRes("Prefabs/Match/BlockItem"), nullptr);
  EXPECT_EQ(GameResWrapper::LoadGameRes("Prefabs/Match/NoSuchTemplate"), nullptr);
  auto sprite = GameResWrapper::GetSprite("MatchItemA");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name, "MatchItemA");
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
  // A malformed layout is refused with one line naming the file and the cell.
  nlohmann::json bad = SmallLayout();
  bad["blocks"][4]["datas"] = nlohmann::json::array({Piece(999)});
  std::filesystem::path file = std::filesystem::path(dataDir) / "assets/Configs/LevelLayout/77.json";
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(file) << bad.dump();
  // The root moves to the scratch folder only now, because the lookups above need the shipped
  // assets.
  engine::Resources::SetRoot(dataDir + "/assets");
  EXPECT_EQ(GameResWrapper::GetLayoutData(77), nullptr);
  EXPECT_TRUE(LogContains("Configs/LevelLayout/77: piece 999 is not a board piece at cell (1,1)"));
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);
}

TEST_F(LevelDataTest, HandOverRecord) {
  auto* data = MatchGameData::Instance();
  data->SetLevelLayout(1);
  ASSERT_NE(data->CurLayout, nullptr);
  EXPECT_EQ(data->CurLevelID, 1);

  data->SetPreItem(BlockType::Bomb);
  // The second request is refused with an error and leaves a single bomb in the list.
  data->SetPreItem(BlockType::Bomb);
  EXPECT_EQ(CountLog(engine::LogType::Error), 1u);
  EXPECT_TRUE(LogContains("Repeat set pre item Bomb"));
  EXPECT_EQ(data->FetchPreItems(), std::vector<BlockType>{BlockType::Bomb});
  // Fetching hands over the items and empties the list, so they can be taken only once.
  EXPECT_TRUE(data->FetchPreItems().empty());

  data->SetCollectTargets({BlockType::ColorTypeA});
  EXPECT_TRUE(data->CollectTarget(BlockType::ColorTypeA, 3));
  // A type that is not among the targets returns false and adds no entry, which is why the query
  // below finds one.
  EXPECT_FALSE(data->CollectTarget(BlockType::ColorTypeB, 3));
  // Querying leaves the counts in place, while fetching clears them, so the query has to come
  // first.
  EXPECT_EQ(data->QueryCollectCount().size(), 1u);
  EXPECT_EQ(data->FetchCollectResult().at(BlockType::ColorTypeA), 3);
  EXPECT_TRUE(data->QueryCollectCount().empty());
}

}  // namespace
