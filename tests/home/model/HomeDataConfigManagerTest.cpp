// The home design table: the shipped rooms, the next-room chain, node parsing, prices and the view files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Resources.h"
#include "home/model/HomeDataConfigManager.h"
#include "support/EngineTest.h"
#include "support/SdkLogCapture.h"

namespace {

namespace fs = std::filesystem;

class HomeDataConfigManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::testing::CaptureSdkLog(log);
  }
  void TearDown() override {
    QuenlowSDK::DebugUtil::SetSink(nullptr);
    EngineTest::TearDown();
  }
  HomeDataConfigManager* Tables() { return HomeDataConfigManager::Instance(); }
  // A table of the six lists, with the given rows put in.
  static std::string Text(const std::string& rooms, const std::string& nodes, const std::string& rewards = "[]",
                          const std::string& prices = "[]") {
    return R"({"world":[{"worldID":1,"roomID":[1,2]}],"room":)" + rooms + R"(,"room_node":)" + nodes +
           R"(,"room_itemtype":[],"room_reward":)" + rewards + R"(,"nodeprice":)" + prices + "}";
  }
  size_t Lines(engine::LogType type, const std::string& text) const {
    size_t n = 0;
    for (const auto& line : log)
      if (line.type == type && line.text.find(text) != std::string::npos) ++n;
    return n;
  }
};

