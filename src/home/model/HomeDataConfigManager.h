// The home design table "Configs/Home/homedata": worlds, room variants, decoration nodes, item types,
// rewards and compound prices, indexed once at loading, and each room's view configuration on first request.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <tsl/ordered_map.h>

#include "framework/core/Manager.h"
#include "home/model/HomeDataRows.h"
#include "home/view/HomeViewConfig.h"

class HomeDataConfigManager : public Framework::Singleton<HomeDataConfigManager> {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/homedata";

  // Reads the asset; a missing or empty one logs "Load homedata error!" and changes nothing.
  void InitConfigs();
  // Builds every table from the text. Throws std::invalid_argument (or a JSON error), keeping the tables held
  // before, for text that is not one object with the six lists, a row of the wrong form, a repeated id, a
  // second finish reward of a room or nodes given along with each other in a cycle.
  void InitConfigsFromText(const std::string& text);
  bool IsLoaded() const { return loaded_; }
  const char* AssetPath() const { return kAssetPath; }

  const RoomDataJson* GetRoomData(int32_t roomId, int32_t resId) const;
  const RoomDataJson* GetHighestPriorityRoom(int32_t roomId) const;
  const RoomDataJson* GetLowestPriorityRoom(int32_t roomId) const;
  std::vector<RoomDataJson> GetAllRoomData() const;
  bool IsToBeContinuedRoom(int32_t roomId) const;
  int32_t GetNextRoomID(int32_t roomId) const;
  const std::vector<std::shared_ptr<TableRoom_Node>>* GetRoomNodesByRes(int32_t resId) const;
  std::shared_ptr<TableRoom_Node> GetRoomNode(int32_t nodeId) const;
  std::optional<std::vector<int32_t>> GetFirstNodes(int32_t resId) const;
  const TableRoom_ItemType* GetTableItemType(int32_t itemTypeId) const;
  // Built on first request and kept; a room whose files cannot be read gets an empty configuration.
  std::shared_ptr<Home::Core::HomeViewConfig> GetRawRoomData(int32_t resId);
  // The room's view files changed (their bundle arrived): the next GetRawRoomData reads them again.
  void ForgetRoomView(int32_t resId);
  // The room's view files are there but cannot be read (reading them first): the room stays closed.
  bool IsRoomViewUnreadable(int32_t resId) {
    GetRawRoomData(resId);
    return m_UnreadableRoomViews.count(resId) > 0;
  }
  const Home::Core::RoomNodeCfg* GetNodeRawData(int32_t resId, int64_t nodeId);
  std::optional<std::vector<RoomRewardJson>> GetRoomNodesRewards(int32_t resId) const;
  const RoomRewardJson* GetRoomNodeReward(int32_t rewardId) const;
  const RoomRewardJson* GetRoomFinishRewards(int32_t resId) const;
  const WorldDataJson* GetWorld(int32_t worldId) const;
  const WorldDataJson* GetFirstWorld() const;
  int32_t GetWorldIdByRoomId(int32_t roomId) const;
  int32_t GetLastRoomId(int32_t worldId) const;
  bool IsCompoundNodePrice(int32_t id) const { return m_NodePriceData.count(id) > 0; }
  std::shared_ptr<ItemPrice> GetNodePrice(int32_t id) const;
  bool IsHomeSpriteAtlas(const std::string& atlasName);
  void CheckItemType() {}

  // The folder of a room's view files.
  static std::string RoomViewFolder(int32_t resId);

 private:
  std::unordered_map<int32_t, WorldDataJson> m_WorldData;
  std::unordered_map<int32_t, std::vector<RoomDataJson>> m_RoomData;
  std::unordered_map<int32_t, std::shared_ptr<TableRoom_Node>> m_NodeData;
  std::unordered_map<int32_t, std::vector<std::shared_ptr<TableRoom_Node>>> m_RoomNodes;
  std::unordered_map<int32_t, TableRoom_ItemType> m_ItemTypes;
  std::vector<int32_t> m_WorldIDs;
  std::unique_ptr<std::unordered_map<int32_t, std::shared_ptr<Home::Core::HomeViewConfig>>> m_RawRoomData;
  std::unordered_set<int32_t> m_UnreadableRoomViews;
  std::unordered_map<int32_t, std::vector<RoomRewardJson>> m_RoomNodeRewards;
  std::unordered_map<int32_t, RoomRewardJson> m_RoomNodeRewardByID;
  std::unordered_map<int32_t, RoomRewardJson> m_RoomFinishRewards;
  tsl::ordered_map<int32_t, int32_t> m_RoomUnlockRoom;
  std::vector<int32_t> m_RoomIDs;
  std::unordered_map<int32_t, NodePriceJson> m_NodePriceData;
  std::vector<std::string> m_HomeSpriteAtlas;
  bool loaded_ = false;
};