TEST_F(HomeDataConfigManagerTest, TheShippedRoomsChainAndAnswerTheirLookupsWithoutALogLine) {
  Quenlow::MainDataConfigManager::Instance()->InitConfigs();
  Tables()->InitConfigs();
  ASSERT_TRUE(Tables()->IsLoaded());
  EXPECT_EQ(Tables()->GetNextRoomID(0), 1);
  EXPECT_EQ(Tables()->GetNextRoomID(1), 2);
  EXPECT_EQ(Tables()->GetNextRoomID(2), -1);
  EXPECT_FALSE(Tables()->IsToBeContinuedRoom(2));
  EXPECT_TRUE(Tables()->IsToBeContinuedRoom(3));
  EXPECT_TRUE(Tables()->IsToBeContinuedRoom(99));  // no row at all

  EXPECT_EQ(Tables()->GetHighestPriorityRoom(1)->prefabPath_ID, 101);
  EXPECT_EQ(Tables()->GetLowestPriorityRoom(1)->prefabPath_ID, 111);
  std::vector<int32_t> res;
  for (const auto& row : Tables()->GetAllRoomData()) res.push_back(row.prefabPath_ID);
  EXPECT_EQ(res, (std::vector<int32_t>{101, 201, 301}));
  EXPECT_EQ(Tables()->GetWorldIdByRoomId(3), 2);
  EXPECT_EQ(Tables()->GetLastRoomId(1), 2);
  EXPECT_EQ(Tables()->GetLastRoomId(0), -1);
  EXPECT_EQ(Tables()->GetFirstWorld()->worldID, 1);

  for (int32_t room : {101, 111, 201, 301}) {
    // The first room's first node is one of several prices (it shows a bubble), so only the second opens by itself.
    const std::vector<int32_t> first = room < 200 ? std::vector<int32_t>{room * 100 + 2}
                                                  : std::vector<int32_t>{room * 100 + 1, room * 100 + 2};
    EXPECT_EQ(*Tables()->GetFirstNodes(room), first) << room;
    EXPECT_GE(Tables()->GetRoomNodesByRes(room)->size(), 12u);
    EXPECT_EQ(Tables()->GetRoomNodesRewards(room)->size(), 2u);
    ASSERT_NE(Tables()->GetRoomFinishRewards(room), nullptr);
    EXPECT_EQ(Tables()->GetRoomFinishRewards(room)->GetRewards().size(), 2u);
    // Every design node has its view entry, and every view node a design row.
    auto view = Tables()->GetRawRoomData(room);
    EXPECT_EQ(view->roomNodes.size(), Tables()->GetRoomNodesByRes(room)->size());
    for (const auto& node : view->roomNodes) EXPECT_NE(Tables()->GetRoomNode(static_cast<int32_t>(node.id)), nullptr);
  }

  auto given = Tables()->GetRoomNode(10101);
  EXPECT_EQ(given->AdditionalGiveNodes, (std::vector<int32_t>{10102, 10113}));
  EXPECT_TRUE(given->IsMultiPriceNode());
  EXPECT_TRUE(Tables()->GetRoomNode(10113)->IsBindGiveNode());
  EXPECT_EQ(given->PlayOtherNodeAnimOnBought.at(10102), "appear");
  const auto& along = Tables()->GetRoomNode(10108)->PartShowAlongWithItems;
  ASSERT_EQ(along.size(), 1u);
  EXPECT_EQ(along[0].along_node, 10101);
  EXPECT_EQ(along[0].part_relative_path, "Cushion/Left");

  // Prices: stars, a compound price, and (on rows of their own) diamonds and an advert.
  auto coin = given->GetCost();
  EXPECT_EQ(coin->type, 3);
  EXPECT_EQ(coin->cost, 1) << "the first won level's star buys the room's first node";
  EXPECT_EQ(coin->ToResource(), 201);
  // The decoration list sells in stars: every node it lists is priced in stars.
  for (int32_t id : {10103, 10112, 20103, 30103}) EXPECT_EQ(Tables()->GetRoomNode(id)->GetCost()->ToResource(), 201) << id;
  TableRoom_Node diamonds;
  diamonds.openResource = 2, diamonds.price = 5;
  EXPECT_EQ(diamonds.GetCost()->type, 2);
  EXPECT_EQ(diamonds.GetCost()->ToResource(), 101);
  EXPECT_EQ(diamonds.CoinPrice(), 1);
  auto compound = Tables()->GetRoomNode(10106)->GetCost();
  EXPECT_EQ(compound, Tables()->GetNodePrice(501));  // the row's own price
  EXPECT_EQ(compound->type, 3);
  EXPECT_EQ(compound->cost, 2);
  TableRoom_Node advert;
  advert.openResource = 1, advert.price = 2;
  EXPECT_EQ(advert.GetCost()->ToResource(), 1);

  // The "_hv" file of room 101, its keyed offset, old furniture and effect.
  auto* offsetNode = Tables()->GetNodeRawData(101, 10108);
  ASSERT_NE(offsetNode, nullptr);
  EXPECT_EQ(offsetNode->ItemCfgs[0].offsetItemCfg.pos.size(), 2u);
  EXPECT_EQ(offsetNode->ItemCfgs[0].offsetItemCfg.pos[1].key, "10101_2");
  EXPECT_TRUE(Tables()->GetNodeRawData(101, 10109)->ItemCfgs[0].oldFurItemCfg.isOld);
  EXPECT_EQ(Tables()->GetNodeRawData(101, 10103)->ItemCfgs[0].animItemCfg.effects.size(), 1u);

  EXPECT_TRUE(Tables()->IsHomeSpriteAtlas("UI101_main"));
  EXPECT_TRUE(Tables()->IsHomeSpriteAtlas("pack201"));
  EXPECT_FALSE(Tables()->IsHomeSpriteAtlas("UICommonAtlas"));
  EXPECT_EQ(CountLog(engine::LogType::Warning), 0u);
  EXPECT_EQ(CountLog(engine::LogType::Error), 0u);
}

TEST_F(HomeDataConfigManagerTest, RoomsChainByTheirFirstRowAndLeaveOutTheHiddenOnes) {
  Tables()->InitConfigsFromText(Text(
      R"([{"roomID":1,"unlock_Type":0,"prefabPath_ID":10,"priority":1},{"roomID":1,"unlock_Type":7,"prefabPath_ID":11,"priority":5},
          {"roomID":3,"unlock_Type":1,"prefabPath_ID":30},{"roomID":2,"unlock_Type":1,"prefabPath_ID":20},
          {"roomID":4,"unlock_Type":-2,"prefabPath_ID":40}])",
      "[]"));
  EXPECT_EQ(Tables()->GetNextRoomID(1), 3);   // the first room of the file that names 1
  EXPECT_EQ(Tables()->GetNextRoomID(7), -1);  // a later row's unlock value does not count
  EXPECT_EQ(Tables()->GetHighestPriorityRoom(1)->prefabPath_ID, 11);
  std::vector<int32_t> ids;
  for (const auto& row : Tables()->GetAllRoomData()) ids.push_back(row.roomID);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_NE(Tables()->GetRoomData(4, 40), nullptr);
  EXPECT_EQ(Tables()->GetRoomData(1, 99), nullptr);
  EXPECT_EQ(Lines(engine::LogType::Warning, "Can't find room id 1 with res 99"), 1u);
}

TEST_F(HomeDataConfigManagerTest, NodeRowsParseTheirTextFieldsAndMarkTheirKinds) {
  Tables()->InitConfigsFromText(Text(
      "[]",
      R"([{"id":1,"roomResID":9,"node_Constraint":[0]},{"id":2,"roomResID":9,"node_Constraint":[0,0]},
          {"id":3,"roomResID":9,"node_Constraint":[0,5]},{"id":4,"roomResID":9,"node_Constraint":[]},
          {"id":5,"roomResID":9,"node_Constraint":[-2,-6],"playOtherAnimOnBuy":"5001_fade_out#5002_spin",
           "hideWhenChoose":"7|8","partShowByOtherNode":"a/b#3,c#4","hideOnSelect":"x#y","overrideOffset":[3]},
          {"id":6,"roomResID":9,"addition_nodes":" 1 , 2 ,x","levelUnlock":"4","openResource":201,"price":7},
          {"id":7,"roomResID":9,"playOtherAnimOnBuy":"5001_a#5001_b","showAlongWithNodeItem":"bed_1,p|7_2,q\\r"},
          {"id":8,"roomResID":9,"openResource":2,"price":4}])",
      "[]", R"([{"id":201,"price":"2,99"},{"id":300}])"));
  EXPECT_EQ(*Tables()->GetFirstNodes(9), std::vector<int32_t>{1});
  // A row without a constraint list is told apart from one with an empty list, and named by the first-node scan.
  EXPECT_TRUE(Tables()->GetRoomNode(4)->HasNodeConstraint);
  EXPECT_FALSE(Tables()->GetRoomNode(6)->HasNodeConstraint);
  EXPECT_EQ(Lines(engine::LogType::Error, "room 9 node 6 has null node constraint"), 1u);
  EXPECT_EQ(Lines(engine::LogType::Error, "room 9 node 4 has null node constraint"), 0u);
  auto n5 = Tables()->GetRoomNode(5);
  EXPECT_EQ(n5->PlayOtherNodeAnimOnBought.at(5001), "fade");  // a name ends at its first "_"
  EXPECT_EQ(n5->PlayOtherNodeAnimOnBought.at(5002), "spin");
  EXPECT_EQ(n5->HideNodesWhenChoose, (std::vector<int64_t>{7, 8}));
  EXPECT_EQ(n5->PartShowByOtherNode.at("a/b"), 3);
  EXPECT_EQ(n5->HideOnSelectParts, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(n5->IsLockItemNode() && n5->IsMultiPriceNode());
  EXPECT_FALSE(n5->IsActivityNode() || n5->IsBindGiveNode());
  EXPECT_EQ(Lines(engine::LogType::Warning, "Node 5's overrideOffset Error"), 1u);

  // A piece that is no number ends the parse: what came before stays, two warning lines.
  auto n6 = Tables()->GetRoomNode(6);
  EXPECT_EQ(n6->AdditionalGiveNodes, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(n6->UnlockLevels.empty());
  EXPECT_EQ(Lines(engine::LogType::Warning, "Room node 6 Error"), 1u);
  // The coin price never consults a compound row of id 201.
  EXPECT_EQ(n6->GetCost()->type, 3);
  EXPECT_EQ(n6->GetCost()->cost, 7);

  // A repeated animation node empties that map only; an item id without a node id drops its rule, one line.
  auto n7 = Tables()->GetRoomNode(7);
  EXPECT_TRUE(n7->PlayOtherNodeAnimOnBought.empty());
  ASSERT_EQ(n7->PartShowAlongWithItems.size(), 1u);
  EXPECT_EQ(n7->PartShowAlongWithItems[0].along_node, 7);
  EXPECT_EQ(n7->PartShowAlongWithItems[0].part_relative_path, "q/r");
  EXPECT_EQ(Lines(engine::LogType::Warning, "Item bed_1 does not start with a node id"), 1u);
  EXPECT_EQ(Lines(engine::LogType::Warning, "Room node 7 Error"), 0u);

  EXPECT_EQ(Tables()->GetRoomNode(8)->CoinPrice(), 1);
  EXPECT_EQ(Lines(engine::LogType::Warning, "NodePrice 300 has no real price"), 1u);
  EXPECT_EQ(Tables()->GetNodePrice(300)->type, 3);
  EXPECT_EQ(Tables()->GetNodePrice(300)->cost, 0);
}

TEST_F(HomeDataConfigManagerTest, RewardsSplitIntoNodeAndFinishRewards) {
  Tables()->InitConfigsFromText(Text("[]", "[]",
                                     R"([{"id":1,"roomResID":5,"cond":[-1,-1]},{"id":2,"roomResID":5,"cond":[3]},
                                         {"id":3,"roomResID":6,"cond":[]}])"));
  EXPECT_EQ(Tables()->GetRoomFinishRewards(5)->id, 1);
  EXPECT_EQ(Tables()->GetRoomFinishRewards(6)->id, 3);  // an empty condition list finishes the room
  EXPECT_EQ(Tables()->GetRoomNodesRewards(5)->size(), 1u);
  EXPECT_TRUE(Tables()->GetRoomNodesRewards(6)->empty());
  EXPECT_EQ(Tables()->GetRoomNodeReward(1)->id, 1);
  EXPECT_FALSE(Tables()->GetRoomNodesRewards(7).has_value());
  EXPECT_EQ(Lines(engine::LogType::Error, "Can't find RoomNodeRewards for room 7"), 1u);
}

TEST_F(HomeDataConfigManagerTest, DamagedTablesAreRefusedWholeAndTheTablesHeldBeforeStay) {
  Tables()->InitConfigsFromText(Text(R"([{"roomID":1,"prefabPath_ID":10}])", "[]"));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"a missing list", R"({"world":[],"room":[]})"},
      {"a cycle of nodes given along",
       Text("[]", R"([{"id":1,"addition_nodes":"2"},{"id":2,"addition_nodes":"3"},{"id":3,"addition_nodes":"1"}])")},
      {"a node given along with itself", Text("[]", R"([{"id":4,"addition_nodes":"4"}])")},
      {"a repeated node id", Text("[]", R"([{"id":1},{"id":1}])")},
      {"two finish rewards", Text("[]", "[]", R"([{"id":1,"roomResID":5,"cond":[-1]},{"id":2,"roomResID":5,"cond":[-1]}])")},
      {"a price that is no number", Text("[]", "[]", "[]", R"([{"id":1,"price":"a,b"}])")},
      {"a row of the wrong kind", Text(R"([{"roomID":"one"}])", "[]")},
  };
  for (const auto& [what, text] : cases) {
    EXPECT_ANY_THROW(Tables()->InitConfigsFromText(text)) << what;
    EXPECT_NE(Tables()->GetHighestPriorityRoom(1), nullptr) << what;
  }
  // Nodes may be given along a chain that does not close.
  EXPECT_NO_THROW(Tables()->InitConfigsFromText(
      Text("[]", R"([{"id":1,"addition_nodes":"2,3"},{"id":2,"addition_nodes":"3"},{"id":3}])")));
}

// View files under a private asset folder.
class HomeViewConfigTest : public HomeDataConfigManagerTest {
 protected:
  void SetUp() override {
    HomeDataConfigManagerTest::SetUp();
    root = dataDir + "/assets";
    engine::Resources::SetRoot(root);
  }
  void Write(const std::string& path, const std::string& text) {
    fs::path file = fs::path(root) / (path + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::string root;
};

TEST_F(HomeViewConfigTest, TheProjectFileComesFirstAndTheJoinFollowsTheBaseFile) {
  const std::string dir = "RoomRes/Configs/Room/Room7";
  Write(dir + "/Base_hv", R"({"nodes":[{"id":1,"renderQueue":5,"items":[{"id":"1_a"},{"id":"1_b"}]},
                                        {"id":1,"items":[{"id":"1_c"}]},{"id":2}]})");
  Write(dir + "/Base", R"({"nodes":[{"id":99}]})");
  Write(dir + "/Offset", R"({"nodes":[{"id":1,"items":[{"id":"1_a","pos":[{"key":"","value":{"x":1,"y":2}}]},
                                                      {"id":"1_b","pos":[{"key":"early"}]}]},
                                      {"id":1,"items":[{"id":"1_a","pos":[{"key":"late"}]}]},{"id":5,"items":[]}]})");
  Write(dir + "/OldFur", R"({"nodes":[{"id":1,"items":[{"id":"1_b","isOld":true}]}]})");
  Write(dir + "/Anim", R"({"nodes":[{"id":1,"items":[{"id":"1_A","controller":"upper"},{"id":"1_b","controller":"b"}]}]})");

  Home::Core::HomeViewConfig config(15, dir, "hv");
  ASSERT_EQ(config.roomNodes.size(), 3u);
  const auto& first = config.roomNodes[0];
  EXPECT_EQ(first.baseNodeCfg.renderQueue, 5);
  EXPECT_EQ(first.ItemCfgs[0].offsetItemCfg.pos[0].key, "late");   // the later Offset entry wins
  EXPECT_EQ(first.ItemCfgs[1].offsetItemCfg.pos[0].key, "early");  // an item it does not list keeps the earlier
  EXPECT_FALSE(first.ItemCfgs[0].oldFurItemCfg.isOld);
  EXPECT_TRUE(first.ItemCfgs[1].oldFurItemCfg.isOld);
  EXPECT_EQ(first.ItemCfgs[0].animItemCfg.controller, "");  // "1_A" is not "1_a"
  EXPECT_EQ(first.ItemCfgs[1].animItemCfg.controller, "b");
  EXPECT_TRUE(config.roomNodes[1].ItemCfgs[0].offsetItemCfg.pos.empty());  // only the first of two equal ids
  EXPECT_TRUE(config.roomNodes[2].ItemCfgs.empty());
  EXPECT_EQ(config.FindNode(1), &config.roomNodes[0]);

  EXPECT_EQ(Home::Core::HomeViewConfig(15, dir, "other").roomNodes[0].id, 99);  // no "_other": the plain file
  EXPECT_TRUE(Home::Core::HomeViewConfig(0, dir, "hv").roomNodes.empty());
  EXPECT_TRUE(Home::Core::HomeViewConfig(14, dir, "hv").roomNodes.empty());
}

TEST_F(HomeViewConfigTest, AnUnreadableViewFileGivesTheRoomAnEmptyConfigurationAndOneErrorLine) {
  Write("RoomRes/Configs/Room/Room8/Base", R"({"nodes":[{"id":1,"items":null}]})");
  Write("RoomRes/Configs/Room/Room9/Anim", R"({"nodes":[{"id":1,"items":[{"id":"1_a","effects":[{"transformVariants":3}]}]}]})");
  Write("RoomRes/Configs/Room/Room10/Offset", "{ not json");
  // The room's other files without its Base file, and an OldFur file that is no text.
  Write("RoomRes/Configs/Room/Room11/Offset", R"({"nodes":[]})");
  Write("RoomRes/Configs/Room/Room11/Anim", R"({"nodes":[]})");
  Write("RoomRes/Configs/Room/Room12/Base", R"({"nodes":[{"id":1}]})");
  std::ofstream(fs::path(root) / "RoomRes/Configs/Room/Room12/OldFur.png", std::ios::binary) << "\x89PNG";
  engine::Resources::Refresh();
  for (int32_t room : {8, 9, 10, 11, 12}) {
    auto config = Tables()->GetRawRoomData(room);
    ASSERT_NE(config, nullptr) << room;
    EXPECT_TRUE(config->roomNodes.empty()) << room;
    EXPECT_EQ(Tables()->GetRawRoomData(room), config) << room;  // kept: read and reported once
    EXPECT_EQ(Lines(engine::LogType::Error, "Room " + std::to_string(room) + " view configuration cannot be read"), 1u);
  }
  EXPECT_EQ(Lines(engine::LogType::Error, "Room11/Base_hv (or RoomRes/Configs/Room/Room11/Base): missing"), 1u);
  EXPECT_EQ(Lines(engine::LogType::Error, "Room12/OldFur: not a text file the game reads"), 1u);
  EXPECT_EQ(Tables()->GetNodeRawData(8, 1), nullptr);
  // A room without files is no error (this asset folder has no asset configuration, said once).
  EXPECT_TRUE(Tables()->GetRawRoomData(-3)->roomNodes.empty());
  EXPECT_EQ(CountLog(engine::LogType::Error), 5u + Lines(engine::LogType::Error, "Settings/AssetConfigController: missing"));
}

}  // namespace
